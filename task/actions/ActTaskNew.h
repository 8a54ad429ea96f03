#pragma once
// Creates a task. The task the server answers with is written to the task store before the
// callback runs.

#include "api/TaskRecords.h"
#include "task/actions/TaskFormAction.h"
#include "task/actions/TaskFormRecords.h"

struct ActTaskNewRsp {
    bool isSucced = false;
    QString msg;
    TaskDetailInfo task;
};

class UserStoreSource;

class ActTaskNew : public TaskFormAction {
    Q_OBJECT
public:
    using Callback = void (*)(ActTaskNewRsp* rsp, void* userData);

    // The created task goes to the task store of `stores`, which outlive it.
    explicit ActTaskNew(UserStoreSource& stores);
    // Replaces the whole record, callback and user data; start with start().
    void setTaskData(const TaskCreateRecord& record, Callback callback, void* userData);

    // The create form after the common parameters.
    static ParamList buildForm(const TaskCreateRecord& record);
    static int groupTypeOf(const TaskCreateRecord& record);

protected:
    QString formUrl() const override;
    ParamList formFields() const override { return buildForm(m_record); }
    bool acceptReply(const QJsonObject& reply) override;
    void deliver(bool isSucced, const QString& msg) override;

private:
    UserStoreSource& m_stores;
    TaskCreateRecord m_record;
    Callback m_callback = nullptr;
    void* m_userData = nullptr;
    TaskDetailInfo m_task;
};
