#pragma once
// The conversation pages' needs, met by the managers of the running program through their
// accessors: it keeps no state, so one serves every chat window the program makes.

#include "im/chatwin/page/ChatPageOps.h"

class UserStoreSource;

class WorkplaceChatPageOps : public ChatPageOps {
public:
    // The free-SMS dialog looks the conversation's partner up in `stores`, which outlive the ops.
    explicit WorkplaceChatPageOps(UserStoreSource& stores) : m_stores(stores) {}

    bool isCurrentWhisperWith(const QString& chatObjId, int chatType) const override;
    ChatPageMemberList* createMemberList(const MsgGroupChatInfo& info, UserStoreSource& stores) override;
    ChatServicePanel* createCustomerServicePanel(QWidget* parent) override;
    void uploadMessageImages(const QString& key, const QString& html, ImagesUploaded done) override;
    bool startScreenshot(std::function<void(bool isok)> done) override;
    void showSendSmsDialog(const QString& chatObjId) override;
    void composeMail(const QStringList& receivers) override;
    void showMessageManager(const QString& chatObjId, int chatType) override;
    void sendChat(int chatType, const QString& chatObjId, int msgType, const QString& msgId,
                  const QString& content, const QString& memberCheck) override;
    void sendShake(const QString& peerId) override;

private:
    UserStoreSource& m_stores;
};
