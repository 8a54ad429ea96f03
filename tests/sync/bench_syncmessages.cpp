// Run by hand: one private message sync that brings 20 000 messages, from the request to the
// records announced, while a timer on the main thread measures the longest stall of its event
// loop; against the same records stored directly with updateRecordForSync in a store of its own.
//   build/tests/bench_syncmessages            (QV_BENCH_ROUNDS=n for more or fewer rounds)
//
// The scripted server runs on a thread of its own, so that serving the 6 MB reply does not count
// as a stall of the client's loop.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "api/JsonImMessage.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "im/store/DBChatRecord.h"
#include "storage/DBManager.h"
#include "sync/ImSyncMngr.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/TestStores.h"
#include "tests/support/http/HttpTestServer.h"

namespace {

constexpr int kMessages = 20000;
constexpr int kPeers = 50;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Messages of one round: versions above every earlier round's, spread over kPeers conversations.
QByteArray syncReply(int round) {
    QByteArray list;
    list.reserve(kMessages * 330);
    for (int i = 1; i <= kMessages; ++i) {
        const qint64 version = qint64(round) * kMessages + i;
        const QString peer = QStringLiteral("peer%1").arg(i % kPeers);
        list +=
            QStringLiteral("%1{\"message_id\":\"r%2-m%3\",\"chat_object_id\":\"%4\",\"chat_object_type\":1,"
                           "\"message_owner_id\":\"%4\",\"message_content\":\"{\\\"ff\\\":\\\"微软雅黑\\\","
                           "\\\"fs\\\":10}*这是一条用于测量的聊天消息，编号 %3。\",\"message_type\":1,"
                           "\"message_readed\":0,\"create_time\":\"%5\",\"version\":\"%6\"}")
                .arg(i == 1 ? "" : ",")
                .arg(round)
                .arg(i)
                .arg(peer)
                .arg(1600000000000LL + version * 1000)
                .arg(version)
                .toUtf8();
    }
    return "{\"success\":true,\"result\":[" + list + "]}";
}

QList<ActRecordInfo> parsed(const QByteArray& reply) {
    QList<ActRecordInfo> out;
    const JsonImMessage parser;
    for (const QJsonValue& v : QJsonDocument::fromJson(reply).object().value("result").toArray()) {
        ActRecordInfo r;
        parser.parsePrivateMessage(v.toObject(), r);
        out << r;
    }
    return out;
}

// The scripted server, made, scripted and destroyed on its own thread.
class ServerThread {
public:
    ServerThread() {
        m_thread.start();
        m_context.moveToThread(&m_thread);
        run([this] {
            m_server = new HttpTestServer;
            m_server->start();
        });
    }
    ~ServerThread() {
        run([this] { delete m_server; });
        m_thread.quit();
        m_thread.wait();
    }
    QString hostAndPort() const { return m_server->hostAndPort(); }
    void script(const QString& path, const QByteArray& body) {
        run([this, path, body] { m_server->script(path, HttpTestReply::json(body)); });
    }

private:
    template <typename F> void run(F f) {
        QMetaObject::invokeMethod(&m_context, f, Qt::BlockingQueuedConnection);
    }

    QThread m_thread;
    QObject m_context;
    HttpTestServer* m_server = nullptr;
};

struct SyncRun {
    double totalMs = 0;
    double longestStallMs = 0;
    int announced = 0;
};

SyncRun runSync(ImSyncMngr& mgr) {
    SyncRun run;
    QEventLoop loop;
    QElapsedTimer clock;
    qint64 lastTick = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, &loop, [&] {
        const qint64 now = clock.nsecsElapsed();
        run.longestStallMs = std::max(run.longestStallMs, (now - lastTick) / 1e6);
        lastTick = now;
    });
    const auto got = QObject::connect(&mgr, &ImSyncMngr::sigRecvMsg, &loop,
                                      [&](QList<ActRecordInfo> records, MsgOriginProperty) {
                                          run.announced += records.size();
                                          if (run.announced >= kMessages) {
                                              run.totalMs = clock.nsecsElapsed() / 1e6;
                                              loop.quit();
                                          }
                                      });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    clock.start();
    probe.start();
    mgr.syncPrivateMsg();
    loop.exec();
    // The gap up to the end counts too.
    run.longestStallMs = std::max(run.longestStallMs, (clock.nsecsElapsed() - lastTick) / 1e6);
    QObject::disconnect(got);
    return run;
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
    QCoreApplication app(argc, argv);
    TestStores stores;
    Qv_PublicSignal hub;
    registerHubMetaTypes();

    ServerThread server;
    pointClientAt(home.path(), server.hostAndPort());
    setApiAppKey("key");
    setApiToken("tok");
    setApiUserId("me");
    setUserId("me");
    server.script("/qmsg/comm/contact", "{\"success\":true,\"result\":[],\"readed\":[]}");
    DBChatRecord direct(QStringLiteral("_bench_direct_"), QDir(home.path()).filePath("direct.db"),
                        QStringLiteral("pw"), 14);
    if (!DBManager::instance()->chatRecordDb()) {
        std::printf("no chat store\n");
        return 1;
    }

    ImSyncMngr mgr(stores, nullptr);
    {
        QEventLoop loop;
        QObject::connect(&mgr, &ImSyncMngr::sigGetContactFinish, &loop, &QEventLoop::quit);
        mgr.syncInit();
        mgr.syncContact();
        loop.exec();
    }

    // Sync and direct side take turns going first; the figure is the median of the per-round
    // ratios, so that a change of the machine's speed falls on both sides of a pair alike.
    const int rounds = qEnvironmentVariableIntValue("QV_BENCH_ROUNDS") > 0
                           ? qEnvironmentVariableIntValue("QV_BENCH_ROUNDS")
                           : 7;
    std::vector<double> syncMs, directMs, ratio, stall;
    double worstStall = 0;
    for (int round = 0; round < rounds; ++round) {
        const QByteArray reply = syncReply(round);
        const QList<ActRecordInfo> records = parsed(reply);
        server.script("/qmsg/private/sync_all", reply);
        SyncRun s;
        double d = 0;
        const auto directSide = [&] {
            QList<ActRecordInfo> stored;
            QElapsedTimer t;
            t.start();
            direct.updateRecordForSync(records, 1, stored);
            d = t.nsecsElapsed() / 1e6;
            if (stored.size() != kMessages)
                std::printf("  direct side stored %d\n", int(stored.size()));
        };
        if (round % 2) {
            directSide();
            s = runSync(mgr);
        } else {
            s = runSync(mgr);
            directSide();
        }
        if (s.announced != kMessages)
            std::printf("  sync announced %d of %d\n", s.announced, kMessages);
        std::printf("round %d: sync %.0f ms (longest stall %.1f ms), direct %.0f ms\n", round, s.totalMs,
                    s.longestStallMs, d);
        syncMs.push_back(s.totalMs);
        directMs.push_back(d);
        ratio.push_back(s.totalMs / d);
        stall.push_back(s.longestStallMs);
        worstStall = std::max(worstStall, s.longestStallMs);
    }
    std::printf(
        "%d messages in one sync: sync %.0f ms, direct updateRecordForSync %.0f ms (medians of %d); "
        "sync/direct %.2fx (median of per-round ratios); longest main-loop stall %.1f ms median, %.1f ms "
        "worst\n",
        kMessages, median(syncMs), median(directMs), rounds, median(ratio), median(stall), worstStall);
    return 0;
}
