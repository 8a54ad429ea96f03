#include "im/groupacts/GroupActHooks.h"

#include "app/Qv_PublicSignal.h"
#include "contacts/ContactsHubHooks.h"
#include "im/groupacts/ActGroupAddMem.h"
#include "im/groupacts/ActGroupDelete.h"
#include "im/groupacts/ActGroupDetailMem.h"
#include "im/groupacts/ActGroupGetAll.h"
#include "im/groupacts/ActGroupNew.h"
#include "im/groupacts/ActGroupQuit.h"
#include "im/groupacts/ActGroupUpdate.h"
#include "im/groupacts/ActGroupUpdateMem.h"
#include "im/groupacts/ActQmsgSettingSet.h"
#include "im/sync/ZulInterfaceParams.h"
#include "ui/frame/GroupHelpers.h"

#include <QCoreApplication>
#include <QPointer>

#include <memory>

namespace {

using Done = ContactsHubHooks::GroupActDone;

// One running action and whom to tell: both go once the action has answered.
template <class Act> struct Call {
    Act* act = new Act;
    Done done;
    QString groupId;

    template <class Rsp> static void answered(const Rsp* rsp, void* self) {
        auto* c = static_cast<Call*>(self);
        c->done(rsp->isSucceed, rsp->msg, c->groupId);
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

void answeredNew(const ActGroupNewRsp* rsp, void* self) {
    auto* c = static_cast<Call<ActGroupNew>*>(self);
    c->done(rsp->isSucceed, rsp->msg, rsp->isSucceed ? rsp->detail.id : QString());
    c->act->deleteLater();
    delete c;
}

// The engine action behind a dissolve or leave helper. The helper may delete its action from
// inside the completion, while the engine action's slot is still running: then that one goes
// later. A start the engine action refuses is answered on the next turn of the loop, once the
// helper's creator has connected to it.
template <class Act> class EngineGroupOp : public GroupOpAction {
public:
    ~EngineGroupOp() override {
        *m_alive = false;
        if (m_answering)
            m_act->deleteLater();
        else
            delete m_act;
    }
    void startAsync(const QString& groupId, Completion completion, void* user) override {
        m_completion = completion;
        m_user = user;
        if (start(groupId))
            return;
        const std::shared_ptr<bool> alive = m_alive;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, alive] {
                if (*alive)
                    finish(false, QStringLiteral("操作未能开始"));
            },
            Qt::QueuedConnection);
    }

private:
    bool start(const QString& groupId);
    static void answered(const ActGroupRsp* rsp, void* self) {
        auto* op = static_cast<EngineGroupOp*>(self);
        op->m_answering = true;
        op->finish(rsp->isSucceed, rsp->msg); // may delete op
    }
    void finish(bool ok, const QString& msg) {
        GroupOpResult result;
        result.isSucced = ok;
        result.msg = msg;
        if (m_completion)
            m_completion(result, m_user);
    }

    Act* m_act = new Act;
    Completion m_completion = nullptr;
    void* m_user = nullptr;
    bool m_answering = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

template <> bool EngineGroupOp<ActGroupDelete>::start(const QString& groupId) {
    m_act->startAsync(groupId, &EngineGroupOp::answered, this);
    return true;
}

template <> bool EngineGroupOp<ActGroupQuit>::start(const QString& groupId) {
    return m_act->startAsync(groupId, &EngineGroupOp::answered, this);
}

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

// The hub's requests: the action doing the work is handed to the hub, which releases it.
template <class Done> struct Request {
    Done done;
    static void answered(const ActGroupGetAllRsp* rsp, void* self) {
        auto* r = static_cast<Request*>(self);
        QList<HubGroupEntry> groups;
        if (rsp->isSucceed)
            for (const GroupListItem& g : rsp->groups)
                groups.append(HubGroupEntry{g.id, g.name});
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

void installGroupActionHooks() {
    ContactsHubHooks& h = ContactsHubHooks::instance();
    using ListDone = std::function<void(const QList<HubGroupEntry>&)>;
    using DetailDone = std::function<void(const HubGroupDetail&)>;
    h.requestGroupList = [](ListDone done) -> QObject* {
        auto* act = new ActGroupGetAll;
        act->startAsync(&Request<ListDone>::answered, new Request<ListDone>{std::move(done)});
        return act;
    };
    h.requestGroupDetail = [](const QString& groupId, int mode, DetailDone done) -> QObject* {
        auto* act = new ActGroupDetailMem;
        act->startAsync(groupId, mode, &Request<DetailDone>::answeredDetail,
                        new Request<DetailDone>{std::move(done)});
        return act;
    };
    // Pushed group details reach the hub's listeners in the detail's own form.
    h.pushGroupChange = [](const HubGroupDetail& d) {
        Qv_PublicSignal* hub = Qv_PublicSignal::instance();
        if (!hub)
            return;
        ActGroupDetailMemRsp rsp;
        rsp.isSucceed = d.success;
        rsp.groupId = d.id;
        rsp.detail.id = d.id;
        rsp.detail.name = d.name;
        rsp.detail.type = d.groupType;
        rsp.detail.isDelete = d.deleted;
        for (const QString& id : d.memberIds)
            rsp.members.append(GroupMemberInfo{d.id, id, GROUP_ROLE_MEMBER});
        emit hub->sig_getPushGroupChange(rsp);
    };
    // One switch at a time, each answered once; a switch the engine refuses fails at once.
    h.setNoDisturb = [](const QString& id, int type, bool on, std::function<void(bool ok)> done) {
        auto* act = new ActQmsgSettingSet;
        QObject::connect(act, &ActQmsgSettingSet::sigGetHttpResult, act,
                         [act, done](int errorno, const QString&) {
                             act->deleteLater();
                             if (done)
                                 done(errorno == 0);
                         });
        if (!act->startAsync(id, type, on)) {
            act->deleteLater();
            if (done)
                done(false);
        }
    };
    GroupOpActions& ops = GroupOpActions::instance();
    ops.makeDelete = []() -> GroupOpAction* { return new EngineGroupOp<ActGroupDelete>; };
    ops.makeQuit = []() -> GroupOpAction* { return new EngineGroupOp<ActGroupQuit>; };
    h.groupNew = [](const QString& name, const QString& icon, const QString& summary, int type, Done done) {
        auto* c = new Call<ActGroupNew>{};
        c->done = std::move(done);
        GroupNewInfo info;
        info.name = name;
        info.ico = icon;
        info.summary = summary;
        info.type = type;
        if (!c->act->startAsync(info, &answeredNew, c))
            c->refused();
    };
    h.groupAddMembers = [](const QString& groupId, const QStringList& ids, Done done) {
        auto* c = new Call<ActGroupAddMem>{};
        c->done = std::move(done);
        c->groupId = groupId;
        if (!c->act->startAsync(groupId, ids, &Call<ActGroupAddMem>::answered<ActGroupRsp>, c))
            c->refused();
    };
    h.groupUpdate = [](const QString& groupId, const QString& name, const QString& icon,
                       const QString& summary, int type, Done done) {
        auto* c = new Call<ActGroupUpdate>{};
        c->done = std::move(done);
        c->groupId = groupId;
        GroupUpdateParam param;
        param.groupId = groupId;
        param.name = name;
        param.ico = icon;
        param.summary = summary;
        param.type = type;
        if (!c->act->startAsync(groupId, param, &Call<ActGroupUpdate>::answered<ActGroupRsp>, c))
            c->refused();
    };
    h.groupUpdateMembers = [](const QString& groupId, const QStringList& newIds, const QStringList& oldIds,
                              Done done) {
        auto* c = new Call<ActGroupUpdateMem>{};
        c->done = std::move(done);
        c->groupId = groupId;
        // May answer before it returns.
        c->act->startAsync(groupId, newIds, oldIds, &Call<ActGroupUpdateMem>::answered<ActGroupUpdateMemRsp>,
                           c);
    };
}
