// The relay server seen from plain sockets: registration and its answer, pairing a sender with a
// registered receiver, unknown receivers, relaying only between a session's two addresses, and
// registrations and sessions that lapse.

#include "platform/Clock.h"
#include "transfer/udp/ControlPacket.h"
#include "transfer/udp/DataPacket.h"
#include "transfer/udp/UTException.h"
#include "transfer/udp/UdpProtocol.h"
#include "transfer/udp/UdpRelay.h"
#include "transfer/udp/UdpSocket.h"
#include "transfer/udp/WireOrder.h"

#include <QtTest>

using namespace udp;

namespace {

// A plain UDP endpoint on loopback that stands in for one client of the relay. It has no thread
// and no retries of its own: a test sends one packet and then reads the answer, so answers a test
// does not read stay queued in the socket and would be taken for the next one.
struct Client {
    UdpSocket socket;
    UdpAddress address;

    // Binding to port 0 lets the system pick a free port. The address is then put together from
    // loopback and that port, so that tests can compare it with what the relay reports.
    Client() {
        socket.open();
        socket.bind(UdpAddress::loopback(0));
        address = UdpAddress::loopback(socket.localAddress().hostPort());
    }
    void send(const Packet& p, const UdpAddress& to) {
        uint8_t buf[MAX_DATAGRAM];
        socket.sendRaw(buf, p.write(buf, sizeof buf), to);
    }
    // The next datagram within `ms`, parsed; null when none came.
    std::unique_ptr<Packet> receive(int ms = 1000) {
        // Zero is a timeout and a negative value a failure; both come back as null, so a test that
        // expects silence can simply check for a null result.
        if (socket.waitReadable(ms) <= 0)
            return nullptr;
        std::unique_ptr<Packet> p;
        UdpAddress from;
        socket.receivePacket(p, from);
        return p;
    }
    // The packet belongs to `holder` and the returned pointer only looks into it: the next call
    // with the same holder frees it. A test that needs two answers side by side uses two holders.
    // A datagram that is not a control packet is taken off the socket as well, and gives null.
    const ControlPacket* control(std::unique_ptr<Packet>& holder, int ms = 1000) {
        holder = receive(ms);
        return holder && holder->type == PACKET_CONTROL ? static_cast<const ControlPacket*>(holder.get())
                                                        : nullptr;
    }
    // Sends the registration without waiting. Callers read the answer with control() before going
    // on, which proves that the relay has taken the registration in and clears the answer out of
    // the socket's queue. The local address is made up; its port 5123 goes out unswapped and comes
    // back in the pairing test.
    void registerAs(const QByteArray& uid, const UdpAddress& relay) {
        ControlPacket p(CMD_REGISTER);
        p.addBytes(TAG_UID, uid);
        p.addInt(TAG_LAN_IP, wire::addressFieldValue(UdpAddress::fromText("192.168.7.7", 0).ip));
        p.addShort(TAG_LAN_PORT, 5123);
        send(p, relay);
    }
};

// `reqId` is what makes a repeated request recognisable: the pairing test sends alice, bob and 7
// twice and gets the same session both times.
ControlPacket createSession(const QByteArray& from, const QByteArray& to, uint32_t reqId) {
    ControlPacket p(CMD_CREATE_SESSION);
    p.addBytes(TAG_UID, from);
    p.addBytes(TAG_RECV_ID, to);
    p.addInt(TAG_REQ_ID, reqId);
    return p;
}

// A missing packet and a missing field both give 0, so a lost answer shows up as a failed
// comparison and not as a null dereference. getShort() returns 0 when it found the field.
uint16_t stunResult(const ControlPacket* p) {
    uint16_t r = 0;
    return p && p->getShort(TAG_STUN_RESULT, r) == 0 ? r : 0;
}

} // namespace

// Each test starts its own relay on a free loopback port. The relay works in the background while
// the test blocks on its sockets, so the answers also serve as the signal that a step is done;
// counters without an answer to wait for have to be polled.
class tst_UdpRelay : public QObject {
    Q_OBJECT
private slots:
    void registrationIsAnsweredWithThePublicAddress() {
        UdpRelay relay{UdpRelay::Options()};
        relay.startRelay(0, UdpAddress::loopback(0).ip);
        Client c;
        c.registerAs("alice", relay.selfAddress());
        std::unique_ptr<Packet> h;
        const ControlPacket* a = c.control(h);
        QVERIFY(a);
        QCOMPARE(a->commandId, response(CMD_REGISTER));
        uint32_t ip = 0;
        uint16_t port = 0;
        QCOMPARE(a->getInt(TAG_WAN_IP, ip), 0);
        QCOMPARE(a->getShort(TAG_WAN_PORT, port), 0);
        UdpAddress seen;
        seen.ip = wire::addressFromField(ip);
        // The public port travels byte-swapped, unlike the local port, so it needs its own
        // conversion before the two addresses can be compared.
        seen.port = wire::portFromSwappedValue(port);
        QCOMPARE(seen.text(), c.address.text());
        QVERIFY(relay.isRegistered("alice"));
    }

    // On all interfaces the relay cannot tell its clients where it is: it needs to be told.
    void allInterfacesNeedAnAdvertisedAddress() {
        UdpRelay unnamed{UdpRelay::Options()};
        // Address 0 binds to all interfaces, and without an advertised address the start has to
        // throw.
        QVERIFY_EXCEPTION_THROWN(unnamed.startRelay(0, 0), UTException);
        UdpRelay::Options o;
        o.advertised = UdpAddress::fromText(QStringLiteral("192.0.2.7"), 0);
        UdpRelay named{o};
        named.startRelay(0, 0);
        QCOMPARE(named.advertised().ipText(), QByteArray("192.0.2.7"));
        // The advertised address was given with port 0; the port that was really bound takes its
        // place.
        QCOMPARE(named.advertised().hostPort(), named.boundPort());
        // Bound to one address, that address is what it tells.
        UdpRelay loopback{UdpRelay::Options()};
        loopback.startRelay(0, UdpAddress::loopback(0).ip);
        QCOMPARE(loopback.advertised().ipText(), QByteArray("127.0.0.1"));
    }

    // Walks one session through its whole life in order: refused, offered, repeated, answered,
    // relayed, turned. Each step relies on the ones before it having emptied the sockets.
    void pairingThroughTheRelay() {
        UdpRelay relay{UdpRelay::Options()};
        relay.startRelay(0, UdpAddress::loopback(0).ip);
        Client sender, receiver, stranger;
        std::unique_ptr<Packet> h;
        sender.registerAs("alice", relay.selfAddress());
        QVERIFY(sender.control(h));
        // Nobody called bob is registered yet.
        sender.send(createSession("alice", "bob", 7), relay.selfAddress());
        QCOMPARE(stunResult(sender.control(h)), uint16_t(STUN_UNKNOWN));
        receiver.registerAs("bob", relay.selfAddress());
        QVERIFY(receiver.control(h));
        // A sender that is not who registered from its address is refused.
        stranger.send(createSession("alice", "bob", 8), relay.selfAddress());
        // The name alice is registered, but from the sender's address. The stranger gets the same
        // result as for an unknown receiver.
        QCOMPARE(stunResult(stranger.control(h)), uint16_t(STUN_UNKNOWN));

        sender.send(createSession("alice", "bob", 7), relay.selfAddress());
        // The offer gets a holder of its own because `h` is reused for the sender's answer while
        // the offer is still being looked at.
        std::unique_ptr<Packet> offerHolder;
        const ControlPacket* offer = receiver.control(offerHolder);
        QVERIFY(offer);
        QCOMPARE(offer->commandId, uint32_t(CMD_CREATE_SESSION));
        const uint32_t sessionId = offer->sessionId;
        QVERIFY(sessionId != 0);
        // The sender hears "not ready" as soon as the offer has gone out; "found" comes only after
        // the receiver's answer below.
        QCOMPARE(stunResult(sender.control(h)), uint16_t(STUN_NOT_READY));
        // The same request again: the same session, offered again.
        sender.send(createSession("alice", "bob", 7), relay.selfAddress());
        QCOMPARE(receiver.control(h)->sessionId, sessionId);
        QCOMPARE(stunResult(sender.control(h)), uint16_t(STUN_NOT_READY));
        QCOMPARE(relay.sessionCount(), 1);

        // The receiver's answer names the two the other way round from the request: its own name
        // as the uid, the sender's as the other side. The request id 7 is the sender's.
        ControlPacket answer(response(CMD_CREATE_SESSION));
        answer.sessionId = sessionId;
        answer.addBytes(TAG_UID, QByteArray("bob"));
        answer.addBytes(TAG_RECV_ID, QByteArray("alice"));
        answer.addInt(TAG_REQ_ID, 7);
        receiver.send(answer, relay.selfAddress());
        const ControlPacket* found = sender.control(h);
        QCOMPARE(stunResult(found), uint16_t(STUN_FOUND));
        QCOMPARE(found->sessionId, sessionId);
        uint32_t ip = 0;
        uint16_t port = 0;
        found->getInt(TAG_WAN_IP, ip);
        found->getShort(TAG_WAN_PORT, port);
        UdpAddress pub;
        pub.ip = wire::addressFromField(ip);
        pub.port = wire::portFromSwappedValue(port);
        // The sender learns the address the relay saw bob at, which is where a direct probe has to
        // go.
        QCOMPARE(pub.text(), receiver.address.text());
        found->getShort(TAG_LAN_PORT, port);
        // The local port passes through the relay as registered, without a swap.
        QCOMPARE(int(port), 5123);

        // Relayed both ways between the two, and from nobody else.
        DataPacket d;
        d.sessionId = sessionId;
        d.seq = 3;
        sender.send(d, relay.selfAddress());
        std::unique_ptr<Packet> got = receiver.receive();
        QVERIFY(got && got->type == PACKET_DATA);
        QCOMPARE(static_cast<DataPacket*>(got.get())->seq, 3u);
        ControlPacket beat(CMD_HEART_BEAT);
        beat.sessionId = sessionId;
        receiver.send(beat, relay.selfAddress());
        QCOMPARE(sender.control(h)->commandId, uint32_t(CMD_HEART_BEAT));
        stranger.send(d, relay.selfAddress());
        // Silence can only be shown by waiting: 200 ms keeps the test short and is ample on
        // loopback.
        QVERIFY(!receiver.receive(200));
        // The data packet and the heartbeat make two. The stranger's packet, the offers and the
        // answers do not count as relayed.
        QCOMPARE(relay.relayedCount(), uint64_t(2));

        // The turn request reaches the receiver with the relay's address.
        ControlPacket turn(CMD_REQUEST_TURN);
        turn.sessionId = sessionId;
        sender.send(turn, relay.selfAddress());
        const ControlPacket* toReceiver = receiver.control(h);
        QCOMPARE(toReceiver->commandId, uint32_t(CMD_REQUEST_TURN));
        toReceiver->getShort(TAG_WAN_PORT, port);
        // In the turn request the port is in plain order, so it is compared without
        // portFromSwappedValue().
        QCOMPARE(port, relay.boundPort());
    }

    // On the fake clock: both register at 0 s and are still there at 29 s. Bob registers again at
    // 29 s, so at 31 s alice is gone while bob is 2 s old. At 91 s bob and the session have lapsed
    // too. The session outlives alice's registration at 31 s, so the two have separate time
    // limits.
    void registrationsAndSessionsLapse() {
        // Declared before the relay, which keeps a pointer to it, so that it is destroyed after
        // the relay.
        FakeClock clock;
        UdpRelay relay(UdpRelay::Options(), &clock);
        relay.startRelay(0, UdpAddress::loopback(0).ip);
        Client sender, receiver;
        std::unique_ptr<Packet> h;
        sender.registerAs("alice", relay.selfAddress());
        QVERIFY(sender.control(h));
        receiver.registerAs("bob", relay.selfAddress());
        QVERIFY(receiver.control(h));
        sender.send(createSession("alice", "bob", 1), relay.selfAddress());
        QVERIFY(receiver.control(h));
        QVERIFY(sender.control(h));
        clock.advance(29000);
        relay.sweep();
        QCOMPARE(relay.registrationCount(), 2);
        // A keep-alive from bob keeps him.
        receiver.registerAs("bob", relay.selfAddress());
        // The answer must be in before the clock moves on, or bob's renewal could be stamped with
        // the later time.
        QVERIFY(receiver.control(h));
        clock.advance(2000);
        relay.sweep();
        QVERIFY(!relay.isRegistered("alice"));
        QVERIFY(relay.isRegistered("bob"));
        QCOMPARE(relay.sessionCount(), 1);
        clock.advance(60000);
        relay.sweep();
        QCOMPARE(relay.sessionCount(), 0);
        QCOMPARE(relay.registrationCount(), 0);
    }

    // Two sockets register under one name. The offer has to reach the second one, and the first
    // must hear nothing.
    void newestRegistrationWins() {
        UdpRelay relay{UdpRelay::Options()};
        relay.startRelay(0, UdpAddress::loopback(0).ip);
        Client first, second, sender;
        std::unique_ptr<Packet> h;
        first.registerAs("bob", relay.selfAddress());
        QVERIFY(first.control(h));
        second.registerAs("bob", relay.selfAddress());
        QVERIFY(second.control(h));
        sender.registerAs("alice", relay.selfAddress());
        QVERIFY(sender.control(h));
        sender.send(createSession("alice", "bob", 1), relay.selfAddress());
        QVERIFY(second.control(h));
        QVERIFY(!first.receive(200));
    }

    // A session's first datagrams pass at once, before any time has gone by (the clock stands
    // still here): the cap's burst is there from the start.
    void firstBurstPassesAtOnce() {
        FakeClock clock;
        UdpRelay::Options o;
        o.rateCap = 100000; // 10 kB may pass at once
        UdpRelay relay(o, &clock);
        relay.startRelay(0, UdpAddress::loopback(0).ip);
        Client sender, receiver;
        std::unique_ptr<Packet> h;
        sender.registerAs("alice", relay.selfAddress());
        QVERIFY(sender.control(h));
        receiver.registerAs("bob", relay.selfAddress());
        QVERIFY(receiver.control(h));
        sender.send(createSession("alice", "bob", 1), relay.selfAddress());
        // Creating the session is enough for data to be relayed: bob never answers the offer in
        // this test.
        const uint32_t id = receiver.control(h)->sessionId;
        QVERIFY(sender.control(h));
        DataPacket d;
        d.sessionId = id;
        d.payloadLength = 1000;
        // Five payloads of 1000 bytes are about 5 kB with their headers, well under the 10 kB, so
        // none may be dropped even though the budget cannot grow on a clock that stands still.
        for (int i = 0; i < 5; ++i)
            sender.send(d, relay.selfAddress());
        for (int i = 0; i < 5; ++i) {
            std::unique_ptr<Packet> got = receiver.receive();
            QVERIFY(got && got->type == PACKET_DATA);
        }
        QCOMPARE(relay.cappedCount(), uint64_t(0));
    }

    void relayedTrafficIsCapped() {
        UdpRelay::Options o;
        o.rateCap = 100000; // 10 kB may pass at once
        UdpRelay relay(o);
        relay.startRelay(0, UdpAddress::loopback(0).ip);
        Client sender, receiver;
        std::unique_ptr<Packet> h;
        sender.registerAs("alice", relay.selfAddress());
        QVERIFY(sender.control(h));
        receiver.registerAs("bob", relay.selfAddress());
        QVERIFY(receiver.control(h));
        sender.send(createSession("alice", "bob", 1), relay.selfAddress());
        const uint32_t id = receiver.control(h)->sessionId;
        QVERIFY(sender.control(h));
        QTest::qWait(150);
        DataPacket d;
        d.sessionId = id;
        d.payloadLength = 1000;
        for (int i = 0; i < 40; ++i)
            sender.send(d, relay.selfAddress());
        // Every datagram ends up in one of the two counters, so a sum of 40 means that the relay
        // has dealt with them all. It works in the background, hence the polling.
        QTRY_COMPARE_WITH_TIMEOUT(relay.relayedCount() + relay.cappedCount(), uint64_t(40), 2000);
        // Forty datagrams carry 40 kB against a burst of 10 kB, so roughly ten pass. The bounds
        // are loose because this relay runs on the real clock and its budget grows while the
        // sending goes on.
        QVERIFY(relay.cappedCount() > 20);
        QVERIFY(relay.relayedCount() >= 5);
    }
};

// Runs the tests with a core application, without a GUI. The moc file is included below because
// the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(tst_UdpRelay)
#include "tst_UdpRelay.moc"
