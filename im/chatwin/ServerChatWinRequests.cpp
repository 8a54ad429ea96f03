#include "im/chatwin/ServerChatWinRequests.h"

#include "im/groupacts/ActGroupDetailMem.h"
#include "im/groupacts/ActGroupUpdate.h"
#include "login/ActUserGet.h"
#include "org/OrgPersonStore.h"

namespace {
// The C callbacks of the group actions carry one pointer; it points at the completion, which
// lives as long as the action.
struct DetailCompletion {
    std::function<void(const ActGroupDetailMemRsp&)> done;
};

void detailDone(const ActGroupDetailMemRsp* rsp, void* user) {
    static_cast<DetailCompletion*>(user)->done(*rsp);
}

struct RenameCompletion {
    std::function<void(bool, const QString&)> done;
};

void renameDone(const ActGroupRsp* rsp, void* user) {
    static_cast<RenameCompletion*>(user)->done(rsp->isSucceed, rsp->msg);
}
} // namespace

RunningRequest ServerChatWinRequests::startUserGet(const QString& userId,
                                                   std::function<void(const ActUserGetRsp&)> done) {
    // The action may outlive this (it goes when its holder lets it go): it has a store of its own.
    auto* people = new OrgPersonStore(m_stores);
    auto* act = new ActUserGet(userId, *people, m_icons);
    people->deleteWith(act);
    QObject::connect(act, &ActUserGet::sigGetHttpResult, act, [done](ActUserGetRsp rsp) { done(rsp); });
    act->start(2);
    return RunningRequest(act);
}

RunningRequest
ServerChatWinRequests::startGroupDetail(const QString& groupId, int mode,
                                        std::function<void(const ActGroupDetailMemRsp&)> done) {
    auto* act = new ActGroupDetailMem;
    auto* completion = new DetailCompletion{std::move(done)};
    QObject::connect(act, &QObject::destroyed, [completion] { delete completion; });
    act->startAsync(groupId, mode, &detailDone, completion);
    return RunningRequest(act);
}

RunningRequest ServerChatWinRequests::startGroupRename(const GroupUpdateParam& param,
                                                       std::function<void(bool, const QString&)> done) {
    auto* act = new ActGroupUpdate;
    auto* completion = new RenameCompletion{std::move(done)};
    QObject::connect(act, &QObject::destroyed, [completion] { delete completion; });
    act->startAsync(param.groupId, param, &renameDone, completion);
    return RunningRequest(act);
}
