#pragma once
// The chat window's requests made by the real actions: the signed-in user's profile store and
// server, and the messaging engine for groups.

#include "im/chatwin/ChatWinRequests.h"

class IconDownloads;
class UserStoreSource;

class ServerChatWinRequests : public ChatWinRequests {
public:
    // Profiles are read from and refreshed in the organisation store of `stores`; a profile's
    // uncached head icon is queued in `icons` (null: nowhere). Both outlive this, `stores` also
    // the requests it started.
    ServerChatWinRequests(UserStoreSource& stores, IconDownloads* icons) : m_stores(stores), m_icons(icons) {}

    RunningRequest startUserGet(const QString& userId,
                                std::function<void(const ActUserGetRsp&)> done) override;
    RunningRequest startGroupDetail(const QString& groupId, int mode,
                                    std::function<void(const ActGroupDetailMemRsp&)> done) override;
    RunningRequest startGroupRename(const GroupUpdateParam& param,
                                    std::function<void(bool ok, const QString& msg)> done) override;

private:
    UserStoreSource& m_stores;
    IconDownloads* m_icons = nullptr;
};
