#pragma once
// The chat window's needs, met by the managers of the running program through their accessors:
// it keeps no state, so one serves every chat window the program makes.

#include "im/chatwin/ChatWindowOps.h"

class WorkplaceChatWindowOps : public ChatWindowOps {
public:
    bool groupInfoFor(const QString& groupId, ChatGroupInfo& out) const override;
    void showOwnProfile() override;
    void showPersonCard(const QString& userId) override;
    CloseCheckState cancelPeerTransfers(const QString& peerId) override;
    CloseCheckState cancelAllTransfers() override;
    void resetTransferPanel() override;
};
