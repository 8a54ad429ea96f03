// Both sides of a transfer's dialogue as state tables: a script of received packets, fired
// timers and user commands against a recording host on a fake clock, and what the session then
// is, has sent (command > destination) and has reported (type[:result]).

#include "UdpTestHost.h"

#include "transfer/udp/UdpP2pDownSession.h"
#include "transfer/udp/UdpP2pUpSession.h"
#include "transfer/udp/WireOrder.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace udp;

namespace {

// Read in both directions: fire() looks up the kind by name, and pendingRetry() the name by kind.
// Each kind may therefore stand here only once, or the name reported for a retry would be
// ambiguous.
const QMap<QString, int> kTimerKinds = {
    {"CREATE", TIMER_CREATE_SESSION}, {"LAN", TIMER_LAN_STUN},      {"WAN", TIMER_WAN_STUN},
    {"TURN", TIMER_REQUEST_TURN},     {"CTURN", TIMER_CREATE_TURN}, {"FILEREQ", TIMER_FILE_REQ},
    {"FINISH", TIMER_FINISH},         {"CANCEL", TIMER_CANCEL},     {"OFFLINE", TIMER_OFFLINE_CANCEL},
    {"HB", TIMER_HEARTBEAT},          {"AGREE", TIMER_AGREE},       {"NAK", TIMER_NAK},
    {"REMOVE", TIMER_REMOVE},
};

// Base commands only. A script writes the answer to a command with "_R" added, which packet()
// strips before it looks here. The same names appear in the expected lists of sent packets.
const QMap<QString, uint32_t> kCommands = {
    {"CREATE", CMD_CREATE_SESSION}, {"WAN", CMD_WAN_STUN_TEST},      {"AGREE", CMD_AGREE_TRANSFER},
    {"FINISH", CMD_FINISH},         {"TURN", CMD_REQUEST_TURN},      {"CTURN", CMD_CREATE_TURN_SESSION},
    {"FILEREQ", CMD_FILE_REQ},      {"LAN", CMD_LAN_STUN_TEST},      {"CANCEL", CMD_CANCEL_TRANSFER},
    {"HB", CMD_HEART_BEAT},         {"OFFLINE", CMD_OFFLINE_CANCEL},
};

// "X*3" stands for "X X X".
QString expand(const QString& text) {
    // "WAN>peer*2 TURN>relay" becomes "WAN>peer WAN>peer TURN>relay". Splitting at spaces and
    // joining again also evens out the spacing, so the result can be compared with the host's
    // records joined by single spaces.
    QStringList out;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int star = word.lastIndexOf(QLatin1Char('*'));
        if (star > 0) {
            for (int i = 0; i < word.mid(star + 1).toInt(); ++i)
                out << word.left(star);
        } else {
            out << word;
        }
    }
    return out.join(QLatin1Char(' '));
}

// One session with everything around it, driven by a script. The session keeps a pointer to
// `host`, so `host` has to stay declared before it: members are destroyed in reverse order, and
// the session goes first. The same order keeps the temporary directory alive as long as the
// session.
struct Scene {
    UdpTestHost host;
    UdpAddress peer = UdpAddress::fromText(QStringLiteral("10.0.0.2"), 6000);
    UdpAddress local = UdpAddress::fromText(QStringLiteral("192.168.1.2"), 5000);
    UdpAddress turn = UdpAddress::fromText(QStringLiteral("10.0.0.9"), 4000);
    UdpAddress stranger = UdpAddress::fromText(QStringLiteral("10.6.6.6"), 6666);
    QTemporaryDir dir;
    QString filePath;
    std::unique_ptr<UdpSession> session;

    // The labels turn destinations into the words used in the expected lists. The file really
    // holds 3000 bytes, the size makeSender() announces; it is closed when `f` goes out of scope,
    // before a session opens it.
    Scene() {
        host.labels.insert(peer, QStringLiteral("peer"));
        host.labels.insert(local, QStringLiteral("local"));
        host.labels.insert(turn, QStringLiteral("turn"));
        filePath = dir.filePath(QStringLiteral("source.bin"));
        QFile f(filePath);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(3000, 'q'));
    }

    UdpAddress address(const QString& label) const {
        if (label == QLatin1String("relay"))
            return host.relay;
        if (label == QLatin1String("peer"))
            return peer;
        if (label == QLatin1String("local"))
            return local;
        if (label == QLatin1String("turn"))
            return turn;
        // The label "stranger" ends up here, and so does any label not listed above and a step
        // without "@".
        return stranger;
    }

    // The 5 is also the request id that packet() puts into the relay's answer. The session belongs
    // to `session`; an earlier one is replaced.
    void makeSender() {
        auto* s = new UdpP2pUpSession(&host, 5, "peer-uid");
        s->setFileSize(3000);
        session.reset(s);
    }

    // The peer's name and both its addresses are set by hand because the CREATE packet a script
    // feeds in carries no fields. The session id 0x55 is the one packet() writes into every
    // packet.
    void makeReceiver() {
        auto* s = new UdpP2pDownSession(&host, 9);
        s->setRequestId(5);
        s->setSessionId(0x55);
        s->setPeerUid("peer-uid");
        s->setPeerPublicAddress(peer);
        s->setPeerLocalAddress(local);
        session.reset(s);
    }

    // Builds what the other side would send. "CREATE_R" is looked up as "CREATE" and turned into
    // its response; a name without a branch below gives a packet with a session id and no fields.
    // `arg` is the part after the colon, and its meaning depends on the command.
    ControlPacket packet(const QString& name, const QString& arg) const {
        const bool resp = name.endsWith(QLatin1String("_R"));
        const uint32_t base = kCommands.value(resp ? name.chopped(2) : name);
        ControlPacket p(resp ? response(base) : base);
        p.sessionId = 0x55;
        if (name == QLatin1String("CREATE_R")) {
            p.addInt(TAG_REQ_ID, 5);
            // "found" is the good result; anything else is taken as the number itself, so
            // "CREATE_R:3" carries 3.
            p.addShort(TAG_STUN_RESULT,
                       arg == QLatin1String("found") ? uint16_t(STUN_FOUND) : uint16_t(arg.toInt()));
            p.addInt(TAG_WAN_IP, wire::addressFieldValue(peer.ip));
            // The relay's creation answer carries the public port byte-swapped and the local port
            // in plain order. The turn packets below use plain order under the same public tag, so
            // the two branches cannot share code.
            p.addShort(TAG_WAN_PORT, wire::swappedPortValue(peer.port));
            p.addInt(TAG_LAN_IP, wire::addressFieldValue(local.ip));
            p.addShort(TAG_LAN_PORT, local.hostPort());
        } else if (name == QLatin1String("TURN") || name == QLatin1String("TURN_R")) {
            p.addInt(TAG_WAN_IP, wire::addressFieldValue(turn.ip));
            p.addShort(TAG_WAN_PORT, turn.hostPort());
        } else if (name == QLatin1String("FILEREQ")) {
            // "checks": an offer from a sender that announces every check of ours.
            const bool checks = arg == QLatin1String("checks");
            p.addBytes(TAG_FILE_NAME, QByteArray("a.txt"));
            // Without an argument, or with "checks", the size is 3000. Any other argument is sent
            // as it stands, so a script can offer "0" or "12x" to see how the receiver takes a bad
            // size.
            p.addBytes(TAG_FILE_SIZE, arg.isEmpty() || checks ? QByteArray("3000") : arg.toLatin1());
            if (checks)
                p.addInt(TAG_FEATURES, OUR_FEATURES);
        } else if (name == QLatin1String("AGREE") && arg == QLatin1String("checks")) {
            p.addInt(TAG_FEATURES, OUR_FEATURES);
        } else if (name == QLatin1String("HB")) {
            // The 50 received blocks are what the sender's next progress note has to show;
            // progressCarriesTheReceiversCount() looks for that number.
            p.addInt(TAG_RECV_COUNT, 50);
            p.addInt(TAG_DST_COUNT, 90);
            p.addInt(TAG_MAX_SEQ, 100);
            p.addInt(TAG_MAX_BEGIN_SEQ, 0);
            p.addInt(TAG_INTERVAL, 1000);
        } else if (name == QLatin1String("CANCEL") && !arg.isEmpty()) {
            // A bare "CANCEL" has no reason field at all, which differs from a reason of 0.
            p.addInt(TAG_FAIL_REASON, arg.toUInt());
        } else if (name == QLatin1String("FINISH")) {
            // The 3000-byte file makes three blocks numbered from 0, so the last one is 2.
            p.addInt(TAG_LAST_SEQ, 2);
        }
        return p;
    }

    // Fires a pending timer by hand, without moving the clock. A missing timer fails the test, but
    // the macro leaves only this helper, so the rest of the script still runs and may add failures
    // that merely follow from the first.
    void fire(const QString& kind) {
        const int id = host.pendingTimer(kTimerKinds.value(kind));
        QVERIFY2(id != 0, qPrintable(QStringLiteral("no pending timer ") + kind));
        // The timer is taken out before the session hears of it, as a real one would be spent by
        // then; the handler may then set the same kind again without two being pending.
        const UdpTestTimer t = host.takeTimer(id);
        session->onTimer(t.kind, t.value, t.id);
    }

    // Runs the steps between semicolons in order. "t:WAN*5" fires the timer five times, each time
    // the one the firing before it has set.
    void run(const QString& script) {
        for (QString step : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            step = step.trimmed();
            int times = 1;
            const int star = step.lastIndexOf(QLatin1Char('*'));
            // A step with an "@" is a received packet and is never repeated by count; a script
            // writes it out as often as it needs it.
            if (star > 0 && !step.contains(QLatin1Char('@'))) {
                times = step.mid(star + 1).toInt();
                step = step.left(star);
            }
            for (int i = 0; i < times; ++i)
                runStep(step);
        }
    }

    void runStep(const QString& step) {
        if (step == QLatin1String("sender")) {
            makeSender();
        } else if (step == QLatin1String("receiver")) {
            makeReceiver();
        } else if (step == QLatin1String("relayonly")) {
            host.onlyRelay = true;
        } else if (step == QLatin1String("start")) {
            // The cast is unchecked, so "start" may only follow "sender".
            static_cast<UdpP2pUpSession*>(session.get())->start(filePath.toLocal8Bit(), "a.txt");
        } else if (step == QLatin1String("clear")) {
            host.clearRecords();
        } else if (step.startsWith(QLatin1String("clock:"))) {
            host.fakeClock.advance(step.mid(6).toInt());
        } else if (step.startsWith(QLatin1String("t:"))) {
            fire(step.mid(2));
        } else if (step.startsWith(QLatin1String("silence:"))) {
            // Each silent second moves the clock first and then fires the heartbeat, so the
            // session must have set its heartbeat again every time. Nothing is received meanwhile.
            for (int i = 0; i < step.mid(8).toInt(); ++i) {
                host.fakeClock.advance(1000);
                fire(QStringLiteral("HB"));
            }
        } else if (step.startsWith(QLatin1String("cmd:"))) {
            TransferRequest r;
            r.fileId = session->fileId();
            const QString what = step.mid(4);
            // Anything other than "accept" and "cancel" is the switch to offline. The path is
            // filled in for all three, though it names the target of an accepted file.
            r.kind = what == QLatin1String("accept")   ? REQ_ACCEPT
                     : what == QLatin1String("cancel") ? REQ_CANCEL
                                                       : REQ_OFFLINE;
            r.path = dir.filePath(QStringLiteral("in.temp")).toLocal8Bit();
            session->onCommand(r);
        } else if (step.startsWith(QLatin1String("rx:"))) {
            // "rx:CREATE_R:found@relay" is cut into the source "relay", the name "CREATE_R" and
            // the argument "found". The source is checked before the packet is built.
            const QString body = step.mid(3);
            const QString from = body.section(QLatin1Char('@'), 1);
            const QString what = body.section(QLatin1Char('@'), 0, 0);
            const UdpAddress source = address(from);
            if (!session->acceptsSource(source))
                return; // as the transport does
            session->handleCtrl(
                packet(what.section(QLatin1Char(':'), 0, 0), what.section(QLatin1Char(':'), 1)), source);
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }

    QString pendingRetry() const {
        // An id that is no longer pending gives an empty timer, and with it an empty string: a
        // blank last column in the table means that no retry is waiting. Otherwise the text is
        // name and delay, such as "LAN:400".
        const UdpTestTimer t = host.timers.value(session->retryTimerId());
        return t.id ? kTimerKinds.key(t.kind) + QLatin1Char(':') + QString::number(t.delay) : QString();
    }
};

// Sender prefixes.
const char* const kFound = "sender; start; rx:CREATE_R:found@relay";
// The first firing sends the second local probe, the next one gives up on the local address and
// starts on the public one. These strings build on each other and are initialised in the order
// written, so a prefix has to stand below the one it uses.
const QString kWanStun = QString(kFound) + "; t:LAN; t:LAN";
// Five firings use up the public probes and leave the sender asking the relay for a turn address.
const QString kRequestTurn = kWanStun + "; t:WAN*5";
// The local probe is answered here, so everything after this prefix goes to the local address. The
// offer is delivered, but the user on the other side has not decided.
const QString kWaitAgree = QString(kFound) + "; rx:LAN_R@local; rx:FILEREQ_R@local";
// The way to a running transfer through the public address: local probes unanswered, public probe
// answered, offer delivered and agreed. The agreement has no fields, so no checks are in force.
const QString kTransferViaPeer =
    QString(kFound) + "; t:LAN; t:LAN; rx:WAN_R@peer; rx:FILEREQ_R@peer; rx:AGREE@peer";
// The same with a receiver that took up our checks.
const QString kCheckedTransfer =
    QString(kFound) + "; t:LAN; t:LAN; rx:WAN_R@peer; rx:FILEREQ_R@peer; rx:AGREE:checks@peer";
// Receiver prefixes.
const char* const kOffered = "receiver; rx:CREATE@relay; rx:WAN@peer; rx:FILEREQ@peer";

} // namespace

// The table in dialogue_data() covers states, packets, notes and retries; the tests after it look
// at packet fields and JSON, which the table's short notation cannot show.
class tst_UdpSessions : public QObject {
    Q_OBJECT
private slots:
    void dialogue_data() {
        // A row is a script and four results: the final state, the packets sent, the notes
        // reported and the pending retry. "clear" forgets the records but not the state, so a row
        // after a prefix lists only what its own steps caused.
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("retry");

        using S = UdpP2pUpSession;
        QTest::newRow("creation asked of the relay")
            << "sender; start" << int(S::S_CREATE_SESSION) << "CREATE>relay"
            << ""
            << "CREATE:400";
        // The answer alone sends nothing; the next request goes out when the retry timer fires.
        QTest::newRow("receiver not ready: asked again")
            << "sender; start; clear; rx:CREATE_R:3@relay; t:CREATE" << int(S::S_CREATE_SESSION)
            << "CREATE>relay"
            << ""
            << "CREATE:400";
        // The request sent by "start" is cleared away, and the five repeats are listed. After the
        // fifth the delay has grown from 400 to 2000.
        QTest::newRow("creation slows down after five")
            << "sender; start; clear; t:CREATE*5" << int(S::S_CREATE_SESSION) << "CREATE>relay*5"
            << ""
            << "CREATE:2000";
        // Twenty firings do not end it, because they do not move the clock. Giving up depends on
        // the time gone by: after 61000 ms the next firing ends the session without another
        // request.
        QTest::newRow("creation gives up after a minute")
            << "sender; start; t:CREATE*20; clear; clock:61000; t:CREATE" << int(S::S_REMOVE) << ""
            << "5:7"
            << "";
        QTest::newRow("receiver unknown")
            << "sender; start; clear; rx:CREATE_R:2@relay" << int(S::S_REMOVE) << ""
            << "5:2"
            << "";
        // The answer names both addresses, and the local one is tried first.
        QTest::newRow("found: local probe")
            << "sender; start; clear; rx:CREATE_R:found@relay" << int(S::S_LAN_STUN) << "LAN>local"
            << ""
            << "LAN:400";
        QTest::newRow("two local probes, then public")
            << QString(kFound) + "; clear; t:LAN; t:LAN" << int(S::S_WAN_STUN) << "LAN>local WAN>peer"
            << ""
            << "WAN:400";
        // The first public probe went out within the prefix, so four repeats make five. The fifth
        // firing sends no probe but turns to the relay.
        QTest::newRow("five public probes, then the relay")
            << kWanStun + "; clear; t:WAN*5" << int(S::S_REQUEST_TURN) << "WAN>peer*4 TURN>relay"
            << ""
            << "TURN:400";
        // Having no turn address is not the end: the sender goes back to creating the session,
        // with the short delay again.
        QTest::newRow("relay unanswered: creation starts over")
            << kRequestTurn + "; clear; t:TURN*5" << int(S::S_CREATE_SESSION) << "TURN>relay*4 CREATE>relay"
            << ""
            << "CREATE:400";
        // Two addresses are involved: the relay names the turn address, and from then on both the
        // creation and the offer go to that address.
        QTest::newRow("relay address, then the offer through it")
            << kRequestTurn + "; clear; rx:TURN_R@relay; rx:CTURN_R@turn" << int(S::S_FILE_REQ)
            << "CTURN>turn FILEREQ>turn"
            << ""
            << "FILEREQ:400";
        QTest::newRow("local answer: all goes to the local address")
            << QString(kFound) + "; clear; rx:LAN_R@local" << int(S::S_FILE_REQ) << "FILEREQ>local"
            << ""
            << "FILEREQ:400";
        QTest::newRow("public answer")
            << kWanStun + "; clear; rx:WAN_R@peer" << int(S::S_FILE_REQ) << "FILEREQ>peer"
            << ""
            << "FILEREQ:400";
        // A probe's answer may arrive after the sender has moved on. The direct way is still
        // taken, and the request to the relay is dropped along with its timer.
        QTest::newRow("late public answer while asking the relay")
            << kRequestTurn + "; clear; rx:WAN_R@peer" << int(S::S_FILE_REQ) << "FILEREQ>peer"
            << ""
            << "FILEREQ:400";
        // Answering the other side's probe changes neither the state nor the retry: the sender's
        // own local probing goes on.
        QTest::newRow("the receiver's probe is answered")
            << QString(kFound) + "; clear; rx:WAN@peer" << int(S::S_LAN_STUN) << "WAN_R>peer"
            << ""
            << "LAN:400";
        QTest::newRow("a stranger's answer is not heard")
            << QString(kFound) + "; clear; rx:LAN_R@stranger" << int(S::S_LAN_STUN) << ""
            << ""
            << "LAN:400";
        // The heartbeat starts here and replaces the retry timer, since the receiver's user may
        // take long to decide.
        QTest::newRow("offer delivered: waiting")
            << QString(kFound) + "; rx:LAN_R@local; clear; rx:FILEREQ_R@local" << int(S::S_WAIT_AGREE)
            << "HB>local"
            << "7"
            << "";
        QTest::newRow("offer unanswered") << QString(kFound) + "; rx:LAN_R@local; clear; t:FILEREQ*5"
                                          << int(S::S_REMOVE) << "FILEREQ>local*4"
                                          << "5:7"
                                          << "";
        QTest::newRow("agreed: data starts")
            << kWaitAgree + "; clear; rx:AGREE@local" << int(S::S_TRANSFER) << "AGREE_R>local"
            << "6"
            << "";
        // The receiver repeats its agreement when the answer was lost. It has to be answered
        // again, but the start must not be reported a second time.
        QTest::newRow("agreement repeated")
            << kTransferViaPeer + "; clear; rx:AGREE@peer" << int(S::S_TRANSFER) << "AGREE_R>peer"
            << ""
            << "";
        QTest::newRow("receiver's finish")
            << kTransferViaPeer + "; clear; rx:FINISH@peer" << int(S::S_REMOVE) << "FINISH_R>peer"
            << "3"
            << "";
        QTest::newRow("declined") << kWaitAgree + "; clear; rx:CANCEL@local" << int(S::S_REMOVE)
                                  << "CANCEL_R>local"
                                  << "4"
                                  << "";
        // The reason 8 reaches the user as the result in "5:8", because both sides have agreed on
        // the checks.
        QTest::newRow("receiver failed to write")
            << kCheckedTransfer + "; clear; rx:CANCEL:8@peer" << int(S::S_REMOVE) << "CANCEL_R>peer"
            << "5:8"
            << "";
        // The same packet as in the row before, without the agreement: the reason is ignored and a
        // plain cancel is reported.
        QTest::newRow("a reason is heard only when agreed")
            << kTransferViaPeer + "; clear; rx:CANCEL:8@peer" << int(S::S_REMOVE) << "CANCEL_R>peer"
            << "4"
            << "";
        // No way to the receiver is known yet, so there is nobody to tell, and the session ends at
        // once.
        QTest::newRow("cancel before the relay answered")
            << "sender; start; clear; cmd:cancel" << int(S::S_REMOVE) << ""
            << ""
            << "";
        // Once the receiver has the offer, the cancel is sent and the session ends on its answer.
        // The user's own cancel is not reported back.
        QTest::newRow("cancel while waiting")
            << kWaitAgree + "; clear; cmd:cancel; rx:CANCEL_R@local" << int(S::S_REMOVE) << "CANCEL>local"
            << ""
            << "";
        // The command sends the first cancel and four firings repeat it; the fifth ends the
        // session, so an absent receiver cannot hold it open.
        QTest::newRow("cancel unanswered")
            << kWaitAgree + "; clear; cmd:cancel; t:CANCEL*5" << int(S::S_REMOVE) << "CANCEL>local*5"
            << ""
            << "";
        // Shares the cancelling state with a plain cancel but repeats its own packet, which is why
        // the pending retry is OFFLINE.
        QTest::newRow("switch to offline")
            << kWaitAgree + "; clear; cmd:offline" << int(S::S_CANCEL) << "OFFLINE>local"
            << ""
            << "OFFLINE:400";
        QTest::newRow("progress on each beat while sending")
            << kTransferViaPeer + "; rx:HB@peer; clear; t:HB" << int(S::S_TRANSFER) << "HB>peer"
            << "2"
            << "";
        // Silence is counted from the last packet heard, at clock 0. After 180 beats exactly
        // 180000 ms have gone by, and that is still within the limit.
        QTest::newRow("179 silent seconds are survived")
            << kWaitAgree + "; clear; silence:180" << int(S::S_WAIT_AGREE) << "HB>local*180"
            << ""
            << "";
        // The beat at 181000 ms finds the limit passed. It ends the session instead of sending, so
        // the count of heartbeats stays at 180.
        QTest::newRow("180 silent seconds end it")
            << kWaitAgree + "; clear; silence:181" << int(S::S_REMOVE) << "HB>local*180"
            << "5:7"
            << "";
        // With onlyRelay set both probing states are skipped, and the receiver's own probe gets no
        // answer, which would otherwise open a direct way.
        QTest::newRow("relay only: no probes")
            << "relayonly; sender; start; clear; rx:CREATE_R:found@relay; rx:WAN@peer"
            << int(S::S_REQUEST_TURN) << "TURN>relay"
            << ""
            << "TURN:400";

        using R = UdpP2pDownSession;
        // The receiver answers the relay and probes the sender's public address straight away,
        // without waiting for the sender's probes.
        QTest::newRow("R offer from the relay")
            << "receiver; rx:CREATE@relay" << int(R::R_WAN_STUN) << "CREATE_R>relay WAN>peer"
            << ""
            << "WAN:400";
        QTest::newRow("R an offer from a stranger is not heard")
            << "receiver; rx:CREATE@stranger" << int(R::R_NEW) << ""
            << ""
            << "";
        // The first probe is cleared, 39 follow and the fortieth firing removes the session. The
        // user has not been shown an offer yet, so there is no note.
        QTest::newRow("R forty probes, then gone without a word")
            << "receiver; rx:CREATE@relay; clear; t:WAN*40" << int(R::R_REMOVE) << "WAN>peer*39"
            << ""
            << "";
        QTest::newRow("R public probe answered")
            << "receiver; rx:CREATE@relay; clear; rx:WAN@peer" << int(R::R_CONNECTED) << "WAN_R>peer"
            << ""
            << "";
        // The source of the probe settles the address: the answers to the probe and the offer, and
        // the heartbeat, all go to the local one.
        QTest::newRow("R local probe answered")
            << "receiver; rx:CREATE@relay; clear; rx:LAN@local; rx:FILEREQ@local" << int(R::R_OFFERED)
            << "LAN_R>local FILEREQ_R>local HB>local"
            << "1"
            << "";
        // The sender probes on while our answer was lost: each probe is answered.
        QTest::newRow("R a public probe again is answered again")
            << "receiver; rx:CREATE@relay; rx:WAN@peer; clear; rx:WAN@peer" << int(R::R_CONNECTED)
            << "WAN_R>peer"
            << ""
            << "";
        QTest::newRow("R a local probe again is answered again")
            << "receiver; rx:CREATE@relay; rx:LAN@local; clear; rx:LAN@local" << int(R::R_CONNECTED)
            << "LAN_R>local"
            << ""
            << "";
        // The relay passes on the turn address. The receiver answers the relay first and then
        // opens the session at the turn address.
        QTest::newRow("R through the relay")
            << "receiver; rx:CREATE@relay; clear; rx:TURN@relay; rx:CTURN_R@turn" << int(R::R_CONNECTED)
            << "TURN_R>relay CTURN>turn"
            << ""
            << "";
        QTest::newRow("R the offer shown") << "receiver; rx:CREATE@relay; rx:WAN@peer; clear; rx:FILEREQ@peer"
                                           << int(R::R_OFFERED) << "FILEREQ_R>peer HB>peer"
                                           << "1"
                                           << "";
        // The offer is acknowledged first, so the sender stops repeating it, and then declined. No
        // note means that the user never sees such a file.
        QTest::newRow("R an empty file is declined")
            << "receiver; rx:CREATE@relay; rx:WAN@peer; clear; rx:FILEREQ:0@peer" << int(R::R_CANCEL)
            << "FILEREQ_R>peer CANCEL>peer"
            << ""
            << "CANCEL:400";
        QTest::newRow("R a size that is no number is declined")
            << "receiver; rx:CREATE@relay; rx:WAN@peer; clear; rx:FILEREQ:12x@peer" << int(R::R_CANCEL)
            << "FILEREQ_R>peer CANCEL>peer"
            << ""
            << "CANCEL:400";
        // The agreement is repeated until the sender answers it; the state counts as receiving
        // only from that answer on.
        QTest::newRow("R accepted") << QString(kOffered) + "; clear; cmd:accept" << int(R::R_AGREED)
                                    << "AGREE>peer"
                                    << ""
                                    << "AGREE:400";
        QTest::newRow("R agreement answered")
            << QString(kOffered) + "; cmd:accept; clear; rx:AGREE_R@peer" << int(R::R_RECEIVING) << ""
            << ""
            << "";
        QTest::newRow("R agreement unanswered fails")
            << QString(kOffered) + "; cmd:accept; clear; t:AGREE*5" << int(R::R_REMOVE) << "AGREE>peer*4"
            << "5:7"
            << "";
        QTest::newRow("R peer withdrew the offer")
            << QString(kOffered) + "; clear; rx:CANCEL@peer" << int(R::R_REMOVE) << "CANCEL_R>peer"
            << "4"
            << "";
        QTest::newRow("R peer sends it offline instead")
            << QString(kOffered) + "; clear; rx:OFFLINE@peer" << int(R::R_REMOVE) << "OFFLINE_R>peer"
            << "8"
            << "";
        // The offer has to carry the checks for the reason to count. The next row sends the same
        // cancel after a plain offer and gets a plain cancel.
        QTest::newRow("R peer could not read the file")
            << "receiver; rx:CREATE@relay; rx:WAN@peer; rx:FILEREQ:checks@peer; cmd:accept; clear; "
               "rx:CANCEL:10@peer"
            << int(R::R_REMOVE) << "CANCEL_R>peer"
            << "5:10"
            << "";
        QTest::newRow("R a plain sender's cancel is a cancel")
            << QString(kOffered) + "; cmd:accept; clear; rx:CANCEL:10@peer" << int(R::R_REMOVE)
            << "CANCEL_R>peer"
            << "4"
            << "";
        // Declining waits for the sender's answer, so the session stays in the cancelling state
        // with a retry pending.
        QTest::newRow("R user declines")
            << QString(kOffered) + "; clear; cmd:cancel" << int(R::R_CANCEL) << "CANCEL>peer"
            << ""
            << "CANCEL:400";
        QTest::newRow("R 180 silent seconds end it")
            << QString(kOffered) + "; clear; silence:181" << int(R::R_REMOVE) << "HB>peer*180"
            << "5:7"
            << "";
    }

    void dialogue() {
        QFETCH(QString, script);
        QFETCH(int, state);
        QFETCH(QString, sent);
        QFETCH(QString, notes);
        QFETCH(QString, retry);
        Scene scene;
        // The whole script runs first and only its outcome is compared, so a wrong step in the
        // middle shows only if it alters the end state, the records or the pending retry.
        scene.run(script);
        QCOMPARE(scene.session->state(), state);
        QCOMPARE(scene.host.sent.join(QLatin1Char(' ')), expand(sent));
        QCOMPARE(scene.host.notes.join(QLatin1Char(' ')), notes);
        QCOMPARE(scene.pendingRetry(), retry);
    }

    void offerJsonNamesSenderNameAndSize() {
        Scene scene;
        scene.run(QString(kOffered));
        const QJsonObject o = QJsonDocument::fromJson(scene.host.lastJson).object();
        QCOMPARE(o.value("uid").toString(), QStringLiteral("peer-uid"));
        QCOMPARE(o.value("file_name").toString(), QStringLiteral("a.txt"));
        // The size is handed on as text, not as a JSON number.
        QCOMPARE(o.value("file_size").toString(), QStringLiteral("3000"));
    }

    // A name with quotes and backslashes stays one JSON text.
    void offerJsonEscapesNames() {
        Scene scene;
        scene.run("receiver; rx:CREATE@relay; rx:WAN@peer");
        ControlPacket req(CMD_FILE_REQ);
        req.sessionId = 0x55;
        // Put into the JSON as it is, this name would end its own string early and add a second
        // "uid". The checks below want one valid object, the name unchanged and the real uid.
        const QByteArray name = "a\",\"uid\":\"x\\y.txt";
        req.addBytes(TAG_FILE_NAME, name);
        req.addBytes(TAG_FILE_SIZE, QByteArray("10"));
        // Handed to the session directly because packet() can only offer "a.txt".
        scene.session->handleCtrl(req, scene.peer);
        QJsonParseError err;
        const QJsonObject o = QJsonDocument::fromJson(scene.host.lastJson, &err).object();
        QCOMPARE(err.error, QJsonParseError::NoError);
        QCOMPARE(o.value("file_name").toString(), QString::fromUtf8(name));
        QCOMPARE(o.value("uid").toString(), QStringLiteral("peer-uid"));
    }

    void progressCarriesTheReceiversCount() {
        Scene scene;
        scene.run(kTransferViaPeer + "; rx:HB@peer; t:HB");
        // The heartbeat reported 50 received blocks, and the next beat passes that on under
        // "file_size", the same key that holds the size in an offer.
        QCOMPARE(QJsonDocument::fromJson(scene.host.lastJson).object().value("file_size").toString(),
                 QStringLiteral("50"));
    }

    // The offer names our checks after the plain fields; the agreement answers with them only
    // when the offer named them, and a plain agreement carries no field at all.
    void checksAreAnnouncedAndAnswered_data() {
        QTest::addColumn<QString>("offer");
        QTest::addColumn<QString>("agreementTags");
        QTest::addColumn<uint32_t>("features");
        QTest::newRow("plain sender") << "FILEREQ"
                                      << "" << 0u;
        // 21 is the number of the features tag, and it is the only field the agreement may carry.
        QTest::newRow("sender with checks") << "FILEREQ:checks"
                                            << "21" << uint32_t(OUR_FEATURES);
    }

    void checksAreAnnouncedAndAnswered() {
        QFETCH(QString, offer);
        QFETCH(QString, agreementTags);
        QFETCH(uint32_t, features);
        Scene scene;
        scene.run(QStringLiteral("receiver; rx:CREATE@relay; rx:WAN@peer; rx:") + offer +
                  QStringLiteral("@peer; clear; cmd:accept; t:AGREE"));
        // One agreement from the command and one from the fired timer. Both are checked, since a
        // repeat must carry the same fields as the first.
        QCOMPARE(scene.host.controls.size(), 2);
        for (const ControlPacket& agree : scene.host.controls) {
            QStringList tags;
            for (const auto& f : agree.fields())
                tags << QString::number(f.tag);
            QCOMPARE(tags.join(QLatin1Char(' ')), agreementTags);
        }
        QCOMPARE(static_cast<UdpP2pDownSession*>(scene.session.get())->features(), features);

        Scene sending;
        sending.run(QString(kFound) + "; clear; rx:LAN_R@local");
        QCOMPARE(sending.host.controls.size(), 1);
        const ControlPacket& req = sending.host.controls.first();
        QCOMPARE(req.commandId, uint32_t(CMD_FILE_REQ));
        // Name, size and then the announcement. It has to stay last so that a plain receiver finds
        // the fields it knows in their usual places.
        QCOMPARE(int(req.fields().size()), 3);
        QCOMPARE(int(req.fields().back().tag), int(TAG_FEATURES));
        uint32_t offered = 0;
        QCOMPARE(req.getInt(TAG_FEATURES, offered), 0);
        QCOMPARE(offered, uint32_t(OUR_FEATURES));
    }

    // Against a plain receiver the finish carries the last block alone, at once; with the digest
    // agreed it waits for the digest.
    void finishFieldsFollowTheAgreement_data() {
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("finishTags");
        QTest::newRow("plain") << false << "14";
        QTest::newRow("checks agreed, digest not known yet") << true << "";
    }

    void finishFieldsFollowTheAgreement() {
        QFETCH(bool, checked);
        QFETCH(QString, finishTags);
        Scene scene;
        scene.run(checked ? kCheckedTransfer : kTransferViaPeer);
        scene.host.clearRecords();
        // Called directly because this kind has no name in kTimerKinds. It tells the session that
        // all blocks have gone out.
        scene.session->onTimer(TIMER_SENT_ALL, 5, 0);
        QStringList tags;
        for (const ControlPacket& c : scene.host.controls)
            if (c.commandId == CMD_FINISH)
                for (const auto& f : c.fields())
                    tags << QString::number(f.tag);
        // The tags of all finishes are put in one string: "14" is the last block alone, and an
        // empty string means that no finish field went out.
        QCOMPARE(tags.join(QLatin1Char(' ')), finishTags);
    }

    void finishCarriesLastBlockAndDigestOnceAllWasSent() {
        Scene scene;
        scene.run(kTransferViaPeer);
        auto* up = static_cast<UdpP2pUpSession*>(scene.session.get());
        // 3000 bytes in blocks of 1397 make two full blocks and one of 206, numbered 0 to 2.
        QCOMPARE(up->blockCount(), 3u);
        QCOMPARE(up->lastSequence(), 2u);
        scene.host.clearRecords();
        scene.run("t:HB");
        // A heartbeat in the middle of the transfer must not send the finish: the session has not
        // yet been told that all blocks went out.
        QVERIFY(!scene.host.sent.contains(QStringLiteral("FINISH>peer")));
    }
};

// The sessions run on a recording host with a fake clock, so a core application without a GUI is
// enough.
QTEST_GUILESS_MAIN(tst_UdpSessions)
#include "tst_UdpSessions.moc"
