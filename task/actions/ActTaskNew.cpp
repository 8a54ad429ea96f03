#include "task/actions/ActTaskNew.h"

#include "api/ApiUrls.h"
#include "api/JsonTaskParsers.h"
#include "storage/UserStoreSource.h"
#include "task/store/DBTask.h"

ActTaskNew::ActTaskNew(UserStoreSource& stores)
    : TaskFormAction("ActTaskNew", "新建任务失败！！！"), m_stores(stores) {}

void ActTaskNew::setTaskData(const TaskCreateRecord& record, Callback callback, void* userData) {
    m_record = record;
    m_callback = callback;
    m_userData = userData;
}

int ActTaskNew::groupTypeOf(const TaskCreateRecord& record) {
    const bool repeats = !record.cronExpression.isEmpty();
    if (record.managerIds.size() >= 2)
        return repeats ? 5 : 3;
    if (repeats)
        return 1;
    return record.parentTaskType == 3 ? 4 : 0;
}

ParamList ActTaskNew::buildForm(const TaskCreateRecord& r) {
    ParamList form;
    addText(form, "name", r.name);
    addText(form, "detail", r.detail);
    addText(form, "summary", r.summary);
    addText(form, "parent_uuid", r.parentId);
    addPeople(form, r.partnerIds, "PARTNER");
    form << qMakePair(QStringLiteral("priority"), QString::number(r.priority));
    addDate(form, "plan_start_date", r.planStartDate);
    addDate(form, "plan_end_date", r.planEndDate);
    if (!r.cronExpression.isEmpty())
        form << qMakePair(QStringLiteral("cron_expression"), r.cronExpression)
             << qMakePair(QStringLiteral("lifecycle"), QString::number(r.lifecycle));
    if (r.managerIds.size() <= 1) {
        addPeople(form, r.managerIds, "MANAGER");
    } else {
        // Each principal gets a line of their own, then joins as a participant.
        for (const QString& id : r.managerIds) {
            const SubTaskRecord sub = r.subTasks.value(id);
            addPeople(form, {id}, "MANAGER");
            form << qMakePair(QStringLiteral("sub_name"),
                              sub.title.isEmpty() ? r.name : r.name + QStringLiteral("——") + sub.title);
            addDate(form, "sub_plan_start_date", sub.planStartDate);
            addDate(form, "sub_plan_end_date", sub.planEndDate);
            form << qMakePair(QStringLiteral("sub_detail"), r.detail);
        }
        addPeople(form, r.managerIds, "PARTNER");
    }
    form << qMakePair(QStringLiteral("group_type"), QString::number(groupTypeOf(r)));
    addAttachments(form, r.attachmentIds);
    addTags(form, r.tagNames, r.tagMap);
    form << qMakePair(QStringLiteral("status"), QStringLiteral("RUNNING"))
         << qMakePair(QStringLiteral("show_id"), QStringLiteral("0"));
    return form;
}

QString ActTaskNew::formUrl() const { return apiUrls().taskNew; }

bool ActTaskNew::acceptReply(const QJsonObject& reply) {
    m_task = TaskDetailInfo();
    return JsonTask().parseTaskDetail(reply.value(QStringLiteral("task")).toObject(), m_task);
}

void ActTaskNew::deliver(bool isSucced, const QString& msg) {
    ActTaskNewRsp rsp;
    rsp.isSucced = isSucced;
    rsp.msg = msg;
    if (isSucced) {
        rsp.task = m_task;
        if (DBTask* store = m_stores.taskDb())
            store->addOrUpdateTask(rsp.task);
    }
    if (m_callback)
        m_callback(&rsp, m_userData);
}
