#pragma once
// Keeps the one history window of the program: made on the first request, loaded with the asked
// conversation once its transcript page is ready, switched at once on later requests, and
// forgotten when closed, so the next request builds a new window (and a new conversation list).

#include "app/CommonTypes.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class Message_manager;

class HistoryWindowHost : public QObject {
    Q_OBJECT
public:
    static HistoryWindowHost& instance();

    void showMessageManager(const QString& chatObjId, UserChatWidgetType type);
    Message_manager* window() const;

    // Opens a conversation in the chat window (the contacts hub's chat request).
    std::function<void(UserChatWidgetType type, const QString& id)> openChat;

public slots:
    void closeMessagemanager();

private:
    QPointer<Message_manager> m_window;
    QString m_pendingId;
    UserChatWidgetType m_pendingType = USER_CHAT_WIDGET;
};
