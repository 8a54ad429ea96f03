#pragma once
// The messaging API of the local demo service: message sync and history pages of private, group
// and application chats, the conversation list with read states, deletion, unread counts,
// readers and the conversation settings. It serves a demo history (several days of private
// chats among zhangwei, lina and wangfang, a group of the three, an application conversation
// with cards, the group set to no disturb for lina; yesterday evening also pictures, emoticons,
// a link, task numbers, voice messages and an offline file) together with every chat the
// messaging test server relays. Deletions hide messages for the deleting user only.

#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include "tests/support/localservice/LocalDemoService.h"

class DemoChatApi : public QObject {
    Q_OBJECT
public:
    enum Kind { Private = 1, Group = 2, Oa = 3 };

    struct Message {
        QString id;
        QString tempId;
        Kind kind = Private;
        QString from;
        QString to; // the peer, the group or the user an application writes to
        int msgType = 1;
        QString content;
        qint64 time = 0;
        qint64 version = 0;
    };

    explicit DemoChatApi(LocalDemoService* service);

    // Makes the area, owned by the service, and returns the endpoint to register.
    static DemoEndpoint install(LocalDemoService* service);

    static QString groupId();
    static QString groupName();
    static QString appId();

    bool handle(const HttpTestRequest& req, const DemoPerson& me, HttpTestReply& out);
    // The demo history and the relayed chats, oldest first.
    QList<Message> messages();

private:
    void buildHistory();
    // An evening of pictures, emoticons, links, task numbers, voice messages and a file.
    void addMediaMessages(const QDate& day);
    void nameServiceAddress();
    void add(Kind kind, const QString& from, const QString& to, int type, const QString& content,
             qint64 time);
    // The conversation of a message as `user` sees it; empty when the user has no part in it.
    QString conversationOf(const Message& m, const QString& user) const;
    QList<Message> visible(const QString& user, Kind kind);
    QList<Message> conversation(const QString& user, Kind kind, const QString& convId);
    qint64 readVersion(const QString& reader, const QString& convId);
    QStringList membersOf(const Message& m) const;

    QByteArray syncAll(const HttpTestRequest& req, const DemoPerson& me, Kind kind);
    QByteArray lowerVersions(const HttpTestRequest& req, const DemoPerson& me, Kind kind);
    QByteArray contacts(const HttpTestRequest& req, const DemoPerson& me);
    QByteArray remove(const HttpTestRequest& req, const DemoPerson& me, Kind kind, bool one);
    QByteArray unreadNums(const HttpTestRequest& req, const DemoPerson& me);
    QByteArray readers(const HttpTestRequest& req, const DemoPerson& me);
    QByteArray settings(const HttpTestRequest& req, const DemoPerson& me);

    LocalDemoService* m_service;
    QList<Message> m_history;
    QHash<QString, qint64> m_relayedTimes; // server id of a relayed chat -> when it was first served
    QHash<QString, qint64> m_readMarks;    // "reader|conversation" -> read below this version
    QSet<QString> m_hidden;                // "user|message id"
    QHash<QString, qint64> m_clearedBelow; // "user|conversation" -> hidden at or below
    QStringList m_group;
    qint64 m_nextVersion = 1;
};
