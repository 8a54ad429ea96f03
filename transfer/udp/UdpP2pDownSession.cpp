/*
 * Runs the receiving end of one transfer as a state machine driven by control packets, timers and
 * the local user's requests. The dialogue first finds a path to the sender, directly or over a
 * turn address, then takes the file offer, waits for the user and agrees to the transfer. Blocks
 * that pass acceptData enter m_writeQueue in sequence order, and processData empties it on the
 * worker thread. The worker never changes the state: it leaves its outcome in flags and sets
 * TIMER_WRITTEN, which leads to conclude or failBoth. Sessions end through scheduleRemoval, after
 * the retry timer is stopped.
 */
#include "transfer/udp/UdpP2pDownSession.h"

#include "platform/Clock.h"
#include "transfer/udp/DataPacket.h"
#include "transfer/udp/NakPacket.h"
#include "transfer/udp/SegmentWriter.h"
#include "transfer/udp/UdpLog.h"
#include "transfer/udp/UdpProtocol.h"
#include "transfer/udp/UdpSessionHost.h"
#include "transfer/udp/WireOrder.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>
#include <unistd.h>

using namespace udp;

UdpP2pDownSession::UdpP2pDownSession(UdpSessionHost* host, int fileId) : UdpSession(host, 0, fileId) {}

UdpP2pDownSession::~UdpP2pDownSession() = default;

void UdpP2pDownSession::answer(uint32_t cmd, const UdpAddress& to) { send(command(response(cmd)), to); }

// handleCtrl sends the first answer through here too, so a repeat carries the same fields as the
// first: the own id, the peer's id and the request id.
void UdpP2pDownSession::repeatCreateAnswer(const UdpAddress& to) {
    ControlPacket r = command(response(CMD_CREATE_SESSION));
    r.addBytes(TAG_UID, m_host->ownUserId());
    r.addBytes(TAG_RECV_ID, m_peerUid);
    r.addInt(TAG_REQ_ID, uint32_t(m_requestId));
    send(r, to);
}

void UdpP2pDownSession::closeWriter() {
    QMutexLocker l(&m_writerLock);
    // Set even when no writer exists or it was never opened: a processData run that gets the lock
    // later then returns before it opens the file.
    m_writerClosed = true;
    if (m_writer && m_writerOpened)
        m_writer->close();
}

// Leaves the session in R_REMOVE for another 300 ms, in which handleCtrl still answers a repeated
// cancel, so a sender that lost the answer can stop asking. Callers stop the retry timer
// themselves.
void UdpP2pDownSession::scheduleRemoval() {
    if (m_heartbeatTimer != 0)
        m_host->killTimer(m_heartbeatTimer);
    // Zero stands for no running heartbeat, so a later call does not kill a timer that is gone.
    m_heartbeatTimer = 0;
    setTimer(TIMER_REMOVE, 300);
    m_state = R_REMOVE;
}

// The figure may be out of date on return, but only the worker shrinks the queue and only the
// receive thread fills it, so acceptData can at worst see too many blocks. The caller must not
// hold m_writeLock, since the mutex is not recursive.
int UdpP2pDownSession::queuedForWriting() const {
    QMutexLocker l(&m_writeLock);
    return int(m_writeQueue.size());
}

// A command that the present state does not list is dropped without an answer. Commands that
// belong to an earlier step are answered again where a repeat can still arrive, because a repeat
// means that the first answer may be lost.
void UdpP2pDownSession::handleCtrl(const ControlPacket& p, const UdpAddress& source) {
    const uint32_t cmd = p.commandId;
    // With the relay only, probes are neither sent nor answered, so R_CONNECTED can be reached
    // only over R_CREATE_TURN.
    const bool probes = !m_host->relayOnly();
    // This answer names both users, unlike the plain one. It goes to the address the request came
    // from, as m_peer may hold another one.
    auto turnAnswer = [&] {
        ControlPacket r = command(response(CMD_REQUEST_TURN));
        r.addBytes(TAG_UID, m_host->ownUserId());
        r.addBytes(TAG_RECV_ID, m_peerUid);
        send(r, source);
    };
    // Ends a session that the sender gave up after its offer was shown. The answer goes out first,
    // so the sender can stop repeating its cancel while this side winds down.
    auto cancelled = [&](int type, uint32_t answered) {
        answer(answered, source);
        stopRetry();
        // Only accept creates the writer and adds the worker, so in R_OFFERED there is neither to
        // end.
        if (m_state == R_AGREED || m_state == R_RECEIVING) {
            removeWorker();
            closeWriter();
        }
        uint32_t reason = 0;
        // A reason counts only when the feature was agreed and the field is present; the cancel is
        // then reported as a failure. An offline cancel keeps its own notice.
        if (type == NOTIFY_CANCELLED && (m_features & FEATURE_FAIL_REASON) &&
            p.getInt(TAG_FAIL_REASON, reason) == 0)
            notify(NOTIFY_FAILED, int(reason));
        else
            notify(type);
        scheduleRemoval();
    };
    switch (m_state) {
    case R_NEW:
        if (cmd == CMD_CREATE_SESSION) {
            udplog::print(3, "[Down] createSessionResp REQID=[%u] recvid=[%s]", uint32_t(m_requestId),
                          m_peerUid.constData());
            repeatCreateAnswer(source);
            if (probes && m_host->allowProbe(m_peer))
                send(command(CMD_WAN_STUN_TEST), m_peer);
            stopRetry();
            // Armed even when no probe may go out, because this timer also ends a session whose
            // sender never gets through.
            armRetry(TIMER_WAN_STUN);
            m_state = R_WAN_STUN;
        }
        break;
    case R_WAN_STUN:
        if (cmd == CMD_WAN_STUN_TEST && probes) {
            stopRetry();
            answer(CMD_WAN_STUN_TEST, m_peer);
            m_state = R_CONNECTED;
        } else if (cmd == CMD_LAN_STUN_TEST && probes) {
            // A probe over the local network moves the whole session to the address it came from;
            // what follows is sent there and not to the public address.
            m_peer = source;
            answer(CMD_LAN_STUN_TEST, source);
            m_state = R_CONNECTED;
            stopRetry();
        } else if (cmd == CMD_REQUEST_TURN) {
            turnAnswer();
            uint32_t ip = 0;
            uint16_t port = 0;
            p.getInt(TAG_WAN_IP, ip);
            p.getShort(TAG_WAN_PORT, port);
            m_turn.ip = wire::addressFromField(ip);
            m_turn.port = UdpAddress::fromHost(0, port).port;
            // Set before the next command goes out, since opening the turn session and everything
            // after it goes to this address.
            m_peer = m_turn;
            stopRetry();
            sendWithRetry(command(CMD_CREATE_TURN_SESSION), m_peer, TIMER_CREATE_TURN);
            m_state = R_CREATE_TURN;
        }
        break;
    case R_CREATE_TURN:
        if (cmd == CMD_REQUEST_TURN) {
            turnAnswer();
        } else if (cmd == response(CMD_CREATE_TURN_SESSION)) {
            stopRetry();
            m_state = R_CONNECTED;
        }
        break;
    case R_CONNECTED:
        if (cmd == CMD_REQUEST_TURN) {
            turnAnswer();
        } else if (cmd == CMD_WAN_STUN_TEST && probes) {
            // The sender probes again while our answer did not reach it: answered again, or a
            // single lost answer sends the whole transfer through the relay.
            answer(CMD_WAN_STUN_TEST, m_peer);
        } else if (cmd == CMD_LAN_STUN_TEST && probes) {
            // A local probe that comes after the public one still moves the session, as the sender
            // switches to its local address too when that answer arrives late.
            m_peer = source;
            answer(CMD_LAN_STUN_TEST, source);
        } else if (cmd == CMD_FILE_REQ) {
            QByteArray name, size;
            p.getBytes(TAG_FILE_NAME, 1023, name);
            p.getBytes(TAG_FILE_SIZE, 29, size);
            bool ok = false;
            // The size travels as decimal text. For an empty or malformed one ok is false, and the
            // offer is declined like one of size 0.
            const qulonglong n = size.toULongLong(&ok);
            // The sender's checks; none when it names none, and the transfer runs plainly.
            uint32_t offered = 0;
            // Zero from getInt means that the field was read. Naming the field at all sets
            // m_peerChecks, even if no feature remains in common below.
            if (p.getInt(TAG_FEATURES, offered) != 0)
                offered = 0;
            else
                m_peerChecks = true;
            // What remains is known to both sides and allowed by the host: an offer of binary 0110
            // against a local set of 0011 leaves 0010.
            m_features = offered & OUR_FEATURES & m_host->features();
            // Answered before the size is judged: a declined offer has arrived as well, and the
            // sender need not repeat it.
            answer(CMD_FILE_REQ, source);
            stopRetry();
            if (!ok || n == 0) {
                // Nothing to receive: declined at once, the local user never sees it.
                sendWithRetry(command(CMD_CANCEL_TRANSFER), m_peer, TIMER_CANCEL);
                m_state = R_CANCEL;
                break;
            }
            m_fileName = name;
            m_fileSize = n;
            m_state = R_OFFERED;
            notify(NOTIFY_OFFER);
            // Started before the first heartbeat, or its TAG_INTERVAL would reach back to the
            // clock's zero instead of to this moment.
            m_statsClock = now();
            sendHeartBeatCmd();
            m_heartbeatTimer = setTimer(TIMER_HEARTBEAT, 1000);
        } else if (cmd == CMD_CANCEL_TRANSFER) {
            // The user has seen no offer yet, so the session ends without a notice.
            answer(CMD_CANCEL_TRANSFER, source);
            stopRetry();
            scheduleRemoval();
        } else if (cmd == CMD_OFFLINE_CANCEL) {
            answer(CMD_OFFLINE_CANCEL, source);
            stopRetry();
            scheduleRemoval();
        }
        break;
    case R_OFFERED:
    case R_AGREED:
    case R_RECEIVING:
        if (cmd == CMD_REQUEST_TURN && m_state == R_OFFERED) {
            turnAnswer();
        } else if (cmd == CMD_FILE_REQ && m_state != R_RECEIVING) {
            // A repeated offer gets only its answer; reading it again would show the user a second
            // offer.
            answer(CMD_FILE_REQ, source);
        } else if (cmd == CMD_HEART_BEAT) {
            touch();
        } else if (cmd == CMD_CANCEL_TRANSFER) {
            cancelled(NOTIFY_CANCELLED, CMD_CANCEL_TRANSFER);
        } else if (cmd == CMD_OFFLINE_CANCEL) {
            cancelled(NOTIFY_OFFLINE, CMD_OFFLINE_CANCEL);
        } else if (cmd == response(CMD_AGREE_TRANSFER) && m_state == R_AGREED) {
            // The first valid block makes the same step in acceptData, so losing this answer does
            // not hold the transfer up.
            stopRetry();
            m_state = R_RECEIVING;
        } else if (cmd == CMD_FINISH && m_state == R_RECEIVING) {
            uint32_t last = 0;
            // Lets buildNaks ask for lost blocks at the end of the file, which no later block
            // would reveal.
            if (p.getInt(TAG_LAST_SEQ, last) == 0)
                m_senderLastSeq = last;
            // A finish without a digest is stored as a dash. It is not empty, so conclude no
            // longer waits, and it equals no SHA-256 digest, so the check fails if one was agreed.
            QByteArray digest;
            if (p.getBytes(TAG_FILE_DIGEST, 64, digest) == 0)
                m_senderDigest = digest;
            else
                m_senderDigest = QByteArray("-");
            answer(CMD_FINISH, source);
            // Does nothing while blocks are still missing or unwritten; TIMER_WRITTEN calls it
            // again after the last write.
            conclude();
        }
        break;
    case R_CANCEL:
        // Both sides may cancel at once: the sender's cancel is answered, while this side goes on
        // waiting for the answer to its own.
        if (cmd == CMD_CANCEL_TRANSFER)
            answer(CMD_CANCEL_TRANSFER, source);
        else if (cmd == CMD_OFFLINE_CANCEL)
            answer(CMD_OFFLINE_CANCEL, source);
        else if (cmd == response(CMD_CANCEL_TRANSFER)) {
            stopRetry();
            scheduleRemoval();
        }
        break;
    case R_FINISH:
        if (cmd == response(CMD_FINISH)) {
            stopRetry();
            scheduleRemoval();
        } else if (cmd == CMD_FINISH) {
            // Our finish was lost: the sender still asks.
            answer(CMD_FINISH, source);
            send(command(CMD_FINISH), m_peer);
        }
        break;
    case R_REMOVE:
        if (cmd == CMD_CANCEL_TRANSFER)
            answer(CMD_CANCEL_TRANSFER, source);
        else if (cmd == CMD_OFFLINE_CANCEL)
            answer(CMD_OFFLINE_CANCEL, source);
        break;
    default:
        break;
    }
}

// Expects the size and features of the offer to be set already. It fixes the start block, which
// must not change afterwards, because the agreement names it to the sender and processData checks
// the file against it.
void UdpP2pDownSession::accept(const TransferRequest& request) {
    m_savePath = request.path;
    // Rounded up: were BLOCK_SIZE 1000, a file of 2500 bytes would give 3499 / 1000 = 3 blocks.
    const uint32_t total = uint32_t((m_fileSize + BLOCK_SIZE - 1) / BLOCK_SIZE);
    // A cut receive left its whole blocks in the file; a sender that continues transfers starts
    // after them. The writer keeps exactly these (it cuts the rest), and at least one block is
    // always sent. Any other sender sends the whole file again.
    struct stat st {};
    uint64_t have = 0;
    if ((m_features & FEATURE_CONTINUE) && ::stat(m_savePath.constData(), &st) == 0 && S_ISREG(st.st_mode))
        have = uint64_t(st.st_size) / BLOCK_SIZE;
    // With 10 blocks in total, a file that holds 4 whole blocks gives a start of 4, and one that
    // already holds all 10 gives 9.
    m_startBlock = uint32_t(qMin<uint64_t>(have, total > 0 ? total - 1 : 0));
    m_blockCount = total;
    m_nextSeq = m_startBlock;
    m_writer = std::make_unique<SegmentWriter>(m_savePath);
    stopRetry();
    udplog::print(3, "actAgreeTransferCmd sessionid=[%d]", int(m_sessionId));
    send(agreement(), m_peer);
    // The writer exists by now; processData returns without doing anything while m_writer is null.
    m_host->addWorker(m_fileId);
    armRetry(TIMER_AGREE);
    setTimer(TIMER_NAK, 200);
    m_state = R_AGREED;
}

// Built anew for the first sending and for each retry, with the same fields each time, as both
// values are fixed before the first call.
ControlPacket UdpP2pDownSession::agreement() const {
    ControlPacket agree = command(CMD_AGREE_TRANSFER);
    // Named only to a sender that offered features: a plain agreement carries no fields.
    if (m_features != 0)
        agree.addInt(TAG_FEATURES, m_features);
    // A start of 0 is left out, since the sender reads a missing field as 0.
    if (m_startBlock > 0)
        agree.addInt(TAG_START_SEQ, m_startBlock);
    return agree;
}

// Without the agreed feature each local failure is reported as a timeout, so FAIL_WRITE becomes
// FAIL_TIMEOUT.
int UdpP2pDownSession::failResult(int result) const {
    return (m_features & FEATURE_FAIL_REASON) ? result : FAIL_TIMEOUT;
}

void UdpP2pDownSession::onCommand(const TransferRequest& request) {
    if (request.kind == REQ_ACCEPT) {
        // A second acceptance, or one that comes after the sender cancelled, finds another state
        // and does nothing.
        if (m_state == R_OFFERED)
            accept(request);
        return;
    }
    if (request.kind != REQ_CANCEL && request.kind != REQ_OFFLINE)
        return;
    if (m_state == R_CANCEL || m_state == R_REMOVE)
        return;
    if (m_state == R_AGREED || m_state == R_RECEIVING || m_state == R_FINISH) {
        removeWorker();
        closeWriter();
    }
    stopRetry();
    udplog::print(3, " sendCancelTransferCmd sessionid=[%d]", int(m_sessionId));
    // Cancel and offline end alike on this side: both send this command and wait in R_CANCEL for
    // its answer.
    sendWithRetry(command(CMD_CANCEL_TRANSFER), m_peer, TIMER_CANCEL);
    m_state = R_CANCEL;
}

void UdpP2pDownSession::handlePacket(std::unique_ptr<Packet> packet) {
    if (!packet || packet->type != PACKET_DATA)
        return;
    // The type was tested above because the static cast checks nothing. Releasing into the new
    // pointer keeps exactly one owner.
    acceptData(std::unique_ptr<DataPacket>(static_cast<DataPacket*>(packet.release())));
}

// The order of the tests matters. A damaged or foreign packet neither counts nor shows that the
// sender is alive; a duplicate shows that it is alive but is not counted. A packet that is turned
// away is freed on return.
void UdpP2pDownSession::acceptData(std::unique_ptr<DataPacket> p) {
    if (m_state != R_AGREED && m_state != R_RECEIVING)
        return;
    // Only a block of this file counts, and as a sign of life; with the block check agreed only
    // an intact one.
    const uint8_t* data = nullptr;
    int length = 0;
    const uint32_t seq = p->seq;
    if (seq >= m_blockCount)
        return;
    if ((m_features & FEATURE_BLOCK_CHECK) ? !p->verifiedData(data, length)
                                           : !p->findItem(ITEM_DATA, data, length))
        return;
    // The last block must have exactly the rest of the file and the end flag, the others
    // BLOCK_SIZE and no flag. Were BLOCK_SIZE 1000, block 2 of a 2500-byte file would need 500
    // bytes.
    const bool isLast = seq == m_blockCount - 1;
    const uint64_t lastLength = m_fileSize - uint64_t(seq) * BLOCK_SIZE;
    if (length != int(isLast ? lastLength : BLOCK_SIZE) || (p->flag == FLAG_DATA_END) != isLast)
        return;
    touch();
    // Only first sendings restart the quiet time that buildNaks measures; resent blocks would keep
    // putting off the request for the tail.
    if (p->firstSend == 1) {
        m_firstSendSeen = true;
        m_lastFirstSendAt = now();
    }
    // Data proves that the agreement arrived, even if the sender's answer to it was lost.
    if (m_state == R_AGREED) {
        stopRetry();
        m_state = R_RECEIVING;
    }
    // Blocks below next are queued or written already. The window test further down also counts
    // from here: with next at 100 and 50 blocks waiting for the disk, the first block refused is
    // 100 + 32768 - 50 = 32818.
    const uint32_t next = m_nextSeq.load();
    if (seq < next || m_outOfOrder.count(seq))
        return;
    // What waits for the disk and what waits for a gap share one window: a disk slower than the
    // link holds the window back, the blocks beyond it are dropped and asked for again, and the
    // sender's rate follows what arrives.
    if (uint64_t(seq) + uint64_t(queuedForWriting()) >= uint64_t(next) + kReorderWindow)
        return;
    ++m_acceptedCount;
    if (p->flag == FLAG_DATA_END)
        m_lastSeq = seq;
    // Resent blocks stay out of the heartbeat's figures, where they would make up for lost ones
    // and hide the loss from the sender's rate.
    if (p->firstSend == 1) {
        ++m_dstCount;
        m_maxSeq = qMax(m_maxSeq, seq);
    }
    if (seq == next) {
        uint32_t n = next;
        // The lock spans the empty test and the pushes. If the worker could drain the queue
        // between them, it would go idle and miss its wake-up.
        QMutexLocker l(&m_writeLock);
        // The worker drains the queue, so it needs waking only when the queue was empty.
        const bool wasEmpty = m_writeQueue.empty();
        m_writeQueue.push_back(std::move(p));
        ++n;
        // With block 5 just queued and 6, 7 and 9 held, this moves 6 and 7 over and stops with n
        // at 8; block 9 goes on waiting.
        for (auto it = m_outOfOrder.begin(); it != m_outOfOrder.end() && it->first == n;
             it = m_outOfOrder.erase(it)) {
            m_writeQueue.push_back(std::move(it->second));
            ++n;
        }
        m_nextSeq = n;
        if (n >= m_blockCount)
            m_allAccepted = true;
        l.unlock();
        if (wasEmpty)
            m_host->wakeWorker();
    } else {
        m_outOfOrder.emplace(seq, std::move(p));
    }
}

// Turns the holes between held blocks into closed ranges. With m_nextSeq at 5 and blocks 8, 9 and
// 12 held, it gives 5-7 and 10-11; if the tail up to 15 is due, 13-15 follows. It changes nothing
// in the session.
std::vector<NakPacket> UdpP2pDownSession::buildNaks() const {
    std::vector<NakPacket> out;
    NakPacket nak;
    nak.role = 0;
    nak.sessionId = m_sessionId;
    uint32_t expected = m_nextSeq.load();
    const uint32_t lastBlock = m_blockCount > 0 ? m_blockCount - 1 : 0;
    for (const auto& kv : m_outOfOrder) {
        const uint32_t k = kv.first;
        if (k > expected) {
            if (int(nak.ranges.size()) >= MAX_NAK_RANGES) {
                out.push_back(nak);
                nak.ranges.clear();
            }
            nak.ranges.emplace_back(expected, k - 1);
        }
        expected = k + 1;
    }
    // The sender's finish names its last block; only blocks of this file are asked for. A
    // sender whose first sending went quiet without a finish (its finish lost, or never sent)
    // is asked for the tail the offered size gives, or a lost end block is never asked for.
    uint32_t senderLast = qMin(m_senderLastSeq, lastBlock);
    // Until a first-sent block has arrived, the zero in m_lastFirstSendAt must not pass for a long
    // silence.
    if (m_firstSendSeen && now() - m_lastFirstSendAt >= kTailQuietMs)
        senderLast = lastBlock;
    if (senderLast >= expected) {
        if (int(nak.ranges.size()) >= MAX_NAK_RANGES) {
            out.push_back(nak);
            nak.ranges.clear();
        }
        nak.ranges.emplace_back(expected, senderLast);
    }
    if (!nak.ranges.empty())
        out.push_back(nak);
    return out;
}

void UdpP2pDownSession::nakTick() {
    // Returning here without a new timer ends the ticking for good. 0xFFFFFFFF marks an end block
    // that was not seen yet.
    if (m_allAccepted || (m_lastSeq != 0xFFFFFFFFu && m_nextSeq.load() > m_lastSeq))
        return;
    for (const NakPacket& nak : buildNaks())
        m_host->sendTo(nak, m_peer);
    setTimer(TIMER_NAK, 200);
}

// Each call closes one reporting interval and opens the next. If the highest number was 1000 at
// the last heartbeat and is 1200 now, with a TAG_DST_COUNT of 190, the sender can see that 190 of
// 200 blocks arrived.
void UdpP2pDownSession::sendHeartBeatCmd() {
    ControlPacket p = command(CMD_HEART_BEAT);
    const int64_t t = now();
    p.addInt(TAG_RECV_COUNT, m_startBlock + m_acceptedCount);
    p.addInt(TAG_DST_COUNT, m_dstCount);
    p.addInt(TAG_MAX_SEQ, m_maxSeq);
    p.addInt(TAG_MAX_BEGIN_SEQ, m_maxBeginSeq);
    p.addInt(TAG_INTERVAL, uint32_t(t - m_statsClock));
    m_statsClock = t;
    m_dstCount = 0;
    m_maxBeginSeq = m_maxSeq;
    udplog::print(3, "sendHeartBeatCmd sessionid=[%d]", int(m_sessionId));
    send(p, m_peer);
}

void UdpP2pDownSession::heartbeatTick() {
    // This timer has fired, so its id is forgotten before any return and nobody kills it later.
    m_heartbeatTimer = 0;
    if (m_state == R_CANCEL || m_state == R_FINISH || m_state == R_REMOVE)
        return;
    int interval = 1000;
    if (m_state == R_RECEIVING) {
        interval = 200;
        // The counter climbs from 0 to 5 before a notice goes out, so every sixth tick reports,
        // about every 1.2 seconds. The figure is in blocks and includes those kept from an earlier
        // receive.
        if (m_progressTicks > 4) {
            QJsonObject o;
            o.insert(QStringLiteral("file_size"), QString::number(m_startBlock + m_acceptedCount));
            o.insert(QStringLiteral("speed"), QString());
            notifyJson(NOTIFY_PROGRESS, 0, QJsonDocument(o).toJson(QJsonDocument::Compact));
            m_progressTicks = 0;
        } else {
            ++m_progressTicks;
        }
    }
    if (now() - m_lastAlive > 1500)
        ++m_missed;
    // The limit grows as the ticks get shorter, to stay near three minutes: 180 ticks of 1000 ms,
    // or 900 ticks of 200 ms.
    if (m_missed < uint32_t(180 * (1000 / interval))) {
        sendHeartBeatCmd();
        m_heartbeatTimer = setTimer(TIMER_HEARTBEAT, interval);
        return;
    }
    udplog::print(1, "SESSION_HEARTBEAT  %d   %llu", int(m_missed),
                  static_cast<unsigned long long>(m_lastAlive));
    stopRetry();
    if (m_state == R_AGREED || m_state == R_RECEIVING) {
        removeWorker();
        closeWriter();
    }
    notify(NOTIFY_FAILED, FAIL_TIMEOUT);
    scheduleRemoval();
}

// Called on the sender's finish and on TIMER_WRITTEN, in either order; the call that finds
// everything in place completes the transfer. Later calls find another state and return.
void UdpP2pDownSession::conclude() {
    // With the digest agreed the sender's finish brings it; otherwise the file is done once
    // written, and this side finishes first.
    const bool digestAgreed = m_features & FEATURE_FILE_DIGEST;
    if (m_state != R_RECEIVING || (digestAgreed && m_senderDigest.isEmpty()))
        return;
    bool written, failed;
    QByteArray digest;
    {
        // Copied in one step so the flags and the digest belong together. The lock is released
        // before failBoth, which takes m_writerLock: processData takes that one first and this one
        // inside it, and the opposite order could deadlock.
        QMutexLocker l(&m_writeLock);
        written = m_written;
        failed = m_writeFailed;
        digest = m_writtenDigest;
    }
    if (failed) {
        failBoth(FAIL_WRITE);
        return;
    }
    if (!written)
        return;
    removeWorker();
    // If the file stayed, a later accept could count its bad blocks as received and continue after
    // them.
    if (digestAgreed && digest != m_senderDigest) {
        udplog::print(1, "file digest mismatch fileid=[%d], the file is removed", m_fileId);
        ::unlink(m_savePath.constData());
        failBoth(FAIL_DIGEST);
        return;
    }
    stopRetry();
    if (m_heartbeatTimer != 0)
        m_host->killTimer(m_heartbeatTimer);
    m_heartbeatTimer = 0;
    udplog::print(3, "actFinshCmd sessionid=[%d]", int(m_sessionId));
    sendWithRetry(command(CMD_FINISH), m_peer, TIMER_FINISH);
    m_state = R_FINISH;
    // Reported before the sender answers, since the file is complete here whatever becomes of the
    // finish.
    notify(NOTIFY_DONE);
}

// Ends in R_CANCEL and not in R_REMOVE, so the cancel is repeated until the sender answers or the
// retries run out.
void UdpP2pDownSession::failBoth(int result) {
    removeWorker();
    closeWriter();
    stopRetry();
    ControlPacket cancel = command(CMD_CANCEL_TRANSFER);
    if (m_features & FEATURE_FAIL_REASON)
        cancel.addInt(TAG_FAIL_REASON, uint32_t(result));
    sendWithRetry(cancel, m_peer, TIMER_CANCEL);
    m_state = R_CANCEL;
    notify(NOTIFY_FAILED, failResult(result));
}

void UdpP2pDownSession::onTimer(int kind, uint64_t, int timerId) {
    const bool isRetry = kind == TIMER_WAN_STUN || kind == TIMER_CREATE_TURN || kind == TIMER_AGREE ||
                         kind == TIMER_CANCEL || kind == TIMER_FINISH;
    // An expiry whose id is no longer the current one belongs to a retry that was stopped or
    // replaced, and must not act for the new one.
    if (isRetry && timerId != m_retryTimer)
        return;
    const bool again = m_retryCount <= 4;
    switch (kind) {
    case TIMER_WAN_STUN:
        if (m_state != R_WAN_STUN)
            return;
        // Allows many more tries than the other cases, because the sender works through its local
        // probe, its public probe and its turn request in this time.
        if (m_retryCount <= 39) {
            if (!m_host->relayOnly() && m_host->allowProbe(m_peer))
                send(command(CMD_WAN_STUN_TEST), m_peer);
            armRetry(TIMER_WAN_STUN);
        } else {
            stopRetry();
            scheduleRemoval();
        }
        break;
    case TIMER_CREATE_TURN:
        if (m_state != R_CREATE_TURN)
            return;
        if (again) {
            sendWithRetry(command(CMD_CREATE_TURN_SESSION), m_peer, TIMER_CREATE_TURN);
        } else {
            stopRetry();
            scheduleRemoval();
        }
        break;
    case TIMER_AGREE:
        if (m_state != R_AGREED)
            return;
        if (again) {
            sendWithRetry(agreement(), m_peer, TIMER_AGREE);
        } else {
            // The user accepted: the row must end, so the silence is a failure, not nothing.
            stopRetry();
            removeWorker();
            closeWriter();
            notify(NOTIFY_FAILED, FAIL_TIMEOUT);
            scheduleRemoval();
        }
        break;
    case TIMER_CANCEL:
        if (m_state != R_CANCEL)
            return;
        if (again) {
            sendWithRetry(command(CMD_CANCEL_TRANSFER), m_peer, TIMER_CANCEL);
        } else {
            stopRetry();
            scheduleRemoval();
        }
        break;
    case TIMER_FINISH:
        if (m_state != R_FINISH)
            return;
        if (again) {
            sendWithRetry(command(CMD_FINISH), m_peer, TIMER_FINISH);
        } else {
            stopRetry();
            scheduleRemoval();
        }
        break;
    case TIMER_NAK:
        if (m_state == R_AGREED || m_state == R_RECEIVING)
            nakTick();
        break;
    case TIMER_HEARTBEAT:
        heartbeatTick();
        break;
    // Brings the worker's outcome into the dialogue. A failed open can arrive while the state is
    // still R_AGREED, where conclude would ignore it, so failures are handled here.
    case TIMER_WRITTEN: {
        bool failed;
        {
            QMutexLocker l(&m_writeLock);
            failed = m_writeFailed;
        }
        if (failed && (m_state == R_AGREED || m_state == R_RECEIVING))
            failBoth(FAIL_WRITE);
        else
            conclude();
        break;
    }
    default:
        break;
    }
}

// Holds m_writerLock for the whole run but m_writeLock only around the queue and the flags, so
// acceptData does not wait for the disk.
void UdpP2pDownSession::processData() {
    QMutexLocker writing(&m_writerLock);
    if (!m_writer || m_writerClosed)
        return;
    {
        QMutexLocker l(&m_writeLock);
        // The outcome is already reported; a late wake-up must neither write again nor report
        // twice.
        if (m_writeFailed || m_written)
            return;
    }
    if (!m_writerOpened) {
        m_writerOpened = true;
        // Without a continued transfer the file is written from its start.
        const uint32_t keep = (m_features & FEATURE_CONTINUE) ? m_blockCount : 0;
        const int64_t kept = m_writer->openForResume(
            keep, (m_features & FEATURE_FILE_DIGEST) ? &m_writtenDigestState : nullptr);
        // The sender was told to begin at m_startBlock. Any other number of kept blocks would
        // leave a gap or an overlap, so it counts as a write failure.
        if (kept != int64_t(m_startBlock)) {
            {
                QMutexLocker l(&m_writeLock);
                m_writeFailed = true;
            }
            m_host->setTimer(TIMER_WRITTEN, 0, uint64_t(m_fileId));
            return;
        }
    }
    for (;;) {
        std::unique_ptr<DataPacket> p;
        {
            QMutexLocker l(&m_writeLock);
            // An empty queue ends the run; acceptData wakes the worker with its next push.
            if (m_writeQueue.empty())
                return;
            p = std::move(m_writeQueue.front());
            m_writeQueue.pop_front();
        }
        // The queue is in sequence order, so the block with the highest number is also the last
        // one written.
        const bool last = p->seq == m_blockCount - 1;
        bool failed =
            m_writer->write(p->payload, p->payloadLength,
                            (m_features & FEATURE_FILE_DIGEST) ? &m_writtenDigestState : nullptr) != 0;
        QByteArray digest;
        // Closing is part of the outcome: if it fails, the whole file counts as failed.
        if (!failed && last) {
            failed = m_writer->close() != 0;
            digest = m_writtenDigestState.finish();
        }
        if (failed || last) {
            {
                QMutexLocker l(&m_writeLock);
                m_writeFailed = failed;
                m_written = !failed;
                m_writtenDigest = digest;
                m_writeQueue.clear();
            }
            m_host->setTimer(TIMER_WRITTEN, 0, uint64_t(m_fileId));
            return;
        }
    }
}
