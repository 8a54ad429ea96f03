#pragma once
// What the chat manager hands the one chat window's conversations: received and sent records,
// notices, acknowledgements, unread counts, and a history deleted elsewhere. A record of a
// conversation without a tab is dropped.

#include "app/MsgRecords.h"

#include <QString>

class ChatCarrierRecords {
public:
    virtual ~ChatCarrierRecords() = default;

    virtual void showRecvMsg(const MsgInformation& msg) = 0;
    virtual void showSysTip(const MsgInformation& msg) = 0;
    virtual void showSysNotice(const MsgInformation& msg) = 0;
    virtual void showCenterNotice(const MsgInformation& msg) = 0;
    virtual void applySendAck(const MsgInformation& msg) = 0;
    virtual void refreshSentMsg(const MsgInformation& msg) = 0;
    virtual void refreshUnreadNum(int chatType, const QString& chatId) = 0;
    // The conversation's history was deleted elsewhere: its open page drops its records.
    virtual void clearChatRecord(const QString& chatId) = 0;
};
