#pragma once
// What the chat window hands a conversation's transcript: the records routed to it, drawn once the
// transcript has loaded and queued until then. The page implements it itself.

#include "app/MsgRecords.h"

class ChatPageTranscript {
public:
    virtual ~ChatPageTranscript() = default;

    // Until it has loaded, a record given to a show call would be lost: queue it instead.
    virtual bool isContentLoaded() const = 0;
    virtual void queueRecord(const MsgInformation& msg) = 0;
    virtual void showChatRecord(const MsgInformation& msg) = 0;
    virtual void showCenterNotice(const MsgInformation& msg) = 0;
    virtual void showSendFailed(const MsgInformation& msg) = 0;
    virtual void showSendAck(const MsgInformation& msg) = 0;
    virtual void showSysTip(const MsgInformation& msg) = 0;
    virtual void showSysNotice(const MsgInformation& msg) = 0;
    // The page asks the server for the counts itself.
    virtual void refreshUnreadNum() = 0;
    // The history was deleted elsewhere.
    virtual void clearChatRecord() = 0;
    // A person's head picture arrived: their messages shown or waiting take it.
    virtual void showSenderHead(const QString& headImage, const QString& userId) = 0;
};
