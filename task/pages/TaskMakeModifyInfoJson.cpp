/*
 * Compares a task with its pending copy and hands the page JSON of the fields that differ. Control
 * runs through a chain of queries whose callbacks either start the next step or report: the task,
 * its copy, then the new parent where one is needed. Success and failure alike end in
 * reportResult(), which clears the working state and calls the owner's callback. A non-null
 * m_detail marks a request as running, and m_ticket ties a background cut to the request that
 * asked for it.
 */
#include "task/pages/TaskMakeModifyInfoJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include "app/SafeHtml.h"
#include "task/actions/ActTaskGetDetail.h"
#include "task/actions/ActTaskGetSimple.h"
#include "task/pages/TaskBodyCuts.h"
#include "task/pages/TaskDetailJson.h"
#include "task/pages/TaskLongBodies.h"

TaskMakeModifyInfoJson::TaskMakeModifyInfoJson(const QString& taskid, const QString& version,
                                               const QString& pId, const QString& page,
                                               UserStoreSource& stores, QObject* parent)
    : QObject(parent), m_stores(stores), m_taskid(taskid), m_version(version), m_pId(pId), m_page(page),
      m_cuts(new TaskBodyCuts(this)) {}

TaskMakeModifyInfoJson::~TaskMakeModifyInfoJson() { cancel(); }

void TaskMakeModifyInfoJson::cancel() {
    // A cut still under way compares its own ticket with this one, so moving it is what silences
    // that cut; the queries below are cancelled directly.
    ++m_ticket;
    m_callback = nullptr;
    if (m_detail) {
        m_detail->cancel();
        m_detail->deleteLater();
        m_detail = nullptr;
    }
    if (m_simple) {
        m_simple->cancel();
        m_simple->deleteLater();
        m_simple = nullptr;
    }
}

void TaskMakeModifyInfoJson::viewTaskModifyDetail(Callback callback, void* userData) {
    if (m_detail)
        return;
    ++m_ticket;
    m_callback = callback;
    m_userData = userData;
    m_task = TaskDetailInfo();
    m_copy = TaskDetailInfo();
    m_parent = TaskBrief();
    // Stored before the start, since a query that answers from inside startAsync() can run
    // straight into reportResult(), which releases m_detail.
    m_detail = new ActTaskGetDetail(m_stores);
    m_detail->startAsync(m_taskid, 2, &TaskMakeModifyInfoJson::taskDetailCallback, this);
}

void TaskMakeModifyInfoJson::taskDetailCallback(ActTaskGetDetailRsp* rsp, void* self) {
    if (rsp && self)
        static_cast<TaskMakeModifyInfoJson*>(self)->onTaskDetailFinished(*rsp);
}

void TaskMakeModifyInfoJson::modifiedDetailCallback(ActTaskGetDetailRsp* rsp, void* self) {
    if (rsp && self)
        static_cast<TaskMakeModifyInfoJson*>(self)->onModifiedDetailFinished(*rsp);
}

void TaskMakeModifyInfoJson::parentCallback(ActTaskGetSimpleRsp* rsp, void* self) {
    if (rsp && self)
        static_cast<TaskMakeModifyInfoJson*>(self)->onParentFinished(*rsp);
}

void TaskMakeModifyInfoJson::onTaskDetailFinished(const ActTaskGetDetailRsp& rsp) {
    // A task without a modify-to id has no copy to compare, so even a successful query ends as a
    // failed result here, with the query's own message.
    if (!rsp.isSucced || rsp.detail.modifyTo.isEmpty()) {
        reportResult(false, rsp.msg, QString());
        return;
    }
    m_task = rsp.detail;
    // The query reports from inside its own start: the second start follows once it returned.
    const QString copyId = m_task.modifyTo;
    // With this object as context, Qt discards the queued call if the builder is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this, copyId] {
            if (m_detail)
                m_detail->startAsync(copyId, 2, &TaskMakeModifyInfoJson::modifiedDetailCallback, this);
        },
        Qt::QueuedConnection);
}

void TaskMakeModifyInfoJson::onModifiedDetailFinished(const ActTaskGetDetailRsp& rsp) {
    if (!rsp.isSucced) {
        reportResult(false, rsp.msg, QString());
        return;
    }
    m_copy = rsp.detail;
    // The brief serves only to name a new parent. A move from parent "A" to "B" queries "B"; a
    // move from "A" to no parent goes straight on, and the JSON then carries an empty "pid"
    // without "parentName".
    if (m_copy.parentUuid != m_task.parentUuid && !m_copy.parentUuid.isEmpty()) {
        if (!m_simple)
            m_simple = new ActTaskGetSimple(m_stores);
        m_simple->startAsync(m_copy.parentUuid, 2, &TaskMakeModifyInfoJson::parentCallback, this);
        return;
    }
    reportChanges();
}

void TaskMakeModifyInfoJson::onParentFinished(const ActTaskGetSimpleRsp& rsp) {
    if (!rsp.isSucced) {
        reportResult(false, rsp.msg, QString());
        return;
    }
    m_parent = TaskBrief{rsp.id.isEmpty() ? rsp.taskId : rsp.id, rsp.showId, rsp.name, rsp.groupType};
    reportChanges();
}

void TaskMakeModifyInfoJson::reportChanges() {
    // Taken before the descriptions are cleared below, as the comparison could not be made
    // afterwards.
    const bool detailChanged = m_task.detail != m_copy.detail;
    // In parts as the detail page's description: the whole of a long one would cross into the
    // page's script, as Base64 decoded there, only to be laid out at once.
    const QVector<TaskBodyCuts::Body> bodies{
        {m_copy.detail, TaskLongBodies::kDescriptionChars, TaskBodyCuts::Form::Parts}};
    // The fields but the description, which is added once cut.
    TaskDetailInfo task = m_task;
    TaskDetailInfo copy = m_copy;
    // With both descriptions empty, makeModifyJson() sees them as equal: it adds no "detail" and
    // does not run cutToEditorHtml() over a long text on this thread.
    task.detail.clear();
    copy.detail.clear();
    const QJsonObject fields = makeModifyJson(m_taskid, m_version, m_pId, m_page, task, copy, m_parent);
    // Holds its own copy of the fields, so it still works after m_task and m_copy are emptied,
    // whether it runs at once or after the cut.
    const auto report = [this, fields, detailChanged](const TaskBodyCuts::Cut& detail) {
        QJsonObject json = fields;
        if (detailChanged) {
            QJsonObject changed = json.value(QStringLiteral("task")).toObject();
            changed.insert(QStringLiteral("detail"), detail.first);
            if (!detail.rest.isEmpty())
                changed.insert(QStringLiteral("detailMore"), true);
            json.insert(QStringLiteral("task"), changed);
        }
        reportResult(true, QString(), QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)),
                     detailChanged ? detail.rest : LongBody::Rest());
    };
    // An unchanged description needs no cut and reports with an empty one; a short one is cut
    // right here. Both report before this method returns.
    if (!detailChanged || TaskBodyCuts::isShort(bodies)) {
        report(detailChanged ? TaskBodyCuts::cutNow(bodies.first()) : TaskBodyCuts::Cut());
        return;
    }
    // Nothing reads the two records while the cut runs, as `fields` and `bodies` hold what is left
    // to report. m_detail stays set, so isRunning() remains true and a second start is still
    // refused.
    m_task = TaskDetailInfo();
    m_copy = TaskDetailInfo();
    const quint64 asked = m_ticket;
    // value(0) gives an empty cut where the list comes back empty, instead of reading out of
    // range.
    m_cuts->start(bodies, [this, asked, report](const QVector<TaskBodyCuts::Cut>& cuts) {
        if (m_ticket == asked)
            report(cuts.value(0));
    });
}

void TaskMakeModifyInfoJson::reportResult(bool ok, const QString& msg, const QString& json,
                                          const LongBody::Rest& detailRest) {
    // The state is cleared before the callback runs, so the callback may start the next request
    // from inside the report. m_simple is kept for that request to reuse; cancel() releases it.
    m_task = TaskDetailInfo();
    m_copy = TaskDetailInfo();
    m_parent = TaskBrief();
    if (m_detail) {
        // The report may run inside the query's own callback: it goes once that has returned.
        m_detail->deleteLater();
        m_detail = nullptr;
    }
    // The callback receives a pointer to this member, whose content holds until the next report
    // overwrites it.
    m_result = TaskModifyInfoResult{ok, msg, m_taskid, json, detailRest};
    const Callback callback = m_callback;
    // Cleared before the call, not after, or a request started inside the callback would lose the
    // callback it has just set. After cancel() it is null and nothing is reported.
    m_callback = nullptr;
    if (callback)
        callback(&m_result, m_userData);
}

// A key in "task" means that field changed: if only the priority goes from 1 to 3, "task" is
// {"priority":3}. Values are those of the copy `b`, and equal records give an empty "task".
QJsonObject TaskMakeModifyInfoJson::makeModifyJson(const QString& taskid, const QString& version,
                                                   const QString& pId, const QString& page,
                                                   const TaskDetailInfo& a, const TaskDetailInfo& b,
                                                   const TaskBrief& parent) {
    QJsonObject task;
    if (a.name != b.name)
        task.insert(QStringLiteral("name"), b.name);
    if (a.detail != b.detail)
        task.insert(QStringLiteral("detail"), cutToEditorHtml(b.detail));
    // A date the copy has removed is sent as an empty string, which keeps it distinct from an
    // unchanged date, whose key is missing.
    if (a.planEndDate != b.planEndDate)
        task.insert(QStringLiteral("planEndDate"),
                    b.planEndDate.isValid() ? b.planEndDate.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                            : QString());
    if (a.priority != b.priority)
        task.insert(QStringLiteral("priority"), b.priority);
    if (a.parentUuid != b.parentUuid) {
        task.insert(QStringLiteral("pid"), b.parentUuid);
        if (!b.parentUuid.isEmpty())
            task.insert(QStringLiteral("parentName"), parent.name);
    }
    // Compared by id alone, so a manager whose name differs under the same id is no change.
    if (a.managerId != b.managerId)
        task.insert(QStringLiteral("mgr"), QJsonObject{{QStringLiteral("id"), b.managerId},
                                                       {QStringLiteral("name"), b.managerName}});
    const QList<QString> aKeys = a.partners.keys();
    const QList<QString> bKeys = b.partners.keys();
    // Only the ids count, but the copy's whole list is sent, not the difference: {u1, u2} against
    // {u2, u3} gives u2 and u3.
    if (QSet<QString>(aKeys.begin(), aKeys.end()) != QSet<QString>(bKeys.begin(), bKeys.end())) {
        QJsonArray mems;
        for (auto it = b.partners.cbegin(); it != b.partners.cend(); ++it)
            mems.append(QJsonObject{{QStringLiteral("id"), it.key()}, {QStringLiteral("name"), it.value()}});
        task.insert(QStringLiteral("mems"), mems);
    }
    QSet<QString> aFiles, bFiles;
    for (const TaskAttachInfo& f : a.attachments)
        aFiles.insert(f.uuid);
    for (const TaskAttachInfo& f : b.attachments)
        bFiles.insert(f.uuid);
    // As sets of uuids, attachments in another order are no change; one added or removed sends the
    // copy's full list.
    if (aFiles != bFiles) {
        task.insert(QStringLiteral("files"), taskFilesToJson(b.attachments));
    }
    // The outer "pid" is the value given to the constructor; the one inside "task" is the copy's
    // new parent.
    return {{QStringLiteral("taskid"), taskid},
            {QStringLiteral("version"), version},
            {QStringLiteral("pid"), pId},
            {QStringLiteral("page"), page},
            {QStringLiteral("task"), task}};
}
