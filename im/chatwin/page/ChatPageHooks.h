#pragma once
// Services of other subsystems that the conversation pages call. The subsystem that provides
// one installs it at start-up; while a hook is empty the step does nothing (a missing member
// list leaves the group page without one, a missing upload reports the pictures as failed).

#include "im/chatwin/page/ChatPageRecords.h"

#include <QString>
#include <QStringList>

#include <functional>

class ChatPageMemberList;
class Clock;
class QWidget;

struct ChatPageHooks {
    // The chat window's current conversation is (chatObjId, chatType).
    std::function<bool(const QString& chatObjId, int chatType)> isCurrentWhisperWith;
    // The member list of a group or department page, made without a parent; the page owns it.
    std::function<ChatPageMemberList*(const MsgGroupChatInfo& info)> createMemberList;
    // The customer-service panel, with `parent`; it emits endSession(UserChatWidgetType, QString).
    std::function<QWidget*(QWidget* parent)> createCustomerServicePanel;
    // Uploads the local pictures of a message body and calls done once with the body whose
    // picture sources are the uploaded addresses (ok false when an upload failed).
    std::function<void(const QString& key, const QString& html,
                       std::function<void(bool ok, const QString& key, const QString& html)> done)>
        uploadMessageImages;
    // The screenshot tool: starts a capture and calls done(isok) once when it ended, isok true
    // when the capture was copied to the clipboard. Answers false when a capture still runs.
    std::function<bool(std::function<void(bool isok)> done)> startScreenshot;
    // The free SMS reminder dialog on a conversation (mode 2).
    std::function<void(const QString& chatObjId)> showSendSmsDialog;
    // A new mail with these receivers.
    std::function<void(const QStringList& receivers)> composeMail;
    // The chat history manager on a conversation.
    std::function<void(const QString& chatObjId, int chatType)> showMessageManager;
    // The messaging engine's chat send; empty: the engine of this process, when one runs.
    std::function<void(int chatType, const QString& chatObjId, int msgType, const QString& msgId,
                       const QString& content, const QString& memberCheck)>
        sendChat;
    // The engine's shake reminder; empty: the engine of this process, when one runs.
    std::function<void(const QString& peerId)> sendShake;
    // The clock of the send-to-phone and shake intervals; null: the system clock.
    Clock* clock = nullptr;

    // The members nobody filled, by name (a defaulted member is no gap).
    QStringList emptyHooks() const;
    static ChatPageHooks& instance();
};
