#pragma once
// Keeps the one history window of the program: made on the first request, loaded with the asked
// conversation once its transcript page is ready, switched at once on later requests, and
// forgotten when closed, so the next request builds a new window (and a new conversation list).
// A conversation double-clicked there goes to the chat window through the contacts hub. The
// workplace's; instance() is the first host made and still alive, or null. Its window goes with it.

#include "app/CommonTypes.h"
#include "web/WebViewDeps.h"

#include <QObject>
#include <QPointer>
#include <QString>

class ChatMenuOps;
class DirectoryLookup;
class HistoryOps;
class Message_manager;
class MsgImageDownloadQueue;

class HistoryWindowHost : public QObject {
    Q_OBJECT
public:
    // Its windows' web views are given `webViews`, which outlive them; its windows read names
    // from `directory`, fetch their pictures through `pictures`, hand their transcript menus'
    // steps to `menuOps` and their deletions to `ops` (either may be null), which outlive the host.
    HistoryWindowHost(const WebViewDeps& webViews, DirectoryLookup& directory,
                      MsgImageDownloadQueue& pictures, ChatMenuOps* menuOps, HistoryOps* ops,
                      QObject* parent = nullptr);
    ~HistoryWindowHost() override;
    static HistoryWindowHost* instance();

    void showMessageManager(const QString& chatObjId, UserChatWidgetType type);
    Message_manager* window() const;

public slots:
    void closeMessagemanager();

private:
    DirectoryLookup& m_directory;
    HistoryOps* m_ops;
    WebViewDeps m_webViews;
    MsgImageDownloadQueue& m_pictures;
    ChatMenuOps* m_menuOps;
    QPointer<Message_manager> m_window;
    QString m_pendingId;
    UserChatWidgetType m_pendingType = USER_CHAT_WIDGET;
};
