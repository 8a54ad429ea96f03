#pragma once
// The TCP connection to the messaging server. Lives on a thread of its own (the socket thread):
// frames and writes queued messages, cuts received bytes into frames, has them decoded and
// hands them to the message manager through the receive queue. Every request with a time-out
// gets a timer, so it ends with exactly one outcome in the receive queue: its answer or a
// time-out message.
//
// Threads: queueSend, takeReceived and waitReceived may be called from any thread; the slots,
// the frame reader and the timer table belong to the socket thread.

#include <QHash>
#include <QList>
#include <QMutex>
#include <QTcpSocket>
#include <QTimer>
#include <QWaitCondition>

#include <functional>

#include "zul/ZulFrame.h"

class ZulMessage;
class QThread;

class ZulSdk : public QTcpSocket {
    Q_OBJECT
public:
    class ZulTimer : public QTimer {
    public:
        ZulTimer(int command, int sequence, ZulSdk* owner);
        ~ZulTimer() override;
        int command() const { return m_command; }
        int sequence() const { return m_sequence; }

    protected:
        void timerEvent(QTimerEvent* event) override;

    private:
        int m_command;
        int m_sequence;
        ZulSdk* m_owner;
    };

    explicit ZulSdk(QObject* parent = nullptr);
    ~ZulSdk() override;

    // Moves the socket into `thread` and starts it. Called once.
    void startOn(QThread* thread);

    // Takes ownership; exactly one later doSendMessage per call.
    void queueSend(ZulMessage* message);
    ZulMessage* takeReceived();
    void pushReceived(ZulMessage* message);
    // Waits up to `ms` (no limit when negative) for the receive queue to become non-empty, or
    // for wakeReceivers.
    void waitReceived(int ms);
    // Wakes a waiter without a message (shutdown); a waiter that comes later returns at once.
    void wakeReceivers();

    // Called on the socket thread at each heartbeat tick.
    void setHeartHandler(std::function<void()> handler) { m_heartHandler = std::move(handler); }

    // Socket thread only.
    void armTimer(int timeoutMs, int command, int sequence);
    bool cancelTimer(int sequence);
    int pendingTimerCount() const { return m_timers.size(); }

signals:
    void sig_sendMessage();
    // The peer broke the framing (impossible length); the connection has been dropped.
    void sigProtocolError();

public slots:
    void doSendMessage();
    void handleData();
    void doConnectToHost(QString url, int port);
    void doClose();
    void sendHeart();

private slots:
    void onConnected();

private:
    void timerExpired(ZulTimer* timer);
    void deliver(ZulMessage* message);

    QMutex m_sendMutex;
    QList<ZulMessage*> m_sendQueue;
    QMutex m_recvMutex;
    QWaitCondition m_recvCond;
    QList<ZulMessage*> m_recvQueue;
    bool m_woken = false;
    zul::ZulFrameReader m_reader;
    QHash<int, ZulTimer*> m_timers;
    std::function<void()> m_heartHandler;
};
