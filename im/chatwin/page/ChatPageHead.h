#pragma once
// What a conversation page asks of its header. The chat window's header widget implements it;
// the page never owns the header.

#include <QString>

class QObject;

class ChatPageHead {
public:
    virtual ~ChatPageHead() = default;
    // The object that emits sigUserItemClicked(QString uid) when the name is clicked.
    virtual QObject* headObject() = 0;
    virtual void setSignText(const QString& text) = 0;
    virtual void setChatName(const QString& name) = 0;
    virtual void setOnlineState(int state, int deviceType) = 0;
    virtual int onlineState() const = 0;
    virtual void setHeadImagePath(const QString& path) = 0;
    virtual void updateHeadImage(const QString& path) = 0;
};
