#pragma once
// A conversation page's neighbours for tests: each service is a function the test may set; an
// unset one answers with nothing (not the current conversation, no member list, no panel, no
// capture) and an unset upload fails at once. What was asked for is recorded in order.
#include "im/chatwin/page/ChatPageOps.h"

#include <QList>
#include <QPair>

class FakeChatPageOps : public ChatPageOps {
public:
    bool isCurrentWhisperWith(const QString& chatObjId, int chatType) const override {
        return currentWhisper && currentWhisper(chatObjId, chatType);
    }
    ChatPageMemberList* createMemberList(const MsgGroupChatInfo& info, UserStoreSource&) override {
        return memberList ? memberList(info) : nullptr;
    }
    ChatServicePanel* createCustomerServicePanel(QWidget* parent) override {
        return servicePanel ? servicePanel(parent) : nullptr;
    }
    void uploadMessageImages(const QString& key, const QString& html, ImagesUploaded done) override {
        if (upload)
            upload(key, html, std::move(done));
        else
            done(false, key, html);
    }
    bool startScreenshot(std::function<void(bool isok)> done) override {
        return screenshot && screenshot(std::move(done));
    }
    void showSendSmsDialog(const QString& chatObjId) override { smsDialogs << chatObjId; }
    void composeMail(const QStringList& receivers) override { mails << receivers; }
    void showMessageManager(const QString& chatObjId, int chatType) override {
        historyWindows << qMakePair(chatObjId, chatType);
    }
    void sendChat(int chatType, const QString& chatObjId, int msgType, const QString& msgId,
                  const QString& content, const QString& memberCheck) override {
        if (send)
            send(chatType, chatObjId, msgType, msgId, content, memberCheck);
    }
    void sendShake(const QString& peerId) override { shakes << peerId; }

    std::function<bool(const QString& chatObjId, int chatType)> currentWhisper;
    std::function<ChatPageMemberList*(const MsgGroupChatInfo& info)> memberList;
    std::function<ChatServicePanel*(QWidget* parent)> servicePanel;
    std::function<void(const QString& key, const QString& html, ImagesUploaded done)> upload;
    std::function<bool(std::function<void(bool isok)> done)> screenshot;
    std::function<void(int chatType, const QString& chatObjId, int msgType, const QString& msgId,
                       const QString& content, const QString& memberCheck)>
        send;
    QStringList smsDialogs;
    QList<QStringList> mails;
    QList<QPair<QString, int>> historyWindows;
    QStringList shakes;
};
