#pragma once
// The message menu's and page bridge's steps above them: the colleague selector for forwarding,
// the chat manager's forward, the free-SMS dialog, and the new-task window, the attachment save,
// the readers window of a group message and the SMS help of the standalone windows' manager.

#include "im/chatview/ChatMenuOps.h"

class UserStoreSource;

class WorkplaceChatMenuOps : public ChatMenuOps {
public:
    // The free-SMS dialog looks the receiver up in `stores`, which outlive the ops.
    explicit WorkplaceChatMenuOps(UserStoreSource& stores) : m_stores(stores) {}

    void openForwardSelector(std::function<void(const QList<ForwardChoice>&)> chosen,
                             std::function<void()> released) override;
    void forwardMsg(const QString& msgId, int sourceKind, int targetKind, const QString& targetId) override;
    void showCreateTaskFromText(const QString& title, const QString& content, int source) override;
    void showSendSms(const QString& receiverId, const QString& text) override;
    void saveAttachmentAs(const QString& url, const QString& fileId, const QString& fileName, quint64 size,
                          FileDownFromModule module) override;
    void showGroupMsgUnreadList(const QString& msgId, const QString& chatObjId, int winType) override;
    void showSmsPrompt() override;

private:
    UserStoreSource& m_stores;
};
