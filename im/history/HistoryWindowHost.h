#pragma once
// Keeps the one history window of the program: made on the first request, loaded with the asked
// conversation once its transcript page is ready, switched at once on later requests, and
// forgotten when closed, so the next request builds a new window (and a new conversation list).
// A conversation double-clicked there goes to the chat window through the contacts hub. The
// workplace's; instance() is the first host made and still alive, or null. Its window goes with it.

#include "app/CommonTypes.h"
#include "im/chatview/ChatViewContext.h"

#include <QObject>
#include <QPointer>
#include <QString>

class HistoryOps;
class Message_manager;

class HistoryWindowHost : public QObject {
    Q_OBJECT
public:
    // Its windows are made with `windows` and hand their deletions to `ops` (may be null), which
    // outlives the host.
    HistoryWindowHost(const ChatViewContext& windows, HistoryOps* ops, QObject* parent = nullptr);
    ~HistoryWindowHost() override;
    static HistoryWindowHost* instance();

    void showMessageManager(const QString& chatObjId, UserChatWidgetType type);
    Message_manager* window() const;

public slots:
    void closeMessagemanager();

private:
    const ChatViewContext m_windows;
    HistoryOps* m_ops;
    QPointer<Message_manager> m_window;
    QString m_pendingId;
    UserChatWidgetType m_pendingType = USER_CHAT_WIDGET;
};
