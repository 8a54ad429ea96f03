/*
 * Carries messages between a TCP socket, which lives on its own thread, and callers on other
 * threads. Outgoing messages wait in a locked queue, and one queued signal per message has the
 * socket thread frame and write it and start a timer under its sequence number. Incoming bytes are
 * cut into frames and decoded; pushes go straight to the receive queue, while responses must first
 * match a running timer. An expired timer puts a time-out message in the same queue, so a consumer
 * sees answers, pushes and time-outs in one stream.
 */
#include "zul/zulsdk.h"

#include <google/protobuf/message.h>

#include <QThread>

#include <QTimerEvent>
#include <climits>

#include "app/FileLogger.h"
#include "zul/Buffer.h"
#include "zul/ZulCodec.h"
#include "zul/ZulMessage.h"
#include "zulmsg.pb.h"

namespace {

FileLogger* msgLog() {
    return LoggerRegistry::instance()->getLogger(QString::fromLatin1(LogName::Msg), QString(), 5, false);
}

// Content never reaches the log: passwords, tokens and chat bodies are message fields.
void logMessage(const char* direction, const google::protobuf::Message& message, int32_t sequence) {
    msgLog()->print(3, "[%s][%s] %s", direction, message.GetDescriptor()->full_name().c_str(),
                    zul::logSummary(message, sequence).constData());
}

} // namespace

ZulSdk::ZulTimer::ZulTimer(int command, int sequence, ZulSdk* owner)
    : m_command(command), m_sequence(sequence), m_owner(owner) {
    setSingleShot(true);
}

ZulSdk::ZulTimer::~ZulTimer() = default;

// Handles its own tick by calling the owner directly, so timeout() is not emitted for it.
void ZulSdk::ZulTimer::timerEvent(QTimerEvent* event) {
    if (event->timerId() == timerId() && isActive())
        m_owner->timerExpired(this);
    else
        QTimer::timerEvent(event);
}

ZulSdk::ZulSdk(QObject* parent) : QTcpSocket(parent) {}

ZulSdk::~ZulSdk() {
    abort();
    m_reader.reset();
    // Timers hold a bare pointer to this object, so they are stopped and deleted here at once
    // instead of through deleteLater().
    for (ZulTimer* t : qAsConst(m_timers)) {
        t->stop();
        delete t;
    }
    m_timers.clear();
    {
        QMutexLocker l(&m_recvMutex);
        qDeleteAll(m_recvQueue);
        m_recvQueue.clear();
    }
    {
        QMutexLocker l(&m_sendMutex);
        qDeleteAll(m_sendQueue);
        m_sendQueue.clear();
    }
    qvLog(LogName::Info)->print(3, "[Zul] ZulSdk::~ZulSdk()");
}

// The socket must have no parent, because Qt refuses to move a child object to another thread.
void ZulSdk::startOn(QThread* thread) {
    moveToThread(thread);
    // Queued on purpose: queueSend() emits while holding m_sendMutex, and a direct call would try
    // to lock it again.
    connect(this, &ZulSdk::sig_sendMessage, this, &ZulSdk::doSendMessage, Qt::QueuedConnection);
    connect(this, &QIODevice::readyRead, this, &ZulSdk::handleData);
    connect(this, &QAbstractSocket::connected, this, &ZulSdk::onConnected);
    thread->start();
}

void ZulSdk::onConnected() {
    // Qt applies socket options only to an open socket.
    setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    // A chat frame is small and written whole: it goes out at once instead of waiting for the
    // acknowledgement of the frame before it (up to the server's delayed-ACK time).
    setSocketOption(QAbstractSocket::LowDelayOption, 1);
}

// Takes ownership; doSendMessage() deletes the message after handling it.
void ZulSdk::queueSend(ZulMessage* message) {
    QMutexLocker l(&m_sendMutex);
    m_sendQueue.append(message);
    emit sig_sendMessage();
}

ZulMessage* ZulSdk::takeReceived() {
    QMutexLocker l(&m_recvMutex);
    return m_recvQueue.isEmpty() ? nullptr : m_recvQueue.takeFirst();
}

void ZulSdk::pushReceived(ZulMessage* message) {
    QMutexLocker l(&m_recvMutex);
    m_recvQueue.append(message);
    m_recvCond.wakeAll();
}

// Can return with nothing queued, after a time-out or wakeReceivers(), so the caller must expect
// null from takeReceived(). A negative ms waits without limit.
void ZulSdk::waitReceived(int ms) {
    QMutexLocker l(&m_recvMutex);
    // The wake-up is checked under the mutex, so one given just before the wait is not lost.
    if (m_recvQueue.isEmpty() && !m_woken)
        m_recvCond.wait(&m_recvMutex, ms < 0 ? ULONG_MAX : ulong(ms));
    m_woken = false;
}

void ZulSdk::wakeReceivers() {
    QMutexLocker l(&m_recvMutex);
    m_woken = true;
    m_recvCond.wakeAll();
}

// Keeps one timer per sequence: reusing a number that is still pending replaces the old timer,
// which then never reports.
void ZulSdk::armTimer(int timeoutMs, int command, int sequence) {
    auto* timer = new ZulTimer(command, sequence, this);
    if (ZulTimer* old = m_timers.value(sequence)) {
        old->stop();
        old->deleteLater();
    }
    m_timers.insert(sequence, timer);
    timer->start(timeoutMs);
}

bool ZulSdk::cancelTimer(int sequence) {
    ZulTimer* timer = m_timers.take(sequence);
    if (!timer)
        return false;
    timer->stop();
    timer->deleteLater();
    return true;
}

// Runs inside the timer's own event handler, which is why cancelTimer() uses deleteLater().
// Removing the entry also makes deliver() drop an answer that arrives late: if request 7 expires,
// a later response 7 finds no timer.
void ZulSdk::timerExpired(ZulTimer* timer) {
    const int sequence = timer->sequence();
    const int command = timer->command();
    auto* msg = new ZulMessage;
    msg->command = zulmsg::ETimeout;
    msg->sequence = sequence;
    auto* body = new zulmsg::TimeoutMsg;
    body->set_id(uint32_t(sequence));
    if (zulmsg::RequestType_IsValid(command))
        body->set_type(zulmsg::RequestType(command));
    msg->setMessage(body);
    cancelTimer(sequence);
    pushReceived(msg);
}

void ZulSdk::doSendMessage() {
    ZulMessage* msg = nullptr;
    {
        QMutexLocker l(&m_sendMutex);
        if (!m_sendQueue.isEmpty())
            msg = m_sendQueue.takeFirst();
    }
    if (!msg)
        return;
    if (const google::protobuf::Message* body = msg->message()) {
        logMessage("UP", *body, msg->sequence);
        Buffer buf(1024);
        zul::writeFrame(buf, uint32_t(msg->command), *body);
        // Without a connection the request is lost; its timer then reports the time-out.
        if (state() == QAbstractSocket::ConnectedState)
            write(buf.peek(), qint64(buf.readableBytes()));
        // Arming after the write loses no fast answer, since handleData() runs on this same
        // thread. With a timeout of 0 or less no timer exists, so deliver() would discard the
        // response.
        if (msg->timeout > 0)
            armTimer(msg->timeout, msg->command, msg->sequence);
    }
    delete msg;
}

void ZulSdk::deliver(ZulMessage* msg) {
    if (msg->response) {
        // Only an answer that something still waits for is delivered: after its time-out, or
        // to no request at all, it is dropped.
        if (cancelTimer(msg->sequence))
            pushReceived(msg);
        else
            delete msg;
    } else {
        pushReceived(msg);
    }
}

void ZulSdk::handleData() {
    const QByteArray data = readAll();
    if (data.isEmpty())
        return;
    m_reader.append(data.constData(), size_t(data.size()));
    // One read may hold several frames or only part of one; the reader keeps an incomplete tail
    // for the next call.
    for (;;) {
        zul::FrameView frame;
        const auto status = m_reader.next(&frame);
        if (status == zul::ZulFrameReader::Status::NeedMore)
            return;
        if (status == zul::ZulFrameReader::Status::BadChecksum) {
            qvLog(LogName::Info)->print(1, "[Zul] frame with a bad checksum dropped");
            continue;
        }
        // Without a usable length the next frame's start cannot be found, so the connection is
        // given up. The reader is emptied before the signal, so a receiver may reconnect from it.
        if (status == zul::ZulFrameReader::Status::ProtocolError) {
            qvLog(LogName::Info)
                ->print(1, "[Zul] impossible frame length %u, connection dropped", m_reader.badLength());
            abort();
            m_reader.reset();
            emit sigProtocolError();
            return;
        }
        ZulMessage* msg = zul::decodeZulMessage(frame.body, frame.bodySize, frame.command);
        if (!msg)
            continue;
        logMessage("DOWN", *msg->message(), msg->sequence);
        deliver(msg);
    }
}

void ZulSdk::doConnectToHost(QString url, int port) {
    abort();
    // A partial frame left from the previous connection would otherwise be joined to the new
    // stream's first bytes.
    m_reader.reset();
    connectToHost(url, quint16(port), QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
}

void ZulSdk::doClose() {
    close();
    // close() alone may wait for unsent bytes; abort() discards them and ends the connection
    // immediately.
    abort();
    m_reader.reset();
}

void ZulSdk::sendHeart() {
    if (m_heartHandler)
        m_heartHandler();
}
