#pragma once
// The dialog in which the user sets a task's timing: start day and time, end day and time or no
// end, the repeat rule and the reminder. It is handed the timing its opener holds, and returns
// the whole record by sig_confirmDateTime; the opener copies what it cares about.
//
// Time mode shows the start and end pages and checks the end; repeat mode shows only the repeat
// page and checks the rule. The result record starts empty: it does not copy the given one.

#include "task/dialogs/CycleRule.h"
#include "task/dialogs/TaskFinishTime.h"
#include "ui/frame/ComWinDialog.h"

#include <QTime>

class Calendar;
class ResultPbStyle;
class TaskCycleMethod;
class QPushButton;
namespace Ui {
class Set_task_finish_time;
}

class Set_task_finish_time : public ComDialog {
    Q_OBJECT
public:
    // page: 0 start, 1 end, 2 repeat, 3 reminder.
    Set_task_finish_time(const TaskFinishTime& timing, int page, QWidget* parent = nullptr);
    ~Set_task_finish_time() override;

    void setRepeatMode(bool repeat);
    bool isRepeatMode() const { return m_repeatMode; }
    void setRepeatButtonVisible(bool visible);
    void setNoticeButtonVisible(bool visible);

    Calendar* startCalendar() const { return m_startCalendar; }
    Calendar* endCalendar() const { return m_endCalendar; }
    TaskCycleMethod* cycleMethod() const { return m_cycleMethod; }
    // The page stack's current page.
    int currentPage() const;

signals:
    void sig_confirmDateTime(TaskFinishTime timing);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void on_stft_confirm_btn_clicked();
    void on_m_pClearTimePBtn_clicked();
    void on_pushButton_noCycle_clicked();
    void on_unsettime_checkBox_clicked(bool checked);
    void on_startTime_timeEdit_timeChanged(QTime time);
    void on_endTime_timeEdit_timeChanged(QTime time);
    void on_comboBox_currentTextChanged(QString text);
    void on_staffrange_comboBox_currentTextChanged(QString text);
    void comboboxItemChange(QString text);
    void slotStartDateChosen(QString date);
    void slotEndDateChosen(QString date);
    void slotEndCalendarWoken();

    // The repeat page.
    void slotCycleKindSelected(int index);
    void updateCycleSummary(int index);
    void on_perworkday_radioButton_clicked(bool checked);
    void on_perday_radioButton_clicked(bool checked);
    void on_byWorkDayStart_timeEdit_timeChanged(QTime);
    void on_byWorkDayEnd_timeEdit_timeChanged(QTime);
    void on_byDayStart_timeEdit_timeChanged(QTime);
    void on_byDayEnd_timeEdit_timeChanged(QTime);
    void on_byWeekStart_timeEdit_timeChanged(QTime);
    void on_byWeekEnd_timeEdit_timeChanged(QTime);
    void on_byMonthStart_timeEdit_timeChanged(QTime);
    void on_byMonthEnd_timeEdit_timeChanged(QTime);
    void on_byYear_TimeStart_timeEdit_timeChanged(QTime);
    void on_byYear_TimeEnd_timeEdit_timeChanged(QTime);
    void on_monday_checkBox_clicked(bool);
    void on_tuesday_checkBox_clicked(bool);
    void on_wednesday_checkBox_clicked(bool);
    void on_thursday_checkBox_clicked(bool);
    void on_friday_checkBox_clicked(bool);
    void on_saturday_checkBox_clicked(bool);
    void on_sunday_checkBox_clicked(bool);
    void on_perMonthDayStart_spinBox_valueChanged(int);
    void on_perMonthDayEnd_spinBox_valueChanged(int);
    void on_byYear_MonthStart_spinBox_valueChanged(int);
    void on_byYear_MonthEnd_spinBox_valueChanged(int);
    void on_byYear_DayStart_spinBox_valueChanged(int);
    void on_byYear_DayEnd_spinBox_valueChanged(int);

private:
    void initStartCalendar(const TaskFinishTime& timing);
    void initEndCalendar(TaskFinishTime timing);
    void initCycleSettings(const TaskFinishTime& timing);
    void initNoticeSettings(const TaskFinishTime& timing);
    void switchPage(int index);
    void refreshIfKind(int index);
    bool collectFinishTime();
    bool collectTimes();
    bool collectCycle();
    bool fillRule(int position, CycleRule& rule) const;
    // The kind at `position` still holds the stored rule as it was put back: its controls are
    // untouched (the spin boxes may not hold every stored value, e.g. an end day past 31).
    bool holdsRestoredRule(int position) const;
    void collectNotice();
    void showError(const QString& text);
    QList<QPushButton*> headerButtons() const;

    Ui::Set_task_finish_time* m_ui;
    Calendar* m_startCalendar = nullptr;
    Calendar* m_endCalendar = nullptr;
    TaskFinishTime m_result;
    bool m_repeatMode = false;
    // The kind a stored rule was put back as (0 without one); repeat mode opens on it.
    int m_restoredPosition = 0;
    // The stored rule as given, and what the page controls held right after putting it back.
    QString m_restoredCron;
    qint64 m_restoredLifeCycle = 0;
    QString m_restoredText;
    CycleRule m_restoredControls;
    ResultPbStyle* m_buttonStyle = nullptr;
    TaskCycleMethod* m_cycleMethod = nullptr;
};
