#pragma once
// What a conversation page asks of its header. The chat window's header widget derives from it;
// the page never owns the header.

#include <QString>
#include <QWidget>

class ChatPageHead : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual void setSignText(const QString& text) = 0;
    virtual void setChatName(const QString& name) = 0;
    virtual void setOnlineState(int state, int deviceType) = 0;
    virtual int onlineState() const = 0;
    virtual void setHeadImagePath(const QString& path) = 0;
    virtual void updateHeadImage(const QString& path) = 0;

signals:
    // The name was clicked.
    void sigUserItemClicked(QString uid);
};
