/*
 * Joins the relay registration, the caller's requests and the transfer sessions around UdpCore's
 * callbacks. A request goes into m_requests and wakes the core; onLoop drains the queue, and a
 * send request becomes a session filed under its file id. The relay's creation answer, or its
 * offer of an incoming file, also files the session under a session id, by which datagrams find
 * it. Timers find it by file id, and TIMER_REMOVE takes it out of both maps. Lookups copy a
 * shared_ptr under m_mapLock, so the session outlives its map entry while it is being used.
 */
#include "transfer/udp/UdpTransport.h"

#include "app/InstallSettings.h"
#include "platform/Clock.h"
#include "transfer/udp/ControlPacket.h"
#include "transfer/udp/UTException.h"
#include "transfer/udp/UdpLog.h"
#include "transfer/udp/UdpP2pDownSession.h"
#include "transfer/udp/UdpP2pUpSession.h"
#include "transfer/udp/WireOrder.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace udp;

namespace {

QMutex& fileIdMutex() {
    static QMutex m;
    return m;
}

// One counter for the whole process, so two transports never share a sequence of ids. It starts at
// 1, which keeps ids apart from sendFile's negative error codes.
int& fileIdCounter() {
    static int counter = 1;
    return counter;
}

} // namespace

UdpTransport::Options UdpTransport::optionsFromSettings() {
    Options o;
    o.relayHost = InstallSettings::text(QStringLiteral("transfer/relayHost"), QString()).trimmed();
    o.relayPort = uint16_t(InstallSettings::port(QStringLiteral("transfer/relayPort"), DEFAULT_RELAY_PORT));
    o.relayOnly = InstallSettings::value(QStringLiteral("transfer/relayOnly"), false).toBool();
    bool ok = false;
    const qulonglong rate =
        InstallSettings::value(QStringLiteral("transfer/maxRate"), qulonglong(DEFAULT_MAX_RATE))
            .toULongLong(&ok);
    // A value that is no number, or is below 10240, gives the default instead of being raised to
    // the minimum: 10239 becomes DEFAULT_MAX_RATE, 10240 stays as it is.
    o.maxRate = ok && rate >= 10240 ? rate : DEFAULT_MAX_RATE;
    return o;
}

UdpTransport::UdpTransport() : UdpTransport(optionsFromSettings()) {}

UdpTransport::UdpTransport(const Options& options, Clock* clock) : UdpCore(clock), m_options(options) {
    m_workerThread.init(&UdpTransport::workerMain, this);
}

// The threads must be gone before the members are destroyed, since they run this class's overrides
// and take its locks.
UdpTransport::~UdpTransport() { shutdown(); }

void UdpTransport::shutdown() {
    m_online = false;
    m_callback.store(nullptr, std::memory_order_release);
    // The receive thread first, then the sessions (their data threads send until they are
    // joined), and the socket last, so no thread writes to a closed descriptor.
    stopReceiving();
    // The stop mark goes before the wake-up. The other way round the worker could wake, still find
    // itself running, go back to sleep, and the join would never return.
    m_workerThread.markStopped();
    wakeWorker();
    m_workerThread.join();
    {
        QMutexLocker l(&m_workerLock);
        m_workers.clear();
    }
    // The maps are emptied by swapping, so the last references drop after m_mapLock is released. A
    // session's destructor, or a thread it waits for, can then still take that lock.
    std::map<uint32_t, std::shared_ptr<UdpSession>> bySession;
    std::map<int, std::shared_ptr<UdpSession>> byFile;
    {
        QMutexLocker l(&m_mapLock);
        bySession.swap(m_bySessionId);
        byFile.swap(m_byFileId);
    }
    bySession.clear();
    byFile.clear();
    stop();
}

void UdpTransport::resolveRelay() {
    if (m_options.relayHost.isEmpty())
        throw UTException(1, 1, 0);
    // Text that already is an address needs no name lookup; getaddrinfo, which can block, is asked
    // only for the rest and limited to IPv4.
    UdpAddress a = UdpAddress::fromText(m_options.relayHost, m_options.relayPort);
    if (a.isNull()) {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_DGRAM;
        addrinfo* res = nullptr;
        if (::getaddrinfo(m_options.relayHost.toUtf8().constData(), nullptr, &hints, &res) != 0 || !res)
            throw UTException(1, 1, 0);
        a = UdpAddress::from(*reinterpret_cast<const sockaddr_in*>(res->ai_addr));
        // The lookup was given no service, so its result carries no port; the configured one is
        // put in, in the byte order UdpAddress stores.
        a.port = UdpAddress::fromHost(0, m_options.relayPort).port;
        ::freeaddrinfo(res);
    }
    m_relay = a;
}

// Finds the address this machine uses towards the relay. Connecting a datagram socket sends
// nothing; it makes the system choose a route and with it a source address, which getsockname then
// reads. Needs m_relay resolved and the main socket bound. When the connect fails, the default
// address is kept.
void UdpTransport::probeLocalAddress() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw UTException(1, 3, errno);
    sockaddr_in to;
    m_relay.to(to);
    UdpAddress local;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) {
        sockaddr_in me{};
        socklen_t len = sizeof me;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&me), &len) == 0)
            local = UdpAddress::from(me);
    }
    if (::close(fd) != 0)
        throw UTException(1, 4, errno);
    QMutexLocker l(&m_addressLock);
    m_local.ip = local.ip;
    // The port comes from the main socket, as the temporary one had a port of its own that nobody
    // listens on.
    m_local.port = UdpAddress::fromHost(0, boundPort()).port;
}

// The order matters: the relay's address is needed for the probe and the registration, the bound
// port for both, and the probed address goes into the registration. m_online is set last, so
// sendFile answers -3 until everything before it has succeeded. A UTException ends here in the log
// and does not reach the caller.
void UdpTransport::start(const QByteArray& userId, TransferCallback callback, QObject* context) {
    if (!callback)
        return;
    try {
        m_userId = userId;
        resolveRelay();
        UdpCore::start(m_options.bindPort, m_options.searchFrom, m_options.bindIp);
        m_workerThread.start();
        probeLocalAddress();
        registerClient();
        m_keepAliveTimer = UdpCore::setTimer(TIMER_KEEPALIVE, kRegisterRetryMs, 0);
        m_context = context;
        // The release store publishes m_context, written just before; notify's acquire load pairs
        // with it.
        m_callback.store(callback, std::memory_order_release);
        m_online = true;
        udplog::print(1, "UdpTransport Start Ok");
    } catch (const UTException& e) {
        udplog::print(1, "UdpTransport init error %s", e.what());
    }
}

void UdpTransport::goOnline() {
    if (m_online || !isStarted())
        return;
    registerClient();
    m_keepAliveTimer = UdpCore::setTimer(TIMER_KEEPALIVE, kRegisterRetryMs, 0);
    m_online = true;
}

// Ends the keep-alive and makes sendFile and new offers be turned down. Existing sessions, the
// threads and the socket stay, so goOnline only has to register again.
void UdpTransport::goOffline() {
    if (!m_online)
        return;
    m_online = false;
    // Zeroing the stored id also covers a timer that is just firing: onTimer compares ids and
    // drops it.
    UdpCore::killTimer(m_keepAliveTimer.exchange(0));
}

// Called from the owner's thread for sends and from the receive thread for offers, hence the lock.
// The value before the step is handed out: 1 first, then 2.
int UdpTransport::nextFileId() {
    QMutexLocker l(&fileIdMutex());
    int& c = fileIdCounter();
    if (c <= 0)
        c = 1;
    return c++;
}

// The checks run in this order, so a missing file gives -2 even while offline. The id is returned
// before its session exists; sessionByFileId may give null for it until the queue is drained. A
// directory passes here and is refused later, through the callback.
int UdpTransport::sendFile(const QByteArray& peerUid, const QByteArray& path, const QByteArray& name, int,
                           int) {
    if (path.isEmpty())
        return -1;
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return -2;
    if (!m_online)
        return -3;
    TransferRequest r;
    r.fileId = nextFileId();
    r.kind = REQ_SEND;
    r.peerUid = peerUid;
    r.fileName = name;
    r.path = path;
    queue(r);
    return r.fileId;
}

int UdpTransport::postCommand(int fileId, int command, const QByteArray& path) {
    TransferRequest r;
    r.fileId = fileId;
    r.kind = command;
    r.path = path;
    queue(r);
    return 0;
}

// First in, first out: a command posted after sendFile for the same id is handled after the
// session was created.
void UdpTransport::queue(const TransferRequest& request) {
    {
        QMutexLocker l(&m_queueLock);
        m_requests.push_back(request);
    }
    wake();
}

UdpAddress UdpTransport::publicAddress() const {
    QMutexLocker l(&m_addressLock);
    return m_public;
}

UdpAddress UdpTransport::localAddress() const {
    QMutexLocker l(&m_addressLock);
    return m_local;
}

// Counts by file id, which includes sending sessions that have no session id yet.
int UdpTransport::sessionCount() const {
    QMutexLocker l(&m_mapLock);
    return int(m_byFileId.size());
}

int UdpTransport::workerCount() const {
    QMutexLocker l(&m_workerLock);
    return int(m_workers.size());
}

std::shared_ptr<UdpSession> UdpTransport::sessionByFileId(int fileId) const {
    QMutexLocker l(&m_mapLock);
    const auto it = m_byFileId.find(fileId);
    return it == m_byFileId.end() ? nullptr : it->second;
}

void UdpTransport::keepAlive() {
    // A lost registration left the relay without us for the whole keep-alive period: offers to
    // us were refused and our own creations waited ten seconds. It goes again each second until
    // the relay answers; the keep-alive itself stays every ten seconds.
    const int64_t since = clock()->nowMs() - m_registeredAt.load();
    // With the answer in and the registration sent 1000 ms ago, the timer is set for the remaining
    // 9000 ms. When it fires the period is over and the registration goes again, followed by
    // another look after kRegisterRetryMs.
    if (m_registerAnswered.load() && since < kKeepAliveMs) {
        m_keepAliveTimer = UdpCore::setTimer(TIMER_KEEPALIVE, int(kKeepAliveMs - since), 0);
        return;
    }
    registerClient();
    m_keepAliveTimer = UdpCore::setTimer(TIMER_KEEPALIVE, kRegisterRetryMs, 0);
}

void UdpTransport::registerClient() {
    // Cleared before the send: the answer arrives on the receive thread, and a quick one would
    // otherwise be wiped out and the registration repeated for nothing.
    m_registerAnswered = false;
    m_registeredAt = clock()->nowMs();
    ControlPacket p(CMD_REGISTER);
    p.addBytes(TAG_UID, m_userId);
    const UdpAddress local = localAddress();
    p.addInt(TAG_LAN_IP, wire::addressFieldValue(local.ip));
    p.addShort(TAG_LAN_PORT, boundPort());
    UdpCore::sendTo(p, m_relay);
}

// A callback that is seen here has its context in place too. Once shutdown() has cleared it,
// events are dropped silently.
void UdpTransport::notify(int fileId, int type, int result, const QByteArray& json) {
    const TransferCallback cb = m_callback.load(std::memory_order_acquire);
    if (cb)
        cb(fileId, type, result, json.constData(), m_context);
}

// sessionByFileId has released m_mapLock before m_workerLock is taken, so the two are not held
// together here. An id without a session is ignored.
void UdpTransport::addWorker(int fileId) {
    std::shared_ptr<UdpSession> s = sessionByFileId(fileId);
    if (!s)
        return;
    QMutexLocker l(&m_workerLock);
    m_workers.push_back(std::move(s));
    m_workerPending = true;
    m_workerWake.wakeAll();
}

// The flag is set under the lock the worker waits with, so a wake-up that comes while it is busy
// is remembered, not lost.
void UdpTransport::wakeWorker() {
    QMutexLocker l(&m_workerLock);
    m_workerPending = true;
    m_workerWake.wakeAll();
}

bool UdpTransport::allowProbe(const UdpAddress& to) { return m_probes.take(to, clock()->nowMs()); }

// The worker may already have copied the list, so processData can still run on the session after
// this returns; the copied pointer keeps it alive for that.
void UdpTransport::removeWorker(int fileId) {
    QMutexLocker l(&m_workerLock);
    for (auto it = m_workers.begin(); it != m_workers.end(); ++it) {
        if ((*it)->fileId() == fileId) {
            m_workers.erase(it);
            return;
        }
    }
}

// A data packet is dropped when its session id is unknown or the session does not accept the
// source. The session runs without m_mapLock, because a handler that calls addWorker takes it
// again and QMutex is not recursive by default.
void UdpTransport::onPacket(std::unique_ptr<Packet> packet, const UdpAddress& source) {
    if (packet->type == PACKET_CONTROL) {
        handleControl(*static_cast<const ControlPacket*>(packet.get()), source);
        return;
    }
    std::shared_ptr<UdpSession> s;
    {
        QMutexLocker l(&m_mapLock);
        const auto it = m_bySessionId.find(packet->sessionId);
        if (it != m_bySessionId.end())
            s = it->second;
    }
    if (s && s->acceptsSource(source))
        s->handlePacket(std::move(packet));
}

void UdpTransport::handleControl(const ControlPacket& p, const UdpAddress& source) {
    udplog::print(p.commandId == CMD_HEART_BEAT ? 4 : 3, "commandId = %08X %s", p.commandId,
                  source.ipText().constData());
    // What only the relay server may say: offers, creation answers and the public address.
    const bool fromRelay = source == m_relay;
    switch (p.commandId) {
    case RESPONSE_BIT | CMD_REGISTER: {
        if (!fromRelay)
            return;
        // Any answer from the relay counts, even one without an address; the public address
        // changes only when both of its fields could be read.
        m_registerAnswered = true;
        uint32_t ip = 0;
        uint16_t port = 0;
        if (p.getInt(TAG_WAN_IP, ip) == 0 && p.getShort(TAG_WAN_PORT, port) == 0) {
            QMutexLocker l(&m_addressLock);
            m_public.ip = wire::addressFromField(ip);
            m_public.port = wire::portFromSwappedValue(port);
        }
        return;
    }
    case RESPONSE_BIT | CMD_CREATE_SESSION:
        if (fromRelay)
            handleCreateSessionResp(p);
        return;
    case CMD_CREATE_SESSION:
        if (fromRelay)
            handleCreateSessionCmd(p, source);
        return;
    default:
        break;
    }
    std::shared_ptr<UdpSession> s;
    {
        QMutexLocker l(&m_mapLock);
        const auto it = m_bySessionId.find(p.sessionId);
        if (it != m_bySessionId.end())
            s = it->second;
    }
    if (s && s->acceptsSource(source))
        s->handleCtrl(p, source);
}

// Takes up an offer of an incoming file. It is ignored while offline, when meant for another user,
// or without a sender or session id.
void UdpTransport::handleCreateSessionCmd(const ControlPacket& p, const UdpAddress& source) {
    uint32_t reqId = 0;
    QByteArray uid, recvId;
    p.getInt(TAG_REQ_ID, reqId);
    p.getBytes(TAG_UID, 63, uid);
    p.getBytes(TAG_RECV_ID, 63, recvId);
    if (!m_online)
        return;
    if (recvId != m_userId) {
        udplog::print(1, "CreateSessionCmd for [%s], this is [%s]", recvId.constData(), m_userId.constData());
        return;
    }
    if (uid.isEmpty() || p.sessionId == 0)
        return;
    {
        QMutexLocker l(&m_mapLock);
        for (const auto& kv : m_byFileId) {
            const UdpSession* s = kv.second.get();
            // The same sender and request id mean a repeated offer. With request 7 from one peer
            // still live, another 7 from that peer only repeats the answer, while a 7 from a
            // different peer becomes a transfer of its own. A session being removed does not
            // count.
            if (s->role() == 0 && s->peerUid() == uid && uint32_t(s->requestId()) == reqId &&
                !s->isRemoving()) {
                static_cast<UdpP2pDownSession*>(kv.second.get())->repeatCreateAnswer(source);
                return;
            }
        }
        if (m_bySessionId.count(p.sessionId))
            return;
    }
    auto session = std::make_shared<UdpP2pDownSession>(this, nextFileId());
    session->setRequestId(int(reqId));
    session->setSessionId(p.sessionId);
    session->setPeerUid(uid);
    uint32_t ip = 0;
    uint16_t port = 0;
    UdpAddress pub, lan;
    if (p.getInt(TAG_WAN_IP, ip) == 0)
        pub.ip = wire::addressFromField(ip);
    if (p.getShort(TAG_WAN_PORT, port) == 0)
        pub.port = wire::portFromSwappedValue(port);
    if (p.getInt(TAG_LAN_IP, ip) == 0)
        lan.ip = wire::addressFromField(ip);
    // The two ports travel in different forms: the LAN port as a plain number, just as
    // registerClient writes it, the WAN port byte-swapped.
    if (p.getShort(TAG_LAN_PORT, port) == 0)
        lan.port = UdpAddress::fromHost(0, port).port;
    session->setPeerPublicAddress(pub);
    session->setPeerLocalAddress(lan);
    {
        // Filed only once it is filled in, and in both maps under one lock, so a snapshot never
        // meets half a session.
        QMutexLocker l(&m_mapLock);
        m_bySessionId[p.sessionId] = session;
        m_byFileId[session->fileId()] = session;
    }
    udplog::print(3, "Have a CreateSessionCmd reqid=[%u] sessionid=[%u] userid=[%s] ip=[%s] port=[%d]", reqId,
                  p.sessionId, uid.constData(), pub.ipText().constData(), int(pub.hostPort()));
    session->handleCtrl(p, source);
}

// The request id of an answer is the sender's own file id, so the session is looked up by that.
// Role 1 is required, as receiving sessions have file ids from the same counter.
void UdpTransport::handleCreateSessionResp(const ControlPacket& p) {
    uint32_t reqId = 0;
    p.getInt(TAG_REQ_ID, reqId);
    std::shared_ptr<UdpSession> s;
    {
        QMutexLocker l(&m_mapLock);
        const auto it = m_byFileId.find(int(reqId));
        if (it != m_byFileId.end() && it->second->role() == 1)
            s = it->second;
    }
    if (!s) {
        udplog::print(2, "handleCreateSessionResp RequestID Not Find reqID=[%u]", reqId);
        return;
    }
    const uint32_t before = s->sessionId();
    {
        QMutexLocker l(&m_mapLock);
        const auto other = m_bySessionId.find(p.sessionId);
        // A session id already held by another session is refused before anything changes, so that
        // session keeps receiving its datagrams.
        if (p.sessionId != 0 && other != m_bySessionId.end() && other->second != s)
            return;
        if (before != 0)
            m_bySessionId.erase(before);
    }
    s->handleCtrl(p, m_relay);
    // The handler can change the id, so it is read again afterwards. Going from 5 to 9, entry 5
    // was erased above and 9 is added here; an id of 0 leaves the session reachable by file id
    // only.
    if (s->sessionId() != 0) {
        QMutexLocker l(&m_mapLock);
        m_bySessionId[s->sessionId()] = s;
    }
}

void UdpTransport::onTimer(int kind, uint64_t value, int id) {
    if (kind == TIMER_KEEPALIVE) {
        // An expiry of a timer that was since replaced or killed has another id and must not start
        // a second keep-alive chain.
        if (id != m_keepAliveTimer.load() || !m_online)
            return;
        keepAlive();
        return;
    }
    std::shared_ptr<UdpSession> s;
    {
        QMutexLocker l(&m_mapLock);
        // For session timers the value is the file id. One that fires after its session was
        // removed finds nothing and ends here.
        const auto it = m_byFileId.find(int(value));
        if (it == m_byFileId.end())
            return;
        s = it->second;
        if (kind == TIMER_REMOVE) {
            m_byFileId.erase(it);
            const auto bs = m_bySessionId.find(s->sessionId());
            // The entry goes only if it is this session's own. The local pointer still holds the
            // session, so it is not destroyed under m_mapLock.
            if (bs != m_bySessionId.end() && bs->second == s)
                m_bySessionId.erase(bs);
        }
    }
    if (kind == TIMER_REMOVE) {
        removeWorker(s->fileId());
        return;
    }
    s->onTimer(kind, value, id);
}

void UdpTransport::onLoop() { drainRequests(); }

// Takes one request at a time and handles it unlocked, so callers can go on queueing meanwhile. A
// command whose session is gone is dropped.
void UdpTransport::drainRequests() {
    for (;;) {
        TransferRequest r;
        {
            QMutexLocker l(&m_queueLock);
            if (m_requests.empty())
                return;
            r = m_requests.front();
            m_requests.pop_front();
        }
        if (r.kind == REQ_SEND) {
            createSendSession(r);
            continue;
        }
        if (std::shared_ptr<UdpSession> s = sessionByFileId(r.fileId))
            s->onCommand(r);
    }
}

void UdpTransport::createSendSession(const TransferRequest& r) {
    auto session = std::make_shared<UdpP2pUpSession>(this, r.fileId, r.peerUid);
    {
        // Filed before the file is checked, because the removal timer set on failure finds the
        // session through this map.
        QMutexLocker l(&m_mapLock);
        m_byFileId[r.fileId] = session;
    }
    struct stat st {};
    // Only regular files are sent; a directory or a pipe that passed sendFile's check fails here.
    if (::stat(r.path.constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        // The file went between the call and now: said, and the session goes.
        notify(r.fileId, NOTIFY_FAILED, FAIL_READ, QByteArray());
        UdpCore::setTimer(TIMER_REMOVE, 300, uint64_t(r.fileId));
        return;
    }
    session->setFileSize(uint64_t(st.st_size));
    udplog::print(3, "Have a FileTransferTask recvid=[%s] fileid=[%d] filename=[%s] filesize=[%u]",
                  r.peerUid.constData(), r.fileId, r.fileName.constData(), unsigned(st.st_size));
    session->start(r.path, r.fileName);
}

uint32_t UdpTransport::workerMain(void* self) {
    static_cast<UdpTransport*>(self)->workerLoop();
    return 0;
}

void UdpTransport::workerLoop() {
    // Sleeps until a session is listed or queues blocks (or the transport stops), so an idle
    // client costs nothing here. A write step leaves nothing behind, so one wake-up per burst.
    std::vector<std::shared_ptr<UdpSession>> listed;
    while (m_workerThread.isRunning()) {
        {
            QMutexLocker l(&m_workerLock);
            // Checked in a loop, since a wait can return without cause and a stop must end it too.
            while (!m_workerPending && m_workerThread.isRunning())
                m_workerWake.wait(&m_workerLock);
            // Cleared together with copying the list. Several wake-ups before this point make one
            // pass; one that comes during the pass sets the flag again and the next pass starts
            // without sleeping.
            m_workerPending = false;
            listed = m_workers;
        }
        ++m_workerWakeups;
        for (const auto& s : listed)
            s->processData();
        // Lets go of the sessions before sleeping; otherwise a removed one would live on until the
        // next wake-up.
        listed.clear();
    }
}
