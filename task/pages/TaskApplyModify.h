#pragma once
// Modifying a task in the full task window under the server's edit lock: takes the lock, reads
// the task (and its parent's kind), opens the window filled with the task and ends when it
// closes. Gives the lock back itself only when it cannot open the window after taking it, and
// then ends once that release has answered.

#include <QObject>
#include <QPointer>
#include <QString>

#include "api/TaskRecords.h"
#include "task/actions/ActTaskGetLockDetail.h"
#include "task/actions/ActTaskGetSimple.h"
#include "task/actions/ActTaskReleaseLock.h"
#include "ui/frame/StandaloneWindow.h"
#include "web/WebViewDeps.h"

class CreateNewTaskEx;
class SessionSyncs;
class UserStoreSource;

class TaskApplyModify : public QObject, public StandaloneWindow {
    Q_OBJECT
public:
    void raiseWindow() override;
    // It and its window read and write the task store of `stores` and start the task sync `syncs`
    // answers at the time (null: none); both outlive it.
    TaskApplyModify(const QString& taskId, const WebViewDeps& deps, UserStoreSource& stores,
                    const SessionSyncs* syncs, QObject* parent = nullptr);
    ~TaskApplyModify() override;

    QString taskId() const { return m_taskId; }
    void raiseModifyWindow();
    CreateNewTaskEx* modifyWindow() const;
    QString lockKey() const { return m_lockKey; }

signals:
    void sigCloseTaskModify(QString taskid);

public slots:
    void closeModifyTask();

private:
    void syncTasksOnly() const;
    static void lockDone(ActTaskGetLockDetailRsp* rsp, void* self);
    static void parentDone(ActTaskGetSimpleRsp* rsp, void* self);
    static void releaseDone(ActTaskReleaseLockRsp* rsp, void* self);
    void onLock(const ActTaskGetLockDetailRsp& rsp);
    void onParent(const ActTaskGetSimpleRsp& rsp);
    void openWindow();
    void onReleased();
    void endAfterRelease();

    QString m_taskId;
    UserStoreSource& m_stores;
    TaskDetailInfo m_task;
    QString m_lockKey;
    int m_parentType = 0;
    bool m_releasing = false;
    bool m_failureShown = false;
    ActTaskGetLockDetail m_lock;
    ActTaskGetSimple m_parent;
    ActTaskReleaseLock m_release;
    QPointer<CreateNewTaskEx> m_window;
    // What the web views it makes are given.
    WebViewDeps m_webViews;
    const SessionSyncs* m_syncs = nullptr;
};
