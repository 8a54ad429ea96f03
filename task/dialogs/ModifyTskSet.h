#pragma once
// The time and reminder dialog of an existing task ("任务时间、提醒"): a new start and end on two
// month calendars, or no end; the task's reminder passes through unchanged. Returns the record
// by sig_confirmDateTime, like the task time dialog, but has no repeat pages.

#include "task/dialogs/TaskFinishTime.h"
#include "ui/frame/ComWinDialog.h"

#include <QTime>

class Calendar;
class ResultPbStyle;
namespace Ui {
class ModifyTaskSet;
}

class ModifyTskSet : public ComDialog {
    Q_OBJECT
public:
    ModifyTskSet(const TaskFinishTime& timing, QWidget* parent = nullptr);
    ~ModifyTskSet() override;

    void setCurrentTab(int index);
    void setStartText(const QString& text);
    void setEndText(const QString& text);
    void setReminderText(const QString& text);
    QDateTime startEditorDateTime() const;
    QDateTime endEditorDateTime() const;

    Calendar* startCalendar() const { return m_startCalendar; }
    Calendar* endCalendar() const { return m_endCalendar; }

signals:
    void sig_confirmDateTime(TaskFinishTime timing);
    // Declared for symmetry with the task time dialog; never emitted.
    void confirmed(QString endDateTime, QString cycelExp, bool isNotice);

private slots:
    void on_stft_woct_confirm_btn_clicked();
    void slotCancel();
    void comboboxItemChange(QString text);
    void slotStartDateChosen(QString date);
    void slotEndDateChosen(QString date);
    void on_unsettime_checkBox_clicked(bool checked);
    void on_endTime_timeEdit_timeChanged(QTime time);
    void slotEndCalendarWoken();
    void on_staffrange_comboBox_currentTextChanged(QString text);
    void on_comboBox_currentTextChanged(QString text);
    void on_startTime_timeEdit_timeChanged(QTime time);

private:
    QString reminderSummary() const;

    Ui::ModifyTaskSet* m_ui;
    TaskFinishTime m_result;
    Calendar* m_startCalendar = nullptr;
    Calendar* m_endCalendar = nullptr;
    ResultPbStyle* m_buttonStyle = nullptr;
};
