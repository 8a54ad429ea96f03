/*
 * Sends one file to one peer, with a dialogue driven by control packets and timers and up to three
 * threads for the data. The dialogue tries the local address, then the public one, then a turn
 * address, offers the file over the path found and waits for the agreement. startTransfer then
 * opens the file and starts the threads: the reader fills m_queue, processData sends each block
 * for the first time at the pace of m_rate, and nakLoop resends the ranges that NAK packets left
 * in m_nakRanges. Heartbeats from the receiver steer the rate, and its finish ends the transfer.
 * Threads are told to stop when the session ends but joined only in the destructor.
 */
#include "transfer/udp/UdpP2pUpSession.h"

#include "platform/Clock.h"
#include "transfer/udp/DataPacket.h"
#include "transfer/udp/FileSegment.h"
#include "transfer/udp/NakPacket.h"
#include "transfer/udp/RateControl.h"
#include "transfer/udp/UdpLog.h"
#include "transfer/udp/UdpProtocol.h"
#include "transfer/udp/UdpSessionHost.h"
#include "transfer/udp/WireOrder.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <iterator>
#include <thread>
#include <vector>

using namespace udp;

namespace {

// A missing field leaves that half of the address as UdpAddress sets it. The public port in the
// answer to the create command comes in swapped form and needs its own conversion; the local and
// turn ports are read without swappedPort.
UdpAddress fieldAddress(const ControlPacket& p, uint16_t ipTag, uint16_t portTag, bool swappedPort) {
    UdpAddress a;
    uint32_t ip = 0;
    uint16_t port = 0;
    if (p.getInt(ipTag, ip) == 0)
        a.ip = wire::addressFromField(ip);
    if (p.getShort(portTag, port) == 0)
        a.port = swappedPort ? wire::portFromSwappedValue(port) : UdpAddress::fromHost(0, port).port;
    return a;
}

void sleepMicros(int us) { std::this_thread::sleep_for(std::chrono::microseconds(us)); }

} // namespace

UdpP2pUpSession::UdpP2pUpSession(UdpSessionHost* host, int fileId, const QByteArray& peerUid)
    : UdpSession(host, 1, fileId) {
    m_peerUid = peerUid;
    // The event is built on this lock, so the lock is created first and destroyed last. The
    // threads are only prepared here; startTransfer starts them.
    m_eventLock.create();
    m_readerWake.create(&m_eventLock);
    m_sendThread.init(&UdpP2pUpSession::sendThreadMain, this);
    m_nakThread.init(&UdpP2pUpSession::nakThreadMain, this);
    m_readerThread.init(&UdpP2pUpSession::readerThreadMain, this);
}

UdpP2pUpSession::~UdpP2pUpSession() {
    // All threads get their stop mark before the first join, so they wind down together. The event
    // is closed only after the joins, as the reader may still be waiting on it.
    stopDataThreads();
    m_readerThread.join();
    m_sendThread.join();
    m_nakThread.join();
    m_readerWake.close();
    m_eventLock.destroy();
}

// Only asks the threads to stop and does not wait, so the handlers can call it. The reader is
// marked before it is signalled; in the other order it could wake, find itself still running and
// wait again. The other two sleep a few milliseconds at a time and need no signal.
void UdpP2pUpSession::stopDataThreads() {
    m_readerThread.markStopped();
    m_readerWake.signal();
    m_sendThread.markStopped();
    m_nakThread.markStopped();
}

void UdpP2pUpSession::start(const QByteArray& path, const QByteArray& name) {
    m_path = path;
    m_fileName = name;
    if (m_state == S_IDLE) {
        m_createStarted = now();
        stopRetry();
        sendCreateSession();
        armRetry(TIMER_CREATE_SESSION);
        m_state = S_CREATE_SESSION;
    }
    // m_fileSize must be set before this call. startTransfer sets both values again from the
    // opened file.
    m_blockCount = uint32_t((m_fileSize + BLOCK_SIZE - 1) / BLOCK_SIZE);
    m_lastSeq = m_blockCount - 1;
}

void UdpP2pUpSession::sendCreateSession() {
    ControlPacket p = command(CMD_CREATE_SESSION);
    // No session exists yet; the relay's answer brings the id, which handleCreateSessionResp
    // stores.
    p.sessionId = 0;
    p.addBytes(TAG_UID, m_host->ownUserId());
    p.addBytes(TAG_RECV_ID, m_peerUid);
    p.addInt(TAG_REQ_ID, uint32_t(m_fileId));
    udplog::print(3, "[UP] createSession REQTimes=[%u] recvid=[%s] fileid=[%u] filename=[%s]", m_retryCount,
                  m_peerUid.constData(), uint32_t(m_fileId), m_fileName.constData());
    send(p, m_host->relayAddress());
}

// The features named here are only an offer. m_features is set in startTransfer, from what the
// receiver names in return.
void UdpP2pUpSession::sendFileReq() {
    ControlPacket p = command(CMD_FILE_REQ);
    p.addBytes(TAG_FILE_NAME, m_fileName);
    p.addBytes(TAG_FILE_SIZE, QByteArray::number(qulonglong(m_fileSize)));
    // Offered last: a peer that does not know the tag walks over it.
    const uint32_t offered = OUR_FEATURES & m_host->features();
    if (offered != 0)
        p.addInt(TAG_FEATURES, offered);
    // A damaged announcement would turn the checks off unseen.
    p.checked = offered != 0;
    udplog::print(3, "actFileReqCmd sessionid=[%d] filename=[%s] filesize=[%llu]", int(m_sessionId),
                  m_fileName.constData(), static_cast<unsigned long long>(m_fileSize));
    send(p, m_peer);
}

// Leaves the state alone: callers move to S_REQUEST_TURN themselves or are already in it.
void UdpP2pUpSession::requestTurn() {
    ControlPacket turn = command(CMD_REQUEST_TURN);
    turn.addBytes(TAG_UID, m_host->ownUserId());
    turn.addBytes(TAG_RECV_ID, m_peerUid);
    sendWithRetry(turn, m_host->relayAddress(), TIMER_REQUEST_TURN);
}

// Every path search that succeeds ends here. m_peer must already hold the address that worked,
// because the offer and all that follows go there.
void UdpP2pUpSession::goFileReq() {
    stopRetry();
    sendFileReq();
    armRetry(TIMER_FILE_REQ);
    m_state = S_FILE_REQ;
}

// Used when the turn request or the turn session gets no answer. The start time is renewed with
// the request, or TIMER_CREATE_SESSION could give up at once on the old one.
void UdpP2pUpSession::startOver() {
    stopRetry();
    m_createStarted = now();
    sendCreateSession();
    armRetry(TIMER_CREATE_SESSION);
    m_state = S_CREATE_SESSION;
}

// For 300 ms S_REMOVE still answers a repeated cancel, so a receiver that lost the answer can stop
// asking.
void UdpP2pUpSession::scheduleRemoval() {
    stopDataThreads();
    setTimer(TIMER_REMOVE, 300);
    m_state = S_REMOVE;
}

// For failures that come from silence: no cancel is sent, only the local user is told.
void UdpP2pUpSession::failAndRemove(int result) {
    stopRetry();
    notify(NOTIFY_FAILED, result);
    removeWorker();
    scheduleRemoval();
}

void UdpP2pUpSession::handleCreateSessionResp(const ControlPacket& p) {
    uint16_t result = 0;
    p.getShort(TAG_STUN_RESULT, result);
    // This is not an end: the retry timer stays armed and asks again until kCreateGiveUpMs has
    // passed.
    if (result == STUN_NOT_READY) {
        udplog::print(2, "handleCreateSessionResp STUN not find recvid=[%s] uid=[%s] reqID=[%u]",
                      m_host->ownUserId().constData(), m_peerUid.constData(), uint32_t(m_fileId));
        return;
    }
    setPeerPublicAddress(fieldAddress(p, TAG_WAN_IP, TAG_WAN_PORT, true));
    m_peerLocal = fieldAddress(p, TAG_LAN_IP, TAG_LAN_PORT, false);
    // Stored before the probe or the turn request goes out, since both belong to this session.
    m_sessionId = p.sessionId;
    if (result == STUN_UNKNOWN) {
        udplog::print(2, "handleCreateSessionResp STUN not find uid=[%s] recvid=[%s] reqID=[%u]",
                      m_host->ownUserId().constData(), m_peerUid.constData(), uint32_t(m_fileId));
        notify(NOTIFY_FAILED, FAIL_PEER_UNKNOWN);
        stopRetry();
        scheduleRemoval();
        return;
    }
    stopRetry();
    // With the relay only, both probes are skipped and the search begins at its last step.
    if (m_host->relayOnly()) {
        requestTurn();
        m_state = S_REQUEST_TURN;
    } else {
        sendWithRetry(command(CMD_LAN_STUN_TEST), m_peerLocal, TIMER_LAN_STUN);
        m_state = S_LAN_STUN;
    }
    udplog::print(3, "handleCreateSessionResp Fileid=[%d] sessionID=[%d]", m_fileId, int(m_sessionId));
}

// A command that the present state does not list is ignored. Answers to earlier probes are
// accepted in later search states, since a late answer still shows a path that works.
void UdpP2pUpSession::handleCtrl(const ControlPacket& p, const UdpAddress& source) {
    const uint32_t cmd = p.commandId;
    const bool probesAllowed = !m_host->relayOnly();
    auto answer = [&](uint32_t c, const UdpAddress& to) { send(command(response(c)), to); };
    switch (m_state) {
    case S_CREATE_SESSION:
        if (cmd == response(CMD_CREATE_SESSION))
            handleCreateSessionResp(p);
        break;
    case S_LAN_STUN:
        // The peer's probe is answered but does not move the state; only an answer to an own probe
        // shows that the path works both ways.
        if (cmd == CMD_WAN_STUN_TEST) {
            answer(CMD_WAN_STUN_TEST, m_peer);
        } else if (cmd == response(CMD_LAN_STUN_TEST)) {
            m_peer = m_peerLocal;
            goFileReq();
        }
        break;
    case S_WAN_STUN:
        if (cmd == response(CMD_WAN_STUN_TEST)) {
            goFileReq();
        } else if (cmd == response(CMD_LAN_STUN_TEST)) {
            // The local probe was sent first, and its late answer still wins over the public
            // address being tried.
            m_peer = m_peerLocal;
            goFileReq();
        } else if (cmd == CMD_WAN_STUN_TEST) {
            answer(CMD_WAN_STUN_TEST, m_peer);
        }
        break;
    case S_REQUEST_TURN:
        if (cmd == CMD_WAN_STUN_TEST && probesAllowed) {
            answer(CMD_WAN_STUN_TEST, m_peer);
        } else if (cmd == response(CMD_REQUEST_TURN)) {
            m_turn = fieldAddress(p, TAG_WAN_IP, TAG_WAN_PORT, false);
            // Changed before the next command, which must already go to the turn address.
            m_peer = m_turn;
            stopRetry();
            sendWithRetry(command(CMD_CREATE_TURN_SESSION), m_peer, TIMER_CREATE_TURN);
            m_state = S_CREATE_TURN;
            udplog::print(3, "actCreateTurnSessionCmd sessionid=[%u]  %s  %d", m_sessionId,
                          m_peer.ipText().constData(), int(m_peer.hostPort()));
        } else if (cmd == response(CMD_LAN_STUN_TEST) && probesAllowed) {
            m_peer = m_peerLocal;
            goFileReq();
        } else if (cmd == response(CMD_WAN_STUN_TEST) && probesAllowed) {
            // m_peer still holds the public address here; it is replaced only when the relay's
            // turn answer arrives.
            goFileReq();
        }
        break;
    case S_CREATE_TURN:
        if (cmd == response(CMD_CREATE_TURN_SESSION))
            goFileReq();
        break;
    case S_FILE_REQ:
    case S_WAIT_AGREE:
        // The agreement is taken in both states, because the answer to the offer can be lost or
        // overtaken by it.
        if (cmd == CMD_AGREE_TRANSFER) {
            startTransfer(p, source);
        } else if (cmd == response(CMD_FILE_REQ) && m_state == S_FILE_REQ) {
            stopRetry();
            ++m_retryCount;
            notify(NOTIFY_WAITING);
            sendHeartBeatCmd();
            setTimer(TIMER_HEARTBEAT, 1000);
            m_state = S_WAIT_AGREE;
        } else if (cmd == CMD_CANCEL_TRANSFER) {
            stopRetry();
            answer(CMD_CANCEL_TRANSFER, m_peer);
            uint32_t reason = 0;
            if ((m_features & FEATURE_FAIL_REASON) && p.getInt(TAG_FAIL_REASON, reason) == 0)
                notify(NOTIFY_FAILED, int(reason));
            else
                notify(NOTIFY_CANCELLED);
            scheduleRemoval();
        } else if (cmd == CMD_HEART_BEAT && m_state == S_WAIT_AGREE) {
            touch();
        }
        break;
    case S_TRANSFER:
        // The receiver repeats its agreement when our answer was lost. It is answered again, but
        // the transfer must not be started twice.
        if (cmd == CMD_AGREE_TRANSFER) {
            answer(CMD_AGREE_TRANSFER, source);
        } else if (cmd == CMD_FINISH) {
            // The receiver finishes only after it has written the file, so this is the real end,
            // even if our own finish was never answered.
            stopRetry();
            answer(CMD_FINISH, source);
            notify(NOTIFY_DONE);
            removeWorker();
            scheduleRemoval();
        } else if (cmd == CMD_CANCEL_TRANSFER) {
            stopRetry();
            answer(CMD_CANCEL_TRANSFER, m_peer);
            uint32_t reason = 0;
            if ((m_features & FEATURE_FAIL_REASON) && p.getInt(TAG_FAIL_REASON, reason) == 0)
                notify(NOTIFY_FAILED, int(reason));
            else
                notify(NOTIFY_CANCELLED);
            removeWorker();
            scheduleRemoval();
        } else if (cmd == CMD_HEART_BEAT) {
            uint32_t recv = 0, dst = 0, maxSeq = 0, maxBegin = 0, interval = 0;
            // A heartbeat without the count leaves the last one standing, so the progress does not
            // fall back to 0. The other fields start at 0 for each heartbeat.
            if (p.getInt(TAG_RECV_COUNT, recv) == 0)
                m_acceptedCount = recv;
            p.getInt(TAG_DST_COUNT, dst);
            p.getInt(TAG_MAX_SEQ, maxSeq);
            p.getInt(TAG_MAX_BEGIN_SEQ, maxBegin);
            p.getInt(TAG_INTERVAL, interval);
            if (m_rate)
                m_rate->changeSpeed(dst, maxSeq, maxBegin, m_nextSeq.load(), interval);
            touch();
        } else if (cmd == response(CMD_FINISH)) {
            // The receiver knows the last block number now but may still miss blocks, so only the
            // repeating stops; the transfer goes on until the receiver's own finish.
            stopRetry();
        }
        break;
    case S_CANCEL:
        if (cmd == CMD_CANCEL_TRANSFER)
            answer(CMD_CANCEL_TRANSFER, m_peer);
        else if (cmd == response(CMD_CANCEL_TRANSFER) || cmd == response(CMD_OFFLINE_CANCEL)) {
            stopRetry();
            scheduleRemoval();
        }
        break;
    case S_REMOVE:
        if (cmd == CMD_CANCEL_TRANSFER)
            answer(CMD_CANCEL_TRANSFER, m_peer);
        break;
    default:
        break;
    }
}

// Runs once per session, as S_TRANSFER and S_CANCEL no longer lead here. The agreement is answered
// before the file is opened, so the receiver stops repeating it even when the opening fails.
void UdpP2pUpSession::startTransfer(const ControlPacket& agree, const UdpAddress& source) {
    stopRetry();
    // The heartbeat carries the finish with the last block number, which a receiver that lost
    // the end block needs to ask for the tail. It starts on the offer's answer; when that answer
    // was lost and the agreement came first, it starts here.
    if (m_state == S_FILE_REQ)
        setTimer(TIMER_HEARTBEAT, 1000);
    send(command(response(CMD_AGREE_TRANSFER)), source);
    udplog::print(3, "handleCtrlAgreeTransferCmd Fileid=[%d] sessionID=[%d]", m_fileId, int(m_sessionId));
    // A receiver that names no features gets the plain protocol; one that names some gets
    // those of ours it named.
    uint32_t features = 0;
    if (agree.getInt(TAG_FEATURES, features) != 0)
        features = 0;
    else
        m_peerChecks = true;
    m_features = features & OUR_FEATURES & m_host->features();
    const uint32_t total = uint32_t((m_fileSize + BLOCK_SIZE - 1) / BLOCK_SIZE);
    uint32_t start = 0;
    // A start outside the file falls back to the whole file: for 10 blocks, 9 is the highest start
    // accepted, as 10 would leave nothing to send.
    if (!(m_features & FEATURE_CONTINUE) || agree.getInt(TAG_START_SEQ, start) != 0 || start >= total)
        start = 0;
    m_segment = std::make_unique<FileSegment>(m_path);
    // A size that changed since the offer is refused, because the receiver checks the number and
    // length of the blocks against the offered size.
    if (m_segment->open(0) != 0 || m_segment->fileSize() != m_fileSize) {
        // The receiver is told, so both sides end instead of waiting for a silence to run out.
        ControlPacket cancel = command(CMD_CANCEL_TRANSFER);
        if (m_features & FEATURE_FAIL_REASON)
            cancel.addInt(TAG_FAIL_REASON, FAIL_READ);
        sendWithRetry(cancel, m_peer, TIMER_CANCEL);
        m_state = S_CANCEL;
        notify(NOTIFY_FAILED, failResult(FAIL_READ));
        return;
    }
    // Sequence numbers are the file's block indices; a continued transfer starts at `start`.
    m_startBlock = start;
    m_segment->setSessionId(m_sessionId);
    m_segment->setBlockCheck(m_features & FEATURE_BLOCK_CHECK);
    m_blockCount = m_segment->blockCount();
    m_lastSeq = m_blockCount - 1;
    // m_nextSeq follows the first sending and m_readerPos the reading from disk. The reader runs
    // ahead, and the blocks between the two wait in m_queue.
    m_nextSeq = start;
    m_readerPos = start;
    m_rate = std::make_unique<RateControl>(m_host->clock(), m_host->maxRate(), start);
    // Comes after the setup because the threads read m_segment, m_rate, m_features and the block
    // counts without a lock; all of these must be in place before the first thread starts.
    if (m_host->runsDataThreads()) {
        m_threadsStarted = true;
        m_readerThread.start();
        m_sendThread.start();
        m_nakThread.start();
        m_readerWake.signal();
    }
    notify(NOTIFY_STARTED);
    m_state = S_TRANSFER;
}

// Without the agreed feature FAIL_READ is reported as FAIL_TIMEOUT.
int UdpP2pUpSession::failResult(int result) const {
    return (m_features & FEATURE_FAIL_REASON) ? result : FAIL_TIMEOUT;
}

// Returns whether the packet is complete. With the digest agreed it is not until the reader thread
// has hashed the whole file and stored the result under m_digestLock; without it the last block
// number is enough.
bool UdpP2pUpSession::finishPacket(ControlPacket& p) const {
    p = command(CMD_FINISH);
    p.addInt(TAG_LAST_SEQ, m_lastSeq);
    if (!(m_features & FEATURE_FILE_DIGEST))
        return true;
    QByteArray digest;
    {
        QMutexLocker l(&m_digestLock);
        digest = m_digest;
    }
    if (digest.isEmpty())
        return false;
    p.addBytes(TAG_FILE_DIGEST, digest);
    return true;
}

void UdpP2pUpSession::sendFinish() {
    ControlPacket p(CMD_FINISH);
    // The last block can be sent before the digest is stored. Nothing goes out then, and
    // heartbeatTick tries again a second later.
    if (!finishPacket(p))
        return;
    stopRetry();
    udplog::print(3, "actFinshCmd sessionid=[%d]", int(m_sessionId));
    sendWithRetry(p, m_peer, TIMER_FINISH);
}

void UdpP2pUpSession::heartbeatTick() {
    if (m_state == S_CANCEL || m_state == S_REMOVE)
        return;
    // The limit is longer than the usual second between heartbeats, so one that is a little late
    // does not count as missed.
    if (now() - m_lastAlive > 1500)
        ++m_missed;
    // Repeated at each tick once all blocks were sent, so a receiver that lost the finish still
    // learns where the file ends.
    if (m_state == S_TRANSFER && m_nextSeq.load() > m_lastSeq && m_blockCount > 0)
        sendFinish();
    // At one tick per second, 180 missed ticks make about three minutes, the same span the
    // receiver allows.
    if (m_missed > 179) {
        failAndRemove(FAIL_TIMEOUT);
        return;
    }
    udplog::print(3, " sendHeartBeatCmd sessionid=[%d]", int(m_sessionId));
    sendHeartBeatCmd();
    // The progress shows the number of blocks the receiver reported, not how many were sent.
    if (m_state == S_TRANSFER) {
        QJsonObject o;
        o.insert(QStringLiteral("file_size"), QString::number(m_acceptedCount));
        o.insert(QStringLiteral("speed"), QString());
        notifyJson(NOTIFY_PROGRESS, 0, QJsonDocument(o).toJson(QJsonDocument::Compact));
    }
    setTimer(TIMER_HEARTBEAT, 1000);
}

void UdpP2pUpSession::onTimer(int kind, uint64_t, int timerId) {
    // A retry timer that was replaced meanwhile is stale.
    const bool isRetry = kind != TIMER_HEARTBEAT && kind != TIMER_SENT_ALL && kind != TIMER_REMOVE;
    if (isRetry && timerId != m_retryTimer)
        return;
    const bool again = m_retryCount <= 4;
    switch (kind) {
    case TIMER_CREATE_SESSION:
        if (m_state != S_CREATE_SESSION)
            return;
        // This step is limited by time and not by tries: the first repeats come 400 ms apart,
        // later ones 2000 ms, until kCreateGiveUpMs has passed since m_createStarted.
        if (now() - m_createStarted > kCreateGiveUpMs) {
            m_retryTimer = 0;
            failAndRemove(FAIL_TIMEOUT);
            return;
        }
        sendCreateSession();
        armRetry(TIMER_CREATE_SESSION, again ? 400 : 2000);
        break;
    case TIMER_LAN_STUN:
        if (m_state != S_LAN_STUN)
            return;
        // Gets fewer tries than the public probe, as peers that share no local network wait
        // through all of them in vain.
        if (m_retryCount <= 1) {
            udplog::print(3, "actLanStunTestCmd sessionid=[%u] times=[%d] %s  %d", m_sessionId,
                          int(m_retryCount), m_peerLocal.ipText().constData(), int(m_peerLocal.hostPort()));
            sendWithRetry(command(CMD_LAN_STUN_TEST), m_peerLocal, TIMER_LAN_STUN);
        } else {
            stopRetry();
            sendWithRetry(command(CMD_WAN_STUN_TEST), m_peer, TIMER_WAN_STUN);
            m_state = S_WAN_STUN;
        }
        break;
    case TIMER_WAN_STUN:
        if (m_state != S_WAN_STUN)
            return;
        if (again) {
            udplog::print(3, "actWanStunTestCmd sessionid=[%u] times=[%d] %s  %d", m_sessionId,
                          int(m_retryCount), m_peer.ipText().constData(), int(m_peer.hostPort()));
            sendWithRetry(command(CMD_WAN_STUN_TEST), m_peer, TIMER_WAN_STUN);
        } else {
            stopRetry();
            // The last way left: neither probe was answered, so the data will go over the turn
            // address.
            requestTurn();
            m_state = S_REQUEST_TURN;
        }
        break;
    case TIMER_REQUEST_TURN:
        if (m_state != S_REQUEST_TURN)
            return;
        if (again) {
            udplog::print(3, "actRequestTurnCmd sessionid=[%u] times=[%d]", m_sessionId, int(m_retryCount));
            requestTurn();
        } else {
            startOver();
        }
        break;
    case TIMER_CREATE_TURN:
        if (m_state != S_CREATE_TURN)
            return;
        if (again)
            sendWithRetry(command(CMD_CREATE_TURN_SESSION), m_peer, TIMER_CREATE_TURN);
        else
            startOver();
        break;
    case TIMER_FILE_REQ:
        if (m_state != S_FILE_REQ)
            return;
        if (again) {
            sendFileReq();
            armRetry(TIMER_FILE_REQ);
        } else {
            m_retryTimer = 0;
            notify(NOTIFY_FAILED, FAIL_TIMEOUT);
            scheduleRemoval();
        }
        break;
    case TIMER_FINISH:
        if (m_state != S_TRANSFER)
            return;
        if (again) {
            ControlPacket p(CMD_FINISH);
            // The result needs no test: this timer is armed only after sendFinish had a complete
            // packet, and the digest is not cleared afterwards.
            finishPacket(p);
            sendWithRetry(p, m_peer, TIMER_FINISH);
        } else {
            failAndRemove(FAIL_TIMEOUT);
        }
        break;
    case TIMER_CANCEL:
    case TIMER_OFFLINE_CANCEL:
        if (m_state != S_CANCEL)
            return;
        if (again) {
            // The kind of the timer tells which of the two cancels is under way, and the retry
            // keeps that kind.
            ControlPacket p = command(kind == TIMER_CANCEL ? CMD_CANCEL_TRANSFER : CMD_OFFLINE_CANCEL);
            sendWithRetry(p, m_peer, kind);
        } else {
            stopRetry();
            scheduleRemoval();
        }
        break;
    case TIMER_HEARTBEAT:
        heartbeatTick();
        break;
    case TIMER_SENT_ALL:
        // The send thread sets this timer after its last block, so that the finish goes out from
        // the dialogue and not from that thread. A cancel may have come in between, hence the
        // test.
        if (m_state == S_TRANSFER)
            sendFinish();
        break;
    default:
        break;
    }
}

void UdpP2pUpSession::onCommand(const TransferRequest& request) {
    if (request.kind != REQ_CANCEL && request.kind != REQ_OFFLINE)
        return;
    switch (m_state) {
    case S_IDLE:
    case S_CANCEL:
    case S_REMOVE:
        return;
    // The file has not been offered in these states, so there is nothing for the receiver to
    // cancel and the session just goes.
    case S_CREATE_SESSION:
    case S_LAN_STUN:
    case S_WAN_STUN:
    case S_REQUEST_TURN:
    case S_CREATE_TURN:
        stopRetry();
        scheduleRemoval();
        return;
    // From the offer on the receiver must be told, so the cancel is repeated until it is answered.
    // Only a running transfer has data threads to stop first.
    case S_TRANSFER:
        removeWorker();
        stopDataThreads();
        [[fallthrough]];
    default:
        stopRetry();
        if (request.kind == REQ_CANCEL) {
            udplog::print(3, " sendCancelTransferCmd sessionid=[%d]", int(m_sessionId));
            sendWithRetry(command(CMD_CANCEL_TRANSFER), m_peer, TIMER_CANCEL);
        } else {
            udplog::print(3, " actOfflineCancelCmd sessionid=[%d]", int(m_sessionId));
            sendWithRetry(command(CMD_OFFLINE_CANCEL), m_peer, TIMER_OFFLINE_CANCEL);
        }
        m_state = S_CANCEL;
        return;
    }
}

void UdpP2pUpSession::handlePacket(std::unique_ptr<Packet> packet) {
    if (!packet || packet->type != PACKET_NAK)
        return;
    const auto* nak = static_cast<const NakPacket*>(packet.get());
    udplog::print(1, "handlePacketNak %d", int(nak->ranges.size()));
    if (m_state != S_TRANSFER || m_blockCount == 0)
        return;
    for (const auto& r : nak->ranges) {
        // Ranges come from the network: what lies outside the file (or before a continued
        // transfer's start) is refused before it is remembered.
        if (r.first > r.second || r.first >= m_blockCount || r.second < m_startBlock)
            continue;
        // With a start of 40, a request for 30-50 becomes 40-50; the receiver kept the earlier
        // blocks from before.
        const uint32_t first = qMax(r.first, m_startBlock);
        if (admitResend(first))
            queueResend(first, r.second);
    }
}

// Ranges are known by their first block alone. A request with the same first block but another end
// is the same request until the quiet time is over.
bool UdpP2pUpSession::admitResend(uint32_t first) {
    // A range the receiver asks for again within a second is the same request: once. What is
    // queued stays queued meanwhile, so its rest goes out as the rate allows. Each NAK costs a
    // lookup and the expiry of what aged since the last one: entries leave in the order they
    // were taken, so no NAK sweeps the whole history.
    QMutexLocker l(&m_nakLock);
    const int64_t t = now();
    // Were the quiet time 1000 ms, a range taken at 0 would be refused at 400 and taken again at
    // 1000, when this loop has removed its old entry.
    while (!m_resendOrder.empty() && t - m_resendOrder.front().first >= kResendQuietMs) {
        const auto taken = m_resendOrder.front();
        m_resendOrder.pop_front();
        auto old = m_resendHistory.find(taken.second);
        // Taken again since: the later entry in the order expires it.
        if (old != m_resendHistory.end() && old->second == taken.first)
            m_resendHistory.erase(old);
    }
    auto it = m_resendHistory.find(first);
    if (it != m_resendHistory.end() && t - it->second < kResendQuietMs)
        return false;
    // A full history refuses new ranges instead of growing. The receiver repeats its NAKs, so they
    // get in once older entries have expired.
    if (it == m_resendHistory.end() && m_resendHistory.size() >= kMaxResendHistory)
        return false;
    // The map answers the lookup and the queue keeps the order of age. Both store the same time,
    // by which the expiry tells this entry from an older one for the same block.
    m_resendHistory[first] = t;
    m_resendOrder.emplace_back(t, first);
    return true;
}

// Returns -1 when no range waits, 0 when one was taken but nothing could be sent, and otherwise
// the number of packets sent. nakLoop chooses its pause by this.
int UdpP2pUpSession::resendNext() {
    uint32_t first = 0, last = 0;
    if (!takeResend(first, last))
        return -1;
    return resendRange(first, last);
}

// Keeps the map free of ranges that overlap or touch. With 10-20 and 30-40 queued, adding 21-29
// first joins the range before it, giving 10-29, and then the one after it, leaving a single
// 10-40.
void UdpP2pUpSession::queueResend(uint32_t first, uint32_t last) {
    // Ranges come from the network: only blocks of this file (past a continued transfer's start),
    // merged with what is queued, and never more than kMaxNakRanges distinct ones.
    if (m_blockCount == 0)
        return;
    first = qMax(first, m_startBlock);
    last = qMin(last, m_blockCount - 1);
    if (first > last)
        return;
    QMutexLocker l(&m_nakLock);
    auto it = m_nakRanges.upper_bound(first);
    if (it != m_nakRanges.begin()) {
        auto before = std::prev(it);
        // The added one also joins ranges that merely touch, and 64 bits keep the sum from
        // wrapping.
        if (uint64_t(before->second) + 1 >= first) {
            if (before->second >= last)
                return;
            first = before->first;
            it = m_nakRanges.erase(before);
        }
    }
    while (it != m_nakRanges.end() && uint64_t(it->first) <= uint64_t(last) + 1) {
        last = qMax(last, it->second);
        it = m_nakRanges.erase(it);
    }
    // Tested after the merging, so a range that joins queued ones gets in even when the map was
    // full; only a separate one is turned away.
    if (int(m_nakRanges.size()) >= kMaxNakRanges)
        return;
    m_nakRanges.emplace(first, last);
}

// The lowest range goes first, since the receiver can write on only when its lowest gap is filled.
// The range leaves the map at once, and resendRange puts back what it cannot send yet.
bool UdpP2pUpSession::takeResend(uint32_t& first, uint32_t& last) {
    QMutexLocker l(&m_nakLock);
    if (m_nakRanges.empty())
        return false;
    first = m_nakRanges.begin()->first;
    last = m_nakRanges.begin()->second;
    m_nakRanges.erase(m_nakRanges.begin());
    return true;
}

int UdpP2pUpSession::pendingNakRanges() const {
    QMutexLocker l(&m_nakLock);
    return int(m_nakRanges.size());
}

// Gives the ranges in rising order, a single block as a range of its own, as in 5-9,12-12.
QString UdpP2pUpSession::pendingNakText() const {
    QMutexLocker l(&m_nakLock);
    QStringList out;
    for (const auto& r : m_nakRanges)
        out << QStringLiteral("%1-%2").arg(r.first).arg(r.second);
    return out.join(QLatin1Char(','));
}

// Sends only the front part of the range that the rate and kResendPerRange allow, and queues the
// rest again, so one long range cannot hold the thread for its whole length.
int UdpP2pUpSession::resendRange(uint32_t first, uint32_t last) {
    if (!m_segment || m_blockCount == 0 || !m_rate)
        return 0;
    // Ranges come from the network: only blocks of this file, and never backwards.
    last = qMin(last, m_blockCount - 1);
    if (first > last)
        return 0;
    // Resent blocks are paced at the rate too; what it does not allow now waits in the queue.
    const int budget = m_rate->resendAllowance();
    if (budget <= 0) {
        queueResend(first, last);
        return 0;
    }
    const uint32_t whole = last;
    // The end is included, hence the minus one. For 100-199 with an allowance of 30, below
    // kResendPerRange, blocks 100-129 go now and 130-199 return to the queue.
    last = uint32_t(
        qMin<uint64_t>(last, uint64_t(first) + uint64_t(qMin<int>(budget, int(kResendPerRange))) - 1));
    if (last < whole)
        queueResend(last + 1, whole);
    m_rate->spendResends(last - first + 1);
    int sent = 0;
    // The position has 64 bits so that it can pass the last block without wrapping. It advances by
    // what was read, which may be less than what was wanted.
    for (uint64_t at = first; at <= last;) {
        const int want = int(qMin<uint64_t>(kResendChunk, uint64_t(last) - at + 1));
        PacketQueue batch;
        const int got = m_segment->readPackets(int64_t(at), want, batch);
        udplog::print(1, "processData sendNak %d %u", got, uint32_t(at));
        // The blocks not read are not queued again here; the receiver still misses them and asks
        // for them with a later NAK.
        if (got <= 0)
            break;
        std::vector<std::unique_ptr<DataPacket>> packets;
        batch.takeUpTo(got, packets);
        // The views only point at the packets, which must stay alive until sendBatch returns.
        std::vector<const Packet*> views;
        for (const auto& p : packets) {
            // Marks the block as resent, so the receiver leaves it out of its loss figures and its
            // quiet time.
            p->firstSend = 0;
            p->role = 1;
            views.push_back(p.get());
        }
        m_host->sendBatch(views.data(), int(views.size()), m_peer);
        sent += int(views.size());
        at += uint64_t(got);
    }
    return sent;
}

// Entry point with the plain signature a thread needs. The session passed as self outlives the
// thread, because the destructor joins it; the two entry points below work alike.
uint32_t UdpP2pUpSession::sendThreadMain(void* self) {
    static_cast<UdpP2pUpSession*>(self)->processData();
    return 0;
}

uint32_t UdpP2pUpSession::nakThreadMain(void* self) {
    static_cast<UdpP2pUpSession*>(self)->nakLoop();
    return 0;
}

uint32_t UdpP2pUpSession::readerThreadMain(void* self) {
    static_cast<UdpP2pUpSession*>(self)->readerLoop();
    return 0;
}

// Sends each block once, in order. Every round asks the rate control how far it may go beyond the
// blocks sent so far, sleeps if that is nothing, and then empties m_queue in batches up to that
// number.
void UdpP2pUpSession::processData() {
    udplog::print(1, "processData 1");
    const uint32_t blocks = m_blockCount;
    std::vector<std::unique_ptr<DataPacket>> batch;
    std::vector<const Packet*> views;
    while (m_sendThread.isRunning()) {
        uint32_t next = m_nextSeq.load();
        if (next >= blocks)
            break;
        // Nothing is ready, so the reader is woken and given 4 ms to read before the allowance is
        // worked out.
        if (m_queue.count() == 0) {
            m_readerWake.signal();
            sleepMicros(4000);
        }
        int n = m_rate->allowed(next);
        if (n <= 0) {
            // Sleep until about one block is allowed, but at least a millisecond: what the rate
            // allows meanwhile goes out as one burst, so a fast rate costs fewer wake-ups and
            // system calls, and the average rate stays what the rate control allows.
            const float perMs = m_rate->packSpeed();
            // At n = -3 four more blocks must become due before one may go. At 2 blocks per
            // millisecond that takes 1000 * 4 / 2 = 2000 microseconds; the result is held between
            // kPaceSleepMinUs and 4000.
            const int us = perMs > 0
                               ? int(qBound(float(kPaceSleepMinUs), 1000.0f * float(1 - n) / perMs, 4000.0f))
                               : 4000;
            sleepMicros(us);
            n = m_rate->allowed(next);
        }
        // Cuts the last burst at the end of the file: with 100 blocks, 95 sent and 20 allowed, n
        // becomes 5.
        if (int64_t(next) + n > int64_t(blocks))
            n = int(blocks - next);
        if (next == blocks)
            break;
        if (n <= 0)
            continue;
        int sent = 0;
        while (sent < n) {
            // The reader is woken while blocks are still left, so that it reads from disk during
            // the sending and the queue does not run dry.
            if (m_queue.count() < kReaderLowWater)
                m_readerWake.signal();
            batch.clear();
            const int got = m_queue.takeUpTo(qMin(n - sent, kSendBatch), batch);
            if (got == 0) {
                // The reader has fallen behind. The outer loop then waits for it and asks for a
                // new allowance.
                m_readerWake.signal();
                break;
            }
            views.clear();
            for (const auto& p : batch) {
                p->firstSend = 1;
                p->role = 1;
                views.push_back(p.get());
            }
            m_host->sendBatch(views.data(), got, m_peer);
            sent += got;
            next += uint32_t(got);
            // Stored after each batch and not only at the end, because the dialogue passes it to
            // the rate control and tells by it when all blocks were sent.
            m_nextSeq = next;
        }
    }
    // A thread that was told to stop must not report an end. The timer with no delay hands the
    // rest over to the dialogue.
    if (m_nextSeq.load() >= blocks && m_sendThread.isRunning()) {
        m_sentAll = true;
        m_host->setTimer(TIMER_SENT_ALL, 0, uint64_t(m_fileId));
    }
}

// Goes straight on after a sending, pauses briefly when a range was taken but nothing could be
// sent, and sleeps 10 ms when no range waits.
void UdpP2pUpSession::nakLoop() {
    while (m_nakThread.isRunning()) {
        const int sent = resendNext();
        if (sent < 0)
            sleepMicros(10000);
        else if (sent == 0)
            sleepMicros(kPaceSleepMinUs);
    }
}

// Works in two parts: it first hashes the blocks the receiver already has, then keeps m_queue
// filled up to kReaderTarget and hashes the blocks as they are read. The order matters, since a
// digest depends on the order of the bytes.
void UdpP2pUpSession::readerLoop() {
    // The digest covers the whole file, also the part a continued transfer does not send.
    const bool digesting = m_features & FEATURE_FILE_DIGEST;
    Sha256* digest = digesting ? &m_digestState : nullptr;
    // For a start of 40 blocks this is 40 * BLOCK_SIZE bytes, read and hashed but not queued. It
    // is 0 without the digest, and the loop below does not run.
    const uint64_t prefix = digesting ? uint64_t(m_startBlock) * BLOCK_SIZE : 0;
    std::vector<uint8_t> chunk(1 << 20);
    for (uint64_t pos = 0; pos < prefix && m_readerThread.isRunning();) {
        const int n = int(qMin<uint64_t>(chunk.size(), prefix - pos));
        if (!m_segment->readPrefix(pos, chunk.data(), n))
            break;
        m_digestState.add(chunk.data(), size_t(n));
        pos += uint64_t(n);
    }
    while (m_readerThread.isRunning()) {
        // Sleeps while the queue is full or the file is read to its end. In the second case the
        // thread stays here until it is stopped.
        if (m_readerPos >= int64_t(m_blockCount) || m_queue.count() >= kReaderTarget)
            m_readerWake.wait();
        // stopDataThreads wakes the thread only to end it, so the mark is tested again before any
        // reading.
        if (!m_readerThread.isRunning())
            break;
        const int want = kReaderTarget - m_queue.count();
        // A signal does not mean that there is room or anything left to read; if not, the loop
        // goes back to waiting.
        if (want <= 0 || m_readerPos >= int64_t(m_blockCount))
            continue;
        // Filled on its own and then moved over in one step, so the send thread can go on taking
        // from m_queue during the disk read.
        PacketQueue local;
        const int got = m_segment->readPackets(m_readerPos, want, local, digest);
        if (got > 0) {
            m_readerPos += got;
            m_queue.moveAllFrom(local);
            // Reached once, with the last block read, because no reading follows it. From here on
            // finishPacket can give a complete finish.
            if (digesting && m_readerPos >= int64_t(m_blockCount)) {
                QMutexLocker l(&m_digestLock);
                m_digest = m_digestState.finish();
            }
        } else {
            // A read that gave nothing is tried again after a short wait, so a failing disk does
            // not keep the thread spinning.
            m_readerWake.waitFor(10);
        }
    }
}
