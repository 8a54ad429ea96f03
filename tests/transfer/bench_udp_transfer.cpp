// Run by hand, as root, through bench_udp_transfer.sh (which makes the network namespace, the
// loss rule and the UDT4 example programs): one file sent over the loopback of a namespace of
// its own, in rounds that alternate UDT4's sendfile/recvfile and two of our transports with the
// relay, every endpoint a child process. Each round's copy is compared with the file.
// Prints the medians of Mbit/s and of CPU seconds (user + system, both ends) per GiB, and the
// median of the per-round ratios ours/UDT4.
//   bench_udp_transfer --file F --rounds N [--max-rate B] --udt-dir D
// The child roles (--relay, --send, --receive) are this program again.

#include "transfer/udp/UTException.h"
#include "transfer/udp/UdpLog.h"
#include "transfer/udp/UdpP2pDownSession.h"
#include "transfer/udp/UdpProtocol.h"
#include "transfer/udp/UdpRelay.h"
#include "transfer/udp/UdpTransport.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Both ends in one namespace with nothing but its loopback, where the loss rule applies.
const char* const kNs = "qvb";
const char* const kSenderIp = "127.0.0.1";
const char* const kRelayPort = "3479";

struct Child {
    pid_t pid = -1;
};

Child spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    Child c;
    if (posix_spawnp(&c.pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        c.pid = -1;
    return c;
}

// Waits for the child; its CPU seconds (user + system).
double reap(Child c, int* status = nullptr) {
    int st = 0;
    rusage ru{};
    if (c.pid <= 0 || wait4(c.pid, &st, 0, &ru) < 0)
        return 0;
    if (status)
        *status = st;
    return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
           double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

std::vector<std::string> inNs(const char* ns, std::vector<std::string> args) {
    std::vector<std::string> out{"ip", "netns", "exec", ns};
    out.insert(out.end(), args.begin(), args.end());
    return out;
}

QByteArray digest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
}

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Events {
    std::atomic<int> offer{0};
    std::atomic<int> done{0};
    std::atomic<int> failed{0};
    std::atomic<int> lastResult{0};
    // The roles wait on this rather than polling, so the harness adds no wake-ups of its own to
    // the CPU time measured.
    std::mutex lock;
    std::condition_variable changed;

    template <typename Ready> void waitUntil(Ready ready, const QElapsedTimer& clock, qint64 limitMs) {
        std::unique_lock<std::mutex> l(lock);
        while (!ready() && clock.elapsed() < limitMs)
            changed.wait_for(l, std::chrono::milliseconds(500));
    }
};
Events g_events;

int onEvent(int id, int type, int result, const char*, QObject*) {
    {
        std::lock_guard<std::mutex> l(g_events.lock);
        if (type == udp::NOTIFY_OFFER)
            g_events.offer = id;
        else if (type == udp::NOTIFY_DONE)
            g_events.done = id;
        else if (type == udp::NOTIFY_FAILED || type == udp::NOTIFY_CANCELLED) {
            g_events.failed = id;
            g_events.lastResult = result;
        }
    }
    g_events.changed.notify_all();
    return 0;
}

UdpTransport::Options endpointOptions(const QString& relay, qulonglong maxRate) {
    UdpTransport::Options o;
    o.relayHost = relay;
    o.relayPort = uint16_t(QByteArray(kRelayPort).toUInt());
    o.maxRate = maxRate ? maxRate : udp::DEFAULT_MAX_RATE;
    // QV_BENCH_PLAIN=1: both ends speak the plain protocol, without the checks of two clients
    // of ours.
    if (qEnvironmentVariableIntValue("QV_BENCH_PLAIN") == 1)
        o.features = 0;
    o.searchFrom = 0;
    o.bindIp = UdpAddress::loopback(0).ip;
    return o;
}

// QV_BENCH_LOG=FOLDER: each role writes the transport's dialogue and rate lines (not the lines
// of every block) to FOLDER/<role>-<pid>.log, with milliseconds since its start.
void logRole(const char* role) {
    const QByteArray folder = qgetenv("QV_BENCH_LOG");
    if (folder.isEmpty()) {
        udplog::setSink([](int, const char*) {});
        return;
    }
    const QByteArray name = folder + '/' + role + '-' + QByteArray::number(qint64(getpid())) + ".log";
    static FILE* out = std::fopen(name.constData(), "w");
    static QElapsedTimer since;
    since.start();
    static std::mutex lock;
    udplog::setSink([](int level, const char* line) {
        if (!out || (level < 2 && std::strncmp(line, "changeSpeed", 11) != 0))
            return;
        std::lock_guard<std::mutex> l(lock);
        std::fprintf(out, "%lld %s\n", static_cast<long long>(since.elapsed()), line);
        std::fflush(out);
    });
}

int roleRelay() {
    udplog::setSink([](int, const char*) {});
    UdpRelay::Options o;
    o.rateCap = 1ull << 40;
    UdpRelay relay(o);
    relay.startRelay(uint16_t(QByteArray(kRelayPort).toUInt()), UdpAddress::fromText(kSenderIp, 0).ip);
    std::signal(SIGTERM, [](int) { _exit(0); });
    for (;;)
        pause();
}

int roleReceive(const QString& relay, const QString& out, qulonglong maxRate) {
    logRole("receive");
    QFile(out).open(QIODevice::WriteOnly);
    UdpTransport t(endpointOptions(relay, maxRate));
    t.start("receiver", &onEvent, nullptr);
    QElapsedTimer clock;
    clock.start();
    g_events.waitUntil([] { return g_events.offer != 0; }, clock, 60000);
    if (g_events.offer == 0)
        return 2;
    t.postCommand(g_events.offer, udp::REQ_ACCEPT, QFile::encodeName(out));
    g_events.waitUntil([] { return g_events.done != 0 || g_events.failed != 0; }, clock, 600000);
    // The sender is told by our finish, which goes again until it is answered: with loss, an end
    // that left at once could leave the sender waiting for a finish that was lost. The sender
    // leaves once told, so a lost answer is not waited for beyond the quick repeats.
    const int id = g_events.done;
    const qint64 doneAt = clock.elapsed();
    while (id != 0 && clock.elapsed() - doneAt < 2000) {
        const std::shared_ptr<UdpSession> s = t.sessionByFileId(id);
        if (!s || s->state() != UdpP2pDownSession::R_FINISH)
            break;
        QThread::msleep(1);
    }
    return g_events.done != 0 ? 0 : 3;
}

int roleSend(const QString& relay, const QString& file, qulonglong maxRate) {
    logRole("send");
    UdpTransport t(endpointOptions(relay, maxRate));
    t.start("sender", &onEvent, nullptr);
    QElapsedTimer clock;
    clock.start();
    int id = 0;
    // The receiver may register a moment after us: an unknown receiver is asked for again.
    while (clock.elapsed() < 60000) {
        g_events.failed = 0;
        id = t.sendFile("receiver", QFile::encodeName(file), "bench.bin", 0, 0);
        g_events.waitUntil([id] { return g_events.done == id || g_events.failed == id; }, clock, 600000);
        if (g_events.done == id)
            return 0;
        if (g_events.lastResult != udp::FAIL_PEER_UNKNOWN)
            return 3;
        QThread::msleep(100);
    }
    return 2;
}

struct Round {
    double seconds = 0;
    double cpu = 0;
    bool same = false;
};

Round runOurs(const QString& self, const QString& file, const QString& out, qulonglong maxRate) {
    QFile::remove(out);
    const std::string rate = std::to_string(maxRate);
    Child relay = spawn(inNs(kNs, {self.toStdString(), "--relay"}));
    QThread::msleep(200);
    QElapsedTimer t;
    t.start();
    Child receiver = spawn(inNs(kNs, {self.toStdString(), "--receive", kSenderIp, out.toStdString(), rate}));
    Child sender = spawn(inNs(kNs, {self.toStdString(), "--send", kSenderIp, file.toStdString(), rate}));
    Round r;
    r.cpu = reap(receiver);
    r.cpu += reap(sender);
    r.seconds = t.elapsed() / 1000.0;
    kill(relay.pid, SIGTERM);
    reap(relay);
    r.same = digest(out) == digest(file);
    return r;
}

Round runUdt(const QString& udtDir, const QString& file, const QString& out) {
    QFile::remove(out);
    Child server = spawn(inNs(kNs, {(udtDir + "/sendfile").toStdString(), "9000"}));
    QThread::msleep(300);
    QElapsedTimer t;
    t.start();
    Child client = spawn(inNs(kNs, {(udtDir + "/recvfile").toStdString(), kSenderIp, "9000",
                                    file.toStdString(), out.toStdString()}));
    Round r;
    r.cpu = reap(client);
    r.seconds = t.elapsed() / 1000.0;
    // The server serves on; what it used for this file is its CPU time until now.
    kill(server.pid, SIGTERM);
    r.cpu += reap(server);
    r.same = digest(out) == digest(file);
    return r;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    auto value = [&a](const QString& name, const QString& fallback = QString()) {
        const int i = a.indexOf(name);
        return i >= 0 && i + 1 < a.size() ? a.at(i + 1) : fallback;
    };
    if (a.contains("--relay"))
        return roleRelay();
    if (a.contains("--receive"))
        return roleReceive(value("--receive"), a.value(a.indexOf("--receive") + 2),
                           a.value(a.indexOf("--receive") + 3).toULongLong());
    if (a.contains("--send"))
        return roleSend(value("--send"), a.value(a.indexOf("--send") + 2),
                        a.value(a.indexOf("--send") + 3).toULongLong());

    const QString file = value("--file");
    const int rounds = value("--rounds", "3").toInt();
    const qulonglong maxRate = value("--max-rate", "0").toULongLong();
    const QString udtDir = value("--udt-dir");
    const QString out = value("--out", "/dev/shm/qvb-received.bin");
    if (file.isEmpty() || udtDir.isEmpty()) {
        std::fprintf(stderr, "usage: bench_udp_transfer --file F --rounds N [--max-rate B] --udt-dir D\n");
        return 2;
    }
    const double gib = double(QFileInfo(file).size()) / (1024.0 * 1024 * 1024);
    const double megabits = double(QFileInfo(file).size()) * 8 / 1e6;
    std::vector<double> oursRate, udtRate, oursCpu, udtCpu, rateRatio, cpuRatio;
    for (int i = 0; i < rounds; ++i) {
        // Alternating which goes first, so neither always meets a warm or a cold cache.
        Round ours, udt;
        if (i % 2 == 0) {
            ours = runOurs(app.applicationFilePath(), file, out, maxRate);
            udt = runUdt(udtDir, file, out);
        } else {
            udt = runUdt(udtDir, file, out);
            ours = runOurs(app.applicationFilePath(), file, out, maxRate);
        }
        std::printf("round %d: ours %.1f Mbit/s %.2f cpu-s/GiB %s | udt4 %.1f Mbit/s %.2f cpu-s/GiB %s\n",
                    i + 1, megabits / ours.seconds, ours.cpu / gib, ours.same ? "same" : "DIFFERENT",
                    megabits / udt.seconds, udt.cpu / gib, udt.same ? "same" : "DIFFERENT");
        std::fflush(stdout);
        if (!ours.same || !udt.same)
            continue;
        oursRate.push_back(megabits / ours.seconds);
        udtRate.push_back(megabits / udt.seconds);
        oursCpu.push_back(ours.cpu / gib);
        udtCpu.push_back(udt.cpu / gib);
        rateRatio.push_back(udt.seconds / ours.seconds);
        cpuRatio.push_back((ours.cpu / gib) / (udt.cpu / gib));
    }
    std::printf(
        "medians over %zu good rounds: ours %.1f Mbit/s, %.2f cpu-s/GiB; udt4 %.1f Mbit/s, %.2f cpu-s/GiB; "
        "rate ours/udt4 %.2fx, cpu ours/udt4 %.2fx\n",
        oursRate.size(), median(oursRate), median(oursCpu), median(udtRate), median(udtCpu),
        median(rateRatio), median(cpuRatio));
    return 0;
}
