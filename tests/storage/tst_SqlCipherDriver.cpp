/*
 * Tests a Qt SQL driver built on SQLCipher, mostly through Qt's own classes: QSqlDatabase opens
 * the file, QSqlQuery prepares, binds and reads. Conn opens a named connection and removes it at
 * the end of its block, so a test can close a store and open it again with another password or
 * from another thread. The files share one temporary directory under names that differ from test
 * to test. Some checks go below Qt, to the SQLite C functions, to the process's memory map and to
 * the driver's own counter of key derivations.
 */
#include "storage/SqlCipherDriver.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

// Has to stand before the include, since the header looks at it while declaring its functions.
#define SQLITE_HAS_CODEC 1 // declares the key call
#include <sqlcipher/sqlite3.h>

#include <memory>
#include <vector>

namespace {

// One connection for the life of a test function, removed again at the end.
class Conn {
public:
    // Opens at once. A failed open is kept in m_ok and m_error for the test to judge, because
    // several tests expect one.
    Conn(const QString& name, const QString& path, const QString& password,
         const QString& options = QString())
        : m_name(name) {
        SqlCipherDriver::registerDriver();
        QSqlDatabase db = QSqlDatabase::addDatabase(QString::fromLatin1(SqlCipherDriver::kDriverName), name);
        db.setDatabaseName(path);
        db.setPassword(password);
        db.setConnectOptions(options);
        m_ok = db.open();
        m_error = db.lastError().text();
    }
    ~Conn() {
        {
            // The handle has to be gone before removeDatabase(), hence the inner block. The tests'
            // queries have to be gone too, which holds because they are declared after their Conn
            // and so end first.
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    // Qt allows a connection to be used in the thread that made it, so a worker thread builds its
    // own Conn and does not borrow this handle.
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }
    bool ok() const { return m_ok; }
    QString error() const { return m_error; }

private:
    QString m_name;
    bool m_ok = false;
    QString m_error;
};

// Returns the bytes in which a plain SQLite file carries its signature, or an empty array when the
// file cannot be opened.
QByteArray fileHead(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.read(16);
}

} // namespace

class tst_SqlCipherDriver : public QObject {
    Q_OBJECT
private slots:
    void encryptedFileOpensOnlyWithItsPassword();
    void emptyPasswordGivesPlainFile();
    void createdStoresAreOwnerOnly();
    void boundValuesRoundTrip_data();
    void boundValuesRoundTrip();
    void namedAndPositionalPlaceholders();
    void resultsByIndexNameAndPosition();
    void forwardOnlyCannotGoBack();
    void errorsAreClear_data();
    void errorsAreClear();
    void transactionsCommitAndRollBack();
    void lastInsertIdAndAffectedRows();
    void lockedFileIsWaitedFor();
    void oneKeyDerivationPerFileAcrossThreads();
    void qtSqlitePluginNeverLoaded();
    void reusedStatementBindsEachRunAfresh_data();
    void reusedStatementBindsEachRunAfresh();
    void statementRunsAgainAfterAFailure();
    void rerunWhileRowsAreStillRead();
    void rowsSurviveRebindingAndForwardReading();
    void columnsDescribedAfterReprepareAndClose();
    void openConnectionsHoldOnlyThePagesRead();

private:
    // Kept for the whole run, so a test with several data rows finds its file again on the next
    // row. Such tests create tables with IF NOT EXISTS and clear or tolerate what is already
    // there.
    QTemporaryDir m_dir;
};

void tst_SqlCipherDriver::encryptedFileOpensOnlyWithItsPassword() {
    const QString path = m_dir.filePath("enc.db");
    {
        Conn c("enc-write", path, "s3cret-密码");
        QVERIFY2(c.ok(), qPrintable(c.error()));
        QSqlQuery q(c.db());
        QVERIFY(q.exec("CREATE TABLE T(V TEXT)"));
        QVERIFY(q.exec("INSERT INTO T VALUES('visible only with the key')"));
    }
    const QByteArray head = fileHead(path);
    // Without this check an unreadable file would pass the next one, as an empty array does not
    // start with the signature either.
    QCOMPARE(head.size(), 16);
    QVERIFY(!head.startsWith("SQLite format 3"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Looking for the inserted text in the whole file shows that the contents are enciphered, not
    // just the header.
    QVERIFY(!f.readAll().contains("visible only with the key"));

    {
        Conn c("enc-right", path, "s3cret-密码");
        QVERIFY2(c.ok(), qPrintable(c.error()));
        QSqlQuery q(c.db());
        QVERIFY(q.exec("SELECT V FROM T"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString("visible only with the key"));
    }
    {
        // The beginning of the right password must not be enough.
        Conn c("enc-wrong", path, "s3cret");
        QVERIFY(!c.ok());
        QVERIFY2(c.error().contains("wrong password"), qPrintable(c.error()));
    }
    {
        // With no password the file is taken for a plain one, so the message speaks of the file
        // format and not of a wrong password.
        Conn c("enc-none", path, QString());
        QVERIFY(!c.ok());
        QVERIFY2(c.error().contains("not a database"), qPrintable(c.error()));
    }
}

void tst_SqlCipherDriver::emptyPasswordGivesPlainFile() {
    const QString path = m_dir.filePath("plain.db");
    {
        Conn c("plain", path, QString());
        QVERIFY2(c.ok(), qPrintable(c.error()));
        QSqlQuery q(c.db());
        // SQLite leaves a new file empty until something is stored; without a table there would be
        // no header to look at.
        QVERIFY(q.exec("CREATE TABLE T(V TEXT)"));
    }
    QVERIFY(fileHead(path).startsWith("SQLite format 3"));
}

void tst_SqlCipherDriver::createdStoresAreOwnerOnly() {
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    const QString created = m_dir.filePath("private.db");
    {
        Conn c("private", created, "secret");
        QVERIFY2(c.ok(), qPrintable(c.error()));
        QSqlQuery q(c.db());
        // In WAL mode SQLite writes changes to a second file first. It holds the same data as the
        // store and has to be just as private.
        QVERIFY(q.exec("PRAGMA journal_mode = WAL"));
        QVERIFY(q.exec("CREATE TABLE T(V TEXT)"));
        QVERIFY(q.exec("INSERT INTO T VALUES('x')"));
        // Looked at while the connection is open, because SQLite removes the -wal file when the
        // last connection closes.
        QVERIFY(QFile::exists(created + "-wal"));
        QCOMPARE(QFile::permissions(created + "-wal") & others, QFile::Permissions());
    }
    QCOMPARE(QFile::permissions(created) & others, QFile::Permissions());
    QVERIFY((QFile::permissions(created) & ownerOnly) == ownerOnly);

    // A file that was there before is the user's: its mode is not ours to change.
    const QString existing = m_dir.filePath("shared.db");
    // A file of zero bytes counts as an empty database for SQLite, so the open below succeeds.
    QFile f(existing);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    // Set outright, so that the starting mode does not depend on the umask of whoever runs the
    // test.
    QVERIFY(QFile::setPermissions(existing, ownerOnly | QFile::ReadGroup | QFile::ReadOther));
    {
        Conn c("shared", existing, QString());
        QVERIFY2(c.ok(), qPrintable(c.error()));
    }
    QVERIFY(QFile::permissions(existing) & QFile::ReadOther);
}

void tst_SqlCipherDriver::boundValuesRoundTrip_data() {
    QTest::addColumn<QVariant>("value");
    // What SQLite's typeof() must report for the stored value. A text turned into a number, or ''
    // into NULL, would show here even if it read back alike.
    QTest::addColumn<QString>("storedType");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("quotes") << QVariant("O'Neil said \"hi\"; DROP TABLE T;--") << "text"
                            << QVariant("O'Neil said \"hi\"; DROP TABLE T;--");
    QTest::newRow("percent and placeholders")
        << QVariant("100% ?1 :name %2") << "text" << QVariant("100% ?1 :name %2");
    QTest::newRow("chinese and emoji") << QVariant("任务 😀 完成") << "text" << QVariant("任务 😀 完成");
    // QString("") is empty but not null, so it has to stay a text; the null row below is the other
    // case.
    QTest::newRow("empty text stays text") << QVariant(QString("")) << "text" << QVariant(QString(""));
    QTest::newRow("null") << QVariant() << "null" << QVariant();
    // Too large for 32 bits, so a binding through int would change it.
    QTest::newRow("int64") << QVariant(qlonglong(1425287707000LL)) << "integer"
                           << QVariant(qlonglong(1425287707000LL));
    // SQLite has one integer type, so an int goes in and a 64-bit value comes out.
    QTest::newRow("negative int") << QVariant(-7) << "integer" << QVariant(qlonglong(-7));
    QTest::newRow("double") << QVariant(2.5) << "real" << QVariant(2.5);
    // The length is given because the data contains a zero byte; without it the array would end
    // after the 'a'.
    QTest::newRow("blob with zero bytes")
        << QVariant(QByteArray("a\0b\xff", 4)) << "blob" << QVariant(QByteArray("a\0b\xff", 4));
}

void tst_SqlCipherDriver::boundValuesRoundTrip() {
    QFETCH(QVariant, value);
    QFETCH(QString, storedType);
    QFETCH(QVariant, expected);
    Conn c("values", m_dir.filePath("values.db"), "pw");
    QVERIFY(c.ok());
    QSqlQuery q(c.db());
    // V has no declared type, so SQLite converts nothing and keeps the value in the type it was
    // bound with.
    QVERIFY(q.exec("CREATE TABLE IF NOT EXISTS T(V)"));
    // The data rows share one file, so what the previous row stored is cleared first.
    QVERIFY(q.exec("DELETE FROM T"));
    QVERIFY(q.prepare("INSERT INTO T VALUES(?)"));
    q.addBindValue(value);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    QVERIFY(q.exec("SELECT V, typeof(V) FROM T"));
    QVERIFY(q.next());
    QCOMPARE(q.value(1).toString(), storedType);
    // A null read back may carry a type while the expected one is invalid, so nullness is checked
    // and not equality.
    if (expected.isValid())
        QCOMPARE(q.value(0), expected);
    else
        QVERIFY(q.value(0).isNull());
    QVERIFY(!q.next());
}

void tst_SqlCipherDriver::namedAndPositionalPlaceholders() {
    Conn c("named", m_dir.filePath("named.db"), "pw");
    QVERIFY(c.ok());
    QSqlQuery q(c.db());
    QVERIFY(q.exec("CREATE TABLE T(A TEXT, B TEXT)"));
    QVERIFY(q.prepare("INSERT INTO T VALUES(:b_second, :a_first)"));
    // The statement names :b_second first, while the values are bound the other way round. If
    // names were ignored, A would get "a"; bound properly the row is A = "b", B = "a", read below
    // as "ba".
    q.bindValue(":a_first", "a");
    q.bindValue(":b_second", "b");
    QVERIFY(q.exec());
    // The same statement runs again with new values without being prepared again.
    q.bindValue(":a_first", "c");
    q.bindValue(":b_second", "d");
    QVERIFY(q.exec());
    QVERIFY(q.prepare("SELECT A, B FROM T WHERE A=? OR A=? ORDER BY A"));
    q.addBindValue("b");
    q.addBindValue("d");
    QVERIFY(q.exec());
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString() + q.value(1).toString(), QString("ba"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString() + q.value(1).toString(), QString("dc"));
    QVERIFY(!q.next());
    // A colon inside a literal is text, not a placeholder.
    QVERIFY(q.exec("SELECT '10:30 :x'"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("10:30 :x"));
}

void tst_SqlCipherDriver::resultsByIndexNameAndPosition() {
    Conn c("results", m_dir.filePath("results.db"), "pw");
    QVERIFY(c.ok());
    QSqlQuery q(c.db());
    QVERIFY(q.exec("CREATE TABLE T(ID INTEGER, NAME TEXT)"));
    // arg() fills both places of %1, so row 3 is the number 3 with the name n3.
    for (int i = 1; i <= 5; ++i)
        QVERIFY(q.exec(QString("INSERT INTO T VALUES(%1, 'n%1')").arg(i)));
    QVERIFY(q.exec("SELECT ID, NAME FROM T ORDER BY ID"));
    QCOMPARE(q.record().count(), 2);
    QCOMPARE(q.record().fieldName(1), QString("NAME"));
    // Jumping to the end and back needs rows that have been passed to stay reachable. Positions
    // count from 0: seek(2) lands on ID 3, and previous() from there on ID 2.
    QVERIFY(q.last());
    QCOMPARE(q.value("ID").toInt(), 5);
    QVERIFY(q.first());
    QCOMPARE(q.value("NAME").toString(), QString("n1"));
    QVERIFY(q.seek(2));
    QCOMPARE(q.value(0).toInt(), 3);
    QVERIFY(q.previous());
    QCOMPARE(q.value(1).toString(), QString("n2"));
    // A result without rows is no error: exec() succeeds, and next() and first() report that there
    // is nothing.
    QVERIFY(q.exec("SELECT ID FROM T WHERE ID > 99"));
    QVERIFY(!q.next());
    QVERIFY(!q.first());
}

void tst_SqlCipherDriver::forwardOnlyCannotGoBack() {
    Conn c("forward", m_dir.filePath("forward.db"), "pw");
    QVERIFY(c.ok());
    QSqlQuery q(c.db());
    QVERIFY(q.exec("CREATE TABLE T(ID INTEGER)"));
    QVERIFY(q.exec("INSERT INTO T VALUES(1),(2),(3)"));
    // Has to be set before exec(), since it decides how the rows of that run are handled.
    q.setForwardOnly(true);
    QVERIFY(q.exec("SELECT ID FROM T ORDER BY ID"));
    int sum = 0;
    while (q.next())
        sum += q.value(0).toInt();
    QCOMPARE(sum, 6);
    // The loop has passed row 0, and a forward-only result cannot return to it: seek() has to say
    // so.
    QVERIFY(!q.seek(0));
}

void tst_SqlCipherDriver::errorsAreClear_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("fragment");
    QTest::newRow("syntax") << "SELEKT 1"
                            << "syntax error";
    QTest::newRow("missing table") << "SELECT * FROM NOPE"
                                   << "no such table";
    QTest::newRow("unique") << "INSERT INTO U VALUES('k')"
                            << "UNIQUE constraint failed";
    // The first statement is valid by itself, so the error must come from there being a second
    // one.
    QTest::newRow("two statements") << "SELECT 1; DROP TABLE U"
                                    << "multiple statements";
}

void tst_SqlCipherDriver::errorsAreClear() {
    QFETCH(QString, sql);
    QFETCH(QString, fragment);
    Conn c("errors", m_dir.filePath("errors.db"), "pw");
    QVERIFY(c.ok());
    QSqlQuery q(c.db());
    // The data rows share this file. IF NOT EXISTS and OR IGNORE bring it to the same state every
    // time: one table holding the single row 'k'.
    QVERIFY(q.exec("CREATE TABLE IF NOT EXISTS U(K TEXT UNIQUE)"));
    QVERIFY(q.exec("INSERT OR IGNORE INTO U VALUES('k')"));
    QVERIFY(!q.exec(sql));
    QVERIFY2(q.lastError().text().contains(fragment), qPrintable(q.lastError().text()));
    // The rejected second statement never ran.
    QVERIFY(q.exec("SELECT count(*) FROM U"));
    QVERIFY(q.next());
    // The count is also 1 after the row that inserts 'k' again, as the refused insert added
    // nothing.
    QCOMPARE(q.value(0).toInt(), 1);
}

void tst_SqlCipherDriver::transactionsCommitAndRollBack() {
    Conn c("tx", m_dir.filePath("tx.db"), "pw");
    QVERIFY(c.ok());
    QSqlDatabase db = c.db();
    // inTransaction() belongs to the driver class and not to QSqlDatabase. The cast gives null if
    // some other driver is behind the connection.
    auto* drv = qobject_cast<SqlCipherDriver*>(db.driver());
    QVERIFY(drv);
    QSqlQuery q(db);
    QVERIFY(q.exec("CREATE TABLE T(ID INTEGER)"));
    QVERIFY(db.transaction());
    QVERIFY(drv->inTransaction());
    QVERIFY(q.exec("INSERT INTO T VALUES(1)"));
    QVERIFY(db.commit());
    QVERIFY(!drv->inTransaction());
    QVERIFY(db.transaction());
    QVERIFY(q.exec("INSERT INTO T VALUES(2)"));
    QVERIFY(db.rollback());
    // "1" means that the committed row stayed and the rolled back one went; "1,2" would mean that
    // the rollback had no effect.
    QVERIFY(q.exec("SELECT group_concat(ID) FROM T"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("1"));
    QVERIFY(!db.commit()); // nothing to commit: reported, not pretended
}

void tst_SqlCipherDriver::lastInsertIdAndAffectedRows() {
    Conn c("ids", m_dir.filePath("ids.db"), "pw");
    QVERIFY(c.ok());
    QSqlQuery q(c.db());
    QVERIFY(q.exec("CREATE TABLE T(ID INTEGER PRIMARY KEY, V TEXT)"));
    QVERIFY(q.exec("INSERT INTO T(V) VALUES('a')"));
    QVERIFY(q.exec("INSERT INTO T(V) VALUES('b')"));
    // ID is SQLite's own row number and starts at 1 in an empty table, so the second insert gets
    // 2.
    QCOMPARE(q.lastInsertId().toLongLong(), 2LL);
    // There is no WHERE, so both rows are changed and counted.
    QVERIFY(q.exec("UPDATE T SET V='c'"));
    QCOMPARE(q.numRowsAffected(), 2);
}

void tst_SqlCipherDriver::lockedFileIsWaitedFor() {
    const QString path = m_dir.filePath("busy.db");
    Conn holder("busy-holder", path, "pw");
    QVERIFY(holder.ok());
    QSqlDatabase db = holder.db();
    QSqlQuery q(db);
    QVERIFY(q.exec("CREATE TABLE T(ID INTEGER)"));
    QVERIFY(db.transaction());
    // The open transaction now holds the write lock, which it gives up at the commit below.
    QVERIFY(q.exec("INSERT INTO T VALUES(1)"));

    // The writer thread fills these two, and they are read after wait() has seen it end, so they
    // need no lock.
    bool writerOk = false;
    QString writerError;
    QThread* writer = QThread::create([&] {
        // The worker opens a connection of its own. Its timeout of 10000 ms is far longer than the
        // 300 ms for which the lock is held on purpose.
        Conn c("busy-writer", path, "pw", "BUSY_TIMEOUT=10000");
        if (!c.ok()) {
            writerError = c.error();
            return;
        }
        QSqlQuery w(c.db());
        writerOk = w.exec("INSERT INTO T VALUES(2)");
        writerError = w.lastError().text();
    });
    writer->start();
    // The writer is now waiting on the lock; it must still be waiting, not failed, when the
    // holder lets go.
    QVERIFY(!writer->wait(300));
    QVERIFY(db.commit());
    QVERIFY(writer->wait(10000));
    delete writer;
    QVERIFY2(writerOk, qPrintable(writerError));
    QVERIFY(q.exec("SELECT count(*) FROM T"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 2);
}

// Each derivation costs tens of milliseconds; a store that every worker thread opens must pay
// it once, from the connection that makes it on. What those connections write, a passphrase
// opens later (the file's format is the library's own), and a replaced file (a new salt) is
// derived anew.
void tst_SqlCipherDriver::oneKeyDerivationPerFileAcrossThreads() {
    const QString path = m_dir.filePath("shared-key.db");
    // The counter covers the whole process and goes up in other tests too, so differences from
    // this value are compared.
    const int before = SqlCipherDriver::keyDerivations();
    {
        // Creating the store costs the one derivation that the four threads and the later
        // reopening have to share.
        Conn c("derive-create", path, "pw-shared");
        QVERIFY(c.ok());
        QSqlQuery q(c.db());
        QVERIFY(q.exec("CREATE TABLE T(ID INTEGER)"));
    }
    QList<QThread*> threads;
    // Raised by several threads at once, hence atomic.
    QAtomicInt opened;
    for (int i = 0; i < 4; ++i)
        threads << QThread::create([&, i] {
            // The number is captured by value because the loop moves on while the threads run. It
            // keeps the connection names apart, as a repeated name would replace another thread's
            // connection.
            Conn c(QStringLiteral("derive-%1").arg(i), path, "pw-shared");
            QSqlQuery q(c.db());
            if (c.ok() && q.exec(QStringLiteral("INSERT INTO T VALUES(%1)").arg(i)))
                opened.ref();
        });
    for (QThread* t : threads)
        t->start();
    for (QThread* t : threads) {
        QVERIFY(t->wait(20000));
        delete t;
    }
    // All four inserts have to succeed: opening with the shared key is not enough if the writes
    // then fail on each other's locks.
    QCOMPARE(int(opened), 4);
    // Just the creation was counted; the four threads added nothing.
    QCOMPARE(SqlCipherDriver::keyDerivations() - before, 1);
    {
        Conn again("derive-again", path, "pw-shared");
        QVERIFY(again.ok());
        QSqlQuery q(again.db());
        QVERIFY(q.exec("SELECT count(*) FROM T"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 4);
        Conn wrong("derive-wrong", path, "pw-other");
        QVERIFY(!wrong.ok());
    }
    // A wrong passphrase: its derived key, then the passphrase itself, before the open fails.
    QCOMPARE(SqlCipherDriver::keyDerivations() - before, 3);
    {
        // The library's own derivation from the passphrase reads what the raw keys wrote.
        sqlite3* plain = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(path).constData(), &plain, SQLITE_OPEN_READONLY, nullptr),
                 SQLITE_OK);
        // The 9 is the length of the passphrase in bytes. A result of SQLITE_OK does not yet show
        // that the key fits, since no page has been read.
        QCOMPARE(sqlite3_key(plain, "pw-shared", 9), SQLITE_OK);
        // The page size has to be set after the key and before the first read, or the pages could
        // not be deciphered.
        QCOMPARE(sqlite3_exec(plain, "PRAGMA cipher_page_size = 4096", nullptr, nullptr, nullptr), SQLITE_OK);
        // The first access to the contents, and so the step that proves the key right.
        QCOMPARE(sqlite3_exec(plain, "SELECT count(*) FROM T", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close_v2(plain);
    }
    // By now every connection to the file is closed. The same path and passphrase then meet a new
    // file, so a key remembered by path alone would be the wrong one.
    QVERIFY(QFile::remove(path));
    {
        Conn made("derive-new-file", path, "pw-shared");
        QVERIFY(made.ok());
        QSqlQuery q(made.db());
        QVERIFY(q.exec("CREATE TABLE U(ID INTEGER)"));
    }
    Conn reopened("derive-new-salt", path, "pw-shared");
    QVERIFY(reopened.ok());
    QSqlQuery q(reopened.db());
    QVERIFY(q.exec("SELECT count(*) FROM U"));
    // The 3 from before and 1 for the new file make 4; reopening it used the key derived when it
    // was made.
    QCOMPARE(SqlCipherDriver::keyDerivations() - before, 4);
}

void tst_SqlCipherDriver::qtSqlitePluginNeverLoaded() {
    // Linux lists here the files mapped into the process, the loaded libraries among them.
    QFile maps("/proc/self/maps");
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray all = maps.readAll();
    QVERIFY(!all.contains("libqsqlite"));
    // SQLCipher exports the same function names as plain SQLite. With both libraries loaded, a
    // call could end up in the one that knows nothing of keys.
    QVERIFY(!all.contains("libsqlite3.so"));
    // Also shows that the map was read and names libraries: the two checks above would pass on an
    // empty text.
    QVERIFY(all.contains("libsqlcipher"));
}

// One prepared statement run again and again with values of changing types: every run stores
// exactly its own value (a text buffer reused for a shorter text, a blob after an int, NULL
// after a text), and texts are stored byte for byte as Qt writes them in UTF-8.
void tst_SqlCipherDriver::reusedStatementBindsEachRunAfresh_data() {
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QVariantList>("expected");
    const QString longText = QString(3000, QLatin1Char('x')) + QStringLiteral("任务");
    // A QVariant made from a type alone is null, so the middle run has to store NULL and neither
    // '' nor the text of the run before.
    QTest::newRow("text, null, text")
        << QVariantList{"abc", QVariant(QVariant::String), "abc"} << QStringList{"text", "null", "text"}
        << QVariantList{"abc", QVariant(), "abc"};
    QTest::newRow("long text, short text, emoji")
        << QVariantList{longText, "ab", QStringLiteral("任务😀"), ""}
        << QStringList{"text", "text", "text", "text"}
        << QVariantList{longText, "ab", QStringLiteral("任务😀"), ""};
    // The last value is 2 to the power of 40, which 32 bits cannot hold. The blob between the
    // numbers begins with a zero byte and must keep both of its bytes.
    QTest::newRow("int, blob, int") << QVariantList{7, QByteArray("\0\1", 2), qlonglong(1) << 40}
                                    << QStringList{"integer", "blob", "integer"}
                                    << QVariantList{qlonglong(7), QByteArray("\0\1", 2), qlonglong(1) << 40};
    // A default QByteArray is null and is stored as NULL, not as a blob of length zero.
    QTest::newRow("blob, text, blob")
        << QVariantList{QByteArray("zz"), "after a blob", QByteArray()} << QStringList{"blob", "text", "null"}
        << QVariantList{QByteArray("zz"), "after a blob", QVariant()};
    // 4000000000 is beyond the range of a signed int and would come back as -294967296 if bound as
    // one. A bool is stored as the integer 1.
    QTest::newRow("bool, double, unsigned, text")
        << QVariantList{true, 2.5, QVariant(uint(4000000000u)), "end"}
        << QStringList{"integer", "real", "integer", "text"}
        << QVariantList{qlonglong(1), 2.5, qlonglong(4000000000LL), "end"};
    // Half a surrogate pair has no UTF-8 form, so toUtf8() writes something else in its place. The
    // expected text goes through the same conversion, since the original cannot come back.
    QTest::newRow("unpaired surrogates")
        << QVariantList{QString(QChar(0xd800)) + "a", "b" + QString(QChar(0xdc00))}
        << QStringList{"text", "text"}
        << QVariantList{QString::fromUtf8((QString(QChar(0xd800)) + "a").toUtf8()),
                        QString::fromUtf8(("b" + QString(QChar(0xdc00))).toUtf8())};
}

void tst_SqlCipherDriver::reusedStatementBindsEachRunAfresh() {
    QFETCH(QVariantList, values);
    QFETCH(QStringList, types);
    QFETCH(QVariantList, expected);
    Conn c("reuse", m_dir.filePath("reuse.db"), "pw");
    QVERIFY(c.ok());
    QSqlQuery q(c.db());
    QVERIFY(q.exec("CREATE TABLE IF NOT EXISTS R(N INTEGER, V)"));
    QVERIFY(q.exec("DELETE FROM R"));
    QSqlQuery ins(c.db());
    // Prepared once, outside the loop: the test is about what one run leaves behind for the next.
    QVERIFY(ins.prepare("INSERT INTO R VALUES(?, ?)"));
    for (int i = 0; i < values.size(); ++i) {
        // N records the run, so that reading back in the order of N lines up with the lists of the
        // data row.
        ins.bindValue(0, i);
        ins.bindValue(1, values.at(i));
        QVERIFY2(ins.exec(), qPrintable(ins.lastError().text()));
    }
    // The cast to BLOB gives the stored bytes without the driver's conversion to QString, which
    // could hide a difference.
    QVERIFY(q.exec("SELECT typeof(V), V, CAST(V AS BLOB) FROM R ORDER BY N"));
    for (int i = 0; i < values.size(); ++i) {
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), types.at(i));
        // A null has neither a value nor bytes to compare, so the rest of the loop is skipped.
        if (expected.at(i).isNull()) {
            QVERIFY(q.value(1).isNull());
            continue;
        }
        QCOMPARE(q.value(1), expected.at(i));
        if (types.at(i) == QLatin1String("text"))
            QCOMPARE(q.value(2).toByteArray(), values.at(i).toString().toUtf8());
    }
    QVERIFY(!q.next());
}

void tst_SqlCipherDriver::statementRunsAgainAfterAFailure() {
    Conn c("rerun-failed", m_dir.filePath("rerun-failed.db"), "pw");
    QVERIFY(c.ok());
    QSqlQuery q(c.db());
    QVERIFY(q.exec("CREATE TABLE U(K TEXT UNIQUE, N INTEGER)"));
    QSqlQuery ins(c.db());
    QVERIFY(ins.prepare("INSERT INTO U VALUES(?, ?)"));
    ins.addBindValue("k1");
    ins.addBindValue(1);
    QVERIFY(ins.exec());
    // After a run addBindValue() starts at the first placeholder again, so these two values
    // replace the earlier ones.
    ins.addBindValue("k1");
    ins.addBindValue(2);
    QVERIFY(!ins.exec());
    QVERIFY(ins.lastError().text().contains("UNIQUE"));
    ins.addBindValue("k2");
    ins.addBindValue(3);
    QVERIFY2(ins.exec(), qPrintable(ins.lastError().text()));
    // The error of the failed run must not cling to the query after a good one.
    QVERIFY(!ins.lastError().isValid());
    QCOMPARE(ins.numRowsAffected(), 1);
    // The value 2 is missing from the result: the failed run wrote nothing, and the next one did
    // not repeat its values.
    QVERIFY(q.exec("SELECT group_concat(K || '=' || N) FROM U"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("k1=1,k2=3"));
}

void tst_SqlCipherDriver::rerunWhileRowsAreStillRead() {
    Conn c("rerun-reading", m_dir.filePath("rerun-reading.db"), "pw");
    QVERIFY(c.ok());
    QSqlQuery q(c.db());
    QVERIFY(q.exec("CREATE TABLE T(K TEXT, N INTEGER)"));
    QVERIFY(q.exec("INSERT INTO T VALUES('a',1),('a',2),('a',3),('b',10),('b',20)"));
    // Both ways of reading are tried, since going back over rows and reading them once make
    // different demands on the driver.
    for (const bool forwardOnly : {false, true}) {
        QSqlQuery sel(c.db());
        sel.setForwardOnly(forwardOnly);
        QVERIFY(sel.prepare("SELECT N FROM T WHERE K=? ORDER BY N"));
        sel.addBindValue("a");
        QVERIFY(sel.exec());
        QVERIFY(sel.next());
        QCOMPARE(sel.value(0).toInt(), 1);
        // Run again with another value before the first rows were all read.
        sel.addBindValue("b");
        QVERIFY(sel.exec());
        QList<int> got;
        while (sel.next())
            got << sel.value(0).toInt();
        // A 2 or 3 in the list would be a row left from the first run.
        QCOMPARE(got, QList<int>({10, 20}));
        // The connection is free again: a write goes through.
        QVERIFY(q.exec("UPDATE T SET N=N+1 WHERE K='zz'"));
    }
}

void tst_SqlCipherDriver::rowsSurviveRebindingAndForwardReading() {
    Conn c("rebind", m_dir.filePath("rebind.db"), "pw");
    QVERIFY(c.ok());
    QSqlQuery q(c.db());
    QVERIFY(q.exec("CREATE TABLE T(K TEXT, N INTEGER, B BLOB, D REAL)"));
    QSqlQuery ins(c.db());
    QVERIFY(ins.prepare("INSERT INTO T VALUES(?, ?, ?, ?)"));
    // One transaction for all 200 rows; otherwise every insert would be a commit of its own with
    // its own writes to disk.
    QVERIFY(c.db().transaction());
    for (int i = 0; i < 200; ++i) {
        ins.addBindValue(QStringLiteral("键%1").arg(i));
        // Rows 0, 3, 6 and so on get a NULL, so NULL and number take turns in the same column of
        // the reused row.
        ins.addBindValue(i % 3 ? QVariant(i) : QVariant(QVariant::Int));
        ins.addBindValue(QByteArray::number(i));
        // Quarters are exact in binary, so the double read back can be compared without rounding.
        ins.addBindValue(i / 4.0);
        QVERIFY(ins.exec());
    }
    QVERIFY(c.db().commit());
    QSqlQuery sel(c.db());
    sel.setForwardOnly(true);
    // The bound text is the common beginning of all keys, so every row matches. Ordering by rowid
    // keeps the order of insertion, whereas by text the key ending in 10 would come before the one
    // ending in 2.
    QVERIFY(sel.prepare("SELECT K, N, B, D FROM T WHERE K>=? ORDER BY rowid"));
    QString key = QStringLiteral("键");
    sel.addBindValue(key);
    QVERIFY(sel.exec());
    QVERIFY(sel.next());
    // Taken from the first row and compared after the last, when the driver has long moved on.
    const QVariant firstKey = sel.value(0);
    // Rebinding (and dropping the bound text) without running again leaves the rows alone.
    sel.bindValue(0, QStringLiteral("zzzz"));
    // Drops the test's own copy of the text too, so the running query cannot lean on it.
    key.clear();
    int i = 0;
    // next() has already been called once above, so the first row is checked before moving on.
    do {
        QCOMPARE(sel.value(0).toString(), QStringLiteral("键%1").arg(i));
        QCOMPARE(sel.isNull(1), i % 3 == 0);
        if (i % 3)
            QCOMPARE(sel.value(1).toInt(), i);
        QCOMPARE(sel.value(2).toByteArray(), QByteArray::number(i));
        QCOMPARE(sel.value(3).toDouble(), i / 4.0);
        ++i;
    } while (sel.next());
    // Had the new value taken effect in the middle of reading, fewer rows would have come.
    QCOMPARE(i, 200);
    // Values handed out earlier are copies, not views of the reused row.
    QCOMPARE(firstKey.toString(), QStringLiteral("键0"));
}

void tst_SqlCipherDriver::columnsDescribedAfterReprepareAndClose() {
    Conn c("columns", m_dir.filePath("columns.db"), "pw");
    QVERIFY(c.ok());
    QSqlQuery q(c.db());
    QVERIFY(q.exec("CREATE TABLE T(A INTEGER, B TEXT, C BLOB)"));
    QVERIFY(q.exec("INSERT INTO T VALUES(1, 'x', x'00')"));
    QVERIFY(q.exec("SELECT A FROM T"));
    QCOMPARE(q.record().count(), 1);
    QVERIFY(q.exec("INSERT INTO T VALUES(2, 'y', NULL)"));
    // An INSERT has no result columns, and the one described for the SELECT before it must not
    // remain.
    QCOMPARE(q.record().count(), 0);
    QVERIFY(q.exec("SELECT C, B, A FROM T ORDER BY A"));
    QVERIFY(q.next());
    QSqlRecord rec = q.record();
    QCOMPARE(rec.count(), 3);
    // The fields follow the order of the SELECT, not that of the table.
    QCOMPARE(rec.fieldName(0), QString("C"));
    // The types follow the columns' declarations: BLOB gives a byte array and INTEGER a 64-bit
    // number.
    QCOMPARE(rec.field(0).type(), QVariant::ByteArray);
    QCOMPARE(rec.field(2).type(), QVariant::LongLong);
    QCOMPARE(rec.value(1).toString(), QString("x"));
    QCOMPARE(q.value("A").toInt(), 1);
    // The connection closes under a result that is still being read: its columns stay described.
    QSqlQuery open(c.db());
    QVERIFY(open.exec("SELECT B, A FROM T"));
    // Handles are copies that share one connection, so closing through this temporary one also
    // closes it for the query above.
    c.db().close();
    QCOMPARE(open.record().count(), 2);
    QCOMPARE(open.record().fieldName(1), QString("A"));
}

// The client keeps a connection per store and thread for its whole run: one to a small store must
// hold the pages it read, not a block reserved for a large cache.
void tst_SqlCipherDriver::openConnectionsHoldOnlyThePagesRead() {
    const QString path = m_dir.filePath("small.db");
    {
        Conn c("small", path, QStringLiteral("pw"));
        QVERIFY2(c.ok(), qPrintable(c.error()));
        QSqlQuery q(c.db());
        QVERIFY(q.exec("CREATE TABLE T(V TEXT)"));
        QVERIFY(q.exec("INSERT INTO T VALUES('x')"));
    }
    // SQLite counts the memory of the whole process, so the value is taken after the writing
    // connection has closed and before the eight are opened.
    const sqlite3_int64 before = sqlite3_memory_used();
    // Held by pointer because a growing vector moves its elements: a Conn copied that way would
    // remove its connection when the old copy is destroyed.
    std::vector<std::unique_ptr<Conn>> open;
    for (int i = 0; i < 8; ++i) {
        open.push_back(std::make_unique<Conn>(QStringLiteral("small%1").arg(i), path, QStringLiteral("pw")));
        QVERIFY2(open.back()->ok(), qPrintable(open.back()->error()));
        QSqlQuery q(open.back()->db());
        // Reading a row makes the connection load pages, so the memory is measured on one in use
        // and not on one merely opened.
        QVERIFY(q.exec("SELECT V FROM T") && q.next());
    }
    // The average over the eight. The limit is 163840 bytes for each, so a large block reserved
    // per connection would exceed it.
    const sqlite3_int64 each = (sqlite3_memory_used() - before) / 8;
    QVERIFY2(each < 160 * 1024, qPrintable(QStringLiteral("%1 bytes a connection").arg(each)));
}

QTEST_GUILESS_MAIN(tst_SqlCipherDriver)
#include "tst_SqlCipherDriver.moc"
