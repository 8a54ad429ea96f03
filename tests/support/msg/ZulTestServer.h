#pragma once
// A messaging server for tests. Listens on 127.0.0.1, port 0 (the system picks one), and
// speaks the client's frames: hello, login, online, heartbeat, status query and change,
// logout, presence pushes, private and group chats relayed between logged-in users (with their
// answers and chat notices), reminders and read marks, chat-group management (create, change,
// dissolve, members, list, detail, leave; members hear GroupPushNotify/GroupRelPushNotify) and
// session settings (the user's other clients hear SessionSettingNotify). Anything else is recorded and left
// unanswered unless a test installs a handler for it.
//
// Tests script misbehaviour: silence, unanswered heartbeats, a refused hello or online step,
// dropped connections, a bad checksum on the next frames, the next frame cut in two.
// Everything received is recorded for checks after the fact; nothing here asserts.
// Runs on the thread that creates it (the test's main thread).

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "zul/ZulRecord.h"

class QTcpServer;
class QTcpSocket;

class ZulTestServer : public QObject {
    Q_OBJECT
public:
    struct Received {
        int connection = 0; // 1-based, in the order of acceptance
        quint32 command = 0;
        ZulRecord record;
        bool complete = false; // every required field present
        QString userId;        // of the connection, once online
    };
    struct Chat {
        QString from;
        QString to; // user, group or department id
        int sessionType = 0;
        int msgType = 0;
        QByteArray content;
        QString clientMsgId;
        QString serverMsgId;
        quint64 version = 0;
        QString memberCheck;
        bool hasMemberCheck = false;
    };
    // A chat group as the server keeps it.
    struct GroupState {
        QStringList members;
        QString memberCheck;
        QString name;
        QString ico;
        QString summary;
        QString creator;
        int type = 1;
        quint64 version = 1;
        quint64 createDate = 0;
        quint64 updateDate = 0;
        QHash<QString, int> roles; // user -> role (0 creator, 1 manager); others are members (2)
        bool deleted = false;
    };
    // Error numbers of the group answers.
    enum GroupError { kNoSuchGroup = 320001, kNotMember = 320002, kNotCreator = 320003, kNotOnline = 310001 };

    // Answers for one request: (command, record) pairs sent back on the same connection.
    using Reply = QList<QPair<quint32, ZulRecord>>;
    using Handler = std::function<Reply(const ZulRecord& request, const QString& userId)>;

    explicit ZulTestServer(QObject* parent = nullptr);
    ~ZulTestServer() override;

    // Port 0: the system picks one (tests always use 0).
    bool start(quint16 port = 0);
    QString host() const { return QStringLiteral("127.0.0.1"); }
    quint16 port() const;

    void addAccount(const QString& identifier, const QString& password, const QString& userId,
                    const QString& name = QString());
    void setAccountLeft(const QString& identifier, bool left);
    // A group (or, with a membership check, a department) and its members.
    void addGroup(const QString& groupId, const QStringList& members, const QString& memberCheck = QString());
    // The shown name of a group (the id until set); false for an unknown group.
    bool setGroupName(const QString& groupId, const QString& name);
    bool hasGroup(const QString& groupId) const { return m_groups.contains(groupId); }
    GroupState group(const QString& groupId) const { return m_groups.value(groupId); }
    quint64 groupListVersion() const { return m_groupListVersion; }
    // The `pc` text last set by `userId` for a conversation; empty when never set.
    QString sessionSetting(const QString& userId, const QString& contactId, int sessionType) const;
    struct SessionSettingRow {
        QString contactId;
        int sessionType = 0;
        QString pc;
        quint64 version = 0; // of the change, counted over all users
    };
    // Every conversation setting `userId` made, in no particular order.
    QList<SessionSettingRow> sessionSettingsOf(const QString& userId) const;
    void setHandler(quint32 requestCommand, Handler handler);
    // Back to the built-in answer.
    void removeHandler(quint32 requestCommand) { m_handlers.remove(requestCommand); }

    // Misbehaviour.
    void setSilent(bool silent);
    void setIgnoreHeartbeats(bool ignore);
    void setHelloError(int errorno, const QString& msg = QString());
    void setOnlineError(int errorno);
    void corruptNextChecksums(int count);
    // The next frame (of `command`, or any with 0) goes out in two parts, `delayMs` apart.
    void splitNextFrame(int firstPartBytes, int delayMs, quint32 command = 0);
    void dropConnections();
    bool dropConnectionOf(const QString& userId);

    // Sends to every connection of an online user; false when none.
    bool sendTo(const QString& userId, quint32 command, const ZulRecord& record);
    bool sendRawTo(const QString& userId, const QByteArray& bytes);

    QList<Received> received() const { return m_received; }
    QList<Received> receivedOf(quint32 command) const;
    int countReceived(quint32 command) const { return receivedOf(command).size(); }
    void clearReceived() { m_received.clear(); }
    QList<Chat> chats() const { return m_chats; }
    // A chat kept as if relayed while its receivers were away (no notice goes out); returns its
    // server message id.
    QString storeChat(const QString& from, const QString& to, int sessionType, const QByteArray& content,
                      int msgType = 1);
    // A chat written by `from` without a connection of its own (a scripted account): kept like a
    // relayed one, counted unread and announced to every online receiver; returns its server id,
    // empty when `from` may not write to `to`.
    // `msgType` as a client's send gives it (1 text, 2 voice, 5 file).
    QString postChat(const QString& from, const QString& to, int sessionType, const QByteArray& content,
                     int msgType = 1);
    // `reader` (a scripted account) reads a conversation up to `version`, as its client's read
    // mark would: recorded as received on connection 0; the writer of a private chat hears it
    // (the read notice and the receiver-read push), the other members of a group the
    // receiver-read push of the group.
    void readAs(const QString& reader, const QString& contactId, int sessionType, quint64 version);
    // Frames the server could not take: bad checksums, impossible lengths, unknown commands.
    QStringList problems() const { return m_problems; }
    int acceptedCount() const { return m_accepted; }
    int connectionCount() const;
    QStringList onlineUsers() const;
    // A user played without a connection of its own (a scripted account), shown with `status`
    // (0: not shown) in the status list and pushed to every online user, as a client's online
    // step would be. While the user has a connection of its own, that one speaks for him.
    void setScriptedStatus(const QString& userId, int status);
    int scriptedStatus(const QString& userId) const { return m_scriptedStatus.value(userId, 0); }

signals:
    void frameReceived(quint32 command);
    void clientDisconnected();

private:
    struct Conn;

    void onNewConnection();
    void onReadyRead(Conn* c);
    void onDisconnected(Conn* c);
    void handle(Conn* c, quint32 command, const ZulRecord& req);
    void reply(Conn* c, quint32 command, const ZulRecord& record);
    void writeFrame(Conn* c, QByteArray frame);
    void broadcastStatus(const QString& userId, int status, Conn* except);
    // What the others hear when the last connection of `userId` goes: offline, unless he is
    // also played by the server.
    void broadcastGone(const QString& userId, Conn* except);
    void appendScriptedStatuses(QVariantList& list) const;
    Conn* onlineConn(const QString& userId) const;
    // What the others hear when `reader` read a conversation up to `version`.
    void announceRead(const QString& reader, const QString& contactId, int sessionType,
                      const QVariant& version);
    uint nextPushId() { return ++m_pushId; }
    void relayChat(Conn* c, quint32 command, const ZulRecord& req);
    bool handleGroupRequest(Conn* c, quint32 command, const ZulRecord& req);
    void answerGroupNew(Conn* c, const ZulRecord& req);
    void answerGroupUpdate(Conn* c, const ZulRecord& req);
    void answerGroupDelete(Conn* c, const ZulRecord& req);
    void answerGroupMembers(Conn* c, const ZulRecord& req, bool add);
    void answerGroupList(Conn* c, const ZulRecord& req);
    void answerGroupDetailMember(Conn* c, const ZulRecord& req);
    void answerGroupExit(Conn* c, const ZulRecord& req);
    void answerSessionSetting(Conn* c, const ZulRecord& req);
    QVariantMap groupDetail(const QString& groupId) const;
    // Error of a change by `userId`: 0, or why the group can't be changed by them.
    int groupCheck(const QString& groupId, const QString& userId) const;
    void touchGroup(const QString& groupId);
    void pushGroupChange(const QString& groupId, const QStringList& to, const QString& operation,
                         const QString& operatorId, bool relation);

    std::unique_ptr<QTcpServer> m_server;
    std::vector<std::unique_ptr<Conn>> m_conns;
    struct Account {
        QString password;
        QString userId;
        QString name;
        bool left = false;
    };
    QHash<QString, Account> m_accounts; // by identifier
    QHash<QString, GroupState> m_groups;
    quint64 m_groupListVersion = 1;
    int m_newGroups = 0;
    QHash<QString, QString> m_settings;        // "user|contact|type" -> pc
    QHash<QString, quint64> m_settingVersions; // "user|contact|type" -> version of its last change
    quint64 m_settingVersion = 0;
    QHash<quint32, Handler> m_handlers;
    QHash<QString, int> m_unread;         // "reader|conversation" -> count
    QHash<QString, int> m_scriptedStatus; // user -> status shown without a connection

    QList<Received> m_received;
    QList<Chat> m_chats;
    QStringList m_problems;
    bool m_silent = false;
    bool m_ignoreHeartbeats = false;
    int m_helloError = 0;
    QString m_helloMsg;
    int m_onlineError = 0;
    int m_corruptCount = 0;
    int m_splitFirst = 0;
    int m_splitDelayMs = 0;
    quint32 m_splitCommand = 0;
    int m_accepted = 0;
    uint m_pushId = 0;
    quint64 m_version = 1000;
    int m_serverMsg = 0;
};
