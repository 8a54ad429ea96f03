#pragma once
// The chat window's requests made by the real actions: the signed-in user's profile store and
// server, and the messaging engine for groups.

#include "im/chatwin/ChatWinRequests.h"

class IconDownloads;

class ServerChatWinRequests : public ChatWinRequests {
public:
    // A profile's uncached head icon is queued in `icons` (null: nowhere), which outlives this.
    explicit ServerChatWinRequests(IconDownloads* icons) : m_icons(icons) {}

    RunningRequest startUserGet(const QString& userId,
                                std::function<void(const ActUserGetRsp&)> done) override;
    RunningRequest startGroupDetail(const QString& groupId, int mode,
                                    std::function<void(const ActGroupDetailMemRsp&)> done) override;
    RunningRequest startGroupRename(const GroupUpdateParam& param,
                                    std::function<void(bool ok, const QString& msg)> done) override;

private:
    IconDownloads* m_icons = nullptr;
};
