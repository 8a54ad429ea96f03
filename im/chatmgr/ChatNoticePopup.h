#pragma once
// What the chat manager asks of a message notice pop-up. The pop-up window itself belongs to the
// main window's library; an adapter (ChatNoticePopupOf.h) lets the manager drive it without a
// dependency on that library, and tests use a recording fake.
//
// The object returned by popupObject() has the signals
//   releaseSelf()                         the pop-up closed itself (timer ran out or closed)
//   sig_mnWidgetClick(QString id, int type) the user clicked it

#include <QString>

class QObject;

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

    virtual QObject* popupObject() = 0;
    virtual void setNoticeInfo(const ChatNoticeInfo& info) = 0;
    virtual ChatNoticeInfo noticeInfo() const = 0;
    virtual void startDisappearTimer(int ms) = 0;
    virtual void showPopup() = 0;
    virtual void activatePopup() = 0;
};
