#pragma once
// One file transfer between two clients, as either side sees it: the control dialogue's state,
// the retry timer, the peer's addresses and the shared steps (commands, retries, notifications,
// removal). The sending and receiving sessions add their state tables and data planes.
//
// Everything here runs on the transport's receive thread, except where a subclass says.
// Every timer of a session carries the session's file id as its value.

#include "transfer/udp/ControlPacket.h"
#include "transfer/udp/UdpAddress.h"

#include <QByteArray>

#include <atomic>
#include <cstdint>
#include <memory>

class Packet;
class UdpSessionHost;

struct TransferRequest {
    int fileId = 0;
    int kind = 0; // 1 send, 2 accept, 3 cancel, 4 switch to offline sending
    QByteArray peerUid;
    QByteArray fileName;
    QByteArray path;
};

class UdpSession {
public:
    UdpSession(UdpSessionHost* host, uint8_t role, int fileId);
    virtual ~UdpSession();
    UdpSession(const UdpSession&) = delete;
    UdpSession& operator=(const UdpSession&) = delete;

    virtual void sendHeartBeatCmd();
    // The receiving side's write step, on the worker thread.
    virtual void processData() {}
    // Data and NAK packets; the session owns them.
    virtual void handlePacket(std::unique_ptr<Packet> packet) = 0;
    virtual void handleCtrl(const ControlPacket& packet, const UdpAddress& source) = 0;
    virtual void onTimer(int kind, uint64_t value, int timerId) = 0;
    virtual void onCommand(const TransferRequest& request) = 0;
    virtual bool isRemoving() const = 0;

    // Session packets are taken only from the peer's addresses and the relay.
    bool acceptsSource(const UdpAddress& source) const;

    int fileId() const { return m_fileId; }
    int requestId() const { return m_requestId; }
    uint32_t sessionId() const { return m_sessionId; }
    uint8_t role() const { return m_role; }
    int state() const { return m_state; }
    QByteArray peerUid() const { return m_peerUid; }
    QByteArray fileName() const { return m_fileName; }
    uint64_t fileSize() const { return m_fileSize; }
    UdpAddress peerAddress() const { return m_peer; }
    UdpAddress peerLocalAddress() const { return m_peerLocal; }
    uint32_t retryCount() const { return m_retryCount; }
    int retryTimerId() const { return m_retryTimer; }
    uint32_t missedHeartbeats() const { return m_missed; }
    uint32_t nextSequence() const { return m_nextSeq.load(); }
    uint32_t lastSequence() const { return m_lastSeq; }

    void setRequestId(int id) { m_requestId = id; }
    void setSessionId(uint32_t id) { m_sessionId = id; }
    void setPeerUid(const QByteArray& uid) { m_peerUid = uid; }
    void setFileSize(uint64_t size) { m_fileSize = size; }
    // The public address becomes the peer address too.
    void setPeerPublicAddress(const UdpAddress& a);
    void setPeerLocalAddress(const UdpAddress& a) { m_peerLocal = a; }

protected:
    ControlPacket command(uint32_t commandId) const;
    void send(const ControlPacket& packet, const UdpAddress& to);
    // Send, arm the retry timer, count the sending.
    void sendWithRetry(const ControlPacket& packet, const UdpAddress& to, int timerKind, int delayMs = 400);
    void armRetry(int timerKind, int delayMs = 400);
    void stopRetry();
    void touch();
    int setTimer(int kind, int delayMs);
    void notify(int type, int result = 0);
    void notifyJson(int type, int result, const QByteArray& json);
    void removeWorker();
    int64_t now() const;

    UdpSessionHost* m_host;
    uint8_t m_role;
    // The peer announced the checks: every command to it carries the datagram check.
    bool m_peerChecks = false;
    int m_fileId;
    int m_requestId = 0;
    QByteArray m_peerUid;
    int m_retryTimer = 0;
    uint32_t m_retryCount = 0;
    uint32_t m_sessionId = 0;
    QByteArray m_fileName;
    uint64_t m_fileSize = 0;
    std::atomic<uint32_t> m_nextSeq{0};
    uint32_t m_acceptedCount = 0;
    uint32_t m_lastSeq = 0xFFFFFFFFu;
    UdpAddress m_peerPublic;
    UdpAddress m_peerLocal;
    UdpAddress m_peer;
    UdpAddress m_turn;
    uint32_t m_missed = 0;
    int64_t m_lastAlive = 0;
    int m_state = 0;
};
