#pragma once
// What a conversation page needs of the program around it: the chat manager's current
// conversation, the chat window's member list and customer-service panel, the screenshot tool,
// the SMS reminder, the mail client, the history window, and the way its messages leave (picture
// upload and the messaging engine's sends, which the page's tests watch at the moment they
// happen). The program's root implements it; the chat window hands it to every page it makes.

#include "im/chatwin/page/ChatPageRecords.h"

#include <QString>
#include <QStringList>

#include <functional>

class ChatPageMemberList;
class ChatServicePanel;
class QWidget;
class UserStoreSource;

class ChatPageOps {
public:
    using ImagesUploaded = std::function<void(bool ok, const QString& key, const QString& html)>;

    virtual ~ChatPageOps() = default;

    // The chat window's current conversation is (chatObjId, chatType).
    virtual bool isCurrentWhisperWith(const QString& chatObjId, int chatType) const = 0;
    // The member list of a group or department page, made without a parent; the page owns it and
    // hands it the page's `stores`, which outlive it. Null: the page goes without one.
    virtual ChatPageMemberList* createMemberList(const MsgGroupChatInfo& info, UserStoreSource& stores) = 0;
    // The customer-service panel, with `parent`. Null: the page goes without one.
    virtual ChatServicePanel* createCustomerServicePanel(QWidget* parent) = 0;
    // Uploads the local pictures of a message body and calls done once with the body whose
    // picture sources are the uploaded addresses (ok false when an upload failed). done may run
    // before this returns.
    virtual void uploadMessageImages(const QString& key, const QString& html, ImagesUploaded done) = 0;
    // Starts a capture and calls done(isok) once when it ended, isok true when the capture was
    // copied to the clipboard. Answers false when a capture still runs.
    virtual bool startScreenshot(std::function<void(bool isok)> done) = 0;
    // The free SMS reminder dialog on a conversation.
    virtual void showSendSmsDialog(const QString& chatObjId) = 0;
    // A new mail with these receivers.
    virtual void composeMail(const QStringList& receivers) = 0;
    // The chat history manager on a conversation.
    virtual void showMessageManager(const QString& chatObjId, int chatType) = 0;
    // The messaging engine's chat send (one-to-one, group or department by chatType) and its
    // shake reminder.
    virtual void sendChat(int chatType, const QString& chatObjId, int msgType, const QString& msgId,
                          const QString& content, const QString& memberCheck) = 0;
    virtual void sendShake(const QString& peerId) = 0;
};
