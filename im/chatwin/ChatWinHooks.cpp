/*
 * Decides, for each start function, whether a request runs through a filled hook or through the
 * real action. The hooks sit in one process-wide object, read afresh on every call, so a hook
 * filled later takes effect from the next request. The two group actions report through a C
 * callback with a single pointer, so their completion is put on the heap and freed when the action
 * is destroyed.
 */
#include "im/chatwin/ChatWinHooks.h"

#include "app/HookSlots.h"

#include "im/actions/ActIMGetUnreadUser.h"
#include "im/groupacts/ActGroupDetailMem.h"
#include "im/groupacts/ActGroupUpdate.h"
#include "login/ActUserGet.h"
#include "org/OrgPersonStore.h"
#include "storage/DBManager.h"

ChatWinHooks& ChatWinHooks::instance() {
    static ChatWinHooks hooks;
    return hooks;
}

// A filled hook has the last word: when it returns null, that null goes to the caller and the
// database manager is not asked.
DBOrg* chatWinOrgStore() {
    if (ChatWinHooks::instance().orgStore)
        return ChatWinHooks::instance().orgStore();
    DBManager* db = DBManager::instance();
    return db ? db->orgDb() : nullptr;
}

QObject* chatWinStartUserGet(const QString& userId, std::function<void(const ActUserGetRsp&)> done) {
    if (ChatWinHooks::instance().startUserGet)
        return ChatWinHooks::instance().startUserGet(userId, std::move(done));
    auto* act = new ActUserGet(userId, OrgPersonStore::ofSignedInUser());
    // The action is also the connection's context, so once the caller deletes it, `done` can no
    // longer run.
    QObject::connect(act, &ActUserGet::sigGetHttpResult, act, [done](ActUserGetRsp rsp) { done(rsp); });
    act->start(2);
    return act;
}

namespace {
// The C callbacks of the group actions carry one pointer; it points at the completion, which
// lives as long as the action.
template <typename Rsp> struct Completion { std::function<void(const Rsp&)> done; };

void detailDone(const ActGroupDetailMemRsp* rsp, void* user) {
    static_cast<Completion<ActGroupDetailMemRsp>*>(user)->done(*rsp);
}

struct RenameCompletion {
    std::function<void(bool, const QString&)> done;
};

void renameDone(const ActGroupRsp* rsp, void* user) {
    static_cast<RenameCompletion*>(user)->done(rsp->isSucceed, rsp->msg);
}
} // namespace

QObject* chatWinStartGroupDetail(const QString& groupId, int mode,
                                 std::function<void(const ActGroupDetailMemRsp&)> done) {
    if (ChatWinHooks::instance().startGroupDetail)
        return ChatWinHooks::instance().startGroupDetail(groupId, mode, std::move(done));
    auto* act = new ActGroupDetailMem;
    auto* completion = new Completion<ActGroupDetailMemRsp>{std::move(done)};
    // Whoever deletes the returned action frees the completion too. Freeing it in detailDone
    // instead would leave this connection deleting it a second time.
    QObject::connect(act, &QObject::destroyed, [completion] { delete completion; });
    act->startAsync(groupId, mode, &detailDone, completion);
    return act;
}

QObject* chatWinStartGroupRename(const GroupUpdateParam& param,
                                 std::function<void(bool, const QString&)> done) {
    if (ChatWinHooks::instance().startGroupRename)
        return ChatWinHooks::instance().startGroupRename(param, std::move(done));
    auto* act = new ActGroupUpdate;
    auto* completion = new RenameCompletion{std::move(done)};
    QObject::connect(act, &QObject::destroyed, [completion] { delete completion; });
    act->startAsync(param.groupId, param, &renameDone, completion);
    return act;
}

QStringList ChatWinHooks::emptyHooks() const {
    // The table is written by hand: a new hook needs its own row here.
    const HookSlot members[] = {
        QV_DEFAULTED_HOOK(orgStore),         QV_DEFAULTED_HOOK(startUserGet),
        QV_DEFAULTED_HOOK(startGroupDetail), QV_DEFAULTED_HOOK(startGroupRename),
        QV_DEFAULTED_HOOK(startUnreadUsers),
    };
    return emptyHookNames<ChatWinHooks>(members);
}
