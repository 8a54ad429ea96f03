/*
 * Turns a session's calls into in-memory lists that a test can compare. sendTo writes each packet
 * to a buffer and parses it back, so the recorded controls and naks hold what the wire form
 * carries. setTimer merely files an entry in a map; a test finds it with pendingTimer and removes
 * it with takeTimer before acting on it. Calling clearRecords between two steps lets a test check
 * one exchange at a time.
 */
#pragma once
// A recording stand-in for the transport that sessions talk to, on a fake clock: what they send
// (command names and where to), the timers they arm and what they report. Tests fire timers and
// feed packets by hand, so a state table runs without sockets or sleeping.

#include "platform/Clock.h"
#include "transfer/udp/ControlPacket.h"
#include "transfer/udp/DataPacket.h"
#include "transfer/udp/NakPacket.h"
#include "transfer/udp/UdpProtocol.h"
#include "transfer/udp/UdpSessionHost.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <memory>

// Looks the command up without its response bit and adds "_R" when the bit was set, so the answer
// to CMD_FINISH reads "FINISH_R". A command that the table lacks shows as its hex digits.
inline QString udpCommandName(uint32_t c) {
    using namespace udp;
    static const QMap<uint32_t, QString> names = {
        {CMD_REGISTER, "REGISTER"},         {CMD_WAN_STUN_TEST, "WAN"}, {CMD_CREATE_SESSION, "CREATE"},
        {CMD_AGREE_TRANSFER, "AGREE"},      {CMD_FINISH, "FINISH"},     {CMD_REQUEST_TURN, "TURN"},
        {CMD_CREATE_TURN_SESSION, "CTURN"}, {CMD_FILE_REQ, "FILEREQ"},  {CMD_LAN_STUN_TEST, "LAN"},
        {CMD_CANCEL_TRANSFER, "CANCEL"},    {CMD_HEART_BEAT, "HB"},     {CMD_OFFLINE_CANCEL, "OFFLINE"},
    };
    const bool resp = c & RESPONSE_BIT;
    const QString n = names.value(c & ~RESPONSE_BIT, QString::number(c, 16));
    return resp ? n + QStringLiteral("_R") : n;
}

struct UdpTestTimer {
    int kind = 0;
    int delay = 0;
    int id = 0;
    uint64_t value = 0;
};

class UdpTestHost : public UdpSessionHost {
public:
    UdpTestHost() {
        relay = UdpAddress::fromText(QStringLiteral("10.0.0.1"), 3478);
        labels.insert(relay, QStringLiteral("relay"));
    }

    void sendTo(const Packet& packet, const UdpAddress& to) override {
        QMutexLocker l(&lock);
        uint8_t buf[udp::MAX_DATAGRAM];
        const int n = packet.write(buf, sizeof buf);
        std::unique_ptr<Packet> copy = Packet::parse(buf, n);
        const QString where = labels.value(to, QString::fromLatin1(to.text()));
        if (packet.type == udp::PACKET_CONTROL) {
            // The cast relies on parse giving back the same kind of packet as was written.
            const auto* c = static_cast<const ControlPacket*>(copy.get());
            sent << udpCommandName(c->commandId) + QLatin1Char('>') + where;
            controls.push_back(*c);
        } else if (packet.type == udp::PACKET_NAK) {
            naks.push_back(*static_cast<const NakPacket*>(copy.get()));
            sent << QStringLiteral("NAK>") + where;
        } else if (packet.type == udp::PACKET_DATA) {
            // Data packets are counted but leave no entry in sent, so the list stays a plain
            // dialogue of commands and NAKs.
            ++dataSent;
        }
    }
    int setTimer(int kind, int delayMs, uint64_t value) override {
        QMutexLocker l(&lock);
        // Ids start at 1 and are not used again, which keeps 0 free as pendingTimer's "none" and
        // makes a higher id mean a later timer.
        const int id = ++nextId;
        timers.insert(id, UdpTestTimer{kind, delayMs, id, value});
        return id;
    }
    void killTimer(int id) override {
        QMutexLocker l(&lock);
        timers.remove(id);
    }
    void notify(int, int type, int result, const QByteArray& json) override {
        QMutexLocker l(&lock);
        // A result of 0 is left out: type 3 gives "3", and type 3 with result 5 gives "3:5".
        notes << (result ? QStringLiteral("%1:%2").arg(type).arg(result) : QString::number(type));
        lastJson = json;
    }
    void addWorker(int fileId) override { workers << fileId; }
    void removeWorker(int fileId) override { workers.removeAll(fileId); }
    QByteArray ownUserId() const override { return me; }
    UdpAddress relayAddress() const override { return relay; }
    Clock* clock() const override { return const_cast<FakeClock*>(&fakeClock); }
    bool relayOnly() const override { return onlyRelay; }
    uint64_t maxRate() const override { return rate; }
    bool runsDataThreads() const override { return false; }

    // The pending timer of a kind armed last (0 when none).
    int pendingTimer(int kind) const {
        int found = 0;
        for (const UdpTestTimer& t : timers)
            if (t.kind == kind && t.id > found)
                found = t.id;
        return found;
    }
    // Removes the timer as it returns it, so it no longer counts as pending. An unknown id gives a
    // default entry with id 0.
    UdpTestTimer takeTimer(int id) { return timers.take(id); }
    // Timers, workers, lastJson and the dataSent count stay as they are.
    void clearRecords() {
        sent.clear();
        notes.clear();
        controls.clear();
        naks.clear();
    }

    QMutex lock;
    FakeClock fakeClock;
    QByteArray me = "me-uid";
    UdpAddress relay;
    // Names used in sent; an address without a label appears as its text.
    QMap<UdpAddress, QString> labels;
    bool onlyRelay = false;
    uint64_t rate = udp::DEFAULT_MAX_RATE;
    QStringList sent;
    QList<ControlPacket> controls;
    QList<NakPacket> naks;
    int dataSent = 0;
    QStringList notes;
    QByteArray lastJson;
    QMap<int, UdpTestTimer> timers;
    QList<int> workers;
    int nextId = 0;
};
