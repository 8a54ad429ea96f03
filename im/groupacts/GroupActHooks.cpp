#include "im/groupacts/GroupActHooks.h"

#include "contacts/ContactsHubHooks.h"
#include "im/groupacts/ActGroupAddMem.h"
#include "im/groupacts/ActGroupNew.h"
#include "im/groupacts/ActGroupUpdate.h"
#include "im/groupacts/ActGroupUpdateMem.h"
#include "im/sync/ZulInterfaceParams.h"

namespace {

using Done = ContactsHubHooks::GroupActDone;

// One running action and whom to tell: both go once the action has answered.
template <class Act>
struct Call {
    Act* act = new Act;
    Done done;
    QString groupId;

    template <class Rsp>
    static void answered(const Rsp* rsp, void* self)
    {
        auto* c = static_cast<Call*>(self);
        c->done(rsp->isSucceed, rsp->msg, c->groupId);
        c->act->deleteLater();
        delete c;
    }
    // A start the action refused never answers: tell at once.
    void refused()
    {
        done(false, QStringLiteral("操作未能开始"), groupId);
        act->deleteLater();
        delete this;
    }
};

void answeredNew(const ActGroupNewRsp* rsp, void* self)
{
    auto* c = static_cast<Call<ActGroupNew>*>(self);
    c->done(rsp->isSucceed, rsp->msg, rsp->isSucceed ? rsp->detail.id : QString());
    c->act->deleteLater();
    delete c;
}

} // namespace

void installGroupActionHooks()
{
    ContactsHubHooks& h = ContactsHubHooks::instance();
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
    h.groupUpdate = [](const QString& groupId, const QString& name, const QString& icon, const QString& summary,
                       int type, Done done) {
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
        c->act->startAsync(groupId, newIds, oldIds, &Call<ActGroupUpdateMem>::answered<ActGroupUpdateMemRsp>, c);
    };
}
