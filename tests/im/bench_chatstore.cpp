// Run by hand: pages of a large chat history and the storing of a received batch, on the
// encrypted store, against the same statements run by the C API of the same library on a file of
// the same schema and settings without a key.
//   build/tests/bench_chatstore          (QV_BENCH_ROUNDS=n, QV_BENCH_DIR=/dev/shm, QV_BENCH_NOKEY=1,
//                                         QV_BENCH_ROLLBACK=1)

#include "app/SessionValues.h"
#include "im/store/DBChatRecord.h"
#include "tests/support/StatementReplay.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTemporaryDir>

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kTotal = 100000;
constexpr int kChats = 100;
constexpr int kLarge = 30000;

ActRecordInfo record(qint64 version, const QString& chat, const QString& sender) {
    ActRecordInfo r;
    r.id = QStringLiteral("m%1").arg(version);
    r.tempId = r.id;
    r.chatObjectId = chat;
    r.senderId = sender;
    r.body =
        QStringLiteral("{\"ff\":\"微软雅黑\",\"fs\":10}*这是一条用于测量的聊天消息，编号 %1。").arg(version);
    r.recordTime = 1600000000000 + version * 1000;
    r.version = version;
    r.isSendSucc = true;
    r.isSerial = true;
    r.unreadNum = 1;
    return r;
}

void addPageCounts(sqlite3* db, std::vector<double>& written, std::vector<double>& read) {
    const PageCounts c = takePageCounts(db);
    written.push_back(c.written);
    read.push_back(c.read);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double pageMs(DBChatRecord& store, const QString& chat, const QString& anchor, qint64 version) {
    std::vector<double> runs;
    for (int i = 0; i < 51; ++i) {
        QList<MsgSendInfo> out;
        QElapsedTimer t;
        t.start();
        store.getRecordsBeforeVersion(1, chat, anchor, version, 20, out);
        runs.push_back(t.nsecsElapsed() / 1e6);
        if (out.size() != 20)
            std::printf("  unexpected page size %d\n", int(out.size()));
    }
    return median(runs);
}

QList<ActRecordInfo> receivedBatch(qint64 firstVersion) {
    QList<ActRecordInfo> batch;
    for (int i = 0; i < 1000; ++i)
        batch << record(firstVersion + i, QStringLiteral("c%1").arg(i % kChats),
                        i % 2 ? QString("me") : QString("peer"));
    return batch;
}

// The rows both sides hold at the end: the replay must have done the store's work.
QByteArray contents(sqlite3* db) {
    QByteArray out;
    for (const char* sql :
         {"SELECT count(*) FROM TBL_RECORD_PRI", "SELECT count(*) FROM TBL_UNREAD_NUM",
          "SELECT total(VERSION) FROM TBL_RECORD_PRI", "SELECT MAX_VERSION FROM TBL_MAX_VERSION"})
        out += QByteArray::number(countOf(db, sql)) + ' ';
    return out;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // QV_BENCH_DIR=/dev/shm runs it on tmpfs, without the disk's commit latency.
    QTemporaryDir dir(qEnvironmentVariableIsSet("QV_BENCH_DIR")
                          ? qEnvironmentVariable("QV_BENCH_DIR") + QStringLiteral("/bench-XXXXXX")
                          : QDir::tempPath() + QStringLiteral("/bench-XXXXXX"));
    setUserId(QStringLiteral("me"));
    const int rounds = qEnvironmentVariableIntValue("QV_BENCH_ROUNDS") > 0
                           ? qEnvironmentVariableIntValue("QV_BENCH_ROUNDS")
                           : 15;
    const QString prefix = QStringLiteral("_chat_record_db_");
    // QV_BENCH_NOKEY=1 leaves the timed store without a key too: what is left is the store's own cost.
    DBChatRecord store(prefix, dir.filePath("bench.db"),
                       qEnvironmentVariableIsSet("QV_BENCH_NOKEY") ? QString() : QStringLiteral("pw"), 14);
    // The statements of each received batch are recorded on a third store holding the same rows
    // (recording costs time itself), and replayed on a file of the same schema without a key.
    DBChatRecord recorder(prefix, dir.filePath("recorder.db"), QStringLiteral("pw"), 14);
    DBChatRecord plainSource(prefix, dir.filePath("plain.db"), QString(), 14);

    QList<QList<ActRecordInfo>> batches;
    QList<ActRecordInfo> batch;
    QList<ActRecordInfo> ignored;
    for (int v = 1; v <= kTotal; ++v) {
        const QString chat =
            v <= kLarge ? QStringLiteral("large") : QStringLiteral("c%1").arg(v % (kChats - 1));
        batch << record(v, chat, v % 3 ? QString("peer") : QString("me"));
        if (batch.size() == 5000) {
            batches << batch;
            batch.clear();
        }
    }
    QElapsedTimer fill;
    fill.start();
    for (DBChatRecord* s : {&store, &recorder, &plainSource}) {
        for (const QList<ActRecordInfo>& b : batches)
            s->updateRecordForSync(b, 1, ignored);
        if (s == &store)
            std::printf("filled %d records in %lld ms\n", kTotal, static_cast<long long>(fill.elapsed()));
    }

    QList<QList<ActRecordInfo>> received;
    std::vector<StatementReplay> recorded(rounds);
    {
        sqlite3* db = storeHandle(recorder);
        for (int round = 0; round < rounds; ++round) {
            received << receivedBatch(kTotal + 1 + round * 1000);
            recorded[round].record(db, [&] { recorder.updateRecordForSync(received.last(), 1, ignored); });
        }
    }
    SqliteHelperV2::closeThreadConnections();
    sqlite3* plainDb = nullptr;
    sqlite3_open(QFile::encodeName(dir.filePath(QStringLiteral("plain.db"))).constData(), &plainDb);
    applyRollbackSwitch(storeHandle(store));
    std::printf("settings of both sides: %s\n",
                StatementReplay::copySettings(storeHandle(store), plainDb).constData());

    std::printf("newest 20, large conversation: %.3f ms median\n", pageMs(store, "large", QString(), 0));
    std::printf("20 below an anchor mid-way, large: %.3f ms median\n",
                pageMs(store, "large", QStringLiteral("m15000"), 15000));
    std::printf("newest 20, small conversation: %.3f ms median\n", pageMs(store, "c7", QString(), 0));

    // Store and plain side take turns going first, and the figure is the median of the per-round
    // ratios: a change of the machine's speed falls on both sides of a pair alike.
    std::vector<double> stored, plain, ratio, cpuRatio, storedCpu, plainCpu;
    std::vector<double> storeWritten, storeRead, plainWritten, plainRead;
    sqlite3* storeDb = storeHandle(store);
    takePageCounts(storeDb);
    takePageCounts(plainDb);
    int failures = 0;
    for (int round = 0; round < rounds; ++round) {
        failures += recorded[round].failures();
        double s = 0;
        double p = 0;
        double sCpu = 0;
        double pCpu = 0;
        const auto storeSide = [&] {
            QElapsedTimer t;
            t.start();
            const double cpu = threadCpuMs();
            store.updateRecordForSync(received.at(round), 1, ignored);
            sCpu = threadCpuMs() - cpu;
            s = t.nsecsElapsed() / 1e6;
        };
        const auto plainSide = [&] {
            const double cpu = threadCpuMs();
            p = recorded[round].replay(plainDb, &failures);
            pCpu = threadCpuMs() - cpu;
        };
        if (round % 2) {
            plainSide();
            storeSide();
        } else {
            storeSide();
            plainSide();
        }
        storedCpu.push_back(sCpu);
        plainCpu.push_back(pCpu);
        cpuRatio.push_back(sCpu / pCpu);
        addPageCounts(storeDb, storeWritten, storeRead);
        addPageCounts(plainDb, plainWritten, plainRead);
        stored.push_back(s);
        plain.push_back(p);
        ratio.push_back(s / p);
    }
    const QByteArray mine = contents(storeHandle(store));
    const QByteArray theirs = contents(plainDb);
    std::printf(
        "1000 received records (%d statements): store %.1f ms, the same statements by the C API without "
        "a key %.1f ms (medians of %d); store/plain %.2fx (median of per-round ratios)%s%s\n",
        int(recorded.front().size()), median(stored), median(plain), rounds, median(ratio),
        failures ? " (replayed statements failed!)" : "", mine != theirs ? " (the two files differ!)" : "");
    std::printf(
        "by the thread's CPU time: store %.1f ms, plain %.1f ms (medians); store/plain %.2fx (median of "
        "per-round ratios)\n",
        median(storedCpu), median(plainCpu), median(cpuRatio));
    std::printf(
        "pages a batch (medians): store %.0f written, %.0f read from the file; plain side %.0f written, "
        "%.0f read\n",
        median(storeWritten), median(storeRead), median(plainWritten), median(plainRead));
    sqlite3_close(plainDb);
    return 0;
}
