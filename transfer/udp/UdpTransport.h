#pragma once
// The one object through which the client sends and receives files peer to peer. It registers
// the user with the relay server and keeps the registration alive, turns the caller's requests
// (send, accept, cancel, switch to offline sending) into sessions, routes datagrams and timers to
// them, runs the worker thread that writes received files, and reports every event of a transfer
// through one callback, on the transport's threads.
//
// Public operations belong to the owner's (GUI) thread; the callback must only hand the event
// on (the manager re-emits it as a queued signal).

#include "app/Win32Thread.h"
#include "transfer/udp/ProbeBudget.h"
#include "transfer/udp/UdpCore.h"
#include "transfer/udp/UdpProtocol.h"
#include "transfer/udp/UdpSession.h"
#include "transfer/udp/UdpSessionHost.h"

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <vector>

class QObject;
class UdpP2pDownSession;
class UdpP2pUpSession;

// int(fileId, type, result, json, context); the json text is valid only during the call.
using TransferCallback = int (*)(int fileId, int type, int result, const char* json, QObject* context);

class UdpTransport : public UdpCore, public UdpSessionHost {
public:
    struct Options {
        QString relayHost;
        uint16_t relayPort = udp::DEFAULT_RELAY_PORT;
        bool relayOnly = false;
        uint64_t maxRate = udp::DEFAULT_MAX_RATE;
        uint16_t bindPort = 0;
        uint16_t searchFrom = UdpCore::kFirstSearchedPort;
        uint32_t bindIp = 0;
        // The checks offered to and taken up from other clients of ours; 0 for the plain
        // protocol alone (measurements of it).
        uint32_t features = udp::OUR_FEATURES;
    };
    // "transfer/relayHost", "transfer/relayPort", "transfer/relayOnly", "transfer/maxRate".
    static Options optionsFromSettings();

    // The registration is kept alive every kKeepAliveMs; one the relay did not answer goes again
    // after kRegisterRetryMs.
    static constexpr int64_t kKeepAliveMs = 10000;
    static constexpr int kRegisterRetryMs = 1000;

    UdpTransport();
    explicit UdpTransport(const Options& options, Clock* clock = nullptr);
    ~UdpTransport() override;

    // Registers `userId` with the relay, starts the threads and the keep-alive; a failure is
    // logged and leaves the transport not running.
    virtual void start(const QByteArray& userId, TransferCallback callback, QObject* context);
    virtual void goOnline();
    virtual void goOffline();
    // -1 empty path, -2 no such file, -3 not running; else the new transfer's id.
    virtual int sendFile(const QByteArray& peerUid, const QByteArray& path, const QByteArray& name, int, int);
    // 2 accept into `path`, 3 cancel, 4 cancel in favour of an offline send; always 0.
    virtual int postCommand(int fileId, int command, const QByteArray& path);

    bool isRunning() const { return m_online.load(); }
    UdpAddress publicAddress() const;
    UdpAddress localAddress() const;
    // Snapshots for tests and diagnostics.
    int sessionCount() const;
    int workerCount() const;
    // How often the worker thread woke since the start (it sleeps while nothing is to write).
    uint64_t workerWakeups() const { return m_workerWakeups.load(); }
    std::shared_ptr<UdpSession> sessionByFileId(int fileId) const;

    // UdpSessionHost
    void sendTo(const Packet& packet, const UdpAddress& to) override { UdpCore::sendTo(packet, to); }
    void sendBatch(const Packet* const* packets, int count, const UdpAddress& to) override {
        UdpCore::sendBatch(packets, count, to);
    }
    int setTimer(int kind, int delayMs, uint64_t value) override {
        return UdpCore::setTimer(kind, delayMs, value);
    }
    void killTimer(int id) override { UdpCore::killTimer(id); }
    void notify(int fileId, int type, int result, const QByteArray& json) override;
    void addWorker(int fileId) override;
    void removeWorker(int fileId) override;
    void wakeWorker() override;
    bool allowProbe(const UdpAddress& to) override;
    QByteArray ownUserId() const override { return m_userId; }
    UdpAddress relayAddress() const override { return m_relay; }
    Clock* clock() const override { return UdpCore::clock(); }
    bool relayOnly() const override { return m_options.relayOnly; }
    uint64_t maxRate() const override { return m_options.maxRate; }
    uint32_t features() const override { return m_options.features; }

protected:
    void onPacket(std::unique_ptr<Packet> packet, const UdpAddress& source) override;
    void onTimer(int kind, uint64_t value, int id) override;
    void onLoop() override;
    // Stops every thread and closes the socket; a subclass that overrides transmit calls it in
    // its own destructor.
    void shutdown();

private:
    void resolveRelay();
    void probeLocalAddress();
    void registerClient();
    // The keep-alive timer's step: the registration again when unanswered or due.
    void keepAlive();
    int nextFileId();
    void handleControl(const ControlPacket& p, const UdpAddress& source);
    void handleCreateSessionCmd(const ControlPacket& p, const UdpAddress& source);
    void handleCreateSessionResp(const ControlPacket& p);
    void createSendSession(const TransferRequest& request);
    void drainRequests();
    void queue(const TransferRequest& request);
    static uint32_t workerMain(void* self);
    void workerLoop();

    Options m_options;
    QByteArray m_userId;
    UdpAddress m_relay;
    UdpAddress m_local;
    UdpAddress m_public;
    mutable QMutex m_addressLock;
    std::atomic<bool> m_online{false};
    std::atomic<int> m_keepAliveTimer{0};
    // Whether the relay answered the latest registration, and when that one was sent: an
    // unanswered one goes again after a second instead of at the next keep-alive.
    std::atomic<bool> m_registerAnswered{false};
    std::atomic<int64_t> m_registeredAt{0};
    // Read by every thread of the transport, set by start() and cleared by shutdown(): the
    // context is written before the callback is published.
    std::atomic<TransferCallback> m_callback{nullptr};
    QObject* m_context = nullptr;

    QMutex m_queueLock;
    std::deque<TransferRequest> m_requests;
    QMutex m_idLock;

    // Changed on the receive thread only; the lock lets other threads take snapshots.
    mutable QMutex m_mapLock;
    std::map<uint32_t, std::shared_ptr<UdpSession>> m_bySessionId;
    std::map<int, std::shared_ptr<UdpSession>> m_byFileId;

    mutable QMutex m_workerLock;
    QWaitCondition m_workerWake;
    bool m_workerPending = false;
    std::atomic<uint64_t> m_workerWakeups{0};
    std::vector<std::shared_ptr<UdpSession>> m_workers;
    Win32Thread m_workerThread;
    ProbeBudget m_probes;
};
