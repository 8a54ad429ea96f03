#pragma once
// The chat sends of the messaging engine, as the chat manager uses them. ZulMsgManager is the
// one the program runs; tests give a recording fake instead of starting an engine.

#include "app/CommonTypes.h"

#include <QString>

class ChatSender {
public:
    virtual ~ChatSender() = default;

    virtual void sendPrivateChat(const QString& chatObjId, int msgType, const QString& msgId,
                                 const QString& content) = 0;
    virtual void sendGroupChat(const QString& ownUserId, const QString& groupId, int msgType,
                               const QString& msgId, const QString& content) = 0;
    virtual void sendDeptChat(const QString& ownUserId, const QString& deptId, int msgType,
                              const QString& msgId, const QString& content, const QString& memberCheck) = 0;
    // `versionText` is a decimal unsigned 64-bit number.
    virtual void sendMessageReaded(const QString& contactId, int sessionType, const QString& versionText) = 0;

    // The send of a conversation of that kind (`memberCheck` only for a department); an
    // application conversation takes no messages.
    void sendTo(int chatType, const QString& ownUserId, const QString& chatObjId, int msgType,
                const QString& msgId, const QString& content, const QString& memberCheck) {
        if (chatType == USER_CHAT_WIDGET)
            sendPrivateChat(chatObjId, msgType, msgId, content);
        else if (chatType == GROUP_CHAT_WIDGET)
            sendGroupChat(ownUserId, chatObjId, msgType, msgId, content);
        else if (chatType == DEPT_CHAT_WIDGET)
            sendDeptChat(ownUserId, chatObjId, msgType, msgId, content, memberCheck);
    }
};
