#pragma once
// What the chat window tells a conversation page when people or its group change elsewhere:
// presences, head pictures, profiles and the group's details. The page implements it itself.

#include "im/chatwin/page/ChatPageRecords.h"

#include <QString>

class ChatPagePeople {
public:
    virtual ~ChatPagePeople() = default;

    virtual void changeUserStatus(int userState, int devType, QString userId) = 0;
    // The own user went off line.
    virtual void currentUserOffline() = 0;
    virtual void changeUserHeadImage(QString headImage, QString userId) = 0;
    virtual void setHeadSignText(const QString& text) = 0;
    virtual void setHeadChatName(const QString& name) = 0;
    virtual void updateMemberInfo(MsgChatUserInfo user) = 0;
    virtual void updateGroupInfo(MsgGroupChatInfo info) = 0;
};
