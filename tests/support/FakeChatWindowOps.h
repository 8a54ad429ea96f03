#pragma once
// The chat window's neighbours for tests: a group cache the test fills, the transfer answers it
// sets (nothing to cancel unless told), and every profile, card and panel reset asked for.
#include "im/chatwin/ChatGroupInfo.h"
#include "im/chatwin/ChatWindowOps.h"

#include <QMap>
#include <QStringList>

class FakeChatWindowOps : public ChatWindowOps {
public:
    bool groupInfoFor(const QString& groupId, ChatGroupInfo& out) const override {
        if (!groups.contains(groupId))
            return false;
        out = groups.value(groupId);
        return true;
    }
    void showOwnProfile() override { ++ownProfiles; }
    void showPersonCard(const QString& userId) override { cards << userId; }
    CloseCheckState cancelPeerTransfers(const QString& peerId) override {
        peersAsked << peerId;
        return peerAnswer;
    }
    CloseCheckState cancelAllTransfers() override {
        ++allAsked;
        return allAnswer;
    }
    void resetTransferPanel() override { ++panelResets; }

    QMap<QString, ChatGroupInfo> groups;
    CloseCheckState peerAnswer = CLOSE_CHECK_NOTHING;
    CloseCheckState allAnswer = CLOSE_CHECK_NOTHING;
    int ownProfiles = 0;
    QStringList cards;
    QStringList peersAsked;
    int allAsked = 0;
    int panelResets = 0;
};
