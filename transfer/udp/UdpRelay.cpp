/*
 * Pairs two clients and passes their traffic. Raw datagrams reach onDatagram first: the relay's
 * own commands are left to onPacket, which picks a handler by command id, and everything else is
 * forwarded unchanged by session id. The handlers fill two maps, registrations by user and
 * sessions by id, both guarded by m_lock. A handler copies what it needs under the lock and sends
 * after releasing it. A session starts with a create request, turns ready when the receiver
 * answers, and disappears in a sweep once idle.
 */
#include "transfer/udp/UdpRelay.h"

#include "platform/Clock.h"
#include "transfer/udp/ControlPacket.h"
#include "transfer/udp/UTException.h"
#include "transfer/udp/UdpLog.h"
#include "transfer/udp/UdpProtocol.h"
#include "transfer/udp/WireOrder.h"

using namespace udp;

namespace {
constexpr int kSweepKind = 0x200001;
constexpr int kSweepMs = 2000;

// Must name the same commands as the switch in onPacket: one listed only there would be taken for
// session traffic and never reach its handler. Answers carry the response bit, so the receiver's
// answer to an offer arrives as 0x10000003.
bool isRelayCommand(uint32_t c) {
    return c == CMD_REGISTER || c == CMD_CREATE_SESSION || c == response(CMD_CREATE_SESSION) ||
           c == CMD_REQUEST_TURN || c == response(CMD_REQUEST_TURN) || c == CMD_CREATE_TURN_SESSION;
}
} // namespace

UdpRelay::UdpRelay(const Options& options, Clock* clock)
    : UdpCore(clock), m_options(options), m_random(std::random_device{}()) {}

// Stops the core while the maps and overrides of this class still exist; by the time the base
// destructor runs they are gone.
UdpRelay::~UdpRelay() { stop(); }

void UdpRelay::startRelay(uint16_t port, uint32_t bindIp) {
    // On all interfaces the relay cannot know which address its clients reach: told the
    // loopback, every relayed session would go nowhere.
    if (bindIp == 0 && m_options.advertised.ip == 0)
        throw UTException(1, 1, 0);
    // The socket must be bound before the advertised address is completed, because with port 0 the
    // real port is known only afterwards.
    start(port, 0, bindIp);
    if (m_options.advertised.ip == 0)
        m_options.advertised.ip = bindIp;
    if (m_options.advertised.port == 0)
        m_options.advertised.port = socket().localAddress().port;
    setTimer(kSweepKind, kSweepMs, 0);
}

int UdpRelay::registrationCount() const {
    QMutexLocker l(&m_lock);
    return int(m_registrations.size());
}

int UdpRelay::sessionCount() const {
    QMutexLocker l(&m_lock);
    return int(m_sessions.size());
}

bool UdpRelay::isRegistered(const QByteArray& uid) const {
    QMutexLocker l(&m_lock);
    return liveRegistration(uid) != nullptr;
}

// The caller holds m_lock, and the pointer is good only as long as it does. Age is checked here as
// well, so a lapsed entry counts as absent even before a sweep erases it. With the default 30000
// ms, an entry last seen at 1000 is live at 31000 and lapsed at 31001.
const UdpRelay::Registration* UdpRelay::liveRegistration(const QByteArray& uid) const {
    const auto it = m_registrations.find(uid);
    if (it == m_registrations.end() || clock()->nowMs() - it->second.lastSeen > m_options.registrationTtlMs)
        return nullptr;
    return &it->second;
}

// Called with m_lock held, since it looks through m_sessions. Zero is never handed out, and an id
// in use is drawn again.
uint32_t UdpRelay::newSessionId() {
    for (;;) {
        const uint32_t id = uint32_t(m_random());
        if (id != 0 && !m_sessions.count(id))
            return id;
    }
}

void UdpRelay::sweep() {
    QMutexLocker l(&m_lock);
    const int64_t now = clock()->nowMs();
    for (auto it = m_registrations.begin(); it != m_registrations.end();)
        it = now - it->second.lastSeen > m_options.registrationTtlMs ? m_registrations.erase(it)
                                                                     : std::next(it);
    for (auto it = m_sessions.begin(); it != m_sessions.end();)
        it = now - it->second.lastActivity > m_options.sessionIdleMs ? m_sessions.erase(it) : std::next(it);
}

void UdpRelay::onTimer(int kind, uint64_t, int) {
    if (kind != kSweepKind)
        return;
    sweep();
    // Each sweep arms the next one; without this line the first would be the last.
    setTimer(kSweepKind, kSweepMs, 0);
}

// A token bucket counted in bytes, used under m_lock. With the default cap of 67108864 bytes per
// second, each millisecond adds about 67109 bytes, enough for 44 datagrams of 1500, and the bucket
// holds at most about 6.7 million. A cap of 0 refuses every datagram.
bool UdpRelay::takeTokens(Session& s, int bytes) {
    const int64_t now = clock()->nowMs();
    const double cap = double(m_options.rateCap);
    // A tenth of a second of traffic may come at once.
    s.tokens = qMin(cap / 10.0, s.tokens + double(now - s.refilled) * cap / 1000.0);
    // Moves on even when the datagram is refused: the elapsed time is already credited, and would
    // otherwise be credited again on the next call.
    s.refilled = now;
    if (s.tokens < bytes)
        return false;
    s.tokens -= bytes;
    return true;
}

// Returning true means the datagram is finished with, whether relayed or dropped; false leaves it
// to onPacket. Control packets between the clients, such as an agreement or a heartbeat, are
// relayed just like data.
bool UdpRelay::onDatagram(const uint8_t* data, int length, const UdpAddress& source) {
    if (length < HEADER_SIZE)
        return true;
    // The command id fills bytes 8 to 11, hence the 12 byte minimum before it is read.
    if (data[0] == PACKET_CONTROL && length >= 12 && isRelayCommand(wire::be32(data + 8)))
        return false;
    const uint32_t sessionId = wire::be32(data + 4);
    UdpAddress to;
    {
        QMutexLocker l(&m_lock);
        const auto it = m_sessions.find(sessionId);
        if (it == m_sessions.end())
            return true;
        Session& s = it->second;
        if (source == s.sender)
            to = s.receiver;
        else if (source == s.receiver)
            to = s.sender;
        else
            return true;
        // Set before the rate check, so a session whose datagrams are being capped still counts as
        // active.
        s.lastActivity = clock()->nowMs();
        if (!takeTokens(s, length)) {
            ++m_capped;
            return true;
        }
        ++m_relayed;
    }
    UdpCore::transmit(data, length, to);
    return true;
}

void UdpRelay::onPacket(std::unique_ptr<Packet> packet, const UdpAddress& source) {
    if (packet->type != PACKET_CONTROL)
        return;
    const auto& p = *static_cast<const ControlPacket*>(packet.get());
    switch (p.commandId) {
    case CMD_REGISTER:
        onRegister(p, source);
        break;
    case CMD_CREATE_SESSION:
        onCreateSession(p, source);
        break;
    case RESPONSE_BIT | CMD_CREATE_SESSION:
        onCreateAnswer(p, source);
        break;
    case CMD_REQUEST_TURN:
        onRequestTurn(p, source);
        break;
    case RESPONSE_BIT | CMD_REQUEST_TURN:
        onTurnAnswer(p, source);
        break;
    case CMD_CREATE_TURN_SESSION:
        onCreateTurn(p, source);
        break;
    default:
        break;
    }
}

// Also serves as the keep-alive, since each registration renews lastSeen. The public address is
// the one the datagram came from, not one the client claims; the LAN fields are optional. The
// answer tells the client its address as seen from here.
void UdpRelay::onRegister(const ControlPacket& p, const UdpAddress& source) {
    QByteArray uid;
    if (p.getBytes(TAG_UID, 63, uid) != 0 || uid.isEmpty())
        return;
    Registration r;
    r.publicAddress = source;
    uint32_t ip = 0;
    uint16_t port = 0;
    if (p.getInt(TAG_LAN_IP, ip) == 0)
        r.lanAddress.ip = wire::addressFromField(ip);
    if (p.getShort(TAG_LAN_PORT, port) == 0)
        r.lanAddress.port = UdpAddress::fromHost(0, port).port;
    r.lastSeen = clock()->nowMs();
    {
        QMutexLocker l(&m_lock);
        m_registrations[uid] = r;
    }
    ControlPacket answer(response(CMD_REGISTER));
    answer.addInt(TAG_WAN_IP, wire::addressFieldValue(source.ip));
    answer.addShort(TAG_WAN_PORT, wire::swappedPortValue(source.port));
    sendTo(answer, source);
}

void UdpRelay::deliverOffer(const Session& s) {
    ControlPacket offer(CMD_CREATE_SESSION);
    offer.sessionId = s.id;
    offer.addInt(TAG_REQ_ID, s.requestId);
    offer.addBytes(TAG_UID, s.senderUid);
    offer.addBytes(TAG_RECV_ID, s.receiverUid);
    // The public port and the LAN port are encoded differently: one through swappedPortValue, the
    // other as the plain host value. answerSender uses the same pair of forms.
    offer.addInt(TAG_WAN_IP, wire::addressFieldValue(s.sender.ip));
    offer.addShort(TAG_WAN_PORT, wire::swappedPortValue(s.sender.port));
    offer.addInt(TAG_LAN_IP, wire::addressFieldValue(s.senderLan.ip));
    offer.addShort(TAG_LAN_PORT, s.senderLan.hostPort());
    sendTo(offer, s.receiver);
}

// Sent at least twice in a usual dialogue: at once with STUN_NOT_READY, then with STUN_FOUND when
// the receiver has answered the offer.
void UdpRelay::answerSender(const Session& s) {
    ControlPacket a(response(CMD_CREATE_SESSION));
    a.sessionId = s.id;
    a.addInt(TAG_REQ_ID, s.requestId);
    a.addShort(TAG_STUN_RESULT, s.receiverAnswered ? STUN_FOUND : STUN_NOT_READY);
    a.addInt(TAG_WAN_IP, wire::addressFieldValue(s.receiver.ip));
    a.addShort(TAG_WAN_PORT, wire::swappedPortValue(s.receiver.port));
    a.addInt(TAG_LAN_IP, wire::addressFieldValue(s.receiverLan.ip));
    a.addShort(TAG_LAN_PORT, s.receiverLan.hostPort());
    sendTo(a, s.sender);
}

// Made to be repeated: a sender that hears nothing sends the same request again and gets the same
// session. Until the receiver has answered, each repeat also renews the offer; after that it only
// brings the sender another STUN_FOUND, which makes up for a lost one.
void UdpRelay::onCreateSession(const ControlPacket& p, const UdpAddress& source) {
    QByteArray uid, recvId;
    uint32_t reqId = 0;
    if (p.getBytes(TAG_UID, 63, uid) != 0 || p.getBytes(TAG_RECV_ID, 63, recvId) != 0 ||
        p.getInt(TAG_REQ_ID, reqId) != 0)
        return;
    Session copy;
    bool deliver = false;
    {
        QMutexLocker l(&m_lock);
        // The sender must be who registered from this address; the receiver must be registered.
        const Registration* me = liveRegistration(uid);
        const Registration* peer = liveRegistration(recvId);
        if (!me || me->publicAddress != source || !peer) {
            // Released by hand because this branch sends from inside the locked block.
            l.unlock();
            ControlPacket a(response(CMD_CREATE_SESSION));
            a.addInt(TAG_REQ_ID, reqId);
            a.addShort(TAG_STUN_RESULT, STUN_UNKNOWN);
            sendTo(a, source);
            return;
        }
        Session* found = nullptr;
        for (auto& kv : m_sessions)
            if (kv.second.senderUid == uid && kv.second.requestId == reqId && kv.second.sender == source)
                found = &kv.second;
        if (!found) {
            Session s;
            s.id = newSessionId();
            s.senderUid = uid;
            s.receiverUid = recvId;
            s.requestId = reqId;
            s.sender = source;
            s.senderLan = me->lanAddress;
            // Both sides' addresses are fixed here. A later registration from another address does
            // not change a running session.
            s.receiver = peer->publicAddress;
            s.receiverLan = peer->lanAddress;
            s.lastActivity = clock()->nowMs();
            s.refilled = s.lastActivity;
            // A new session may send its first burst at once: an empty bucket dropped what came
            // within the first millisecond.
            s.tokens = double(m_options.rateCap) / 10.0;
            found = &m_sessions.emplace(s.id, s).first->second;
        }
        found->lastActivity = clock()->nowMs();
        deliver = !found->receiverAnswered;
        copy = *found;
    }
    udplog::print(3, "relay: create session %u from [%s] to [%s]", copy.id, uid.constData(),
                  recvId.constData());
    if (deliver)
        deliverOffer(copy);
    answerSender(copy);
}

// Only the first answer from the session's receiver passes; repeats are ignored.
void UdpRelay::onCreateAnswer(const ControlPacket& p, const UdpAddress& source) {
    Session copy;
    {
        QMutexLocker l(&m_lock);
        const auto it = m_sessions.find(p.sessionId);
        if (it == m_sessions.end() || it->second.receiver != source || it->second.receiverAnswered)
            return;
        it->second.receiverAnswered = true;
        it->second.lastActivity = clock()->nowMs();
        copy = it->second;
    }
    answerSender(copy);
}

// Only the session's sender may ask for the relay path. The receiver is told the relay's address
// first, and the sender hears it through onTurnAnswer once the receiver has agreed.
void UdpRelay::onRequestTurn(const ControlPacket& p, const UdpAddress& source) {
    UdpAddress receiver;
    {
        QMutexLocker l(&m_lock);
        const auto it = m_sessions.find(p.sessionId);
        if (it == m_sessions.end() || it->second.sender != source)
            return;
        it->second.lastActivity = clock()->nowMs();
        receiver = it->second.receiver;
    }
    ControlPacket turn(CMD_REQUEST_TURN);
    turn.sessionId = p.sessionId;
    turn.addInt(TAG_WAN_IP, wire::addressFieldValue(m_options.advertised.ip));
    // In both turn messages TAG_WAN_PORT holds the plain host value, unlike in the offer.
    turn.addShort(TAG_WAN_PORT, m_options.advertised.hostPort());
    sendTo(turn, receiver);
}

void UdpRelay::onTurnAnswer(const ControlPacket& p, const UdpAddress& source) {
    UdpAddress sender;
    {
        QMutexLocker l(&m_lock);
        const auto it = m_sessions.find(p.sessionId);
        if (it == m_sessions.end() || it->second.receiver != source)
            return;
        it->second.lastActivity = clock()->nowMs();
        sender = it->second.sender;
    }
    ControlPacket a(response(CMD_REQUEST_TURN));
    a.sessionId = p.sessionId;
    a.addInt(TAG_WAN_IP, wire::addressFieldValue(m_options.advertised.ip));
    a.addShort(TAG_WAN_PORT, m_options.advertised.hostPort());
    sendTo(a, sender);
}

// Either side may confirm the relayed path. Nothing is set up here, as onDatagram forwards for any
// known session; the call renews its activity and answers the asker.
void UdpRelay::onCreateTurn(const ControlPacket& p, const UdpAddress& source) {
    {
        QMutexLocker l(&m_lock);
        const auto it = m_sessions.find(p.sessionId);
        if (it == m_sessions.end() || (it->second.sender != source && it->second.receiver != source))
            return;
        it->second.lastActivity = clock()->nowMs();
    }
    ControlPacket a(response(CMD_CREATE_TURN_SESSION));
    a.sessionId = p.sessionId;
    sendTo(a, source);
}
