// The task requests of the work pages.
#include "pages/WorkHtmlJS.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QVariantMap>

#include "app/FileLogger.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "pages/AlonePageManager.h"
#include "pages/PagePrompts.h"
#include "pages/PageServices.h"
#include "transfer/ActWebviewUploadAgent.h"
#include "web/PageRequests.h"

namespace {
// An absent key reads as empty text here and as 0 in number(), so the cases below never test for
// missing parameters.
QString text(const QVariantMap& m, const char* key) { return m.value(QString::fromLatin1(key)).toString(); }
int number(const QVariantMap& m, const char* key) { return m.value(QString::fromLatin1(key)).toInt(); }

// A JSON number arrives as a double and is truncated: 1536.9 gives 1536, a negative or NaN value
// gives 0. The limit stays below 2^63, as a larger double cannot be converted to qint64 with a
// defined result. Text such as "2048" is parsed directly, and unparsable text gives 0.
qint64 size64(const QVariant& v) {
    if (v.type() == QVariant::Double) {
        const double d = v.toDouble();
        return d >= 0 && d < 9.2e18 ? qint64(d) : 0;
    }
    return v.toString().toLongLong();
}
} // namespace

// Requests for a window go to the manager and are dropped when there is none. Requests that
// concern the page's own view are emitted as signals. Codes 15, 55 and 58 start work whose result
// comes back later through a callback.
void WorkHtmlJS::dispatchTask(int code, const QVariantMap& p) {
    AlonePageManager* pages = AlonePageManager::instance();
    switch (code) {
    case 2:
        if (pages)
            pages->showModifyTaskMembers(text(p, "taskid"));
        break;
    case 4:
        // Read as a double rather than with number(), so a value beyond the int range is not lost.
        if (pages)
            pages->showChangePlanEndDate(text(p, "taskid"), p.value(QStringLiteral("datetime")).toDouble());
        break;
    case 5:
        if (pages)
            pages->showChangeParentTask(text(p, "curtaskid"), text(p, "parenttaskid"), text(p, "pagetype"));
        break;
    case 6:
        if (pages)
            pages->showCloneTask(text(p, "taskid"), number(p, "groupType"));
        break;
    case 7:
        if (pages)
            pages->showTaskModify(text(p, "taskid"));
        break;
    case 8:
        if (pages)
            pages->createTaskDiscussGroup(text(p, "taskid"));
        break;
    // Each entry of "files" becomes one record; fields missing from an entry stay empty or 0. The
    // signal is emitted even when the list is empty, so listeners must accept that.
    case 12: {
        QList<AttachItemInfo> files;
        for (const QVariant& v : p.value(QStringLiteral("files")).toList()) {
            const QVariantMap m = v.toMap();
            AttachItemInfo a;
            a.id = text(m, "id");
            a.name = text(m, "name");
            a.fileSize = size64(m.value(QStringLiteral("fileSize")));
            a.localPath = text(m, "localPath");
            a.path = text(m, "path");
            files.append(a);
        }
        // Only the exact type "image" narrows the filter; every other value, or none, allows all
        // files.
        const FileFilterE type = text(p, "type") == QLatin1String("image") ? FileFilterImages : FileFilterAll;
        emit sigAddAttachFile(text(p, "taskid"), files, type, number(p, "number"));
        break;
    }
    case 14:
        // Two values share the last argument, joined by a bar: redPoint "1" and box "2" arrive as
        // "1|2". The bar is there even when both are empty.
        emit sigGetTaskOperation(text(p, "taskid"), text(p, "page"),
                                 text(p, "redPoint") + QLatin1Char('|') + text(p, "box"));
        break;
    case 15:
        startHttpAgent(p);
        break;
    case 16:
        if (pages)
            pages->showTaskTransfer(text(p, "taskid"), text(p, "managerId"));
        break;
    case 17:
        if (pages)
            pages->showCreateChildTask(text(p, "id"), text(p, "name"), number(p, "groupType"),
                                       text(p, "showid"));
        break;
    case 18:
        emit sigTaskScrollLoadMore(number(p, "total"));
        break;
    case 19:
        emit sigRefreshTaskTree();
        break;
    case 20:
        emit sigRefreshTaskHistory();
        break;
    case 21:
        emit sigGetTaskTree(text(p, "taskid"));
        break;
    case 22:
        emit sigTaskCommentScrollLoad(text(p, "taskid"), number(p, "total"));
        break;
    case 24:
        emit sigGetTaskSearch(number(p, "rules"), number(p, "status"), text(p, "keyword"),
                              number(p, "pagenum"));
        break;
    case 25:
    case 26:
        emit sigRefreshTaskPage();
        break;
    case 27:
        if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
            emit hub->sigViewTaskByShowid(text(p, "showId"));
        break;
    case 31:
        emit sigViewTaskModifyDetail(text(p, "taskid"), text(p, "version"), text(p, "pid"), text(p, "page"));
        break;
    case 34:
        saveBoxHeight(p);
        break;
    case 45:
        emit sigGetTaskChildren(text(p, "id"));
        break;
    case 49:
        emit sigCreateNewTask();
        break;
    case 50:
        emit sigSetTaskRead();
        break;
    case 51:
        emit sigSortTaskList(text(p, "type"));
        break;
    case 53:
        emit sigOpenDeliverStaffList(text(p, "otype"), text(p, "taskid"), text(p, "userid"));
        break;
    case 55:
        startBatchUpload(p);
        break;
    case 56:
        emit sigSwitchTaskList(text(p, "tab"));
        break;
    case 58:
        queryProject(text(p, "id"));
        break;
    default:
        break;
    }
}

// The agent has no parent, so m_agents is what keeps track of it. It is listed before it starts,
// because completion finds it there by id. The lock is released before startAsync(): completion
// takes the same non-recursive mutex and would deadlock if it ran inside that call.
void WorkHtmlJS::startHttpAgent(const QVariantMap& p) {
    auto* agent = new ActWebviewHttpAgent(nullptr);
    agent->setCallback(&WorkHtmlJS::httpAgentFinishedCallback, this);
    {
        QMutexLocker lock(&m_agentLock);
        m_agents.append(agent);
    }
    if (agent->startAsync(PageRequests::agentRequest(p)))
        return;
    // A refused request never completes: it must not wait in the list until the bridge goes.
    QMutexLocker lock(&m_agentLock);
    // Only the one who takes the agent off the list may delete it, so a completion that has
    // already removed it does not lead to a second deletion. The callback is cleared because
    // deleteLater() leaves the agent alive until the event loop runs.
    if (m_agents.removeOne(agent)) {
        agent->setCallback(nullptr, nullptr);
        agent->deleteLater();
    }
}

// The agent knows only a plain function and a void pointer. That pointer must be the WorkHtmlJS
// given to setCallback(), since the cast cannot check it.
void WorkHtmlJS::httpAgentFinishedCallback(ActWebviewHttpAgentRsp* rsp, void* bridge) {
    if (rsp && bridge)
        static_cast<WorkHtmlJS*>(bridge)->onHttpAgentFinished(*rsp);
}

void WorkHtmlJS::onHttpAgentFinished(const ActWebviewHttpAgentRsp& rsp) {
    // A listener may destroy this object while the signal is delivered. The guarded pointer turns
    // null then, and no member may be touched after that.
    QPointer<WorkHtmlJS> self(this);
    emit sigHttpAgentFinished(rsp);
    if (!self)
        return;
    // syncFor() decides from the outcome, page type and action whether tasks have to be
    // synchronised. The first argument of startTaskSync is true only for TaskAndCommentSync.
    const SyncKind sync = syncFor(rsp.isSucced, rsp.pageType, rsp.action);
    if (sync != NoSync) {
        if (PageServices* services = pageServices())
            services->startTaskSync(sync == TaskAndCommentSync, false);
        else
            PageServices::logMissing("startTaskSync");
        // When the viewed user differs from the current one, the hub is additionally told to
        // refresh that other user's task list.
        if (getViewedUserId() != getUserId())
            if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
                emit hub->sigRefreshTaskListForOther();
    }
    // The lock is taken only now, after the signals, so that a listener can start another request,
    // which needs this mutex, without a deadlock.
    QMutexLocker lock(&m_agentLock);
    for (int i = 0; i < m_agents.size(); ++i) {
        if (m_agents.at(i)->agentId() == rsp.agentId) {
            // The agent is still running its callback at this point, so it is released with
            // deleteLater() and not deleted at once. The loop ends here because taking an entry
            // shifts the indexes behind it.
            ActWebviewHttpAgent* agent = m_agents.takeAt(i);
            agent->setCallback(nullptr, nullptr);
            agent->deleteLater();
            break;
        }
    }
}

// The file is chosen before anything is created, so a cancelled choice, seen as an empty path,
// leaves no agent behind.
void WorkHtmlJS::startBatchUpload(const QVariantMap& p) {
    const QString path = PagePrompts::current().openFileName(
        QCoreApplication::translate("WorkHtmlJS", "选择文件"),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
        QCoreApplication::translate("WorkHtmlJS", "Excel Files (*.xlsx *.xls)"));
    if (path.isEmpty())
        return;
    auto* agent = new ActWebviewUploadAgent();
    {
        // Listed before the upload starts, as in startHttpAgent(), so that onUploadFinished() can
        // find it; the lock ends with this block, before startUpload() is called.
        QMutexLocker lock(&m_uploadLock);
        m_uploads.append(agent);
    }
    ActWebviewUploadAgentReq req;
    req.url = text(p, "url");
    req.filePath = path;
    req.param = text(p, "param").toUtf8();
    req.taskid = text(p, "taskid");
    req.page = text(p, "page");
    req.action = text(p, "action");
    req.pid = text(p, "pid");
    req.httpHeader = p.value(QStringLiteral("httpHeader")).toMap();
    agent->startUpload(req, nullptr, &WorkHtmlJS::uploadFinishedCallback, this);
}

void WorkHtmlJS::uploadFinishedCallback(const ActWebviewUploadAgentRsp& result, void* bridge) {
    if (bridge)
        static_cast<WorkHtmlJS*>(bridge)->onUploadFinished(result);
}

// Several uploads may be running, so the finished one is found by its agent id. It is deleted
// later, not here, since its own callback led to this call. An unknown id changes nothing.
void WorkHtmlJS::onUploadFinished(const ActWebviewUploadAgentRsp& result) {
    QMutexLocker lock(&m_uploadLock);
    for (int i = 0; i < m_uploads.size(); ++i) {
        if (m_uploads.at(i)->agentId() == result.agentId) {
            m_uploads.takeAt(i)->deleteLater();
            return;
        }
    }
}

void WorkHtmlJS::queryProject(const QString& id) {
    PageServices* services = pageServices();
    if (!services)
        return PageServices::logMissing("fetchProjectDetail");
    // The reply may come after this object is gone. The lambda therefore holds a guarded pointer
    // instead of this, and drops the result once it is null.
    QPointer<WorkHtmlJS> self(this);
    // The request deletes itself after its result.
    services->fetchProjectDetail(id, [self](const PagesProjectDetail& rsp) {
        if (self)
            self->slotGetProjectDetailInfo(rsp);
    });
}

// With creator "a" and partners "b" and "c", the users "a" and "c" pass and "d" does not.
bool WorkHtmlJS::maySeeProject(const PagesProjectDetail& project, const QString& userId) {
    return project.creatorId == userId || project.partnerIds.contains(userId);
}

// The outcome is tested first, because a failed query has only its message to show. After that the
// project is either opened or refused with a notice, so each result ends in something visible or
// in a log entry.
void WorkHtmlJS::slotGetProjectDetailInfo(const PagesProjectDetail& rsp) {
    if (!rsp.ok) {
        PagePrompts::current().notice(QStringLiteral("提示"), rsp.msg, QStringLiteral("确定"));
        return;
    }
    if (maySeeProject(rsp, getUserId())) {
        if (PageServices* services = pageServices())
            services->openProjectDetail(rsp.uuid, rsp.name);
        else
            PageServices::logMissing("openProjectDetail");
    } else {
        PagePrompts::current().notice(QStringLiteral("提示"), QStringLiteral("您没有权限查看此项目"),
                                      QStringLiteral("确定"));
    }
}

// Each of the two tabs has its own key, so one height does not overwrite the other. Any other tab
// name returns before the settings file is opened.
void WorkHtmlJS::saveBoxHeight(const QVariantMap& p) {
    const QString tab = text(p, "cur_tab");
    QString key;
    if (tab == QLatin1String("my_task"))
        key = QStringLiteral("taskList_inPrg_upperPart_height");
    else if (tab == QLatin1String("finish_cancel"))
        key = QStringLiteral("taskList_finish_upperPart_height");
    else
        return;
    // The settings object is local: its destructor writes the change to the file when the method
    // ends. A missing "first_height" is stored as 0.
    QSettings ini(userFilePath(1), QSettings::IniFormat);
    ini.setValue(key, number(p, "first_height"));
}
