#include "workplace/WorkplacePageServices.h"

#include <QObject>
#include <QSet>

#include "contacts/GroupManager.h"
#include "im/actions/ActIMDelete.h"
#include "im/groupacts/ActGroupDetailMem.h"
#include "im/store/DBChatRecord.h"
#include "posts/ActGetProjectDetail.h"
#include "storage/UserStoreSource.h"
#include "sync/SessionSyncs.h"
#include "sync/SyncManager.h"
#include "task/actions/ActTaskGetDetail.h"
#include "task/pages/TaskAttachmentOperation.h"
#include "web/WebAppModule.h"

namespace {

// Holders alive: a request's callback may come after its holder went with the manager.
QSet<const void*>& liveHolders() {
    static QSet<const void*> set;
    return set;
}

// Keeps a request that reports through a plain callback together with its completion; the
// manager deletes the holder, the holder the request.
template <typename Action, typename Result> class RequestHolder : public QObject {
public:
    using Done = std::function<void(const Result&)>;
    explicit RequestHolder(Done done) : m_done(std::move(done)) { liveHolders().insert(this); }
    ~RequestHolder() override {
        liveHolders().remove(this);
        m_action->deleteLater();
    }
    static void finishIfAlive(void* self, const Result& result) {
        if (liveHolders().contains(self))
            static_cast<RequestHolder*>(self)->finish(result);
    }
    Action* action() { return m_action; }
    void finish(const Result& result) {
        Done done = std::move(m_done);
        m_done = nullptr;
        if (done)
            done(result);
    }

private:
    Action* m_action = new Action();
    Done m_done;
};

PagesProjectDetail projectDetailOf(const ActGetProjectDetailRsp& rsp) {
    PagesProjectDetail d;
    d.ok = rsp.isSucced;
    d.msg = rsp.msg;
    d.uuid = rsp.project.uuid;
    d.name = rsp.project.name;
    d.creatorId = rsp.project.creatorId;
    for (const ProjectPartner& p : rsp.project.partners)
        d.partnerIds << p.userId;
    return d;
}

} // namespace

StandaloneWindow* WorkplacePageServices::makeTaskGroupWindow(const GroupDetailInfo& group,
                                                             const QList<GroupMemberInfo>& members) {
    auto* op = new GroupManager(group, members, GroupManager::ModeCreate, false, nullptr);
    // Opened after the manager connected to its end.
    QMetaObject::invokeMethod(
        op, [op] { op->start(); }, Qt::QueuedConnection);
    return op;
}

void WorkplacePageServices::openTaskResource(const QString& url) {
    auto* op = new TaskAttachmentOperation(nullptr);
    QObject::connect(op, &TaskAttachmentOperation::sigTaskAttOperEnd, op, &QObject::deleteLater);
    op->openResource(url);
}

RunningRequest WorkplacePageServices::fetchGroupMembers(const QString& groupId,
                                                        std::function<void(const PagesGroupMembers&)> done) {
    using Holder = RequestHolder<ActGroupDetailMem, PagesGroupMembers>;
    auto* holder = new Holder(std::move(done));
    holder->action()->startAsync(
        groupId, 2,
        [](const ActGroupDetailMemRsp* rsp, void* self) {
            PagesGroupMembers r;
            if (rsp) {
                r.ok = rsp->isSucceed;
                r.msg = rsp->msg;
                r.groupId = rsp->groupId;
                for (const GroupMemberInfo& m : rsp->members)
                    r.memberIds.append(m.userId);
            }
            Holder::finishIfAlive(self, r);
        },
        holder);
    return RunningRequest(holder);
}

RunningRequest WorkplacePageServices::fetchTaskPeople(const QString& taskId,
                                                      std::function<void(const PagesTaskPeople&)> done) {
    using Holder = RequestHolder<ActTaskGetDetail, PagesTaskPeople>;
    auto* holder = new Holder(std::move(done));
    holder->action()->startAsync(
        taskId, 2,
        [](ActTaskGetDetailRsp* rsp, void* self) {
            PagesTaskPeople r;
            if (rsp) {
                r.ok = rsp->isSucced;
                r.taskId = rsp->taskId;
                r.showId = rsp->detail.showId;
                r.name = rsp->detail.name;
                r.creatorId = rsp->detail.creatorId;
                r.managerId = rsp->detail.managerId;
                r.partnerIds = rsp->detail.partners.keys();
            }
            Holder::finishIfAlive(self, r);
        },
        holder);
    return RunningRequest(holder);
}

RunningRequest
WorkplacePageServices::deleteChatOnServer(const QString& userId, const QString& chatObjId, int chatType,
                                          std::function<void(const PagesChatDeleteResult&)> done) {
    auto* action = new ActIMDelete();
    ActIMDeleteAllReq req;
    req.uuid = userId;
    req.chatObjectId = chatObjId;
    req.sessionType = chatType;
    action->setParam(req);
    QObject::connect(action, &ActIMDelete::sigGetHttpResult, action,
                     [done, chatObjId, chatType](ActIMDeleteAllRsp rsp) {
                         PagesChatDeleteResult r;
                         r.ok = rsp.success;
                         // The result carries the conversation of its request.
                         r.chatObjId = rsp.chatObjectId.isEmpty() ? chatObjId : rsp.chatObjectId;
                         r.chatType = chatType;
                         done(r);
                     });
    action->start();
    return RunningRequest(action);
}

RunningRequest
WorkplacePageServices::fetchProjectDetail(const QString& projectId,
                                          std::function<void(const PagesProjectDetail&)> done) {
    auto* act = new ActGetProjectDetail;
    QObject::connect(act, &ActGetProjectDetail::sigGetHttpResult,
                     [done](const ActGetProjectDetailRsp& rsp) { done(projectDetailOf(rsp)); });
    act->setAutoDelete(true);
    act->startWithId(projectId);
    return RunningRequest(act);
}

bool WorkplacePageServices::deleteLocalChatRecords(int sessionType, const QString& chatObjId) {
    DBChatRecord* db = m_stores.chatRecordDb();
    return db && db->deleteChatRecords(sessionType, chatObjId);
}

void WorkplacePageServices::startTaskSync(bool withComments, bool withUnread) {
    if (SyncManager* sync = m_syncs.taskSync())
        sync->startSync(withComments, withUnread);
}

void WorkplacePageServices::openProjectDetail(const QString& projectId, const QString& projectName) {
    if (WebAppModule* module = WebAppModule::instance())
        module->openProjectDetail(projectId, projectName);
}
