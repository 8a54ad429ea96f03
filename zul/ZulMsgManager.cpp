#include "zul/ZulMsgManager.h"

#include <google/protobuf/message.h>

#include <QHostAddress>
#include <QHostInfo>
#include <QThread>
#include <QTimer>

#include <climits>

#include "app/FileLogger.h"
#include "app/InstallSettings.h"
#include "app/OrgPushParam.h"
#include "app/Qv_PublicSignal.h"
#include "zul/ZulCodec.h"
#include "zul/zulsdk.h"
#include "zulmsg.pb.h"

namespace {

std::atomic<ZulMsgManager*> g_zulMsgManager{nullptr};
QMutex g_seqMutex;
int g_sequence = 1;

FileLogger* infoLog() {
    return LoggerRegistry::instance()->getLogger(QString::fromLatin1(LogName::Info), QString(), 5, false);
}

std::string utf8(const QString& s) {
    const QByteArray b = s.toUtf8();
    return std::string(b.constData(), size_t(b.size()));
}

QString fromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), int(s.size())); }

const char* const kHostKey = "server/msgHost";
const char* const kPortKey = "server/msgPort";
const char* const kDefaultHost = "im.quorvane.com";
const int kDefaultPort = 17000;

} // namespace

ZulMsgManager::ZulMsgManager(const QString& appVersion, QObject* parent, const ZulTimings& timings)
    : QObject(parent), m_timings(timings), m_appVersion(appVersion) {
    qRegisterMetaType<UserStatus>("UserStatus");
    qRegisterMetaType<QAbstractSocket::SocketError>("QAbstractSocket::SocketError");
    m_hostName = InstallSettings::text(QString::fromLatin1(kHostKey), QString::fromLatin1(kDefaultHost));
    m_port = InstallSettings::port(QString::fromLatin1(kPortKey), kDefaultPort);
    m_sdk = new ZulSdk;
    m_heartTimer = new QTimer(m_sdk);
    m_heartTimer->setTimerType(Qt::PreciseTimer);
    m_sdkThread = new QThread;
    m_sdkThread->setObjectName(QStringLiteral("ZulSocket"));
    g_zulMsgManager = this;
    connect(this, &ZulMsgManager::sigRelogin, this, &ZulMsgManager::onStartReLogin, Qt::QueuedConnection);
    infoLog()->print(1, "ZulMsgManager");
}

ZulMsgManager::~ZulMsgManager() {
    infoLog()->print(3, "[Zul] ZulMsgManager exit Thread=%p  isRunning=%d", static_cast<void*>(thread()),
                     m_loopThread && m_loopThread->isRunning() ? 1 : 0);
    stop();
    qDeleteAll(m_pushQueue.items);
    qDeleteAll(m_grpQueue.items);
}

ZulMsgManager* ZulMsgManager::instance() { return g_zulMsgManager; }

void ZulMsgManager::startService() {
    if (m_loopThread)
        return;
    m_sdk->setHeartHandler([this] { reSendHeart(); });
    m_sdk->startOn(m_sdkThread);
    connect(m_sdk, &QAbstractSocket::connected, this, &ZulMsgManager::connectStat);
    connect(m_sdk, &QAbstractSocket::errorOccurred, this, &ZulMsgManager::displayError, Qt::QueuedConnection);
    connect(
        m_sdk, &ZulSdk::sigProtocolError, this,
        [this] { displayError(QAbstractSocket::RemoteHostClosedError); }, Qt::QueuedConnection);
    connect(this, &ZulMsgManager::sigConnect, m_sdk, &ZulSdk::doConnectToHost);
    connect(this, &ZulMsgManager::sigClose, m_sdk, &ZulSdk::doClose);
    connect(m_heartTimer, &QTimer::timeout, m_sdk, &ZulSdk::sendHeart);
    // The timer moved with the socket: start it on its own thread.
    QMetaObject::invokeMethod(
        m_heartTimer, [timer = m_heartTimer, ms = m_timings.heartbeatIntervalMs] { timer->start(ms); },
        Qt::QueuedConnection);
    m_running = true;
    m_loopThread = QThread::create([this] { runLoop(); });
    m_loopThread->setObjectName(QStringLiteral("ZulManager"));
    m_loopThread->start();
}

void ZulMsgManager::stop() {
    stopReloginTimer();
    m_running = false;
    if (m_loopThread) {
        if (m_sdk)
            m_sdk->wakeReceivers();
        m_loopThread->quit();
        m_loopThread->wait(5000);
        delete m_loopThread;
        m_loopThread = nullptr;
    }
    if (m_sdk) {
        ZulSdk* sdk = m_sdk;
        m_sdk = nullptr;
        m_heartTimer = nullptr;
        // The socket and its timers must go on the thread they live on.
        if (m_sdkThread->isRunning())
            QMetaObject::invokeMethod(
                sdk, [sdk] { delete sdk; }, Qt::BlockingQueuedConnection);
        else
            delete sdk;
    }
    if (m_sdkThread) {
        m_sdkThread->quit();
        m_sdkThread->wait(1000);
        delete m_sdkThread;
        m_sdkThread = nullptr;
    }
    ZulMsgManager* self = this;
    g_zulMsgManager.compare_exchange_strong(self, nullptr);
}

// ---- sequence and posting ----

int ZulMsgManager::nextSequence() {
    QMutexLocker l(&g_seqMutex);
    g_sequence = g_sequence == INT_MAX ? 1 : g_sequence + 1;
    return g_sequence;
}

void ZulMsgManager::setSequenceForTest(int last) {
    QMutexLocker l(&g_seqMutex);
    g_sequence = last;
}

int ZulMsgManager::postMessage(google::protobuf::Message* request, int command, int sequence, int timeoutMs) {
    if (!request)
        return 0;
    if (timeoutMs <= 0 || !m_sdk) {
        // Without a timer the answer would be dropped as unexpected: refuse instead.
        infoLog()->print(1, "[Zul] postRequest refused cmd=%d seq=%d timeout=%d", command, sequence,
                         timeoutMs);
        delete request;
        return 0;
    }
    auto* msg = new ZulMessage;
    msg->command = command;
    msg->sequence = sequence;
    msg->timeout = timeoutMs;
    msg->setMessage(request);
    m_sdk->queueSend(msg);
    return sequence;
}

int ZulMsgManager::postRequest(const ZulRecord& request, int command, int sequence, int timeoutMs) {
    const zul::CommandInfo* info = zul::commandInfo(uint32_t(command));
    if (!info || info->kind != zul::CommandKind::Request || request.type != QLatin1String(info->bodyType)) {
        infoLog()->print(1, "[Zul] postRequest refused: body %s does not fit cmd=%d",
                         qPrintable(request.type), command);
        return 0;
    }
    ZulRecord withId = request;
    withId.fields.insert(QStringLiteral("id"), uint(sequence));
    QString error;
    google::protobuf::Message* m = zul::recordToMessage(withId, &error);
    if (!m) {
        infoLog()->print(1, "[Zul] postRequest refused: %s", qPrintable(error));
        return 0;
    }
    return postMessage(m, command, sequence, timeoutMs);
}

// ---- session: connect, login, relogin ----

void ZulMsgManager::login(const QString& userName, const QString& password, const QString& userId,
                          int status) {
    Q_UNUSED(userId);
    infoLog()->print(2, "[Zul] login username=%s loginstat=%d", qPrintable(userName), status);
    {
        QMutexLocker l(&m_credMutex);
        m_userName = userName;
        m_password = password;
    }
    m_status = status;
    if (!m_online || (m_sdk && m_sdk->isValid())) {
        m_relogin = false;
        connectToHost();
    }
}

void ZulMsgManager::reconnect(int status) {
    {
        QMutexLocker l(&m_credMutex);
        if (m_userName.isEmpty() || m_password.isEmpty())
            return;
    }
    if (status != kKeepStatus)
        m_status = status;
    if (m_logoutPending) {
        m_connectAfterLogout = true;
        // An answer that never comes must not keep the user out.
        QTimer::singleShot(m_timings.shortTimeoutMs, this, [this] { connectAfterLogout(); });
        return;
    }
    if (!m_online || (m_sdk && m_sdk->isValid()))
        connectToHost();
}

void ZulMsgManager::connectAfterLogout() {
    m_logoutPending = false;
    if (m_connectAfterLogout.exchange(false))
        connectToHost();
}

void ZulMsgManager::loginCancel() {
    infoLog()->print(1, "loginCancel");
    m_online = false;
    emit sigClose();
    QMutexLocker l(&m_credMutex);
    m_userName.clear();
    m_password.clear();
}

void ZulMsgManager::setPassword(const QString& password) {
    QMutexLocker l(&m_credMutex);
    m_password = password;
}

void ZulMsgManager::sendLogout() {
    m_online = false;
    m_relogin = false;
    m_logoutPending = true;
    m_connectAfterLogout = false;
    auto* req = new zulmsg::LogoutReq;
    const int seq = nextSequence();
    req->set_id(uint32_t(seq));
    postMessage(req, zulmsg::ELogoutReq, seq, m_timings.shortTimeoutMs);
    infoLog()->print(1, "sendLogout");
}

void ZulMsgManager::closeZul() {
    infoLog()->print(1, "closeZul");
    m_online = false;
    emit sigClose();
}

void ZulMsgManager::connectToHost() {
    // The lookup and the relogin timer belong to the object's own (main) thread.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this] { connectToHost(); }, Qt::QueuedConnection);
        return;
    }
    infoLog()->print(3, "[Zul] connectToHost start");
    QString ip;
    QString host;
    {
        QMutexLocker l(&m_credMutex);
        ip = m_hostIp;
        host = m_hostName;
    }
    if (!ip.isEmpty()) {
        emit sigConnect(ip, m_port);
        return;
    }
    QHostAddress literal;
    if (literal.setAddress(host)) {
        onHostLookedUp(literal.toString());
        return;
    }
    if (m_lookupPending.exchange(true))
        return;
    // Asynchronous: a slow name server must not freeze the windows.
    QHostInfo::lookupHost(host, this, [this](const QHostInfo& info) {
        m_lookupPending = false;
        const QList<QHostAddress> addresses = info.addresses();
        onHostLookedUp(addresses.isEmpty() ? QString() : addresses.first().toString());
    });
}

void ZulMsgManager::onHostLookedUp(const QString& address) {
    if (address.isEmpty()) {
        infoLog()->print(1, "[Zul] host lookup failed");
        startReloginTimer(m_timings.reloginDelayMs);
        // A first login has no relogin to fall back on: it ends here, not in silence.
        if (!m_relogin)
            loginFailed(kConnectFailed, QStringLiteral("连接失败"));
        return;
    }
    {
        QMutexLocker l(&m_credMutex);
        m_hostIp = address;
    }
    infoLog()->print(1, "hostInfo IP=%s", qPrintable(address));
    emit sigConnect(address, m_port);
}

void ZulMsgManager::connectStat() {
    QString ip;
    {
        QMutexLocker l(&m_credMutex);
        ip = m_hostIp;
    }
    infoLog()->print(3, "[Zul] connectStat Ip=%s Port=%d Ok", qPrintable(ip), m_port);
    stopReloginTimer();
    sendHello();
}

void ZulMsgManager::loginFailed(int code, const QString& text) {
    emit sigLogin(code, UserStatus(int(m_status)), text);
}

void ZulMsgManager::displayError(QAbstractSocket::SocketError socketError) {
    infoLog()->print(1, "[Zul] ZulMsgManager Socket ErrorNo=%d", int(socketError));
    switch (socketError) {
    case QAbstractSocket::UnknownSocketError:
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::RemoteHostClosedError:
    case QAbstractSocket::SocketTimeoutError:
    case QAbstractSocket::NetworkError:
        if (m_online) {
            m_online = false;
            closeZul();
            startReloginTimer(m_timings.reloginDelayMs);
            ++m_reloginCount;
        } else if (m_relogin) {
            closeZul();
            startReloginTimer(m_timings.reloginRetryDelayMs);
            ++m_reloginCount;
        } else {
            stopReloginTimer();
        }
        m_heartMiss = 0;
        break;
    default:
        break;
    }
    loginFailed(kConnectFailed, QStringLiteral("连接失败"));
    emit sigUserLogout();
}

void ZulMsgManager::reSendHeart() {
    if (m_online) {
        sendHeartBeat();
        return;
    }
    if (!m_relogin)
        return;
    if (m_reloginCount != 0) {
        m_reloginCount = 0;
        m_heartMiss = 0;
        return;
    }
    sendHeartBeat();
}

void ZulMsgManager::startReloginTimer(int ms) {
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this, ms] { startReloginTimer(ms); }, Qt::QueuedConnection);
        return;
    }
    stopReloginTimer();
    m_reloginTimer = new QTimer;
    connect(m_reloginTimer, &QTimer::timeout, this, &ZulMsgManager::reloginStart);
    m_reloginTimer->start(ms);
}

void ZulMsgManager::stopReloginTimer() {
    if (!m_reloginTimer)
        return;
    m_reloginTimer->stop();
    m_reloginTimer->disconnect();
    delete m_reloginTimer;
    m_reloginTimer = nullptr;
}

void ZulMsgManager::retryReconnect() {
    // While reconnecting, every way an attempt can fail ends in the retry timer; without it the
    // next attempt would wait for missed heartbeats.
    if (!m_relogin || m_online)
        return;
    closeZul();
    startReloginTimer(m_timings.reloginRetryDelayMs);
    ++m_reloginCount;
}

void ZulMsgManager::onStartReLogin() { startReloginTimer(m_timings.reloginDelayMs); }

void ZulMsgManager::reloginStart() {
    infoLog()->print(1, "[Zul] reloginStart");
    if (!m_reloginTimer)
        return;
    // Stopped first: the reconnect below may start a new retry timer (failed lookup) that must
    // survive.
    stopReloginTimer();
    if (!m_online && m_relogin) {
        if (m_showReloginTip.exchange(false)) {
            showReloginTip(true);
            QTimer::singleShot(m_timings.reloginTipMs, this, &ZulMsgManager::sigCloseShowTrayMessage);
        }
        reconnect(m_status);
    } else {
        m_showReloginTip = true;
    }
}

void ZulMsgManager::sigCloseShowTrayMessage() { showReloginTip(false); }

void ZulMsgManager::showReloginTip(bool show) {
    emit sigShowReloginMessage(show);
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigShowReloginMessage(show);
}

// ---- requests ----

void ZulMsgManager::sendHello() {
    auto* req = new zulmsg::HelloReq;
    const int seq = nextSequence();
    req->set_id(uint32_t(seq));
    req->set_param1(3);
    req->set_param2(5);
    postMessage(req, zulmsg::EHelloReq, seq, m_timings.normalTimeoutMs);
}

void ZulMsgManager::sendLogin() {
    auto* req = new zulmsg::LoginReq;
    const int seq = nextSequence();
    req->set_id(uint32_t(seq));
    {
        QMutexLocker l(&m_credMutex);
        req->set_identifier(utf8(m_userName));
        req->set_password(utf8(m_password));
    }
    req->set_login_type(zulmsg::EMAIL);
    postMessage(req, zulmsg::ELoginReq, seq, m_timings.longTimeoutMs);
}

void ZulMsgManager::sendOnline() {
    auto* req = new zulmsg::OnlineReq;
    const int seq = nextSequence();
    req->set_id(uint32_t(seq));
    req->set_comp_uuid(utf8(apiCompanyId()));
    {
        QMutexLocker l(&m_credMutex);
        req->set_identifier(utf8(m_userName));
    }
    req->set_user_uuid(utf8(apiUserId()));
    const int st = m_status;
    req->set_status(zulmsg::OnlineStat_IsValid(st) ? zulmsg::OnlineStat(st) : zulmsg::ONLINE);
    req->set_device_type(zulmsg::DEV_PC);
    req->set_user_name(utf8(getUserName()));
    req->set_app_version(utf8(m_appVersion));
    postMessage(req, zulmsg::EOnlineReq, seq, m_timings.normalTimeoutMs);
}

void ZulMsgManager::sendHeartBeat() {
    auto* req = new zulmsg::HeartBeatReq;
    const int seq = nextSequence();
    req->set_id(uint32_t(seq));
    postMessage(req, zulmsg::EHeartBeatReq, seq, m_timings.normalTimeoutMs);
}

void ZulMsgManager::sendGetUserStatus() {
    auto* req = new zulmsg::GetUserStatusReq;
    const int seq = nextSequence();
    req->set_id(uint32_t(seq));
    postMessage(req, zulmsg::EGetUserStatusReq, seq, m_timings.longTimeoutMs);
}

void ZulMsgManager::sendSetUserStatus(int status) {
    if (!zulmsg::OnlineStat_IsValid(status)) {
        infoLog()->print(1, "[Zul] sendSetUserStatus refused: status %d", status);
        return;
    }
    m_status = status;
    infoLog()->print(3, "InFunction [sendSetUserStatus]: set UserStatus = %d ", status);
    auto* req = new zulmsg::ChangeUserStatusReq;
    const int seq = nextSequence();
    req->set_id(uint32_t(seq));
    req->set_status(zulmsg::OnlineStat(status));
    postMessage(req, zulmsg::EChangeUserStatusReq, seq, m_timings.longTimeoutMs);
}

namespace {
template <class Req>
bool fillChat(Req* req, int seq, int sessionType, const QString& chatObjId, int msgType, const QString& msgId,
              const QString& content) {
    if (!zulmsg::ChagMsgType_IsValid(msgType))
        return false;
    req->set_id(uint32_t(seq));
    req->set_session_type(zulmsg::IMSessionType(sessionType));
    req->set_device_type(zulmsg::DEV_PC);
    req->set_user_uuid(utf8(apiUserId()));
    req->set_chat_obj_uuid(utf8(chatObjId));
    req->set_msg_type(zulmsg::ChagMsgType(msgType));
    req->set_msg_content(utf8(content));
    req->set_msg_uuid(utf8(msgId));
    req->set_user_name(utf8(getUserName()));
    return true;
}
} // namespace

void ZulMsgManager::sendPrivateChat(const QString& chatObjId, int msgType, const QString& msgId,
                                    const QString& content) {
    auto* req = new zulmsg::ChatPriReq;
    const int seq = nextSequence();
    if (!fillChat(req, seq, zulmsg::IM_SESSION_PRIVATE_NORMAL, chatObjId, msgType, msgId, content)) {
        infoLog()->print(1, "[Zul] sendPrivateChat refused: message type %d", msgType);
        delete req;
        return;
    }
    {
        QMutexLocker l(&m_pendingMutex);
        m_pendingChats.insert(seq, {msgId, QString()});
    }
    postMessage(req, zulmsg::EChatPriReq, seq, m_timings.normalTimeoutMs);
}

void ZulMsgManager::sendGroupChat(const QString& ownUserId, const QString& groupId, int msgType,
                                  const QString& msgId, const QString& content) {
    Q_UNUSED(ownUserId);
    sendGroupKind(zulmsg::IM_SESSION_GROUP_NORMAL, groupId, msgType, msgId, content, QString());
}

void ZulMsgManager::sendDeptChat(const QString& ownUserId, const QString& deptId, int msgType,
                                 const QString& msgId, const QString& content, const QString& memberCheck) {
    Q_UNUSED(ownUserId);
    sendGroupKind(zulmsg::IM_SESSION_GROUP_DEPT, deptId, msgType, msgId, content, memberCheck);
}

void ZulMsgManager::sendGroupKind(int sessionType, const QString& chatObjId, int msgType,
                                  const QString& msgId, const QString& content, const QString& memberCheck) {
    auto* req = new zulmsg::ChatGrpReq;
    const int seq = nextSequence();
    if (!fillChat(req, seq, sessionType, chatObjId, msgType, msgId, content)) {
        infoLog()->print(1, "[Zul] sendGroupChat refused: message type %d", msgType);
        delete req;
        return;
    }
    // Present also when empty: the server tells group from department messages by it.
    req->set_member_check(utf8(memberCheck));
    {
        // An empty check is what marks a group message when the answer comes.
        QMutexLocker l(&m_pendingMutex);
        m_pendingChats.insert(seq, {msgId, memberCheck});
    }
    postMessage(req, zulmsg::EChatGrpReq, seq, m_timings.normalTimeoutMs);
}

void ZulMsgManager::sendRemind(const QString& receiverId, int remindType) {
    if (!zulmsg::RemindType_IsValid(remindType)) {
        infoLog()->print(1, "[Zul] sendRemind refused: remind type %d", remindType);
        return;
    }
    auto* req = new zulmsg::RemindReq;
    const int seq = nextSequence();
    req->set_id(uint32_t(seq));
    req->set_user_uuid(utf8(apiUserId()));
    req->set_recver_uuid(utf8(receiverId));
    req->set_remind_type(zulmsg::RemindType(remindType));
    req->set_device_type(zulmsg::DEV_PC);
    postMessage(req, zulmsg::ERemindReq, seq, m_timings.normalTimeoutMs);
}

int ZulMsgManager::sendGetPriUnread(const QString& contactId) {
    auto* req = new zulmsg::IMMessagePriGetUnReadedReq;
    const int seq = nextSequence();
    req->set_id(uint32_t(seq));
    req->add_contacts(utf8(contactId));
    return postMessage(req, zulmsg::EIMMessagePriGetUnReadedReq, seq, m_timings.longTimeoutMs);
}

int ZulMsgManager::sendGetGrpUnread(const QString& contactId) {
    auto* req = new zulmsg::IMMessageGrpGetUnReadedReq;
    const int seq = nextSequence();
    req->set_id(uint32_t(seq));
    req->add_contacts(utf8(contactId));
    return postMessage(req, zulmsg::EIMMessageGrpGetUnReadedReq, seq, m_timings.longTimeoutMs);
}

void ZulMsgManager::sendMessageReaded(const QString& contactId, int sessionType, const QString& versionText) {
    bool ok = false;
    const qulonglong version = versionText.trimmed().toULongLong(&ok);
    if (!ok) {
        infoLog()->print(1, "[Zul] sendMessageReaded refused: version is not a number");
        return;
    }
    auto* req = new zulmsg::IMMessageReadedReq;
    const int seq = nextSequence();
    req->set_id(uint32_t(seq));
    req->set_contact_id(utf8(contactId));
    req->set_version(version);
    req->set_session_type(sessionType);
    postMessage(req, zulmsg::EIMMessageReadedReq, seq, m_timings.longTimeoutMs);
}

// ---- received messages ----

void ZulMsgManager::runLoop() {
    while (m_running) {
        ZulSdk* sdk = m_sdk;
        if (!sdk)
            break;
        ZulMessage* msg = sdk->takeReceived();
        if (!msg) {
            // Asleep until a message arrives or stop() wakes the loop: an idle client costs no
            // wake-ups here.
            sdk->waitReceived(-1);
            continue;
        }
        handleMessage(msg);
    }
}

ZulMessage* ZulMsgManager::takeFrom(Queue& queue) {
    QMutexLocker l(&queue.mutex);
    queue.dropping = false;
    return queue.items.isEmpty() ? nullptr : queue.items.takeFirst();
}

ZulMessage* ZulMsgManager::takePushNotify() { return takeFrom(m_pushQueue); }

ZulMessage* ZulMsgManager::takeGroupResp() { return takeFrom(m_grpQueue); }

void ZulMsgManager::setPushConsumerAttached(bool attached) {
    QMutexLocker l(&m_pushQueue.mutex);
    m_pushQueue.consumer = attached;
}

void ZulMsgManager::setGroupConsumerAttached(bool attached) {
    QMutexLocker l(&m_grpQueue.mutex);
    m_grpQueue.consumer = attached;
}

void ZulMsgManager::setUnconsumedQueueLimit(int limit) { m_unconsumedLimit = qMax(1, limit); }

int ZulMsgManager::pushQueueSize() const {
    QMutexLocker l(&m_pushQueue.mutex);
    return m_pushQueue.items.size();
}

int ZulMsgManager::groupQueueSize() const {
    QMutexLocker l(&m_grpQueue.mutex);
    return m_grpQueue.items.size();
}

void ZulMsgManager::enqueue(Queue& queue, ZulMessage* msg) {
    // Consumers outside the engine get plain records.
    msg->makePlain();
    ZulMessage* dropped = nullptr;
    {
        QMutexLocker l(&queue.mutex);
        if (!queue.consumer && queue.items.size() >= m_unconsumedLimit) {
            dropped = queue.items.takeFirst();
            if (!queue.dropping) {
                queue.dropping = true;
                infoLog()->print(1, "[Zul] %s queue has no consumer and holds %d items: dropping the oldest",
                                 queue.name, int(queue.items.size()) + 1);
            }
        }
        queue.items.append(msg);
    }
    delete dropped;
}

void ZulMsgManager::handleMessage(ZulMessage* msg) {
    const google::protobuf::Message* body = msg->message();
    bool keep = false;
    switch (msg->command) {
    case zulmsg::EHelloResp:
        handleHelloResp(msg);
        break;
    case zulmsg::ELoginResp:
        handleLoginResp(msg);
        break;
    case zulmsg::EOnlineResp:
        handleOnlineResp(msg);
        break;
    case zulmsg::EHeartBeatResp:
        if (static_cast<const zulmsg::HeartBeatResp*>(body)->errorno() == 0)
            m_heartMiss = 0;
        break;
    case zulmsg::ELogoutResp:
        infoLog()->print(1, "handleLogoutResp");
        m_online = false;
        m_relogin = false;
        emit sigUserLogout();
        emit sigClose();
        // After the close, which the socket's thread takes first.
        connectAfterLogout();
        break;
    case zulmsg::EOtherPlaceLogin:
        infoLog()->print(1, "EOtherPlaceLogin");
        m_online = false;
        m_relogin = false;
        emit sigClose();
        emit sigUserLogout();
        emit sigAnotherLogin();
        break;
    case zulmsg::EGetUserStatusResp: {
        const auto* r = static_cast<const zulmsg::GetUserStatusResp*>(body);
        if (r->errorno() == 0) {
            for (const auto& s : r->status())
                emit sigChangeUserSatus(fromUtf8(s.user_uuid()), s.status(), s.device_type(), false);
        }
        break;
    }
    case zulmsg::EUserStatusChangePushNotify: {
        const auto* r = static_cast<const zulmsg::UserStatusChangePushNotify*>(body);
        emit sigChangeUserSatus(fromUtf8(r->user_uuid()), r->status(), r->device_type(), true);
        break;
    }
    case zulmsg::ERemindReq: {
        const auto* r = static_cast<const zulmsg::RemindReq*>(body);
        emit sigRemindMsg(fromUtf8(r->user_uuid()), r->remind_type(), r->device_type());
        break;
    }
    case zulmsg::EChatPriResp:
        handleChatPriResp(msg);
        break;
    case zulmsg::EChatGrpResp:
        handleChatGrpResp(msg);
        break;
    case zulmsg::EChatNotify: {
        const auto* r = static_cast<const zulmsg::ChatNotify*>(body);
        const QString id = fromUtf8(r->msg_uuid());
        const qlonglong ver = qlonglong(r->msg_version());
        switch (r->session_type()) {
        case zulmsg::IM_SESSION_OA_NORMAL:
            emit sigOAChatNotify(id, ver);
            break;
        case zulmsg::IM_SESSION_PRIVATE_NORMAL:
            emit sigUserChatNotify(id, ver);
            break;
        case zulmsg::IM_SESSION_GROUP_NORMAL:
        case zulmsg::IM_SESSION_GROUP_DEPT:
            emit sigGroupChatNotify(id, ver);
            break;
        default:
            break;
        }
        break;
    }
    case zulmsg::EIMMessageReadedNotify: {
        const auto* r = static_cast<const zulmsg::IMMessageReadedNotify*>(body);
        // The received number passes unchanged, also one outside the known kinds.
        emit sigIMMsgReadedNotify(fromUtf8(r->contact_id()), UserChatWidgetType(r->session_type()),
                                  qlonglong(r->version()), r->readed_number());
        break;
    }
    case zulmsg::EGroupNewResp:
    case zulmsg::EGroupUpdateResp:
    case zulmsg::EGroupDeleteResp:
    case zulmsg::EGroupDetailGetResp:
    case zulmsg::EGroupMemberGetResp:
    case zulmsg::EGroupMemberAddResp:
    case zulmsg::EGroupMemberDeleteResp:
    case zulmsg::EGroupListGetResp:
    case zulmsg::EGroupDetailMemberGetResp:
    case zulmsg::EIMGroupMessageDeleteResp:
    case zulmsg::EGroupExitResp:
    case zulmsg::EGroupHandOverResp:
    case zulmsg::ESessionSettingResp:
        enqueue(m_grpQueue, msg);
        keep = true;
        emit sigNewGrpRsp();
        break;
    case zulmsg::ETaskPushNotify:
    case zulmsg::ECommentPushNotify:
    case zulmsg::EUserPushNotify:
    case zulmsg::ETaskSimpReadPushNotify:
    case zulmsg::ETaskSortReadPushNorify:
    case zulmsg::EReportPushNotify:
    case zulmsg::EHopeWordPushNotify:
    case zulmsg::EPostPushNotify:
    case zulmsg::EGroupPushNotify:
    case zulmsg::EGroupRelPushNotify:
    case zulmsg::EDeptPushNotify:
    case zulmsg::EDeptUserRelPushNotify:
    case zulmsg::EBatchImportPushNotify:
    case zulmsg::EPostNoAtPushNotify:
    case zulmsg::ECompanyPushNotify:
    case zulmsg::ESpecialPushNotify:
    case zulmsg::ERecverReadPushNotify:
    case zulmsg::EPraisePushNotify:
    case zulmsg::EMailPushNotify:
    case zulmsg::ESessionSettingNotify:
        enqueue(m_pushQueue, msg);
        keep = true;
        emit sigNewPushNotify();
        break;
    case zulmsg::EChangeUserStatusResp:
    case zulmsg::EIMMessagePriGetUnReadedResp:
    case zulmsg::EIMMessageGrpGetUnReadedResp:
    case zulmsg::EIMMessageReadedResp:
        break;
    case zulmsg::ETimeout:
        keep = true;
        handleTimerOut(msg);
        break;
    default:
        infoLog()->print(1, "[Zul] handleMessage unknow msg cmd=%d", msg->command);
        break;
    }
    if (!keep)
        delete msg;
}

void ZulMsgManager::handleHelloResp(ZulMessage* msg) {
    const auto* r = static_cast<const zulmsg::HelloResp*>(msg->message());
    if (r->errorno() == 0) {
        sendLogin();
        return;
    }
    infoLog()->print(1, "[Zul] handleHelloResp error  No=%d", r->errorno());
    // A refused hello ends the attempt with a result the window can show.
    const QString text = r->msg().empty() ? QStringLiteral("连接失败") : fromUtf8(r->msg());
    loginFailed(r->errorno(), text);
    retryReconnect();
}

void ZulMsgManager::handleLoginResp(ZulMessage* msg) {
    const auto* r = static_cast<const zulmsg::LoginResp*>(msg->message());
    const int err = r->errorno();
    infoLog()->print(1, "[Zul] handleLoginResp error  No=%d", err);
    if (err == 0) {
        sendOnline();
    } else if (err == kAccountLeft) {
        loginFailed(kAccountLeft, QStringLiteral("该账号已离职"));
    } else if (err == kWrongCredential) {
        if (r->http_result() == -20001)
            loginFailed(kWrongCredential, QStringLiteral("密码错误"));
        else if (r->http_result() == -20009)
            loginFailed(kWrongCredential, QStringLiteral("验证码错误"));
        m_relogin = false;
    } else {
        loginFailed(err, fromUtf8(r->msg()));
        retryReconnect();
    }
}

void ZulMsgManager::handleOnlineResp(ZulMessage* msg) {
    const auto* r = static_cast<const zulmsg::OnlineResp*>(msg->message());
    if (r->errorno() == 0) {
        m_online = true;
        m_relogin = true;
        m_heartMiss = 0;
        loginFailed(0, QStringLiteral("ok"));
        if (m_onlineCount++ > 0)
            sendGetUserStatus();
    } else if (r->errorno() == kLoggedInElsewhere) {
        infoLog()->print(1, "handleOnlineResp");
        m_online = false;
        m_relogin = false;
        emit sigClose();
        emit sigUserLogout();
        emit sigAnotherLogin();
    } else {
        retryReconnect();
    }
}

bool ZulMsgManager::takePendingChat(int sequence, bool deptOnly, bool groupOnly,
                                    QPair<QString, QString>* out) {
    QMutexLocker l(&m_pendingMutex);
    auto it = m_pendingChats.find(sequence);
    if (it == m_pendingChats.end())
        return false;
    if (deptOnly && it->second.isEmpty())
        return false;
    if (groupOnly && !it->second.isEmpty())
        return false;
    *out = *it;
    m_pendingChats.erase(it);
    return true;
}

void ZulMsgManager::handleChatPriResp(ZulMessage* msg) {
    const auto* r = static_cast<const zulmsg::ChatPriResp*>(msg->message());
    QPair<QString, QString> entry;
    if (!takePendingChat(msg->sequence, false, false, &entry))
        return;
    const int err = r->errorno();
    if (err == 0)
        emit sigUserChatResp(entry.first, 0, fromUtf8(r->msg_uuid()), qlonglong(r->msg_time()),
                             qlonglong(r->msg_version()), qlonglong(r->msg_pre_version()),
                             r->unread_number());
    else if (err == 310002 || err == 310003)
        emit sigUserChatResp(entry.first, err);
}

void ZulMsgManager::handleChatGrpResp(ZulMessage* msg) {
    const auto* r = static_cast<const zulmsg::ChatGrpResp*>(msg->message());
    const int err = r->errorno();
    QPair<QString, QString> entry;
    if (takePendingChat(msg->sequence, false, true, &entry)) {
        if (err == 0)
            emit sigGroupChatResp(entry.first, 0, fromUtf8(r->msg_uuid()), qlonglong(r->msg_time()),
                                  qlonglong(r->msg_version()), qlonglong(r->msg_pre_version()),
                                  r->unread_number());
        else if (err == 310002 || err == 310003)
            emit sigGroupChatResp(entry.first, err);
        return;
    }
    if (!takePendingChat(msg->sequence, true, false, &entry))
        return;
    if (err == 0)
        emit sigDeptChatResp(entry.first, 0, fromUtf8(r->msg_uuid()), qlonglong(r->msg_time()),
                             qlonglong(r->msg_version()), qlonglong(r->msg_pre_version()),
                             r->unread_number());
    else
        emit sigDeptChatResp(entry.first, err);
    if (r->member_check_result() != 0) {
        // As a push about a change of the own user: the organisation data are fetched again.
        OrgPushParam change;
        change.userId = apiUserId();
        change.operation = 1;
        if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
            emit hub->sigPushOrgTOperate(change);
    }
}

void ZulMsgManager::handleTimerOut(ZulMessage* msg) {
    const auto* t = static_cast<const zulmsg::TimeoutMsg*>(msg->message());
    const int type = t ? int(t->type()) : 0;
    bool queued = false;
    switch (type) {
    case zulmsg::EHelloReq:
    case zulmsg::ELoginReq:
    case zulmsg::EOnlineReq:
        if (!m_online) {
            infoLog()->print(1, type == zulmsg::EHelloReq   ? "[Zul] handleHelloTimer"
                                : type == zulmsg::ELoginReq ? "[Zul] handleLoginTimer"
                                                            : "[Zul] handleOnlineTimer");
            loginFailed(kLoginTimeout, QStringLiteral(" 登录超时"));
            retryReconnect();
        }
        break;
    case zulmsg::EHeartBeatReq:
        if (++m_heartMiss >= m_timings.missedHeartbeatLimit) {
            m_heartMiss = 0;
            m_relogin = true;
            closeZul();
            emit sigUserLogout();
            emit sigRelogin();
        }
        break;
    case zulmsg::ELogoutReq:
        m_online = false;
        infoLog()->print(1, "handleLogoutTimer");
        emit sigUserLogout();
        emit sigClose();
        break;
    case zulmsg::EChatPriReq: {
        QPair<QString, QString> entry;
        if (takePendingChat(msg->sequence, false, false, &entry))
            emit sigUserChatResp(entry.first, 1);
        break;
    }
    case zulmsg::EChatGrpReq: {
        QPair<QString, QString> entry;
        if (takePendingChat(msg->sequence, false, false, &entry)) {
            if (entry.second.isEmpty())
                emit sigGroupChatResp(entry.first, 1);
            else
                emit sigDeptChatResp(entry.first, 1);
        }
        break;
    }
    case zulmsg::EGroupNewReq:
    case zulmsg::EGroupUpdateReq:
    case zulmsg::EGroupDeleteReq:
    case zulmsg::EGroupDetailGetReq:
    case zulmsg::EGroupMemberGetReq:
    case zulmsg::EGroupMemberAddReq:
    case zulmsg::EGroupMemberDeleteReq:
    case zulmsg::EGroupListGetReq:
    case zulmsg::EGroupDetailMemberGetReq:
    case zulmsg::EIMGroupMessageDeleteReq:
    case zulmsg::EGroupExitReq:
    case zulmsg::EGroupHandOverReq:
    case zulmsg::ESessionSettingReq:
        enqueue(m_grpQueue, msg);
        queued = true;
        emit sigNewGrpRsp();
        break;
    case zulmsg::EGetUserStatusReq:
    case zulmsg::EChangeUserStatusReq:
    case zulmsg::EIMMessageReadedPriReq:
    case zulmsg::EIMMessageReadedGrpReq:
    case zulmsg::EIMMessagePriGetUnReadedReq:
    case zulmsg::EIMMessageGrpGetUnReadedReq:
    case zulmsg::EIMMessageReadedReq:
        break;
    default:
        infoLog()->print(1, "[Zul] handleTimerOut unknown timeOut type=%08x", uint32_t(type));
        break;
    }
    if (!queued)
        delete msg;
}
