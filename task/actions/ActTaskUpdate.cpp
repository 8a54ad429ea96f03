#include "task/actions/ActTaskUpdate.h"

#include "api/ApiUrls.h"
#include "task/actions/TaskQueryAction.h"

ActTaskUpdate::ActTaskUpdate() : TaskFormAction("ActTaskUpdate", "修改任务失败！！！") {}

bool ActTaskUpdate::startRequest(const TaskModifyRecord& record) {
    logStart(record.taskId);
    m_record = record;
    emit sigStartAsync();
    return true;
}

ParamList ActTaskUpdate::buildForm(const TaskModifyRecord& r) {
    ParamList form;
    addText(form, "lock.key", r.lockKey);
    addText(form, "name", r.name);
    addText(form, "detail", r.detail);
    addText(form, "summary", r.summary);
    form << qMakePair(QStringLiteral("priority"), QString::number(r.priority));
    addText(form, "parent_uuid", r.parentId);
    addPeople(form, r.managerIds, "MANAGER");
    addPeople(form, r.partnerIds, "PARTNER");
    addDate(form, "plan_start_date", r.planStartDate);
    addDate(form, "plan_end_date", r.planEndDate);
    if (!r.cronExpression.isEmpty())
        form << qMakePair(QStringLiteral("cron_expression"), r.cronExpression)
             << qMakePair(QStringLiteral("lifecycle"), QString::number(r.lifecycle));
    if (r.managerIds.size() > 1)
        addPeople(form, r.managerIds, "PARTNER");
    form << qMakePair(QStringLiteral("group_type"), QString::number(r.groupType));
    addAttachments(form, r.attachmentIds);
    addTags(form, r.tagNames, r.tagMap);
    addPeople(form, r.followers.keys(), "FOLLOWER");
    form << qMakePair(QStringLiteral("status"), r.status) << qMakePair(QStringLiteral("show_id"), r.showId);
    return form;
}

QString ActTaskUpdate::formUrl() const { return apiUrls().task + TaskQueryAction::segment(m_record.taskId); }

void ActTaskUpdate::deliver(bool isSucced, const QString& msg) {
    ActTaskUpdateRsp rsp;
    rsp.isSucced = isSucced;
    rsp.msg = msg;
    emit sigGetHttpResult(rsp);
}
