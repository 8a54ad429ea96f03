// Run by hand: pages of a large chat history and the storing of a received batch, on the
// encrypted store, against the same rows written by plain sqlite3 without a key.
//   build/tests/bench_chatstore

#include "app/SessionValues.h"
#include "im/store/DBChatRecord.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kTotal = 100000;
constexpr int kChats = 100;
constexpr int kLarge = 30000;

ActRecordInfo record(qint64 version, const QString& chat, const QString& sender)
{
    ActRecordInfo r;
    r.id = QStringLiteral("m%1").arg(version);
    r.tempId = r.id;
    r.chatObjectId = chat;
    r.senderId = sender;
    r.body = QStringLiteral("{\"ff\":\"微软雅黑\",\"fs\":10}*这是一条用于测量的聊天消息，编号 %1。").arg(version);
    r.recordTime = 1600000000000 + version * 1000;
    r.version = version;
    r.isSendSucc = true;
    r.isSerial = true;
    r.unreadNum = 1;
    return r;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double pageMs(DBChatRecord& store, const QString& chat, const QString& anchor, qint64 version)
{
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

QList<ActRecordInfo> receivedBatch(qint64 firstVersion)
{
    QList<ActRecordInfo> batch;
    for (int i = 0; i < 1000; ++i)
        batch << record(firstVersion + i, QStringLiteral("c%1").arg(i % kChats), i % 2 ? QString("me") : QString("peer"));
    return batch;
}

// The same rows into the same tables, by plain sqlite3 without a key.
double plainWrite(sqlite3* db, const QList<ActRecordInfo>& batch);

sqlite3* plainDatabase(const QString& path, const QList<QList<ActRecordInfo>>& fill)
{
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE R(ID VARCHAR PRIMARY KEY,TEMP_ID VARCHAR,CHAT_OBJECT_ID VARCHAR,RECORD_TYPE INTEGER,"
                 "SENDER_ID VARCHAR,RECORD_BODY NVARCHAR,RECORD_TIME INTEGER,RECORD_DEVTP INTEGER,RECORD_SEND_SUCC "
                 "INTEGER,RECORD_IS_SERIAL INTEGER,RECORD_IS_READED INTEGER,VERSION INTEGER,SESSION_TYPE INTEGER);"
                 "CREATE INDEX R1 ON R(TEMP_ID);CREATE INDEX R2 ON R(CHAT_OBJECT_ID);"
                 "CREATE INDEX R3 ON R(CHAT_OBJECT_ID,VERSION,RECORD_TIME);"
                 "CREATE TABLE U(MSG_ID VARCHAR PRIMARY KEY,MSG_VERSION INTEGER,CHAT_ID VARCHAR,CHAT_TYPE INTEGER,"
                 "UNREAD_NUM INTEGER);",
                 nullptr, nullptr, nullptr);
    for (const QList<ActRecordInfo>& batch : fill)
        plainWrite(db, batch);
    return db;
}

double plainWrite(sqlite3* db, const QList<ActRecordInfo>& batch)
{
    QElapsedTimer t;
    t.start();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* row = nullptr;
    sqlite3_stmt* unread = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO R VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &row, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO U VALUES(?,?,?,?,?)", -1, &unread, nullptr);
    for (const ActRecordInfo& r : batch) {
        const QByteArray id = r.id.toUtf8(), chat = r.chatObjectId.toUtf8(), sender = r.senderId.toUtf8(),
                         body = r.body.toUtf8();
        sqlite3_bind_text(row, 1, id.constData(), id.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(row, 2, id.constData(), id.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(row, 3, chat.constData(), chat.size(), SQLITE_TRANSIENT);
        sqlite3_bind_int(row, 4, r.recordType);
        sqlite3_bind_text(row, 5, sender.constData(), sender.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(row, 6, body.constData(), body.size(), SQLITE_TRANSIENT);
        sqlite3_bind_int64(row, 7, r.recordTime);
        sqlite3_bind_int(row, 8, r.devType);
        sqlite3_bind_int(row, 9, 1);
        sqlite3_bind_int(row, 10, 1);
        sqlite3_bind_int(row, 11, 0);
        sqlite3_bind_int64(row, 12, r.version);
        sqlite3_bind_int(row, 13, r.sessionType);
        sqlite3_step(row);
        sqlite3_reset(row);
        if (r.senderId == QLatin1String("me")) {
            sqlite3_bind_text(unread, 1, id.constData(), id.size(), SQLITE_TRANSIENT);
            sqlite3_bind_int64(unread, 2, r.version);
            sqlite3_bind_text(unread, 3, chat.constData(), chat.size(), SQLITE_TRANSIENT);
            sqlite3_bind_int(unread, 4, r.sessionType);
            sqlite3_bind_int(unread, 5, r.unreadNum);
            sqlite3_step(unread);
            sqlite3_reset(unread);
        }
    }
    sqlite3_finalize(row);
    sqlite3_finalize(unread);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    setUserId(QStringLiteral("me"));
    DBChatRecord store(QStringLiteral("_chat_record_db_"), dir.filePath("bench.db"), QStringLiteral("pw"), 14);

    QElapsedTimer fill;
    fill.start();
    QList<QList<ActRecordInfo>> batches;
    QList<ActRecordInfo> batch;
    QList<ActRecordInfo> ignored;
    for (int v = 1; v <= kTotal; ++v) {
        const QString chat = v <= kLarge ? QStringLiteral("large") : QStringLiteral("c%1").arg(v % (kChats - 1));
        batch << record(v, chat, v % 3 ? QString("peer") : QString("me"));
        if (batch.size() == 5000) {
            store.updateRecordForSync(batch, 1, ignored);
            batches << batch;
            batch.clear();
        }
    }
    std::printf("filled %d records in %lld ms\n", kTotal, static_cast<long long>(fill.elapsed()));
    sqlite3* plainDb = plainDatabase(dir.filePath(QStringLiteral("plain.db")), batches);

    std::printf("newest 20, large conversation: %.3f ms median\n", pageMs(store, "large", QString(), 0));
    std::printf("20 below an anchor mid-way, large: %.3f ms median\n",
                pageMs(store, "large", QStringLiteral("m15000"), 15000));
    std::printf("newest 20, small conversation: %.3f ms median\n", pageMs(store, "c7", QString(), 0));

    // Store and plain side take turns going first, and the figure is the median of the per-round
    // ratios: a change of the machine's speed falls on both sides of a pair alike.
    const int rounds = qEnvironmentVariableIntValue("QV_BENCH_ROUNDS") > 0 ? qEnvironmentVariableIntValue("QV_BENCH_ROUNDS") : 15;
    std::vector<double> stored, plain, ratio;
    for (int round = 0; round < rounds; ++round) {
        const QList<ActRecordInfo> received = receivedBatch(kTotal + 1 + round * 1000);
        double s = 0;
        double p = 0;
        const auto storeSide = [&] {
            QElapsedTimer t;
            t.start();
            store.updateRecordForSync(received, 1, ignored);
            s = t.nsecsElapsed() / 1e6;
        };
        if (round % 2) {
            p = plainWrite(plainDb, received);
            storeSide();
        } else {
            storeSide();
            p = plainWrite(plainDb, received);
        }
        stored.push_back(s);
        plain.push_back(p);
        ratio.push_back(s / p);
    }
    std::printf("1000 received records: store %.1f ms, plain sqlite3 %.1f ms (medians of %d); "
                "store/plain %.2fx (median of per-round ratios)\n",
                median(stored), median(plain), rounds, median(ratio));
    sqlite3_close(plainDb);
    return 0;
}
