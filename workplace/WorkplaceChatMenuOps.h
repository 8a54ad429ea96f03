#pragma once
// The message menu's steps above it: the colleague selector for forwarding, the chat manager's
// forward, the new-task window of the standalone windows' manager and the free-SMS dialog.

#include "im/chatview/ChatMenuOps.h"

class WorkplaceChatMenuOps : public ChatMenuOps {
public:
    void openForwardSelector(std::function<void(const QList<ForwardChoice>&)> chosen,
                             std::function<void()> released) override;
    void forwardMsg(const QString& msgId, int sourceKind, int targetKind, const QString& targetId) override;
    void showCreateTaskFromText(const QString& title, const QString& content, int source) override;
    void showSendSms(const QString& receiverId, const QString& text) override;
};
