#pragma once
// Turns an existing task into a prefilled new-task window: reads the task (and its parent, when
// it has one), opens a create window with the task's texts, times, rule, people, files and
// parent, and lives until that window closes. It writes nothing itself.

#include "api/TaskRecords.h"
#include "task/actions/ActTaskGetDetail.h"
#include "task/actions/ActTaskGetSimple.h"

#include "ui/frame/StandaloneWindow.h"
#include "web/WebViewDeps.h"
#include <QObject>
#include <QPointer>

class CreateNewTaskEx;
class SessionSyncs;
class UserStoreSource;

class CloneNewTask : public QObject, public StandaloneWindow {
    Q_OBJECT
public:
    // It and its window read the task store of `stores`; its window is given `syncs` (null: none).
    // Both outlive it.
    CloneNewTask(const QString& taskId, int groupType, const WebViewDeps& deps, UserStoreSource& stores,
                 const SessionSyncs* syncs, QObject* parent = nullptr);
    ~CloneNewTask() override;

    CreateNewTaskEx* window() const { return m_window; }

signals:
    // Finished: a failure, or its window closed. The owner deletes it.
    void winClosed();

public slots:
    void closeCloneCreateNewTask();

private:
    static void cloneDetailCallback(ActTaskGetDetailRsp* rsp, void* context);
    static void cloneSimpleCallback(ActTaskGetSimpleRsp* rsp, void* context);
    void onTaskDetail(const ActTaskGetDetailRsp& rsp);
    void onParentSimple(const ActTaskGetSimpleRsp& rsp);
    void openCreateNewTask();
    void fail(const QString& message);

    UserStoreSource& m_stores;
    ActTaskGetDetail* m_detail;
    ActTaskGetSimple m_simple;
    TaskDetailInfo m_task;
    QString m_parentId;
    int m_groupType;
    QPointer<CreateNewTaskEx> m_window;
    // What the web views it makes are given.
    WebViewDeps m_webViews;
    const SessionSyncs* m_syncs = nullptr;
};
