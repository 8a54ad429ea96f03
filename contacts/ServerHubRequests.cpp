/*
 * Starts the organisation, group and messaging actions for the hub and turns their answers, given
 * through a callback with a void* context or through a signal, into one completion call.
 * Organisation, company, group list and group detail requests return their action in a
 * RunningRequest, so the caller holds it, while a callback's context frees itself on the answer.
 * Group changes and setNoDisturb return no handle, so they delete their action themselves once it
 * has answered or refused to start.
 */
#include "contacts/ServerHubRequests.h"

#include "im/groupacts/ActGroupAddMem.h"
#include "im/groupacts/ActGroupDetailMem.h"
#include "im/groupacts/ActGroupGetAll.h"
#include "im/groupacts/ActGroupNew.h"
#include "im/groupacts/ActGroupUpdate.h"
#include "im/groupacts/ActGroupUpdateMem.h"
#include "im/groupacts/ActQmsgSettingSet.h"
#include "org/ActCompanyGetMy.h"
#include "org/ActOrgGet.h"
#include "zul/ZulMsgManager.h"

#include <memory>

namespace {

using Done = HubRequests::GroupActDone;

// The context of an organisation request: its completion, run once.
struct OrgRequestContext {
    HubRequests::OrgDone done;
};

void orgRequestDone(ActOrgGetRsp* rsp, void* user) {
    // Takes the context back from the raw pointer requestOrg gave away, so it is freed on return,
    // with or without a completion.
    std::unique_ptr<OrgRequestContext> ctx(static_cast<OrgRequestContext*>(user));
    // Stands in for a null answer, so the completion can take a reference in every case.
    ActOrgGetRsp empty;
    if (ctx->done)
        ctx->done(rsp ? *rsp : empty);
}

// One running group action and whom to tell: both go once the action has answered.
template <class Act> struct Call {
    // Must be created with new, as answered() and refused() both end by deleting the object.
    // `done` is called without a check, so a group change needs a completion.
    Act* act = new Act;
    Done done;
    QString groupId;

    template <class Rsp> static void answered(const Rsp* rsp, void* self) {
        // The cast is unchecked: the function passed to startAsync must come from the Call type of
        // the very object passed with it.
        auto* c = static_cast<Call*>(self);
        c->done(rsp->isSucceed, rsp->msg, c->groupId);
        // This runs from within the action's own answer, so the action is deleted later, from the
        // event loop, and not under its own feet.
        c->act->deleteLater();
        delete c;
    }
    // A start the action refused never answers: tell at once.
    void refused() {
        done(false, QStringLiteral("操作未能开始"), groupId);
        act->deleteLater();
        delete this;
    }
};

// A new group's id is known only from the answer, so it is taken from there in place of
// Call::groupId. A failed creation reports an empty id.
void answeredNew(const ActGroupNewRsp* rsp, void* self) {
    auto* c = static_cast<Call<ActGroupNew>*>(self);
    c->done(rsp->isSucceed, rsp->msg, rsp->isSucceed ? rsp->detail.id : QString());
    c->act->deleteLater();
    delete c;
}

// The fields are copied whether or not the request succeeded, so a reader has to look at `success`
// before using the rest.
HubGroupDetail hubDetail(const ActGroupDetailMemRsp& rsp) {
    HubGroupDetail d;
    d.success = rsp.isSucceed;
    d.id = rsp.groupId;
    d.name = rsp.detail.name;
    d.groupType = rsp.detail.type;
    d.deleted = rsp.detail.isDelete;
    for (const GroupMemberInfo& m : rsp.members)
        d.memberIds << m.userId;
    return d;
}

// A list or detail request's completion; the action doing the work is the caller's to release.
template <class Done> struct Request {
    // Done is the template parameter here and hides the alias of that name above.
    Done done;
    static void answered(const ActGroupGetAllRsp* rsp, void* self) {
        auto* r = static_cast<Request*>(self);
        // A failed answer leaves this empty, so the completion can't tell a failure from having no
        // groups.
        QList<HubGroupEntry> groups;
        if (rsp->isSucceed)
            for (const GroupListItem& g : rsp->groups)
                groups.append(HubGroupEntry{g.id, g.name});
        // The completion is moved out and the request deleted first, so that whatever the
        // completion does, such as starting the next request, finds this one finished.
        const Done done = std::move(r->done);
        delete r;
        done(groups);
    }
    static void answeredDetail(const ActGroupDetailMemRsp* rsp, void* self) {
        auto* r = static_cast<Request*>(self);
        const Done done = std::move(r->done);
        delete r;
        done(hubDetail(*rsp));
    }
};

} // namespace

RunningRequest ServerHubRequests::requestOrg(const QString& companyId, int mode, OrgDone done) {
    // The context is owned by the callback from here on; orgRequestDone deletes it.
    auto* act =
        new ActOrgGet(m_stores, companyId, orgRequestDone, new OrgRequestContext{std::move(done)}, m_icons);
    act->startAsync(mode);
    return RunningRequest(act);
}

RunningRequest ServerHubRequests::requestGroupList(GroupListDone done) {
    auto* act = new ActGroupGetAll;
    act->startAsync(&Request<GroupListDone>::answered, new Request<GroupListDone>{std::move(done)});
    return RunningRequest(act);
}

RunningRequest ServerHubRequests::requestGroupDetail(const QString& groupId, int mode, GroupDetailDone done) {
    auto* act = new ActGroupDetailMem;
    act->startAsync(groupId, mode, &Request<GroupDetailDone>::answeredDetail,
                    new Request<GroupDetailDone>{std::move(done)});
    return RunningRequest(act);
}

RunningRequest ServerHubRequests::requestCompany(CompanyDone done) {
    auto* act = new ActCompanyGetMy(m_stores, m_icons);
    // With the action as context object, the lambda runs in the action's thread, and an answer
    // still queued when the action is deleted is dropped. Status 0 counts as success; the company
    // is passed on either way.
    QObject::connect(act, &ActCompanyGetMy::sigGetHttpResult, act,
                     [done](ActCompanyGetMyRsp rsp) { done(rsp.status == 0, rsp.company); });
    act->startAsync(1);
    return RunningRequest(act);
}

// One switch at a time, each answered once; a switch the engine refuses fails at once.
void ServerHubRequests::setNoDisturb(const QString& id, int type, bool on,
                                     std::function<void(bool ok)> done) {
    auto* act = new ActQmsgSettingSet;
    QObject::connect(act, &ActQmsgSettingSet::sigGetHttpResult, act,
                     [act, done](int errorno, const QString&) {
                         // The action is still emitting its signal here, hence deleteLater(). An
                         // error number of 0 becomes done(true), any other done(false).
                         act->deleteLater();
                         if (done)
                             done(errorno == 0);
                     });
    // On refusal the completion runs before setNoDisturb returns, so a caller must have its own
    // state ready before the call.
    if (!act->startAsync(id, type, on)) {
        act->deleteLater();
        if (done)
            done(false);
    }
}

// There is no completion: the caller isn't told when no engine exists and the request is dropped.
void ServerHubRequests::requestAllPresence() {
    if (ZulMsgManager* engine = ZulMsgManager::instance())
        engine->sendGetUserStatus();
}

void ServerHubRequests::groupNew(const QString& name, const QString& icon, const QString& summary, int type,
                                 GroupActDone done) {
    auto* c = new Call<ActGroupNew>{};
    c->done = std::move(done);
    GroupNewInfo info;
    info.name = name;
    info.ico = icon;
    info.summary = summary;
    info.type = type;
    // After this statement `c` must not be touched: either refused() has deleted it or the
    // callback will. groupId is still empty, so a refusal reports no id, like a failed answer.
    if (!c->act->startAsync(info, &answeredNew, c))
        c->refused();
}

void ServerHubRequests::groupAddMembers(const QString& groupId, const QStringList& ids, GroupActDone done) {
    auto* c = new Call<ActGroupAddMem>{};
    c->done = std::move(done);
    c->groupId = groupId;
    // The Act in the callback's type has to match the type of `c`, because the compiler can't
    // check it through the void*.
    if (!c->act->startAsync(groupId, ids, &Call<ActGroupAddMem>::answered<ActGroupRsp>, c))
        c->refused();
}

void ServerHubRequests::groupUpdate(const QString& groupId, const QString& name, const QString& icon,
                                    const QString& summary, int type, GroupActDone done) {
    auto* c = new Call<ActGroupUpdate>{};
    c->done = std::move(done);
    c->groupId = groupId;
    GroupUpdateParam param;
    // The id travels both in the parameter block and as an argument of startAsync; the two must
    // name the same group.
    param.groupId = groupId;
    param.name = name;
    param.ico = icon;
    param.summary = summary;
    param.type = type;
    if (!c->act->startAsync(groupId, param, &Call<ActGroupUpdate>::answered<ActGroupRsp>, c))
        c->refused();
}

// Both lists have the same type, so swapping new and old would still compile; the order is new,
// then old, here and in startAsync.
void ServerHubRequests::groupUpdateMembers(const QString& groupId, const QStringList& newIds,
                                           const QStringList& oldIds, GroupActDone done) {
    auto* c = new Call<ActGroupUpdateMem>{};
    c->done = std::move(done);
    // Has to be set before the start, because an answer given within startAsync reads it and then
    // deletes `c`.
    c->groupId = groupId;
    // May answer before it returns.
    c->act->startAsync(groupId, newIds, oldIds, &Call<ActGroupUpdateMem>::answered<ActGroupUpdateMemRsp>, c);
}
