#include "task/pages/TaskMakeDetailInfoJson.h"

#include <QUuid>
#include <QVector>

#include <algorithm>
#include <tuple>
#include <utility>

#include "app/Pinyin.h"
#include "app/SafeHtml.h"
#include "app/SessionValues.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "login/ActUserGetAllMgr.h"
#include "task/actions/ActTaskGetDetail.h"
#include "task/actions/ActTaskGetDetailCmmt.h"
#include "task/actions/ActTaskGetHistory.h"
#include "task/actions/ActTaskGetSimple.h"
#include "task/dialogs/CycleRule.h"
#include "task/pages/TaskDetailJson.h"

namespace {
// In the order of the organisation's lists, by the pinyin of the name, then the name and the id:
// a hash has no order of its own, and its order changes from run to run.
QJsonArray peopleJson(const QHash<QString, QString>& people) {
    struct Person {
        QString key, name, id;
    };
    QVector<Person> sorted;
    sorted.reserve(people.size());
    for (auto it = people.cbegin(); it != people.cend(); ++it)
        sorted.append({toPinyin(it.value()), it.value(), it.key()});
    std::sort(sorted.begin(), sorted.end(), [](const Person& a, const Person& b) {
        return std::tie(a.key, a.name, a.id) < std::tie(b.key, b.name, b.id);
    });
    QJsonArray out;
    for (const Person& p : qAsConst(sorted))
        out.append(QJsonObject{{QStringLiteral("id"), p.id}, {QStringLiteral("name"), p.name}});
    return out;
}

template <class T> void releaseMember(T*& member) {
    if (member) {
        member->cancel();
        member->deleteLater();
        member = nullptr;
    }
}
} // namespace

TaskMakeDetailInfoJson::TaskMakeDetailInfoJson(const QString& taskId, ContactPersons& people,
                                               UserStoreSource& stores, Callback callback, void* userData,
                                               QObject* parent)
    : QObject(parent), m_people(people), m_stores(stores), m_callback(callback), m_userData(userData),
      m_taskId(taskId), m_requestId(QUuid::createUuid().toString()) {}

TaskMakeDetailInfoJson::~TaskMakeDetailInfoJson() {
    m_callback = nullptr;
    if (m_ctorLeaders)
        disconnect(m_ctorLeaders, nullptr, this, nullptr);
    if (m_mgrLeaders)
        disconnect(m_mgrLeaders, nullptr, this, nullptr);
    releaseMember(m_detailCmmt);
    releaseMember(m_detail);
    releaseMember(m_ctorLeaders);
    releaseMember(m_mgrLeaders);
    releaseMember(m_parent);
    releaseMember(m_history);
}

void TaskMakeDetailInfoJson::cancelAll() {
    if (m_detailCmmt)
        m_detailCmmt->cancel();
    if (m_detail)
        m_detail->cancel();
    if (m_ctorLeaders)
        m_ctorLeaders->cancel();
    if (m_mgrLeaders)
        m_mgrLeaders->cancel();
    if (m_parent)
        m_parent->cancel();
    if (m_history)
        m_history->cancel();
    // Nothing reaches the owner once it asked to cancel.
    m_callback = nullptr;
}

void TaskMakeDetailInfoJson::requestTaskInfo(bool withParent, int type, const QString& param) {
    m_withParent = withParent;
    m_type = type;
    m_param = param;
    if (type == 1 || type == 6) {
        if (!m_detail)
            m_detail = new ActTaskGetDetail(m_stores);
        m_detail->startAsync(m_taskId, 2, &TaskMakeDetailInfoJson::detailCallback, this);
    } else {
        if (!m_detailCmmt)
            m_detailCmmt = new ActTaskGetDetailCmmt(m_stores);
        m_detailCmmt->startAsync(m_taskId, 2,
                                 type == 2 ? &TaskMakeDetailInfoJson::cmmtOnlyCallback
                                           : &TaskMakeDetailInfoJson::detailCmmtCallback,
                                 this);
    }
}

void TaskMakeDetailInfoJson::detailCmmtCallback(ActTaskGetDetailCmmtRsp* rsp, void* self) {
    if (self && rsp)
        static_cast<TaskMakeDetailInfoJson*>(self)->onDetailCmmtFinished(*rsp, false);
}

void TaskMakeDetailInfoJson::cmmtOnlyCallback(ActTaskGetDetailCmmtRsp* rsp, void* self) {
    if (self && rsp)
        static_cast<TaskMakeDetailInfoJson*>(self)->onDetailCmmtFinished(*rsp, true);
}

void TaskMakeDetailInfoJson::detailCallback(ActTaskGetDetailRsp* rsp, void* self) {
    if (self && rsp)
        static_cast<TaskMakeDetailInfoJson*>(self)->onDetailFinished(*rsp);
}

void TaskMakeDetailInfoJson::parentCallback(ActTaskGetSimpleRsp* rsp, void* self) {
    if (self && rsp)
        static_cast<TaskMakeDetailInfoJson*>(self)->onParentFinished(*rsp);
}

void TaskMakeDetailInfoJson::lastHistoryCallback(ActTaskGetHistoryRsp* rsp, void* self) {
    if (self && rsp)
        static_cast<TaskMakeDetailInfoJson*>(self)->onLastHistoryFinished(*rsp);
}

void TaskMakeDetailInfoJson::onDetailCmmtFinished(const ActTaskGetDetailCmmtRsp& rsp, bool commentsOnly) {
    if (!rsp.isSucced) {
        finishRequest(Collect{false, rsp.msg, false, {}});
        return;
    }
    m_task = rsp.task;
    m_commentTotal = rsp.page.total;
    m_commentStart = rsp.page.start;
    m_comments = rsp.page.comments;
    emit sigReturnTaskInfo(m_task.name, m_task.groupType);
    if (commentsOnly) {
        finishRequest(Collect{true, QString(), false, {}});
        return;
    }
    startLeaders();
}

void TaskMakeDetailInfoJson::onDetailFinished(const ActTaskGetDetailRsp& rsp) {
    if (!rsp.isSucced) {
        finishRequest(Collect{false, rsp.msg, false, {}});
        return;
    }
    m_task = rsp.detail;
    emit sigReturnTaskInfo(m_task.name, m_task.groupType);
    startLeaders();
}

void TaskMakeDetailInfoJson::startLeaders() {
    if (!m_ctorLeaders) {
        m_ctorLeaders = new ActUserGetAllMgr(m_people);
        connect(m_ctorLeaders, &ActUserGetAllMgr::sigGetHttpResult, this,
                &TaskMakeDetailInfoJson::slotGetCtrLeadersFinish);
    }
    m_ctorLeaders->start(m_task.creatorId, 2);
}

void TaskMakeDetailInfoJson::slotGetCtrLeadersFinish(ActUserGetAllMgrRsp rsp) {
    if (rsp.isSucced)
        m_ctorSuperiors = rsp.managers;
    if (!m_mgrLeaders) {
        m_mgrLeaders = new ActUserGetAllMgr(m_people);
        connect(m_mgrLeaders, &ActUserGetAllMgr::sigGetHttpResult, this,
                &TaskMakeDetailInfoJson::slotGetMgrLeadersFinish);
    }
    m_mgrLeaders->start(m_task.managerId, 0);
}

void TaskMakeDetailInfoJson::slotGetMgrLeadersFinish(ActUserGetAllMgrRsp rsp) {
    if (rsp.isSucced)
        m_mgrSuperiors = rsp.managers;
    if (m_withParent && !m_task.parentUuid.isEmpty() && m_task.parentUuid != QLatin1String("0")) {
        if (!m_parent)
            m_parent = new ActTaskGetSimple(m_stores);
        m_parent->startAsync(m_task.parentUuid, 2, &TaskMakeDetailInfoJson::parentCallback, this);
        return;
    }
    finishRequest(Collect{true, QString(), false, {}});
}

void TaskMakeDetailInfoJson::onParentFinished(const ActTaskGetSimpleRsp& rsp) {
    Collect c{true, QString(), false, {}};
    if (rsp.isSucced) {
        c.hasParent = true;
        c.parent = TaskBrief{rsp.id.isEmpty() ? rsp.taskId : rsp.id, rsp.showId, rsp.name, rsp.groupType};
    }
    finishRequest(c);
}

void TaskMakeDetailInfoJson::finishRequest(const Collect& collect) {
    m_result.isSucced = collect.isSucced;
    m_result.msg = collect.msg;
    m_result.type = m_type;
    m_result.requestId = m_requestId;
    m_result.param = m_param;
    if (collect.isSucced) {
        m_result.taskId = m_task.uuid;
        m_result.detail = m_task.detail;
        m_result.parentTaskId = collect.hasParent ? collect.parent.id : QString();
        switch (m_type) {
        case 0:
            m_result.json = makeDetailJson(&m_task, collect.hasParent, &collect.parent);
            m_result.commentTotal = m_commentTotal;
            m_result.commentStart = m_commentStart;
            m_result.comments = m_comments;
            break;
        case 1:
            m_result.json = makeDetailJson(&m_task, collect.hasParent, &collect.parent);
            break;
        case 2:
            m_result.commentTotal = m_commentTotal;
            m_result.commentStart = m_commentStart;
            m_result.comments = m_comments;
            break;
        case 6: {
            m_result.json = makeDetailJson(&m_task, collect.hasParent, &collect.parent);
            const QStringList parts = m_param.split(QLatin1Char('|'));
            if (!parts.isEmpty() && parts.first() == QLatin1String("visible")) {
                if (!m_history)
                    m_history = new ActTaskGetHistory();
                if (m_history->startAsync(m_taskId, &TaskMakeDetailInfoJson::lastHistoryCallback, this, 0, 1))
                    return;
            }
            break;
        }
        default:
            break;
        }
    }
    report();
}

void TaskMakeDetailInfoJson::onLastHistoryFinished(const ActTaskGetHistoryRsp& rsp) {
    m_result.hasLastHistory = rsp.isSucced && !rsp.logs.isEmpty();
    if (m_result.hasLastHistory)
        m_result.lastHistory = rsp.logs.first();
    report();
}

void TaskMakeDetailInfoJson::report() {
    if (m_callback)
        m_callback(&m_result, m_userData);
}

QJsonObject TaskMakeDetailInfoJson::makeDetailJson(const TaskDetailInfo* task, bool hasParent,
                                                   const TaskBrief* parent) const {
    QString cron;
    if (task) {
        QString text;
        if (describeCronExpression(task->cronExpression, text, task->lifecycle))
            cron = text;
    }
    // The description is cut by the page, on a worker: a long one costs the cutter far more than
    // the rest of the object.
    TaskDetailInfo withoutBody;
    if (task) {
        withoutBody = *task;
        withoutBody.detail.clear();
    }
    QJsonObject info = taskInfoToJson(task ? &withoutBody : nullptr);
    info.insert(QStringLiteral("parent"), hasParent ? taskBriefToJson(parent) : QJsonObject());
    return {{QStringLiteral("userID"), getUserId()},
            {QStringLiteral("userName"), getUserName()},
            {QStringLiteral("mgrsLeader"), idNameMapToJson(m_mgrSuperiors)},
            {QStringLiteral("cronExpression"), cron},
            {QStringLiteral("task"), info},
            {QStringLiteral("lifecycle"), double(task ? task->lifecycle : 0)},
            {QStringLiteral("ctorLeader"), idNameMapToJson(m_ctorSuperiors)}};
}

QJsonObject TaskMakeDetailInfoJson::taskInfoToJson(const TaskDetailInfo* task) {
    if (!task)
        return QJsonObject();
    int creatorStatus = 1;
    if (Im_UserListManager* hub = Im_UserListManager::instance())
        if (const Im_UserItemData* u = hub->getUserItem(task->creatorId))
            creatorStatus = u->status();
    return {{QStringLiteral("id"), task->uuid},
            {QStringLiteral("pid"), task->parentUuid},
            {QStringLiteral("name"), task->name},
            // The description is written by a colleague: only the editor's formatting survives.
            {QStringLiteral("detail"), cutToEditorHtml(task->detail)},
            {QStringLiteral("priority"), task->priority},
            {QStringLiteral("status"), task->status},
            {QStringLiteral("createDate"), taskDateTimeText(task->createDate)},
            {QStringLiteral("startDate"), taskDateTimeText(task->realStartDate)},
            {QStringLiteral("endDate"), taskDateTimeText(task->realEndDate)},
            {QStringLiteral("updateDate"), taskDateTimeText(task->lastUpDate)},
            {QStringLiteral("lastOptDate"), taskDateTimeText(task->lastOptDate)},
            {QStringLiteral("planStartDate"), taskDateTimeText(task->planStartDate)},
            {QStringLiteral("planEndDate"), taskDateTimeText(task->planEndDate)},
            {QStringLiteral("progress_percent"), task->progressPercent},
            {QStringLiteral("project_id"), task->projectId},
            {QStringLiteral("kpi_id"), task->kpiId},
            {QStringLiteral("crm_id"), task->crmId},
            {QStringLiteral("liked"), task->liked ? 1 : 0},
            {QStringLiteral("liked_num"), task->likedNum},
            {QStringLiteral("mgr"), QJsonObject{{QStringLiteral("id"), task->managerId},
                                                {QStringLiteral("name"), task->managerName}}},
            {QStringLiteral("ctor"), QJsonObject{{QStringLiteral("id"), task->creatorId},
                                                 {QStringLiteral("name"), task->creatorName},
                                                 {QStringLiteral("status"), creatorStatus}}},
            {QStringLiteral("mems"), peopleJson(task->partners)},
            {QStringLiteral("atts"), peopleJson(task->followers)},
            {QStringLiteral("lockStatus"), task->lockStatus},
            {QStringLiteral("lockerId"), task->lockerId},
            {QStringLiteral("modifyFrom"), task->modifyFrom},
            {QStringLiteral("modifyId"), task->modifyTo},
            {QStringLiteral("version"), task->version},
            {QStringLiteral("groupType"), task->groupType},
            {QStringLiteral("addtion"), QJsonObject{{QStringLiteral("showId"), task->showId}}},
            {QStringLiteral("files"), taskFilesToJson(task->attachments)}};
}

QJsonObject TaskMakeDetailInfoJson::taskBriefToJson(const TaskBrief* brief) {
    if (!brief)
        return QJsonObject();
    return {{QStringLiteral("id"), brief->id},
            {QStringLiteral("name"), brief->name},
            {QStringLiteral("addtion"), QJsonObject{{QStringLiteral("showId"), brief->showId}}}};
}

QJsonArray TaskMakeDetailInfoJson::idNameMapToJson(const QMap<QString, QString>& map) {
    QJsonArray out;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        out.append(QJsonObject{{QStringLiteral("id"), it.key()}, {QStringLiteral("name"), it.value()}});
    return out;
}
