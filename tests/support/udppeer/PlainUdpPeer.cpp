/*
 * Plays one end of a file transfer over loopback UDP, as sender or receiver, with optional random
 * loss and deliberate faults. A worker thread started by start() drains the socket into
 * onDatagram, then calls tick, which handles every timed send and retry. Both act on m_phase: a
 * sender goes through Creating, Probing, Offering, WaitingAgree and Sending, a receiver through
 * Probing, Offering, Agreeing, Receiving and Finishing, and both end in Over. Callers hand over
 * work with sendFile or acceptInto and then poll the outcome. m_lock guards the paths and the
 * protocol records that pass between the caller's thread and the worker.
 */
#include "tests/support/udppeer/PlainUdpPeer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The plain protocol's numbers, spelled out here on purpose: this peer shares nothing with the
// client's transport.
enum : uint32_t {
    REGISTER = 1,
    WAN_STUN = 2,
    CREATE_SESSION = 3,
    AGREE = 4,
    FINISH = 5,
    REQUEST_TURN = 6,
    CREATE_TURN = 7,
    FILE_REQ = 8,
    LAN_STUN = 9,
    CANCEL = 10,
    HEART_BEAT = 11,
    OFFLINE_CANCEL = 12,
    // ORed into a command to mark its answer: the answer to AGREE (4) is 0x10000004.
    RESPONSE = 0x10000000,
};
// File bytes in a full data block. With the 8-byte header, 4-byte block number and 3-byte item
// head it makes 1412 bytes, the limit that onDatagram checks.
constexpr int kBlock = 1397;
// A received tag outside this list is recorded as an oddity; 11 is left out, so it counts as one.
constexpr uint16_t kKnownTags[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17};

uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint16_t be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
uint32_t le32(const uint8_t* p) {
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}
void putBe32(QByteArray& b, uint32_t v) {
    b.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}
void putBe16(QByteArray& b, uint16_t v) { b.append(char(v >> 8)).append(char(v)); }
void putLe32(QByteArray& b, uint32_t v) {
    b.append(char(v)).append(char(v >> 8)).append(char(v >> 16)).append(char(v >> 24));
}

// The 8 bytes that start every datagram sent here. A 32-bit word follows at offset 8: the command,
// the block number or the range count.
QByteArray header(uint8_t type, uint8_t flag, uint8_t role, uint8_t first, uint32_t sessionId) {
    QByteArray h;
    h.append(char(type)).append(char(flag)).append(char(role)).append(char(first));
    putBe32(h, sessionId);
    return h;
}

// An address field: the value whose little-endian image is the address in network order.
uint32_t addressValue(uint32_t networkIp) {
    const auto* b = reinterpret_cast<const uint8_t*>(&networkIp);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}
// Exact inverse of addressValue, returning an address ready for sin_addr.
uint32_t addressFromValue(uint32_t v) {
    uint32_t ip = 0;
    auto* b = reinterpret_cast<uint8_t*>(&ip);
    b[0] = uint8_t(v);
    b[1] = uint8_t(v >> 8);
    b[2] = uint8_t(v >> 16);
    b[3] = uint8_t(v >> 24);
    return ip;
}

} // namespace

// With duplicate tags the first one wins. The pointer leads into fields, so it holds only while
// that list is unchanged.
const PlainUdpPeer::Field* PlainUdpPeer::Control::find(uint16_t tag) const {
    for (const Field& f : fields)
        if (f.tag == tag)
            return &f;
    return nullptr;
}

// Leaves out untouched when the field is missing or has another type or size, so callers set their
// default first.
bool PlainUdpPeer::Control::intValue(uint16_t tag, uint32_t& out) const {
    const Field* f = find(tag);
    if (!f || f->type != 5 || f->value.size() != 4)
        return false;
    out = be32(reinterpret_cast<const uint8_t*>(f->value.constData()));
    return true;
}

bool PlainUdpPeer::Control::shortValue(uint16_t tag, uint16_t& out) const {
    const Field* f = find(tag);
    if (!f || f->type != 3 || f->value.size() != 2)
        return false;
    out = be16(reinterpret_cast<const uint8_t*>(f->value.constData()));
    return true;
}

QByteArray PlainUdpPeer::Control::bytes(uint16_t tag) const {
    const Field* f = find(tag);
    return f && f->type == 9 ? f->value : QByteArray();
}

PlainUdpPeer::PlainUdpPeer(const QByteArray& uid, uint16_t relayPort, double loss, unsigned seed)
    : PlainUdpPeer(uid, relayPort, loss, seed, Faults()) {}

PlainUdpPeer::PlainUdpPeer(const QByteArray& uid, uint16_t relayPort, double loss, unsigned seed,
                           Faults faults)
    : m_uid(uid), m_loss(loss), m_faults(faults), m_random(seed) {
    // Addresses are kept in network order, the form recvfrom delivers, so onControl can compare a
    // source with m_relay directly.
    m_relay.ip = htonl(INADDR_LOOPBACK);
    m_relay.port = htons(relayPort);
}

// The thread must be joined before the socket is closed, because run uses m_fd until it leaves its
// loop. That loop wakes at least about every 2 ms, so the wait is short.
PlainUdpPeer::~PlainUdpPeer() {
    m_running = false;
    if (m_thread.joinable())
        m_thread.join();
    if (m_fd >= 0)
        ::close(m_fd);
}

bool PlainUdpPeer::start() {
    // SOCK_NONBLOCK is needed by run, which reads until the queue is empty and would otherwise
    // hang in recvfrom and never reach tick.
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_fd < 0)
        return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
        return false;
    socklen_t len = sizeof a;
    ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
    // Set before the thread starts, since registerNow announces this port from the worker.
    m_port = ntohs(a.sin_port);
    m_running = true;
    m_thread = std::thread([this] { run(); });
    return true;
}

// Only queues the request. tick picks it up on the worker once the relay has answered a
// registration and the phase is Idle.
void PlainUdpPeer::sendFile(const QByteArray& peerUid, const QString& path) {
    QMutexLocker l(&m_lock);
    m_sendTo = peerUid;
    m_sendPath = path;
    m_sendPending = true;
}

// Must be called before the offer arrives: the path is copied when the first FILE_REQ is taken,
// and later changes have no effect on that transfer.
void PlainUdpPeer::acceptInto(const QString& path) {
    QMutexLocker l(&m_lock);
    m_acceptPath = path;
}

// Returns Running if the time runs out first. For a receiver, Done means the file is written; the
// closing FINISH exchange may still be going on.
PlainUdpPeer::Outcome PlainUdpPeer::waitDone(int ms) const {
    QElapsedTimer t;
    t.start();
    while (outcome() == Running && t.elapsed() < ms)
        QThread::msleep(5);
    return outcome();
}

QStringList PlainUdpPeer::oddities() const {
    QMutexLocker l(&m_lock);
    return m_oddities;
}

// Tags appear in the order first seen, without repeats. An answer has its own entry, so its
// command must be passed with the RESPONSE bit.
QList<int> PlainUdpPeer::tagsOf(uint32_t command) const {
    QMutexLocker l(&m_lock);
    const auto it = m_tags.find(command);
    return it == m_tags.end() ? QList<int>() : it->second;
}

int64_t PlainUdpPeer::nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Applied to incoming and outgoing datagrams alike, so with a loss of 0.1 a request and its answer
// both get past this peer with a chance of 0.9 * 0.9 = 0.81.
bool PlainUdpPeer::lose() {
    return m_loss > 0 && std::uniform_real_distribution<double>(0, 1)(m_random) < m_loss;
}

PlainUdpPeer::Field PlainUdpPeer::intField(uint16_t tag, uint32_t v) {
    Field f{tag, 5, QByteArray()};
    putBe32(f.value, v);
    return f;
}

PlainUdpPeer::Field PlainUdpPeer::shortField(uint16_t tag, uint16_t v) {
    Field f{tag, 3, QByteArray()};
    putBe16(f.value, v);
    return f;
}

PlainUdpPeer::Field PlainUdpPeer::bytesField(uint16_t tag, const QByteArray& v) { return Field{tag, 9, v}; }

void PlainUdpPeer::sendRaw(const QByteArray& d, const Address& to) {
    // A dropped datagram looks sent to the caller; the retries in tick and the range requests make
    // up for it.
    if (lose())
        return;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = to.ip;
    a.sin_port = to.port;
    ::sendto(m_fd, d.constData(), size_t(d.size()), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
}

void PlainUdpPeer::sendControl(uint32_t command, const std::vector<Field>& fields, const Address& to,
                               uint32_t sessionId) {
    QByteArray d = header(1, 0, m_sender ? 1 : 0, 0, sessionId);
    putBe32(d, command);
    // Each field is a 2-byte tag, a 1-byte type, a 2-byte length and the value. A FINISH with one
    // int field is therefore 8 + 4 + 5 + 4 = 21 bytes.
    for (const Field& f : fields) {
        putBe16(d, f.tag);
        d.append(char(f.type));
        putBe16(d, uint16_t(f.value.size()));
        d.append(f.value);
    }
    sendRaw(d, to);
}

void PlainUdpPeer::sendSession(uint32_t command, const std::vector<Field>& fields) {
    sendControl(command, fields, m_peer, m_sessionId);
}

void PlainUdpPeer::registerNow() {
    // sendControl takes the role byte from m_sender, so the flag is cleared for the call:
    // registrations go out with role 0 even during a sending transfer.
    const bool keep = m_sender;
    m_sender = false;
    sendControl(
        REGISTER,
        {bytesField(1, m_uid), intField(3, addressValue(htonl(INADDR_LOOPBACK))), shortField(5, m_port)},
        m_relay, 0);
    m_sender = keep;
}

// seq must be below m_blocks, or m_size - offset would wrap. With 3000 bytes there are 3 blocks,
// and block 2 starts at 2794, carries 206 bytes and is flagged as last.
void PlainUdpPeer::sendBlock(uint32_t seq, bool first) {
    const uint64_t offset = uint64_t(seq) * kBlock;
    const int n = int(qMin<uint64_t>(kBlock, m_size - offset));
    const bool last = offset + uint64_t(n) >= m_size;
    // This fault swallows the end block once, on its first sending only. Resends pass first as
    // false and go through.
    if (last && first && m_faults.endBlock && !m_endBlockLost) {
        m_endBlockLost = true;
        return;
    }
    QByteArray d = header(2, last ? 3 : 2, 1, first ? 1 : 0, m_sessionId);
    putBe32(d, seq);
    // The item length is little-endian, unlike the header: 1397 goes out as 75 05.
    d.append(char(2)).append(char(n & 0xFF)).append(char(n >> 8));
    d.append(m_file.constData() + offset, n);
    sendRaw(d, m_peer);
}

void PlainUdpPeer::run() {
    uint8_t buf[2048];
    while (m_running) {
        // The short timeout keeps tick running when nothing arrives, and so sets the pace of
        // sending and retries.
        pollfd p{m_fd, POLLIN, 0};
        ::poll(&p, 1, 2);
        for (;;) {
            sockaddr_in from{};
            socklen_t len = sizeof from;
            const ssize_t n = ::recvfrom(m_fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
            if (n <= 0)
                break;
            if (lose())
                continue;
            onDatagram(buf, int(n), Address{from.sin_addr.s_addr, from.sin_port});
        }
        tick(nowMs());
    }
}

void PlainUdpPeer::onDatagram(const uint8_t* d, int n, const Address& from) {
    if (n < 8)
        return;
    const uint8_t type = d[0];
    if (type == 1 && n >= 12) {
        Control c;
        c.role = d[2];
        c.sessionId = be32(d + 4);
        c.command = be32(d + 8);
        int pos = 12;
        // A field counts only when its head and all its value lie inside the datagram.
        while (pos + 5 < n) {
            const int len = be16(d + pos + 3);
            if (pos + 5 + len > n)
                break;
            c.fields.push_back(Field{be16(d + pos), d[pos + 2],
                                     QByteArray(reinterpret_cast<const char*>(d + pos + 5), len)});
            pos += 5 + len;
        }
        {
            // The caller's thread may read these records at the same time. onControl takes m_lock
            // itself for an offer, so this scope ends before it is called.
            QMutexLocker l(&m_lock);
            QList<int>& seen = m_tags[c.command];
            for (const Field& f : c.fields) {
                if (!seen.contains(f.tag))
                    seen << f.tag;
                if (std::find(std::begin(kKnownTags), std::end(kKnownTags), f.tag) == std::end(kKnownTags)) {
                    // The command is in hex and the tag in decimal: tag 11 in an answer to AGREE
                    // gives "10000004:11".
                    const QString odd = QStringLiteral("%1:%2").arg(c.command, 0, 16).arg(f.tag);
                    if (!m_oddities.contains(odd))
                        m_oddities << odd;
                }
            }
        }
        onControl(c, from);
    } else if (type == 2 && n >= 12) {
        // Data of another session is dropped before the format checks, so it leaves no oddity.
        if (be32(d + 4) != m_sessionId)
            return;
        // One data item, and no more than a whole block in 1412 bytes.
        const int payload = n - 12;
        const int itemLength = payload >= 3 ? (d[13] | d[14] << 8) : -1;
        if (n > 1412 || payload < 3 || 3 + itemLength != payload || d[12] != 2) {
            QMutexLocker l(&m_lock);
            const QString odd = n > 1412 ? QStringLiteral("data-size") : QStringLiteral("data-items");
            if (!m_oddities.contains(odd))
                m_oddities << odd;
        }
        // The check above only records. A block with trailing bytes after its item, or a datagram
        // over 1412 bytes, is still delivered as long as the item itself fits.
        if (payload >= 3 && d[12] == 2 && itemLength >= 0 && 3 + itemLength <= payload)
            onData(be32(d + 8), d[1], d + 15, itemLength);
    } else if (type == 3) {
        if (be32(d + 4) == m_sessionId)
            onNak(d, n);
    }
}

void PlainUdpPeer::onControl(const Control& c, const Address& from) {
    const int64_t now = nowMs();
    if (c.command == (RESPONSE | REGISTER)) {
        m_registered = true;
        return;
    }
    // The other end repeats FINISH until it is answered, and an earlier answer may have been lost,
    // so FINISH is answered even after the end. Everything else is ignored.
    if (m_phase == Over) {
        if (c.command == FINISH)
            sendControl(RESPONSE | FINISH, {}, from, m_sessionId);
        return;
    }
    // Sending side.
    if (m_sender) {
        if (c.command == (RESPONSE | CREATE_SESSION) && m_phase == Creating) {
            uint16_t result = 0;
            c.shortValue(10, result);
            // Result 3 leaves the phase at Creating, so tick asks again. Result 2 fails the
            // transfer, and any other value, or no result field, is taken as success.
            if (result == 3)
                return;
            if (result == 2) {
                m_phase = Over;
                m_outcome = Failed;
                return;
            }
            uint32_t ip = 0;
            uint16_t port = 0;
            c.intValue(2, ip);
            // Port 5000 (0x1388) arrives as 88 13 and reads as 0x8813, hence the swap before
            // htons.
            c.shortValue(4, port);
            m_peer.ip = addressFromValue(ip);
            // The relay's port field has the port's low byte first.
            m_peer.port = htons(uint16_t(port >> 8 | port << 8));
            c.intValue(3, ip);
            c.shortValue(5, port);
            m_peerLan.ip = addressFromValue(ip);
            // The LAN port is in normal network order and needs no swap.
            m_peerLan.port = htons(port);
            m_sessionId = c.sessionId;
            m_phase = Probing;
            m_tries = 0;
            // A retry time of now makes tick send the first probe in the same pass.
            m_retryAt = now;
            return;
        }
        if (c.sessionId != m_sessionId)
            return;
        switch (c.command) {
        case WAN_STUN:
            sendSession(RESPONSE | WAN_STUN);
            return;
        case RESPONSE | LAN_STUN:
        case RESPONSE | WAN_STUN:
            // The first probe answer fixes the route: a LAN answer switches m_peer to the LAN
            // address, a WAN answer keeps the relay-supplied one. Later answers find another phase
            // and change nothing.
            if (m_phase == Probing) {
                if (c.command == (RESPONSE | LAN_STUN))
                    m_peer = m_peerLan;
                m_phase = Offering;
                m_tries = 0;
                m_retryAt = now;
            }
            return;
        case RESPONSE | FILE_REQ:
            // With the offerAnswer fault the answer is ignored and tick keeps repeating the offer.
            // m_heartbeating is set only here, so a sender that goes straight from Offering to
            // Sending sends no heartbeats and no FINISH of its own.
            if (m_phase == Offering && !m_faults.offerAnswer) {
                m_phase = WaitingAgree;
                m_heartbeating = true;
                m_heartbeatAt = now;
            }
            return;
        case AGREE:
            // Every AGREE is answered because the receiver repeats it, but only the first starts
            // the sending; a repeat must not set m_next back to 0.
            sendControl(RESPONSE | AGREE, {}, from, m_sessionId);
            if (m_phase == Offering || m_phase == WaitingAgree) {
                m_phase = Sending;
                m_next = 0;
            }
            return;
        case FINISH:
            sendControl(RESPONSE | FINISH, {}, from, m_sessionId);
            if (m_phase == Sending) {
                m_phase = Over;
                m_outcome = Done;
            }
            return;
        case CANCEL:
            sendSession(RESPONSE | CANCEL);
            m_phase = Over;
            m_outcome = Cancelled;
            return;
        default:
            return;
        }
    }
    // Receiving side.
    if (c.command == CREATE_SESSION && from == m_relay) {
        // The relay may repeat the request if the answer was lost. The same session gets the same
        // answer again from the stored ids, and another session gets none.
        if (m_phase != Idle) {
            if (c.sessionId == m_sessionId)
                sendControl(RESPONSE | CREATE_SESSION,
                            {bytesField(1, m_uid), bytesField(9, m_peerUid), intField(6, m_requestId)}, from,
                            m_sessionId);
            return;
        }
        uint32_t req = 0, ip = 0;
        uint16_t port = 0;
        c.intValue(6, req);
        m_requestId = req;
        m_peerUid = c.bytes(1);
        m_sessionId = c.sessionId;
        c.intValue(2, ip);
        c.shortValue(4, port);
        m_peer.ip = addressFromValue(ip);
        m_peer.port = htons(uint16_t(port >> 8 | port << 8));
        c.intValue(3, ip);
        c.shortValue(5, port);
        m_peerLan.ip = addressFromValue(ip);
        m_peerLan.port = htons(port);
        sendControl(RESPONSE | CREATE_SESSION,
                    {bytesField(1, m_uid), bytesField(9, m_peerUid), intField(6, req)}, from, m_sessionId);
        m_phase = Probing;
        m_tries = 0;
        m_retryAt = now;
        return;
    }
    // Session 0 stands for no session, as in registrations, so it must not match before one has
    // been created.
    if (c.sessionId != m_sessionId || m_sessionId == 0)
        return;
    switch (c.command) {
    case WAN_STUN:
        sendSession(RESPONSE | WAN_STUN);
        if (m_phase == Probing)
            m_phase = Offering; // connected, waiting for the offer
        return;
    case LAN_STUN:
        // Replies and later messages go to the address the LAN probe really came from.
        m_peer = from;
        sendControl(RESPONSE | LAN_STUN, {}, from, m_sessionId);
        if (m_phase == Probing)
            m_phase = Offering;
        return;
    case FILE_REQ: {
        if (!m_faults.offerAnswer)
            sendControl(RESPONSE | FILE_REQ, {}, from, m_sessionId);
        // A repeated offer is answered above but must not reset a transfer already under way.
        // Probing is accepted too, because the offer can arrive when no probe did.
        if (m_phase != Probing && m_phase != Offering)
            return;
        bool ok = false;
        m_size = c.bytes(8).toULongLong(&ok);
        // Rounds up: 3000 bytes give (3000 + 1396) / 1397 = 3 blocks.
        m_blocks = uint32_t((m_size + kBlock - 1) / kBlock);
        {
            QMutexLocker l(&m_lock);
            m_target = m_acceptPath;
        }
        m_statsClock = now;
        m_phase = Agreeing;
        m_tries = 0;
        m_retryAt = now;
        m_heartbeatAt = now;
        m_nakAt = now + 200;
        return;
    }
    case RESPONSE | AGREE:
        if (m_phase == Agreeing)
            m_phase = Receiving;
        return;
    case FINISH: {
        // This fault leaves the first FINISH messages unanswered and unread; with finishes set to
        // 2, the third is the first to count.
        if (m_finishesLost < m_faults.finishes) {
            ++m_finishesLost;
            return;
        }
        uint32_t last = 0;
        // Tag 14 carries the sender's last block number, which lets tick ask for lost blocks at
        // the tail, where no later block reveals the gap.
        if (c.intValue(14, last))
            m_senderLast = last;
        sendControl(RESPONSE | FINISH, {}, from, m_sessionId);
        return;
    }
    case RESPONSE | FINISH:
        // Ends only the repeating of FINISH; the outcome was already set in finishReceive.
        if (m_phase == Finishing)
            m_phase = Over;
        return;
    case CANCEL:
        sendSession(RESPONSE | CANCEL);
        m_phase = Over;
        m_outcome = Cancelled;
        return;
    default:
        return;
    }
}

void PlainUdpPeer::onData(uint32_t seq, uint8_t flag, const uint8_t* payload, int length) {
    if (m_sender || (m_phase != Agreeing && m_phase != Receiving))
        return;
    ++m_dataIn;
    // Drops the first end block to arrive, whether it is an original or a resend, so it has to be
    // requested again.
    if (flag == 3 && m_faults.endBlock && !m_endBlockLost) {
        m_endBlockLost = true;
        return;
    }
    // Data proves that the sender got the AGREE, so a lost answer to it does not hold up the
    // transfer.
    if (m_phase == Agreeing)
        m_phase = Receiving;
    // Repeats and numbers past the end stop here, so the counters below cover each block once.
    if (seq < m_expected || m_blocksIn.count(seq) || seq >= m_blocks)
        return;
    ++m_accepted;
    if (flag == 3)
        m_endSeq = seq;
    ++m_dstCount;
    m_maxSeq = qMax(m_maxSeq, seq);
    m_blocksIn.emplace(seq, QByteArray(reinterpret_cast<const char*>(payload), length));
    // m_expected is the lowest missing block: with 0, 1 and 3 stored, the arrival of 2 moves it
    // from 2 to 4.
    while (m_blocksIn.count(m_expected))
        ++m_expected;
    // 0xFFFFFFFF means no end block has been seen. Once m_expected passes m_endSeq, all blocks
    // from 0 to the end are held.
    if (m_endSeq != 0xFFFFFFFFu && m_expected > m_endSeq)
        finishReceive();
}

void PlainUdpPeer::finishReceive() {
    QFile f(m_target);
    bool ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // Writing in this order relies on m_blocksIn iterating by ascending block number; the caller
    // has already made sure there are no gaps.
    for (const auto& kv : m_blocksIn)
        ok = ok && f.write(kv.second) == kv.second.size();
    f.close();
    // The receiving side finishes first, once it holds every block.
    sendSession(FINISH);
    m_phase = Finishing;
    m_tries = 1;
    m_retryAt = nowMs() + 400;
    // Set after the file is closed, so a caller that sees Done can open it.
    m_outcome = ok ? Done : Failed;
}

void PlainUdpPeer::onNak(const uint8_t* d, int n) {
    if (!m_sender || m_phase != Sending || n < 12)
        return;
    const uint32_t count = be32(d + 8);
    // The length must match the count exactly, which also keeps the loop inside the datagram. The
    // product is 64-bit, because a count of 0x20000000 times 8 would wrap to 0 in 32 bits.
    if (uint64_t(n) != 12 + 8ull * count)
        return;
    const int64_t now = nowMs();
    for (uint32_t i = 0; i < count; ++i) {
        // The range bounds are little-endian although the count before them is big-endian.
        const uint32_t first = le32(d + 12 + 8 * i);
        const uint32_t last = le32(d + 16 + 8 * i);
        auto it = m_resendHistory.find(first);
        // The receiver asks again every 200 ms, often while the resend is still on its way. A
        // range with the same first block is served at most once per 1000 ms.
        if (it != m_resendHistory.end() && now - it->second < 1000)
            continue;
        m_resendHistory[first] = now;
        // Only blocks already sent once qualify. The 64-bit counter lets the loop end even when
        // last is 0xFFFFFFFF.
        for (uint64_t s = first; s <= last && s < m_next; ++s) {
            sendBlock(uint32_t(s), false);
            ++m_resent;
        }
    }
}

void PlainUdpPeer::tick(int64_t now) {
    if (!m_registered && now >= m_registerAt) {
        registerNow();
        m_registerAt = now + 200;
    } else if (m_registered && now >= m_registerAt + 10000) {
        registerNow();
        m_registerAt = now;
    }
    {
        QMutexLocker l(&m_lock);
        if (m_sendPending && m_registered && m_phase == Idle) {
            m_sendPending = false;
            QFile f(m_sendPath);
            if (f.open(QIODevice::ReadOnly))
                m_file = f.readAll();
            m_size = uint64_t(m_file.size());
            m_blocks = uint32_t((m_size + kBlock - 1) / kBlock);
            m_peerUid = m_sendTo;
            m_sender = true;
            m_phase = Creating;
            m_retryAt = now;
            m_tries = 0;
        }
    }
    switch (m_phase) {
    case Creating:
        if (now >= m_retryAt) {
            sendControl(CREATE_SESSION, {bytesField(1, m_uid), bytesField(9, m_peerUid), intField(6, 1)},
                        m_relay, 0);
            // The first four waits are 400 ms and later ones 2000 ms. There is no limit on tries
            // here; only an answer from the relay ends this phase.
            m_retryAt = now + (++m_tries > 4 ? 2000 : 400);
        }
        break;
    case Probing:
        if (now >= m_retryAt) {
            // The sender tries the LAN address twice before the WAN address, while a receiver
            // probes only m_peer.
            if (m_sender && m_tries < 2)
                sendControl(LAN_STUN, {}, m_peerLan, m_sessionId);
            else
                sendSession(WAN_STUN);
            ++m_tries;
            m_retryAt = now + 400;
            // Gives up with the 41st probe, 16 seconds after the first.
            if (m_tries > 40) {
                m_phase = Over;
                m_outcome = Failed;
            }
        }
        break;
    case Offering:
        // A receiver is also in this phase once connected, but it just waits for the offer.
        if (m_sender && now >= m_retryAt) {
            sendSession(FILE_REQ,
                        {bytesField(7, "plain.bin"), bytesField(8, QByteArray::number(qulonglong(m_size)))});
            m_retryAt = now + 400;
            // The sixth offer, 2 seconds after the first, sets the failure at once without waiting
            // for its answer.
            if (++m_tries > 5) {
                m_phase = Over;
                m_outcome = Failed;
            }
        }
        break;
    case WaitingAgree:
        if (now >= m_heartbeatAt) {
            sendSession(HEART_BEAT);
            m_heartbeatAt = now + 1000;
        }
        break;
    case Sending:
        // A steady pace is enough here: 16 blocks every pass, about 8 MB/s.
        for (int i = 0; i < 16 && m_next < m_blocks; ++i)
            sendBlock(m_next++, true);
        if (m_heartbeating && now >= m_heartbeatAt) {
            // When all blocks are out, each heartbeat is preceded by a FINISH naming the last
            // block: 2 for a 3-block file.
            if (m_next >= m_blocks)
                sendSession(FINISH, {intField(14, m_blocks - 1)});
            sendSession(HEART_BEAT);
            m_heartbeatAt = now + 1000;
        }
        break;
    case Agreeing:
    case Receiving:
        if (m_phase == Agreeing && now >= m_retryAt) {
            sendSession(AGREE);
            m_retryAt = now + 400;
        }
        if (now >= m_heartbeatAt) {
            // Tags 13 and 17 cover the time since the previous heartbeat, tag 12 the whole
            // transfer; 16 is the highest block as of that previous heartbeat. The lines below
            // therefore reset the interval only after sending.
            sendSession(HEART_BEAT,
                        {intField(12, m_accepted), intField(13, m_dstCount), intField(15, m_maxSeq),
                         intField(16, m_maxBegin), intField(17, uint32_t(now - m_statsClock))});
            m_statsClock = now;
            m_dstCount = 0;
            m_maxBegin = m_maxSeq;
            m_heartbeatAt = now + (m_phase == Receiving ? 200 : 1000);
        }
        if (now >= m_nakAt) {
            QByteArray ranges;
            uint32_t n = 0, expected = m_expected;
            // Collects the gaps between stored blocks. With m_expected at 2 and blocks 0, 1, 4, 5
            // and 8 stored, it yields 2-3 and 6-7 and leaves expected at 9. The cap of 50 ranges
            // keeps the request at 412 bytes or less.
            for (const auto& kv : m_blocksIn) {
                if (kv.first > expected && n < 50) {
                    putLe32(ranges, expected);
                    putLe32(ranges, kv.first - 1);
                    ++n;
                }
                expected = qMax(expected, kv.first + 1);
            }
            // Adds the missing tail, which the walk cannot see: in that example, a sender's last
            // block of 9 adds the range 9-9.
            if (m_senderLast >= expected && n < 50) {
                putLe32(ranges, expected);
                putLe32(ranges, m_senderLast);
                ++n;
            }
            if (n > 0) {
                QByteArray d = header(3, 0, 0, 0, m_sessionId);
                putBe32(d, n);
                d.append(ranges);
                sendRaw(d, m_peer);
            }
            m_nakAt = now + 200;
        }
        break;
    case Finishing:
        if (now >= m_retryAt) {
            // m_tries starts at 1 for the FINISH from finishReceive, so four more follow and the
            // peer stops after 2 seconds. The outcome stays as it was, since the file is already
            // written.
            if (m_tries++ > 4) {
                m_phase = Over;
                break;
            }
            sendSession(FINISH);
            m_retryAt = now + 400;
        }
        break;
    default:
        break;
    }
}
