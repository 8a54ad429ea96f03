// Timings of the local database, run by hand (not a CTest test):
//   build-db/tests/bench_storage
// One-row read and write through the remembered-accounts store, and a 10 000-row insert in one
// transaction through the encrypted driver with a key against plain SQLite without one.

#include "platform/DataProtection.h"
#include "storage/DBUsers.h"
#include "storage/SqlCipherDriver.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sqlcipher/sqlite3.h>

namespace {
constexpr int kBatchRows = 10000;

QString rowText(int i)
{
    return QStringLiteral("value text 任务 %1").arg(i);
}
} // namespace

class bench_storage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void storeReadOneRow();
    void storeWriteOneRow();
    void batchInsertDriver_data();
    void batchInsertDriver();
    void batchInsertRawSqlite_data();
    void batchInsertRawSqlite();

private:
    QTemporaryDir m_dir;
    LinuxDataProtection* m_protection = nullptr;
    DBUsers* m_store = nullptr;
    int m_table = 0;
};

void bench_storage::initTestCase()
{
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

void bench_storage::cleanupTestCase()
{
    delete m_store;
    SqliteHelperV2::closeThreadConnections();
    DataProtection::install(nullptr);
    delete m_protection;
}

void bench_storage::storeReadOneRow()
{
    DBUserInfo u;
    QVERIFY(m_store->getUserById("u-25", u)); // the thread's connection is open from here on
    QBENCHMARK {
        m_store->getUserById("u-25", u);
    }
    QCOMPARE(u.password, QString("secret"));
}

void bench_storage::storeWriteOneRow()
{
    DBUserInfo u;
    QVERIFY(m_store->getUserById("u-25", u));
    int n = 0;
    QBENCHMARK {
        u.loginState = ++n % 5;
        m_store->updateUser(u);
    }
}

void bench_storage::batchInsertDriver_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("with key") << "a9f3c1";
    QTest::newRow("without key") << "";
}

void bench_storage::batchInsertDriver()
{
    QFETCH(QString, key);
    SqlCipherDriver::registerDriver();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QString::fromLatin1(SqlCipherDriver::kDriverName), "bench");
        db.setDatabaseName(m_dir.filePath(key.isEmpty() ? "driver_plain.db" : "driver_encrypted.db"));
        db.setPassword(key);
        QVERIFY2(db.open(), qPrintable(db.lastError().text())); // key derivation stays outside
        QBENCHMARK {
            const QString table = QStringLiteral("B%1").arg(++m_table);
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
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("bench");
}

void bench_storage::batchInsertRawSqlite_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::newRow("without key") << QByteArray();
    QTest::newRow("with key") << QByteArray("a9f3c1");
}

void bench_storage::batchInsertRawSqlite()
{
    QFETCH(QByteArray, key);
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(m_dir.filePath(key.isEmpty() ? "raw_plain.db" : "raw_encrypted.db"))
                              .constData(),
                          &db),
             SQLITE_OK);
    if (!key.isEmpty()) {
        sqlite3_key(db, key.constData(), key.size());
        sqlite3_exec(db, "PRAGMA cipher_page_size = 4096", nullptr, nullptr, nullptr);
        // The key derivation runs at the first read: keep it out of the timing, as the driver does.
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    QBENCHMARK {
        const QByteArray table = "P" + QByteArray::number(++m_table);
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
    }
    sqlite3_close(db);
}

QTEST_GUILESS_MAIN(bench_storage)
#include "bench_storage.moc"
