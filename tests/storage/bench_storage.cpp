// Timings of the local database, run by hand (not a CTest test):
//   build-db/tests/bench_storage
// One-row read and write through the remembered-accounts store, and 10 000-row inserts in one
// transaction through the client's driver and the C API, each with and without a key, on disk
// and on tmpfs (QV_BENCH_ROUNDS rounds, default 15).

#include "platform/DataProtection.h"
#include "storage/DBUsers.h"
#include "storage/SqlCipherDriver.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sqlcipher/sqlite3.h>

#include <algorithm>

namespace {
constexpr int kBatchRows = 10000;

QString rowText(int i) { return QStringLiteral("value text 任务 %1").arg(i); }
} // namespace

class bench_storage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void storeReadOneRow();
    void storeWriteOneRow();
    void batchInsertInterleaved_data();
    void batchInsertInterleaved();

private:
    QTemporaryDir m_dir;
    LinuxDataProtection* m_protection = nullptr;
    DBUsers* m_store = nullptr;
    int m_table = 0;
};

void bench_storage::initTestCase() {
    QVERIFY(m_dir.isValid());
    m_protection = new LinuxDataProtection(m_dir.filePath("protect.key"));
    DataProtection::install(m_protection);
    m_store = new DBUsers("_users_db_", m_dir.filePath("en_user.db"), "q4mw2t", DBUsers::kSchemaVersion);
    for (int i = 0; i < 50; ++i) {
        DBUserInfo u;
        u.userId = QStringLiteral("u-%1").arg(i);
        u.loginId = QStringLiteral("login-%1").arg(i);
        u.name = QStringLiteral("名字 %1").arg(i);
        u.password = QStringLiteral("secret");
        u.loginTime = QDateTime::currentDateTime().toString(Qt::TextDate);
        QVERIFY(m_store->saveUser(u));
    }
}

void bench_storage::cleanupTestCase() {
    delete m_store;
    SqliteHelperV2::closeThreadConnections();
    DataProtection::install(nullptr);
    delete m_protection;
}

void bench_storage::storeReadOneRow() {
    DBUserInfo u;
    QVERIFY(m_store->getUserById("u-25", u)); // the thread's connection is open from here on
    QBENCHMARK { m_store->getUserById("u-25", u); }
    QCOMPARE(u.password, QString("secret"));
}

void bench_storage::storeWriteOneRow() {
    DBUserInfo u;
    QVERIFY(m_store->getUserById("u-25", u));
    int n = 0;
    QBENCHMARK {
        u.loginState = ++n % 5;
        m_store->updateUser(u);
    }
}

namespace {

// One 10 000-row batch through the client's Qt driver on an open connection; nanoseconds.
qint64 driverBatch(QSqlDatabase& db, int tableNo) {
    QElapsedTimer t;
    t.start();
    const QString table = QStringLiteral("B%1").arg(tableNo);
    db.transaction();
    QSqlQuery q(db);
    q.exec(QStringLiteral("CREATE TABLE %1(ID INTEGER, NAME TEXT, V TEXT)").arg(table));
    q.prepare(QStringLiteral("INSERT INTO %1 VALUES(?, ?, ?)").arg(table));
    for (int i = 0; i < kBatchRows; ++i) {
        q.bindValue(0, i);
        q.bindValue(1, QStringLiteral("name"));
        q.bindValue(2, rowText(i));
        q.exec();
    }
    db.commit();
    return t.nsecsElapsed();
}

// The same batch through the C API of the same library; nanoseconds.
qint64 rawBatch(sqlite3* db, int tableNo) {
    QElapsedTimer t;
    t.start();
    const QByteArray table = "P" + QByteArray::number(tableNo);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE " + table + "(ID INTEGER, NAME TEXT, V TEXT)", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO " + table + " VALUES(?, ?, ?)", -1, &st, nullptr);
    for (int i = 0; i < kBatchRows; ++i) {
        const QByteArray v = rowText(i).toUtf8();
        sqlite3_bind_int(st, 1, i);
        sqlite3_bind_text(st, 2, "name", 4, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, v.constData(), v.size(), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return t.nsecsElapsed();
}

sqlite3* openRaw(const QString& path, const QByteArray& key) {
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK)
        return nullptr;
    if (!key.isEmpty()) {
        sqlite3_key(db, key.constData(), key.size());
        sqlite3_exec(db, "PRAGMA cipher_page_size = 4096", nullptr, nullptr, nullptr);
    }
    // The key derivation runs at the first read: keep it out of the timing, as the driver does.
    sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    return db;
}

double median(QVector<double> v) {
    std::sort(v.begin(), v.end());
    const int n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

} // namespace

void bench_storage::batchInsertInterleaved_data() {
    QTest::addColumn<QString>("folder");
    QTest::newRow("disk") << m_dir.path();
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        QTest::newRow("tmpfs") << QStringLiteral("/dev/shm");
}

// The four variants (driver or C API, with or without a key) run batch by batch in a rotating
// order, so a change of the machine's speed or the disk's wait falls on all of them alike; the
// figures are medians of the per-round ratios against the C API without a key.
void bench_storage::batchInsertInterleaved() {
    QFETCH(QString, folder);
    const int rounds = qEnvironmentVariableIntValue("QV_BENCH_ROUNDS") > 0
                           ? qEnvironmentVariableIntValue("QV_BENCH_ROUNDS")
                           : 15;
    QTemporaryDir dir(folder + QStringLiteral("/qv-bench-XXXXXX"));
    QVERIFY(dir.isValid());
    SqlCipherDriver::registerDriver();
    const QByteArray key("a9f3c1");
    {
        QSqlDatabase enc =
            QSqlDatabase::addDatabase(QString::fromLatin1(SqlCipherDriver::kDriverName), "bench_enc");
        enc.setDatabaseName(dir.filePath("driver_encrypted.db"));
        enc.setPassword(QString::fromLatin1(key));
        QSqlDatabase plain =
            QSqlDatabase::addDatabase(QString::fromLatin1(SqlCipherDriver::kDriverName), "bench_plain");
        plain.setDatabaseName(dir.filePath("driver_plain.db"));
        QVERIFY2(enc.open() && plain.open(), qPrintable(enc.lastError().text()));
        sqlite3* rawEnc = openRaw(dir.filePath("raw_encrypted.db"), key);
        sqlite3* rawPlain = openRaw(dir.filePath("raw_plain.db"), QByteArray());
        QVERIFY(rawEnc && rawPlain);

        QVector<double> encRatio, driverRatio, cipherRatio, rawMs;
        for (int r = 0; r < rounds; ++r) {
            qint64 ns[4] = {};
            for (int k = 0; k < 4; ++k) {
                const int v = (r + k) % 4;
                const int table = ++m_table;
                switch (v) {
                case 0:
                    ns[0] = driverBatch(enc, table);
                    break;
                case 1:
                    ns[1] = driverBatch(plain, table);
                    break;
                case 2:
                    ns[2] = rawBatch(rawEnc, table);
                    break;
                default:
                    ns[3] = rawBatch(rawPlain, table);
                    break;
                }
            }
            encRatio << double(ns[0]) / double(ns[3]);
            driverRatio << double(ns[1]) / double(ns[3]);
            cipherRatio << double(ns[2]) / double(ns[3]);
            rawMs << double(ns[3]) / 1e6;
        }
        // The plain side is the cipher library's own SQLite engine with no key, not the system's
        // sqlite3: the same engine on both sides, so only the cipher and the driver differ.
        qInfo("%s, %d rounds: C API of the cipher library (SQLite %s) without key %.1f ms median; encrypted "
              "driver "
              "%.2fx, driver without key %.2fx, C API with key %.2fx (medians of per-round ratios)",
              qPrintable(QString::fromLatin1(QTest::currentDataTag())), rounds, sqlite3_libversion(),
              median(rawMs), median(encRatio), median(driverRatio), median(cipherRatio));
        sqlite3_close(rawEnc);
        sqlite3_close(rawPlain);
        enc.close();
        plain.close();
    }
    QSqlDatabase::removeDatabase("bench_enc");
    QSqlDatabase::removeDatabase("bench_plain");
}

QTEST_GUILESS_MAIN(bench_storage)
#include "bench_storage.moc"
