#pragma once
// What the chat manager asks of a message notice pop-up. The pop-up window itself belongs to the
// main window's library; an adapter (ChatNoticePopupOf.h) lets the manager drive it without a
// dependency on that library, and tests use a recording fake.

#include <QString>

class NoticePopup;

struct ChatNoticeInfo {
    QString id;
    int type = 0;
    QString photo;
    QString title;
    QString firstLine;
    QString secondLine;
};

class ChatNoticePopup {
public:
    virtual ~ChatNoticePopup() = default;

    // The pop-up itself: it tells when it closed itself and when it was clicked. Deleting it
    // deletes the whole pop-up.
    virtual NoticePopup* popup() = 0;
    virtual void setNoticeInfo(const ChatNoticeInfo& info) = 0;
    virtual ChatNoticeInfo noticeInfo() const = 0;
    virtual void startDisappearTimer(int ms) = 0;
    virtual void showPopup() = 0;
    virtual void activatePopup() = 0;
};
