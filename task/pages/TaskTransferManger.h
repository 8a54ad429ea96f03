#pragma once
// Hands one task to a new principal through the single-person picker; ends with
// sigTaskMgrTransferEnd. Owned by the standalone windows' manager.

#include <QObject>
#include <QPointer>
#include <QString>

#include "task/actions/ActTaskUpdateManager.h"
#include "ui/frame/StandaloneWindow.h"

class SessionSyncs;
class TaskPersonSingleSelectWin;

class TaskTransferManger : public QObject, public StandaloneWindow {
    Q_OBJECT
public:
    void raiseWindow() override;
    // A change made starts the task sync `syncs` answers at the time (null: none), which outlives it.
    TaskTransferManger(const QString& taskId, const QString& managerId, const SessionSyncs* syncs,
                       QObject* parent = nullptr);
    ~TaskTransferManger() override;

    QString taskId() const { return m_taskId; }
    void showPersonSingleSelectWin();
    TaskPersonSingleSelectWin* picker() const;

signals:
    void sigTaskMgrTransferEnd(QString taskid);

public slots:
    void slotMgrChange();
    void slotClosePersonSingleSelectWin();
    void slotActTaskUpdateManagerFinish(ActTaskUpdateManagerRsp rsp);

private:
    ActTaskUpdateManager m_action;
    QPointer<TaskPersonSingleSelectWin> m_picker;
    QString m_taskId;
    QString m_managerId;
    const SessionSyncs* m_syncs = nullptr;
};
