#pragma once
// The server requests the chat window's detail page and conversation headers start: a profile,
// a group with its members, a group's new name. The window's owner gives them; tests hold the
// answers back to see the widgets while a request is out.

#include "app/RunningRequest.h"

#include <QString>

#include <functional>

struct ActGroupDetailMemRsp;
struct ActUserGetRsp;
struct GroupUpdateParam;

class ChatWinRequests {
public:
    virtual ~ChatWinRequests() = default;

    // Each returns the running request, which the caller lets go (may be empty), and calls
    // `done` once, possibly before it returns.
    virtual RunningRequest startUserGet(const QString& userId,
                                        std::function<void(const ActUserGetRsp&)> done) = 0;
    virtual RunningRequest startGroupDetail(const QString& groupId, int mode,
                                            std::function<void(const ActGroupDetailMemRsp&)> done) = 0;
    virtual RunningRequest startGroupRename(const GroupUpdateParam& param,
                                            std::function<void(bool ok, const QString& msg)> done) = 0;
};
