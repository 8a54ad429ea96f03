#pragma once
// Changes one task's parent: opens the parent-task search, sends the choice and ends, whatever
// the outcome, with sigChangeParentTaskEnd. Owned by the standalone windows' manager.

#include <QObject>
#include <QPointer>
#include <QString>

#include "task/actions/ActTaskUpdateParent.h"
#include "task/dialogs/ETaskType.h"
#include "ui/frame/StandaloneWindow.h"

class ParentTaskSearchDialog;
class SessionSyncs;
class UserStoreSource;

class TaskChangeParentTask : public QObject, public StandaloneWindow {
    Q_OBJECT
public:
    void raiseWindow() override;
    // Its dialog lists the tasks of the task store of `stores`; a change made starts the task sync
    // `syncs` answers at the time (null: none). Both outlive it.
    TaskChangeParentTask(const QString& taskId, const QString& parentTaskId, UserStoreSource& stores,
                         const SessionSyncs* syncs, QObject* parent = nullptr);
    ~TaskChangeParentTask() override;

    QString taskId() const { return m_taskId; }
    void showParentTaskSelectWin();
    ParentTaskSearchDialog* dialog() const;

signals:
    void sigChangeParentTaskEnd(QString taskid);

public slots:
    void slotSetParentTask(QString id, QString showId, ETaskType type, QString title);
    void slotCloseParentTaskSelectWin();
    void slotActTaskUpdateParentFinish(ActTaskUpdateParentRsp rsp);

private:
    void showParentTaskDialog();
    void end();

    QString m_taskId;
    QString m_parentId;
    UserStoreSource& m_stores;
    const SessionSyncs* m_syncs = nullptr;
    QPointer<ParentTaskSearchDialog> m_dialog;
    ActTaskUpdateParent m_action;
};
