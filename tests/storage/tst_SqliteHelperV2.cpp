#include "app/FileLogger.h"
#include "app/SessionValues.h"
#include "storage/DBManager.h"
#include "storage/SqlCipherDriver.h"
#include "storage/SqliteHelperV2.h"
#include "storage/StoreDamage.h"
#include "tests/support/FakeStoreDamageNotice.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <thread>

namespace {

// A store whose hooks run the statements a test gives them and count their calls.
class TestStore : public SqliteHelperV2 {
public:
    TestStore(const QString& path, int version, const QString& password = QStringLiteral("pw"),
              const QString& prefix = QStringLiteral("_test_db_"))
        : SqliteHelperV2(prefix, path, password, version) {}
    void createTables(QSqlDatabase& db) override {
        ++creates;
        QSqlQuery q(db);
        for (const QString& s : createSql)
            q.exec(s);
    }
    void upgradeTables(QSqlDatabase& db, int oldVersion, int newVersion) override {
        upgrades << qMakePair(oldVersion, newVersion);
        QSqlQuery q(db);
        for (const QString& s : upgradeSql)
            q.exec(s);
    }
    QStringList createSql{QStringLiteral("CREATE TABLE T(ID TEXT UNIQUE, NAME TEXT, KIND TEXT)")};
    QStringList upgradeSql;
    int creates = 0;
    QList<QPair<int, int>> upgrades;
};

class WalStore : public TestStore {
public:
    using TestStore::TestStore;
    bool writeAheadLog() const override { return true; }
};

int countRows(SqliteHelperV2& store, const QString& sql, const QVariantList& values = QVariantList()) {
    const QString conn = store.open();
    if (conn.isEmpty())
        return -1;
    const int n = store.GetOneObj(conn, sql, values).toInt();
    SqliteHelperV2::close(conn);
    return n;
}

qint64 g_fakeNow = 0;
qint64 fakeClock() { return g_fakeNow; }

QByteArray sqlLogText() {
    QFile f(QString::fromUtf8(LoggerRegistry::instance()
                                  ->getLogger(QString::fromLatin1(LogName::Sql), QString(), 5, false)
                                  ->currentFilePath()));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Child mode of this binary: commits one row per transaction and reports each commit, then
// starts a transaction that it never finishes, so the parent can kill it in the middle.
int runChildWriter(const QString& path) {
    TestStore store(path, 1);
    const QString conn = store.open();
    if (conn.isEmpty())
        return 2;
    for (int i = 0; i < 200; ++i) {
        SqliteHelperV2::transaction(conn);
        store.Update(conn, QStringLiteral("INSERT INTO T VALUES(?, 'committed', 'c')"), {QString::number(i)});
        if (!SqliteHelperV2::commit(conn))
            return 3;
        std::printf("committed %d\n", i);
        std::fflush(stdout);
    }
    SqliteHelperV2::transaction(conn);
    for (int i = 0;; ++i) {
        store.Update(conn, QStringLiteral("INSERT INTO T VALUES(?, 'uncommitted', 'u')"),
                     {QStringLiteral("u%1").arg(i)});
        if (i == 500) {
            std::printf("in transaction\n");
            std::fflush(stdout);
        }
    }
}

} // namespace

class tst_SqliteHelperV2 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void firstOpenCreatesOnce();
    void olderFileIsUpgraded();
    void newerFileIsNotStampedDown();
    void failedCreateRollsBackAndRetries();
    void failedUpgradeKeepsOldVersionAndRows();
    void badParametersOpenNothing_data();
    void badParametersOpenNothing();
    void fileAnotherKeyWroteIsSetAsideWhole();
    void damagedFileIsSetAsideAndMadeAnew_data();
    void damagedFileIsSetAsideAndMadeAnew();
    void damagedLogLeavesAWorkingStore_data();
    void damagedLogLeavesAWorkingStore();
    void connectionIsKeptAndReused();
    void replacedFileIsReopened();
    void threadEndClosesItsConnections();
    void plainThreadEndClosesItsConnections();
    void versionIsCheckedOnEveryOpen();
    void closeDiscardsUnfinishedTransaction();
    void bindTemplate_data();
    void bindTemplate();
    void templateOperationsKeepHostileText_data();
    void templateOperationsKeepHostileText();
    void templateOperationsRefuseEmptyArguments();
    void slowStatementLine_data();
    void slowStatementLine();
    void idListsAreChunked();
    void failureInBatchLosesNothing();
    void killedWriterLosesNoCommittedRow();

private:
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir m_dir;
};

void tst_SqliteHelperV2::initTestCase() {
    QVERIFY(m_dir.isValid());
    setApiUserId(QStringLiteral("helper-test"));
}

void tst_SqliteHelperV2::cleanup() { SqliteHelperV2::setClock(nullptr); }

void tst_SqliteHelperV2::firstOpenCreatesOnce() {
    const QString file = path("first.db");
    QVERIFY(!QFile::exists(file));
    TestStore store(file, 4);
    const QString conn = store.open();
    QVERIFY(!conn.isEmpty());
    QVERIFY(conn.startsWith("_test_db_"));
    QCOMPARE(store.GetOneObj(conn, "SELECT * FROM DB_VER").toInt(), 4);
    QVERIFY(store.IsExist(conn, "SELECT name FROM sqlite_master WHERE name='T'"));
    SqliteHelperV2::close(conn);
    QVERIFY(!store.open().isEmpty());
    QCOMPARE(store.creates, 1);
    QVERIFY(store.upgrades.isEmpty());
}

void tst_SqliteHelperV2::olderFileIsUpgraded() {
    const QString file = path("older.db");
    {
        TestStore v3(file, 3);
        QVERIFY(!v3.open().isEmpty());
    }
    TestStore v4(file, 4);
    v4.upgradeSql << "ALTER TABLE T ADD COLUMN EXTRA TEXT";
    const QString conn = v4.open();
    QVERIFY(!conn.isEmpty());
    QCOMPARE(v4.upgrades, (QList<QPair<int, int>>{qMakePair(3, 4)}));
    QCOMPARE(v4.creates, 0);
    QCOMPARE(v4.GetOneObj(conn, "SELECT * FROM DB_VER").toInt(), 4);
    QCOMPARE(v4.GetOneObj(conn, "SELECT count(*) FROM DB_VER").toInt(), 1);
    QVERIFY(v4.Update(conn, "INSERT INTO T(ID, EXTRA) VALUES('1', 'x')"));
    SqliteHelperV2::close(conn);
}

void tst_SqliteHelperV2::newerFileIsNotStampedDown() {
    const QString file = path("newer.db");
    {
        TestStore v5(file, 5);
        const QString conn = v5.open();
        QVERIFY(v5.Update(conn, "INSERT INTO T VALUES('1', 'from a newer build', '')"));
        SqliteHelperV2::close(conn);
    }
    TestStore v4(file, 4);
    const QString conn = v4.open();
    QVERIFY(!conn.isEmpty());
    QVERIFY(v4.upgrades.isEmpty());
    QCOMPARE(v4.GetOneObj(conn, "SELECT * FROM DB_VER").toInt(), 5);
    QCOMPARE(v4.GetOneObj(conn, "SELECT NAME FROM T").toString(), QString("from a newer build"));
    SqliteHelperV2::close(conn);
}

void tst_SqliteHelperV2::failedCreateRollsBackAndRetries() {
    const QString file = path("badcreate.db");
    TestStore store(file, 2);
    store.createSql = QStringList{"CREATE TABLE A(ID TEXT)", "CREATE TABLE B(", "CREATE TABLE C(ID TEXT)"};
    QCOMPARE(store.open(), QString());
    QVERIFY(sqlLogText().contains("创建失败 dbName=_test_db_"));

    // Nothing of the step stayed: neither DB_VER nor the table made before the failure.
    TestStore plain(file, 0);
    plain.createSql.clear();
    const QString conn = plain.open();
    QVERIFY(!conn.isEmpty());
    QCOMPARE(plain.creates, 1); // the file had no version, so it was new again
    QVERIFY(!plain.IsExist(conn, "SELECT name FROM sqlite_master WHERE name='A'"));
    SqliteHelperV2::close(conn);

    const QString other = path("badcreate2.db");
    TestStore retry(other, 2);
    retry.createSql = QStringList{"CREATE TABLE B("};
    QCOMPARE(retry.open(), QString());
    retry.createSql = QStringList{"CREATE TABLE B(ID TEXT)"};
    const QString c2 = retry.open();
    QVERIFY(!c2.isEmpty());
    QCOMPARE(retry.creates, 2);
    QCOMPARE(retry.GetOneObj(c2, "SELECT * FROM DB_VER").toInt(), 2);
    SqliteHelperV2::close(c2);
}

void tst_SqliteHelperV2::failedUpgradeKeepsOldVersionAndRows() {
    const QString file = path("badupgrade.db");
    {
        TestStore v1(file, 1);
        const QString conn = v1.open();
        QVERIFY(v1.Update(conn, "INSERT INTO T VALUES('1', 'kept', '')"));
        SqliteHelperV2::close(conn);
    }
    TestStore v2(file, 2);
    v2.upgradeSql = QStringList{"DELETE FROM T", "ALTER TABLE NOPE ADD COLUMN X TEXT"};
    QCOMPARE(v2.open(), QString());
    QVERIFY(sqlLogText().contains("更新失败 dbName=_test_db_"));

    TestStore v1(file, 1);
    QCOMPARE(countRows(v1, "SELECT count(*) FROM T"), 1);
    QCOMPARE(countRows(v1, "SELECT * FROM DB_VER"), 1);
    QVERIFY(v1.upgrades.isEmpty());
}

void tst_SqliteHelperV2::badParametersOpenNothing_data() {
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("version");
    QTest::newRow("empty prefix") << QString() << path("p.db") << 1;
    QTest::newRow("empty path") << "_p_" << QString() << 1;
    QTest::newRow("negative version") << "_p_" << path("p.db") << -1;
}

void tst_SqliteHelperV2::badParametersOpenNothing() {
    QFETCH(QString, prefix);
    QFETCH(QString, file);
    QFETCH(int, version);
    const QStringList before = QSqlDatabase::connectionNames();
    TestStore store(file, version, "pw", prefix);
    QCOMPARE(store.open(), QString());
    QCOMPARE(QSqlDatabase::connectionNames(), before);
    QVERIFY(sqlLogText().contains("参数错误 dbName="));
}

// Every store's key is the client's own for its file: a file that key cannot read ("not a
// database") would fail on every start. It is set aside untouched, so its bytes still open under
// the key that wrote them, and a new store takes its place, announced once.
void tst_SqliteHelperV2::fileAnotherKeyWroteIsSetAsideWhole() {
    const QString file = path("keyed.db");
    QFile::remove(file);
    {
        TestStore other(file, 1, "other", "_keyed_");
        const QString conn = other.open();
        QVERIFY(other.Update(conn, "INSERT INTO T VALUES('kept', 'x', '')"));
        SqliteHelperV2::close(conn);
        SqliteHelperV2::closeThreadConnections();
    }
    FakeStoreDamageNotice damageNotice;
    DBManager stores(&damageNotice);
    const QList<QPair<QString, QString>>& notices = damageNotice.setAside;
    TestStore own(file, 1, "own", "_keyed_");
    QCOMPARE(countRows(own, "SELECT count(*) FROM T"), 0);
    QCOMPARE(countRows(own, "SELECT count(*) FROM T"), 0);
    QCOMPARE(notices.size(), 1);
    QVERIFY(sqlLogText().contains("打开失败 dbName=_keyed_"));
    SqliteHelperV2::closeThreadConnections();
    TestStore aside(notices.first().second, 1, "other", "_aside_");
    QCOMPARE(countRows(aside, "SELECT count(*) FROM T WHERE ID='kept'"), 1);
    SqliteHelperV2::closeThreadConnections();
    QFile::remove(notices.first().second);
}

void tst_SqliteHelperV2::damagedFileIsSetAsideAndMadeAnew_data() {
    QTest::addColumn<QString>("damage");
    QTest::newRow("overwritten") << "overwritten";
    QTest::newRow("overwritten with random bytes") << "random";
    QTest::newRow("first page zeroed") << "first page zeroed";
    QTest::newRow("truncated") << "truncated";
    QTest::newRow("pages of the table overwritten") << "table pages";
}

// Left in place, a damaged file fails every read and every write, on every start, and says
// nothing: it is set aside (kept, for whoever wants to look) and a new one is made, once.
void tst_SqliteHelperV2::damagedFileIsSetAsideAndMadeAnew() {
    QFETCH(QString, damage);
    const QString file = path("damaged.db");
    QFile::remove(file);
    {
        TestStore store(file, 1);
        const QString conn = store.open();
        QVERIFY(SqliteHelperV2::transaction(conn));
        for (int i = 0; i < 400; ++i)
            QVERIFY(store.Update(conn, "INSERT INTO T VALUES(?, ?, '')",
                                 {QString::number(i), QString(200, 'x')}));
        QVERIFY(SqliteHelperV2::commit(conn));
        SqliteHelperV2::close(conn);
        SqliteHelperV2::closeThreadConnections();
    }
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        const qint64 size = f.size();
        QVERIFY(size > 16 * 4096);
        if (damage == "overwritten") {
            QVERIFY(f.write(QByteArray(int(size), 'Z')) == size);
        } else if (damage == "random") {
            QByteArray noise(int(size), '\0');
            QRandomGenerator gen(7);
            for (char& c : noise)
                c = char(gen.bounded(256));
            QVERIFY(f.write(noise) == size);
        } else if (damage == "first page zeroed") {
            QVERIFY(f.write(QByteArray(4096, '\0')) == 4096);
        } else if (damage == "truncated") {
            QVERIFY(f.resize(size / 2));
        } else {
            f.seek(size / 2);
            QVERIFY(f.write(QByteArray(int(size / 2), 'Z')) == size / 2);
        }
    }
    FakeStoreDamageNotice damageNotice;
    DBManager stores(&damageNotice);
    const QList<QPair<QString, QString>>& notices = damageNotice.setAside;

    TestStore store(file, 1);
    // The damage shows at the open or at the first statement that reads a damaged page; the
    // next open replaces the file.
    QString conn = store.open();
    if (!conn.isEmpty()) {
        store.GetOneObj(conn, "SELECT count(*) FROM T WHERE NAME<>''");
        SqliteHelperV2::close(conn);
        conn = store.open();
    }
    QVERIFY(!conn.isEmpty());
    QCOMPARE(countRows(store, "SELECT count(*) FROM T"), 0);
    conn = store.open();
    QVERIFY(store.Update(conn, "INSERT INTO T VALUES('new', 'kept', '')"));
    SqliteHelperV2::close(conn);
    QCOMPARE(countRows(store, "SELECT count(*) FROM T"), 1);
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.first().first, file);
    QVERIFY(notices.first().second.startsWith(file + ".damaged-"));
    QVERIFY(QFile::exists(notices.first().second));
    QVERIFY(sqlLogText().contains("damaged"));
    SqliteHelperV2::closeThreadConnections();
    QFile::remove(notices.first().second);
}

void tst_SqliteHelperV2::damagedLogLeavesAWorkingStore_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("kept"); // rows of the log's commits that are still whole
    QTest::newRow("log overwritten") << "overwritten" << 0;
    QTest::newRow("log header zeroed") << "header zeroed" << 0;
    QTest::newRow("frames overwritten, header kept") << "frames" << 0;
    QTest::newRow("log cut inside the first commit") << "cut" << 0;
    QTest::newRow("second commit's frames overwritten") << "second commit" << 50;
}

// A client killed with committed rows still in the write-ahead log, the log then damaged: the
// file must still open, read and take new rows, on this start and the next. The log's frames
// carry checksums, so a damaged one ends the log there: the commits before it are kept, the
// file itself is sound and is not set aside.
void tst_SqliteHelperV2::damagedLogLeavesAWorkingStore() {
    QFETCH(QString, damage);
    const QString live = path("live-wal.db");
    const QString file = path("copied-wal.db");
    for (const QString& f : {live, file})
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(f + QLatin1String(suffix));
    qint64 firstCommitEnd = 0;
    {
        WalStore store(live, 1);
        const QString conn = store.open();
        QVERIFY(!conn.isEmpty());
        for (int round = 0; round < 2; ++round) {
            QVERIFY(SqliteHelperV2::transaction(conn));
            for (int i = 0; i < 50; ++i)
                QVERIFY(store.Update(conn, "INSERT INTO T VALUES(?, ?, '')",
                                     {QString::number(round * 100 + i), QString(200, 'x')}));
            QVERIFY(SqliteHelperV2::commit(conn));
            if (round == 0)
                firstCommitEnd = QFileInfo(live + "-wal").size();
        }
        // The files as a kill leaves them: the rows are in the log, not yet in the file.
        QVERIFY(QFileInfo(live + "-wal").size() > firstCommitEnd);
        QVERIFY(QFile::copy(live, file));
        QVERIFY(QFile::copy(live + "-wal", file + "-wal"));
        SqliteHelperV2::close(conn);
        SqliteHelperV2::closeThreadConnections();
    }
    {
        QFile f(file + "-wal");
        QVERIFY(f.open(QIODevice::ReadWrite));
        const qint64 size = f.size();
        if (damage == "overwritten") {
            QVERIFY(f.write(QByteArray(int(size), 'Z')) == size);
        } else if (damage == "header zeroed") {
            QVERIFY(f.write(QByteArray(32, '\0')) == 32);
        } else if (damage == "frames") {
            f.seek(32);
            QVERIFY(f.write(QByteArray(int(size - 32), 'Z')) == size - 32);
        } else if (damage == "cut") {
            QVERIFY(f.resize(32 + (24 + 4096) * 3 / 2));
        } else {
            f.seek(firstCommitEnd);
            QVERIFY(f.write(QByteArray(int(size - firstCommitEnd), 'Z')) == size - firstCommitEnd);
        }
    }
    FakeStoreDamageNotice damageNotice;
    DBManager stores(&damageNotice);
    const QList<QPair<QString, QString>>& notices = damageNotice.setAside;
    for (int start = 0; start < 2; ++start) {
        WalStore store(file, 1);
        QString conn = store.open();
        if (!conn.isEmpty()) {
            store.GetOneObj(conn, "SELECT count(*) FROM T WHERE NAME<>''");
            SqliteHelperV2::close(conn);
            conn = store.open();
        }
        QVERIFY2(!conn.isEmpty(), qPrintable(sqlLogText().right(400)));
        QTEST(countRows(store, "SELECT count(*) FROM T WHERE ID NOT LIKE 'new-%'"), "kept");
        conn = store.open();
        QVERIFY(
            store.Update(conn, "INSERT INTO T VALUES(?, 'kept', '')", {QStringLiteral("new-%1").arg(start)}));
        SqliteHelperV2::close(conn);
        QCOMPARE(countRows(store, "SELECT count(*) FROM T WHERE ID LIKE 'new-%'"), start + 1);
        SqliteHelperV2::closeThreadConnections();
    }
    QVERIFY(notices.isEmpty());
}

void tst_SqliteHelperV2::connectionIsKeptAndReused() {
    TestStore store(path("kept.db"), 1);
    const QString conn = store.open();
    QVERIFY(!conn.isEmpty());
    const QVariant handle = QSqlDatabase::database(conn, false).driver()->handle();
    SqliteHelperV2::close(conn);
    QVERIFY(QSqlDatabase::database(conn, false).isOpen());
    // The second operation works on the same SQLite handle: no new open, no new key derivation.
    QCOMPARE(store.open(), conn);
    QCOMPARE(QSqlDatabase::database(conn, false).driver()->handle().value<void*>(), handle.value<void*>());
    SqliteHelperV2::close(conn);
    SqliteHelperV2::closeThreadConnections();
    QVERIFY(!QSqlDatabase::contains(conn));
}

void tst_SqliteHelperV2::replacedFileIsReopened() {
    const QString file = path("replaced.db");
    TestStore store(file, 1);
    QString conn = store.open();
    QVERIFY(store.Update(conn, "INSERT INTO T VALUES('1', 'old file', '')"));
    SqliteHelperV2::close(conn);
    QVERIFY(QFile::remove(file));
    conn = store.open();
    QVERIFY(!conn.isEmpty());
    QCOMPARE(store.creates, 2);
    QVERIFY(QFile::exists(file));
    QCOMPARE(store.GetOneObj(conn, "SELECT count(*) FROM T").toInt(), 0);
    SqliteHelperV2::close(conn);
}

void tst_SqliteHelperV2::threadEndClosesItsConnections() {
    TestStore store(path("thread.db"), 1);
    QString name;
    bool stillOpenAfterClose = false;
    QThread* t = QThread::create([&] {
        name = store.open();
        SqliteHelperV2::close(name);
        stillOpenAfterClose = QSqlDatabase::database(name, false).isOpen();
    });
    t->start();
    QVERIFY(t->wait(10000));
    delete t;
    QVERIFY(!name.isEmpty());
    QVERIFY(stillOpenAfterClose);
    QVERIFY(!QSqlDatabase::contains(name));
}

void tst_SqliteHelperV2::plainThreadEndClosesItsConnections() {
    TestStore store(path("stdthread.db"), 1);
    QString name;
    std::thread t([&] {
        name = store.open();
        SqliteHelperV2::close(name);
    });
    t.join();
    QVERIFY(!name.isEmpty());
    QVERIFY(!QSqlDatabase::contains(name));
}

void tst_SqliteHelperV2::versionIsCheckedOnEveryOpen() {
    const QString file = path("recheck.db");
    TestStore store(file, 2);
    QString conn = store.open();
    QVERIFY(!conn.isEmpty());
    SqliteHelperV2::close(conn);
    {
        // Another writer of the file (another process, in real life) puts it back to version 1.
        TestStore other(file, 2, "pw", "_other_");
        const QString c = other.open();
        QVERIFY(other.Update(c, "UPDATE DB_VER SET VERSION='1'"));
        SqliteHelperV2::close(c);
    }
    conn = store.open();
    QVERIFY(!conn.isEmpty());
    QCOMPARE(store.upgrades, (QList<QPair<int, int>>{qMakePair(1, 2)}));
    SqliteHelperV2::close(conn);
}

void tst_SqliteHelperV2::closeDiscardsUnfinishedTransaction() {
    TestStore store(path("unfinished.db"), 1);
    QString conn = store.open();
    QVERIFY(SqliteHelperV2::transaction(conn));
    QVERIFY(store.Update(conn, "INSERT INTO T VALUES('1', 'never committed', '')"));
    SqliteHelperV2::close(conn);
    conn = store.open();
    QCOMPARE(store.GetOneObj(conn, "SELECT count(*) FROM T").toInt(), 0);
    // And the next operation is not stuck inside the old transaction.
    QVERIFY(SqliteHelperV2::transaction(conn));
    QVERIFY(SqliteHelperV2::commit(conn));
    SqliteHelperV2::close(conn);
}

void tst_SqliteHelperV2::bindTemplate_data() {
    QTest::addColumn<QString>("tmpl");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("binds");
    QTest::newRow("in order") << "ID=%1 AND TYPE=%2" << QStringList{"x", "2"} << "ID=? AND TYPE=?"
                              << QStringList{"x", "2"};
    QTest::newRow("out of order") << "B=%2 AND A=%1" << QStringList{"a", "b"} << "B=? AND A=?"
                                  << QStringList{"b", "a"};
    QTest::newRow("value holding a placeholder")
        << "A=%1 AND B=%2" << QStringList{"%2", "y"} << "A=? AND B=?" << QStringList{"%2", "y"};
    QTest::newRow("twelfth value") << "A=%12" << QStringList{"1", "2", "3", "4",  "5",  "6",
                                                             "7", "8", "9", "10", "11", "12"}
                                   << "A=?" << QStringList{"12"};
    QTest::newRow("first value then digit") << "A=%12" << QStringList{"v"} << "A=?2" << QStringList{"v"};
    QTest::newRow("no such value") << "A=%3 OR B LIKE '5%'" << QStringList{"v"} << "A=%3 OR B LIKE '5%'"
                                   << QStringList{};
    QTest::newRow("repeated") << "A=%1 OR B=%1" << QStringList{"v"} << "A=? OR B=?" << QStringList{"v", "v"};
    QTest::newRow("empty") << "" << QStringList{"v"} << "" << QStringList{};
}

void tst_SqliteHelperV2::bindTemplate() {
    QFETCH(QString, tmpl);
    QFETCH(QStringList, values);
    QFETCH(QString, sql);
    QFETCH(QStringList, binds);
    QVariantList got;
    QCOMPARE(SqliteHelperV2::bindTemplate(tmpl, values, got), sql);
    QStringList gotText;
    for (const QVariant& v : got)
        gotText << v.toString();
    QCOMPARE(gotText, binds);
}

void tst_SqliteHelperV2::templateOperationsKeepHostileText_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("apostrophe") << "O'Neil";
    QTest::newRow("placeholder text") << "it's %2 and %1";
    QTest::newRow("injection") << "x'; DELETE FROM T; --";
    QTest::newRow("chinese emoji") << "张三 😀；";
    QTest::newRow("empty") << "";
}

void tst_SqliteHelperV2::templateOperationsKeepHostileText() {
    QFETCH(QString, text);
    TestStore store(path("templates.db"), 1);
    const QString conn = store.open();
    QVERIFY(store.Update(conn, "DELETE FROM T"));
    QVERIFY(store.InsertData(conn, "T", {{"ID", "bystander"}, {"NAME", "untouched"}, {"KIND", "k"}}));
    QVERIFY(store.InsertData(conn, "T", {{"ID", text}, {"NAME", text}, {"KIND", "k"}}));

    QSqlQuery* q = store.QueryData(conn, "T", {"NAME"}, "ID=%1", {text});
    QVERIFY(q);
    QVERIFY(q->next());
    QCOMPARE(q->value(0).toString(), text);
    QVERIFY(!q->next());
    delete q;

    QVERIFY(store.UpdateData(conn, "T", {{"NAME", text + "!"}}, "ID=%1 AND KIND=%2", {text, "k"}));
    QCOMPARE(store.GetOneObj(conn, "SELECT NAME FROM T WHERE ID=?", {text}).toString(), text + "!");
    QCOMPARE(store.GetOneObj(conn, "SELECT NAME FROM T WHERE ID='bystander'").toString(),
             QString("untouched"));

    QVERIFY(store.DeleteData(conn, "T", "ID=%1", {text}));
    q = store.QueryData(conn, "T", {}, "", {});
    QVERIFY(q);
    QVERIFY(q->next());
    QCOMPARE(q->value("ID").toString(), QString("bystander"));
    QVERIFY(!q->next());
    delete q;
    SqliteHelperV2::close(conn);
}

void tst_SqliteHelperV2::templateOperationsRefuseEmptyArguments() {
    TestStore store(path("templates.db"), 1);
    const QString conn = store.open();
    QVERIFY(store.Update(conn, "DELETE FROM T"));
    QVERIFY(store.Update(conn, "INSERT INTO T VALUES('1', 'a', 'k')"));
    QVERIFY(!store.DeleteData(conn, "T", "", {}));
    QVERIFY(!store.DeleteData(conn, "", "ID=%1", {"1"}));
    QVERIFY(!store.InsertData(conn, "T", {}));
    QVERIFY(!store.InsertData(conn, "", {{"ID", "2"}}));
    QVERIFY(!store.UpdateData(conn, "T", {}, "ID=%1", {"1"}));
    QCOMPARE(store.GetOneObj(conn, "SELECT count(*) FROM T").toInt(), 1);
    SqliteHelperV2::close(conn);
}

void tst_SqliteHelperV2::slowStatementLine_data() {
    QTest::addColumn<int>("elapsed");
    QTest::addColumn<bool>("logged");
    QTest::newRow("50 ms") << 50 << false;
    QTest::newRow("51 ms") << 51 << true;
}

void tst_SqliteHelperV2::slowStatementLine() {
    QFETCH(int, elapsed);
    QFETCH(bool, logged);
    TestStore store(path("slow.db"), 1);
    SqliteHelperV2::setClock(&fakeClock);
    g_fakeNow = 1000000;
    const QString marker = QStringLiteral("SELECT %1 AS slow_marker").arg(elapsed);
    store.logSlowSql("Query", marker, g_fakeNow - elapsed);
    const QByteArray line =
        QStringLiteral("[sqlite] SqliteHelperV2 timeout!!! function : Query time : %1 sql : %2")
            .arg(elapsed)
            .arg(marker)
            .toUtf8();
    QCOMPARE(sqlLogText().contains(line), logged);
}

void tst_SqliteHelperV2::idListsAreChunked() {
    QCOMPARE(SqliteHelperV2::chunkValues(QVariantList(), 0).size(), 0);
    QVariantList ids;
    for (int i = 0; i < 2500; ++i)
        ids << QString::number(i);
    const QList<QVariantList> chunks = SqliteHelperV2::chunkValues(ids, 1);
    QCOMPARE(chunks.size(), 3);
    QCOMPARE(chunks.at(0).size(), 998);
    QCOMPARE(chunks.at(2).last().toString(), QString("2499"));
    QCOMPARE(SqliteHelperV2::placeholders(3), QString("?,?,?"));

    TestStore store(path("ids.db"), 1);
    const QString conn = store.open();
    QVERIFY(SqliteHelperV2::transaction(conn));
    for (int i = 0; i < 3000; ++i)
        QVERIFY(store.Update(conn, "INSERT INTO T VALUES(?, ?, ?)",
                             {QString::number(i), "n", i % 2 ? "odd" : "even"}));
    QVERIFY(SqliteHelperV2::commit(conn));

    int seen = 0;
    QVERIFY(store.QueryByIdList(conn, "SELECT ID FROM T WHERE KIND=? AND ID IN (%IDS)", ids,
                                [&](const QSqlQuery&) { ++seen; }, {"odd"}));
    QCOMPARE(seen, 1250);
    QVERIFY(store.UpdateByIdList(conn, "DELETE FROM T WHERE ID IN (%IDS) AND NAME=?", ids, {}, {"n"}));
    QCOMPARE(store.GetOneObj(conn, "SELECT count(*) FROM T").toInt(), 500);
    QVERIFY(store.UpdateByIdList(conn, "DELETE FROM T WHERE ID IN (%IDS)", QVariantList()));
    SqliteHelperV2::close(conn);
}

void tst_SqliteHelperV2::failureInBatchLosesNothing() {
    TestStore store(path("batch.db"), 1);
    store.createSql << "CREATE TRIGGER refuse BEFORE DELETE ON T WHEN OLD.ID='1500' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END";
    const QString conn = store.open();
    QVERIFY(!conn.isEmpty());
    QVERIFY(SqliteHelperV2::transaction(conn));
    QVariantList ids;
    for (int i = 0; i < 2000; ++i) {
        store.Update(conn, "INSERT INTO T VALUES(?, 'n', 'k')", {QString::number(i)});
        ids << QString::number(i);
    }
    QVERIFY(SqliteHelperV2::commit(conn));
    // The first chunk deletes fine, the second hits the refused row: the first must come back.
    QVERIFY(!store.UpdateByIdList(conn, "DELETE FROM T WHERE ID IN (%IDS)", ids));
    QCOMPARE(store.GetOneObj(conn, "SELECT count(*) FROM T").toInt(), 2000);
    SqliteHelperV2::close(conn);
}

void tst_SqliteHelperV2::killedWriterLosesNoCommittedRow() {
    const QString file = path("killed.db");
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {"--child-writer", file});
    QVERIFY(child.waitForStarted(10000));
    int lastCommitted = -1;
    QByteArray out;
    while (!out.contains("in transaction")) {
        QVERIFY2(child.waitForReadyRead(20000), "the child stopped reporting");
        out += child.readAllStandardOutput();
    }
    ::kill(pid_t(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished(10000));
    for (const QByteArray& line : out.split('\n')) {
        if (line.startsWith("committed "))
            lastCommitted = line.mid(10).toInt();
    }
    QCOMPARE(lastCommitted, 199);

    TestStore store(file, 1);
    const QString conn = store.open();
    QVERIFY(!conn.isEmpty());
    QCOMPARE(store.GetOneObj(conn, "PRAGMA integrity_check").toString(), QString("ok"));
    QCOMPARE(store.GetOneObj(conn, "SELECT count(*) FROM T WHERE KIND='c'").toInt(), 200);
    QCOMPARE(store.GetOneObj(conn, "SELECT count(*) FROM T WHERE KIND='u'").toInt(), 0);
    QVERIFY(store.Update(conn, "INSERT INTO T VALUES('after', 'n', 'c')"));
    SqliteHelperV2::close(conn);
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--child-writer") == 0)
        return runChildWriter(QString::fromLocal8Bit(argv[2]));
    tst_SqliteHelperV2 t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_SqliteHelperV2.moc"
