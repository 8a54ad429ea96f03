#pragma once
// Two transports and a relay on 127.0.0.1 in one process, with a link between them that a
// test can make lossy: seeded drops, duplicates, reordering, truncation, flipped bits, a
// blackout, or a rewrite of chosen datagrams. Events of both transports are recorded.

#include "transfer/udp/ControlPacket.h"
#include "transfer/udp/UdpProtocol.h"
#include "transfer/udp/UdpRelay.h"
#include "transfer/udp/UdpTransport.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QObject>
#include <QTest>

#include <functional>
#include <random>

struct UdpEvent {
    int fileId = 0;
    int type = 0;
    int result = 0;
    QByteArray json;
};

class UdpEventLog : public QObject {
public:
    static int callback(int fileId, int type, int result, const char* json, QObject* context) {
        auto* log = static_cast<UdpEventLog*>(context);
        QMutexLocker l(&log->m_lock);
        log->m_events.append(UdpEvent{fileId, type, result, QByteArray(json)});
        return 0;
    }
    QList<UdpEvent> events() const {
        QMutexLocker l(&m_lock);
        return m_events;
    }
    // The first event of `type` (for `fileId` unless -1), waiting up to `ms`.
    bool waitFor(int type, int fileId, int ms, UdpEvent* out = nullptr) const {
        QElapsedTimer t;
        t.start();
        for (;;) {
            for (const UdpEvent& e : events()) {
                if (e.type == type && (fileId < 0 || e.fileId == fileId)) {
                    if (out)
                        *out = e;
                    return true;
                }
            }
            if (t.elapsed() >= ms)
                return false;
            QTest::qWait(5);
        }
    }
    // The outcome reported for a transfer: done, cancelled or failed, with its result.
    QString outcome(int fileId) const {
        for (const UdpEvent& e : events())
            if (e.fileId == fileId && (e.type == udp::NOTIFY_DONE || e.type == udp::NOTIFY_FAILED ||
                                       e.type == udp::NOTIFY_CANCELLED || e.type == udp::NOTIFY_OFFLINE))
                return e.result ? QStringLiteral("%1:%2").arg(e.type).arg(e.result) : QString::number(e.type);
        return QString();
    }
    // What happened to a transfer, for a failure message: each event's type in order, with the
    // last progress report's text.
    QString story(int fileId) const {
        QStringList types;
        QByteArray lastProgress;
        for (const UdpEvent& e : events()) {
            if (fileId >= 0 && e.fileId != fileId)
                continue;
            if (e.type == udp::NOTIFY_PROGRESS) {
                lastProgress = e.json;
                if (!types.isEmpty() && types.last() == QLatin1String("2"))
                    continue;
            }
            types << (e.result ? QStringLiteral("%1:%2").arg(e.type).arg(e.result) : QString::number(e.type));
        }
        return types.join(QLatin1Char(' ')) + QStringLiteral(" | last progress ") +
               QString::fromUtf8(lastProgress);
    }
    int count(int type) const {
        int n = 0;
        for (const UdpEvent& e : events())
            n += e.type == type ? 1 : 0;
        return n;
    }

private:
    mutable QMutex m_lock;
    QList<UdpEvent> m_events;
};

struct LinkFaults {
    double drop = 0;
    double duplicate = 0;
    double reorder = 0;
    double truncate = 0;
    double flip = 0;
};

class LinkTransport : public UdpTransport {
public:
    using UdpTransport::UdpTransport;
    ~LinkTransport() override { shutdown(); }

    void setFaults(const LinkFaults& f, unsigned seed) {
        QMutexLocker l(&m_lock);
        m_faults = f;
        m_random.seed(seed);
    }
    void setBlackout(bool on) { m_blackout = on; }
    // Changes (or drops, by returning false) an outgoing datagram.
    void setRewrite(std::function<bool(QByteArray&)> rewrite) {
        QMutexLocker l(&m_lock);
        m_rewrite = std::move(rewrite);
    }
    uint64_t dataSent() const { return m_dataSent; }

protected:
    void transmit(const uint8_t* data, int length, const UdpAddress& to) override {
        if (length > 0 && data[0] == udp::PACKET_DATA)
            ++m_dataSent;
        if (m_blackout)
            return;
        QByteArray d(reinterpret_cast<const char*>(data), length);
        QByteArray held;
        UdpAddress heldTo;
        int copies = 1;
        {
            QMutexLocker l(&m_lock);
            if (m_rewrite && !m_rewrite(d))
                return;
            std::uniform_real_distribution<double> u(0, 1);
            if (u(m_random) < m_faults.drop)
                return;
            if (u(m_random) < m_faults.truncate)
                d.truncate(int(u(m_random) * d.size()));
            if (u(m_random) < m_faults.flip && !d.isEmpty()) {
                const int at = int(u(m_random) * d.size()) % d.size();
                d[at] = char(d[at] ^ (1 << (at % 8)));
            }
            if (u(m_random) < m_faults.duplicate)
                copies = 2;
            if (u(m_random) < m_faults.reorder && m_held.isEmpty()) {
                m_held = d;
                m_heldTo = to;
                return;
            }
            held.swap(m_held);
            heldTo = m_heldTo;
        }
        for (int i = 0; i < copies; ++i)
            UdpTransport::transmit(reinterpret_cast<const uint8_t*>(d.constData()), d.size(), to);
        if (!held.isEmpty())
            UdpTransport::transmit(reinterpret_cast<const uint8_t*>(held.constData()), held.size(), heldTo);
    }

    // A clean link hands batches to the real batched send; a faulty one takes them apart.
    void transmitBatch(const uint8_t* data, int stride, const int* lengths, int count,
                       const UdpAddress& to) override {
        bool clean;
        {
            QMutexLocker l(&m_lock);
            clean = !m_blackout && !m_rewrite && m_held.isEmpty() && m_faults.drop == 0 &&
                    m_faults.duplicate == 0 && m_faults.reorder == 0 && m_faults.truncate == 0 &&
                    m_faults.flip == 0;
        }
        if (clean) {
            for (int i = 0; i < count; ++i)
                if (lengths[i] > 0 && data[size_t(i) * size_t(stride)] == udp::PACKET_DATA)
                    ++m_dataSent;
            UdpTransport::transmitBatch(data, stride, lengths, count, to);
            return;
        }
        for (int i = 0; i < count; ++i)
            transmit(data + size_t(i) * size_t(stride), lengths[i], to);
    }

private:
    QMutex m_lock;
    LinkFaults m_faults;
    std::mt19937 m_random{1};
    std::atomic<bool> m_blackout{false};
    std::function<bool(QByteArray&)> m_rewrite;
    QByteArray m_held;
    UdpAddress m_heldTo;
    std::atomic<uint64_t> m_dataSent{0};
};

struct UdpPair {
    // The logs are the transports' callback contexts: their threads report into them until the
    // transports are shut down, so the logs are made first and go last.
    UdpRelay relay{UdpRelay::Options()};
    UdpEventLog aliceLog;
    UdpEventLog bobLog;
    std::unique_ptr<LinkTransport> alice;
    std::unique_ptr<LinkTransport> bob;

    bool start(bool relayOnly, uint64_t maxRate = udp::DEFAULT_MAX_RATE) {
        relay.startRelay(0, UdpAddress::loopback(0).ip);
        UdpTransport::Options o;
        o.relayHost = QStringLiteral("127.0.0.1");
        o.relayPort = relay.boundPort();
        o.relayOnly = relayOnly;
        o.maxRate = maxRate;
        o.searchFrom = 0;
        o.bindIp = UdpAddress::loopback(0).ip;
        alice = std::make_unique<LinkTransport>(o);
        bob = std::make_unique<LinkTransport>(o);
        alice->start("alice", &UdpEventLog::callback, &aliceLog);
        bob->start("bob", &UdpEventLog::callback, &bobLog);
        QElapsedTimer t;
        t.start();
        while (!(relay.isRegistered("alice") && relay.isRegistered("bob")) && t.elapsed() < 5000)
            QTest::qWait(5);
        return alice->isRunning() && bob->isRunning() && relay.isRegistered("alice") &&
               relay.isRegistered("bob");
    }

    // Offers the file to bob and accepts it into `target`: bob's transfer id, or -1.
    int offerAndAccept(const QString& source, const QString& target, int* aliceId = nullptr,
                       int timeoutMs = 10000) {
        const int id =
            alice->sendFile("bob", source.toLocal8Bit(), QFileInfo(source).fileName().toUtf8(), 0, 0);
        if (aliceId)
            *aliceId = id;
        if (id <= 0)
            return -1;
        UdpEvent offer;
        const int before = bobLog.count(udp::NOTIFY_OFFER);
        QElapsedTimer t;
        t.start();
        while (bobLog.count(udp::NOTIFY_OFFER) == before && t.elapsed() < timeoutMs)
            QTest::qWait(5);
        const QList<UdpEvent> all = bobLog.events();
        for (int i = all.size() - 1; i >= 0; --i)
            if (all[i].type == udp::NOTIFY_OFFER) {
                offer = all[i];
                break;
            }
        if (offer.fileId == 0)
            return -1;
        if (!QFileInfo::exists(target)) {
            QFile f(target);
            f.open(QIODevice::WriteOnly);
        }
        bob->postCommand(offer.fileId, udp::REQ_ACCEPT, target.toLocal8Bit());
        return offer.fileId;
    }
};

inline QByteArray udpFileDigest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result().toHex();
}

inline bool udpWritePattern(const QString& path, qint64 size, unsigned seed) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    std::mt19937 r(seed);
    QByteArray chunk(1 << 16, 0);
    for (qint64 done = 0; done < size;) {
        for (int i = 0; i < chunk.size(); i += 4) {
            const uint32_t v = r();
            memcpy(chunk.data() + i, &v, 4);
        }
        const qint64 n = qMin<qint64>(chunk.size(), size - done);
        if (f.write(chunk.constData(), n) != n)
            return false;
        done += n;
    }
    return true;
}
