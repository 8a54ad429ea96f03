#pragma once
// The dialog "修改任务计划完成时间": proposes a Friday at 18:00 after the current planned end,
// checks the entry and sends the new planned end; closes itself on success.

#include <QDateTime>
#include <QString>

#include "task/actions/ActTaskUpdateEndtime.h"
#include "ui/frame/ComWinWidget.h"
#include "ui/frame/StandaloneWindow.h"

class Calendar;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class ResultPbStyle;
class SessionSyncs;

class TaskChangePlanEndDate : public ComWidget, public StandaloneWindow {
    Q_OBJECT
public:
    // A change made starts the task sync `syncs` answers at the time (null: none), which outlives it.
    TaskChangePlanEndDate(const QString& taskId, double planEndDate, const SessionSyncs* syncs,
                          QWidget* parent = nullptr);
    ~TaskChangePlanEndDate() override;

    QString taskId() const { return m_taskId; }
    // The planned end the dialog starts from: `ms` since the epoch, else (0 or less, or a year
    // after 2090) now.
    static QDateTime currentPlanEnd(double ms, const QDateTime& now);
    // The first Friday 18:00 after the planned end, and never before today.
    static QDateTime proposedEnd(const QDateTime& planEnd, const QDate& today);
    QDateTime proposal() const { return m_proposed; }
    QLineEdit* hourEdit() const { return m_hour; }
    QLineEdit* minuteEdit() const { return m_minute; }
    QPushButton* okButton() const { return m_ok; }
    Calendar* calendar() const { return m_calendar; }

signals:
    void closeChangePlanEndDateWin();

public slots:
    void okBtnClicked();
    void cancelBtnClicked();
    void slotActTaskUpdateEndtimeFinished(ActTaskUpdateEndtimeRsp rsp);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void resetEntry();

    Calendar* m_calendar = nullptr;
    QString m_taskId;
    const SessionSyncs* m_syncs = nullptr;
    QDateTime m_current;
    QDateTime m_proposed;
    ActTaskUpdateEndtime* m_action = nullptr;
    ResultPbStyle* m_style = nullptr;
    QLineEdit* m_hour = nullptr;
    QLineEdit* m_minute = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
