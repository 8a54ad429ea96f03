#pragma once
// The messaging engine's public face: one per process, created by the main window, reached
// through instance(). It owns the socket (ZulSdk) and its thread, logs in (hello, login,
// online), keeps the session alive with heartbeats, logs in again after a lost connection,
// builds every request and dispatches every received message into signals and two queues.
//
// Threads: the public operations may be called from any thread (windows call them on the main
// thread). Received messages are handled on the manager's own dispatch thread, so the signals
// reach main-thread receivers as queued calls. The socket thread runs the heartbeat.
// The password goes to the server over plain TCP (the server protocol has no TLS); it is kept in
// memory only and never logged.

#include <QAbstractSocket>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QString>

#include <atomic>

#include "app/CommonTypes.h"
#include "app/SessionValues.h"
#include "zul/ChatSender.h"
#include "zul/ZulMessage.h"
#include "zul/ZulRecord.h"

class QThread;
class QTimer;
class ZulSdk;

// Timings of the engine; tests shorten them.
struct ZulTimings {
    int heartbeatIntervalMs = 20000;
    int missedHeartbeatLimit = 3;
    int reloginDelayMs = 1000;       // after a drop while online, a failed lookup, missed heartbeats
    int reloginRetryDelayMs = 10000; // after a failed connection while reconnecting
    int reloginTipMs = 5000;         // how long the relogin notice stays
    int shortTimeoutMs = 5000;       // logout
    int normalTimeoutMs = 10000;     // hello, online, heartbeat, chats, remind
    int longTimeoutMs = 30000;       // login, statuses, unread counts, read marks, group requests
};

class ZulMsgManager : public QObject, public ChatSender {
    Q_OBJECT
public:
    enum LoginCode {
        kConnectFailed = 210008,
        kLoginTimeout = 210009,
        kWrongCredential = 210005,
        kAccountLeft = 210006,
        kLoggedInElsewhere = 310007,
    };
    // reconnect() with this status keeps the stored one.
    static constexpr int kKeepStatus = 12;

    // Host and port come from the installation settings ("server/msgHost", "server/msgPort").
    explicit ZulMsgManager(const QString& appVersion, QObject* parent = nullptr,
                           const ZulTimings& timings = ZulTimings());
    ~ZulMsgManager() override;

    static ZulMsgManager* instance();

    void startService();
    void stop();

    void login(const QString& userName, const QString& password, const QString& userId, int status);
    void reconnect(int status);
    void loginCancel();
    void setPassword(const QString& password);
    void sendLogout();
    void closeZul();

    // Process-wide request numbers: the first is 2, after 2147483647 comes 1.
    static int nextSequence();
    // Posts a request built outside the engine, e.g. {"GroupExitReq", {{"group_uuid", id}}}.
    // Its `id` is set to `sequence`. Returns the sequence, or 0 when the request is refused:
    // a body that does not fit the command's schema type, or a time-out of 0 or less (its answer
    // could never be delivered).
    int postRequest(const ZulRecord& request, int command, int sequence, int timeoutMs);
    // Engine-internal form; takes ownership of a google::protobuf::Message.
    int postMessage(google::protobuf::Message* request, int command, int sequence, int timeoutMs);

    void sendGetUserStatus();
    void sendSetUserStatus(int status);
    void sendPrivateChat(const QString& chatObjId, int msgType, const QString& msgId,
                         const QString& content) override;
    void sendGroupChat(const QString& ownUserId, const QString& groupId, int msgType, const QString& msgId,
                       const QString& content) override;
    void sendDeptChat(const QString& ownUserId, const QString& deptId, int msgType, const QString& msgId,
                      const QString& content, const QString& memberCheck) override;
    void sendRemind(const QString& receiverId, int remindType);
    int sendGetPriUnread(const QString& contactId);
    int sendGetGrpUnread(const QString& contactId);
    // `versionText` is a decimal unsigned 64-bit number; other text is refused and logged.
    void sendMessageReaded(const QString& contactId, int sessionType, const QString& versionText) override;

    // Oldest queued item or null; the caller owns it. Items hold plain records.
    ZulMessage* takePushNotify();
    ZulMessage* takeGroupResp();

    // A queue that nothing takes from (before the push manager starts, in tests) keeps at most
    // this many items: the oldest go first, with one log line per run of drops. A consumer that
    // attaches takes one item per signal, so its queue needs no bound.
    static constexpr int kUnconsumedQueueLimit = 200;
    void setPushConsumerAttached(bool attached);
    void setGroupConsumerAttached(bool attached);
    void setUnconsumedQueueLimit(int limit); // tests
    int pushQueueSize() const;
    int groupQueueSize() const;

    bool isOnline() const { return m_online; }
    bool isReconnecting() const { return m_relogin && !m_online; }
    int onlineCount() const { return m_onlineCount; }
    int status() const { return m_status; }
    const ZulTimings& timings() const { return m_timings; }

    // Tests: where the next sequence continues from.
    static void setSequenceForTest(int last);

signals:
    void sigConnect(QString url, int port);
    void sigClose();
    void sigLogin(int status, UserStatus loginstat, QString describe);
    void sigUserLogout();
    void sigAnotherLogin();
    void sigRelogin();
    // The relogin notice: true shows it, false hides it. The same is raised on the signal hub;
    // windows listen there.
    void sigShowReloginMessage(bool show);

    void sigChangeUserSatus(QString uid, int userstat, int devtp, bool notice = false);
    void sigRemindMsg(QString rid, int type, int devtp);
    void sigUserChatResp(QString msgid, int errorno, QString newMsgId = QString(), qlonglong createTime = 0,
                         qlonglong version = 0, qlonglong preVer = 0, int unreadNum = -1);
    void sigGroupChatResp(QString msgid, int errorno, QString newMsgId = QString(), qlonglong createTime = 0,
                          qlonglong version = 0, qlonglong preVer = 0, int unreadNum = -1);
    void sigDeptChatResp(QString msgid, int errorno, QString newMsgId = QString(), qlonglong createTime = 0,
                         qlonglong version = 0, qlonglong preVer = 0, int unreadNum = -1);
    void sigUserChatNotify(QString msgId, qlonglong version);
    void sigGroupChatNotify(QString msgId, qlonglong version);
    void sigOAChatNotify(QString msgId, qlonglong version);
    // chatType: the received session_type, unchanged.
    void sigIMMsgReadedNotify(QString usrId, UserChatWidgetType chatType, qlonglong verson, int size);
    void sigNewPushNotify();
    void sigNewGrpRsp();

public slots:
    void connectStat();
    void displayError(QAbstractSocket::SocketError socketError);
    void reSendHeart();
    void reloginStart();
    void onStartReLogin();
    void sigCloseShowTrayMessage();

private:
    void connectToHost();
    // The sign-in asked for while a logout was unanswered, once it is answered or given up on.
    void connectAfterLogout();
    void onHostLookedUp(const QString& address);
    void startReloginTimer(int ms);
    void stopReloginTimer();
    void retryReconnect();
    void runLoop();
    void handleMessage(ZulMessage* msg);
    void handleTimerOut(ZulMessage* msg);
    void handleChatPriResp(ZulMessage* msg);
    void handleChatGrpResp(ZulMessage* msg);
    void handleHelloResp(ZulMessage* msg);
    void handleLoginResp(ZulMessage* msg);
    void handleOnlineResp(ZulMessage* msg);
    void loginFailed(int code, const QString& text);
    struct Queue;
    void enqueue(Queue& queue, ZulMessage* msg);
    static ZulMessage* takeFrom(Queue& queue);
    void showReloginTip(bool show);

    void sendHello();
    void sendLogin();
    void sendOnline();
    void sendHeartBeat();
    void sendGroupKind(int sessionType, const QString& chatObjId, int msgType, const QString& msgId,
                       const QString& content, const QString& memberCheck);

    bool takePendingChat(int sequence, bool deptOnly, bool groupOnly, QPair<QString, QString>* out);

    ZulTimings m_timings;
    ZulSdk* m_sdk = nullptr;
    QThread* m_sdkThread = nullptr;
    QThread* m_loopThread = nullptr;
    QTimer* m_heartTimer = nullptr;
    QTimer* m_reloginTimer = nullptr;

    std::atomic<bool> m_online{false};
    std::atomic<bool> m_relogin{false};
    // A logout sent and not yet answered, and whether a sign-in was asked for since: it waits for
    // the answer, which would otherwise close the new session.
    std::atomic<bool> m_logoutPending{false};
    std::atomic<bool> m_connectAfterLogout{false};
    std::atomic<int> m_heartMiss{0};
    std::atomic<int> m_reloginCount{0};
    std::atomic<bool> m_showReloginTip{true};
    std::atomic<int> m_onlineCount{0};
    std::atomic<bool> m_running{false};
    std::atomic<int> m_status{ONLINE};
    std::atomic<bool> m_lookupPending{false};

    mutable QMutex m_credMutex; // credentials and host
    QString m_userName;
    QString m_password;
    QString m_hostName;
    QString m_hostIp;
    int m_port = 17000;
    QString m_appVersion;

    QMutex m_pendingMutex;
    QHash<int, QPair<QString, QString>> m_pendingChats; // sequence -> (local id, member check)

    struct Queue {
        explicit Queue(const char* n) : name(n) {}
        const char* name;
        mutable QMutex mutex;
        QList<ZulMessage*> items;
        bool consumer = false;
        bool dropping = false; // inside a run of drops: logged once
    };
    std::atomic<int> m_unconsumedLimit{kUnconsumedQueueLimit};
    Queue m_pushQueue{"push"};
    Queue m_grpQueue{"group-response"};
};
