/*
 * Checks a prepared statement that is bound, run and read by position, against a keyed database
 * file. BatchFixture opens the connection under the name in kConn and the statements look it up by
 * that name, so the fixture has to exist before they are built. What they store is read back
 * through an ordinary QSqlQuery, and the driver's count of failed statements is compared after
 * errors. Statements normally end before the fixture; the last test turns that order round on
 * purpose.
 */
#include "storage/SqlBatchStatement.h"
#include "storage/SqlCipherDriver.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

namespace {

// One fixture at a time may use this name: a second addDatabase() with it would replace the first
// connection.
const QString kConn = QStringLiteral("batch_statement_test");

// A keyed file with one table of a text and an integer column, open for one test function.
class BatchFixture {
public:
    BatchFixture() {
        // addDatabase() finds the driver by its name, so it has to be registered first.
        SqlCipherDriver::registerDriver();
        QSqlDatabase db = QSqlDatabase::addDatabase(QString::fromLatin1(SqlCipherDriver::kDriverName), kConn);
        db.setDatabaseName(m_dir.filePath(QStringLiteral("batch.db")));
        db.setPassword(QStringLiteral("pw"));
        // The && keeps CREATE TABLE from running on a connection that did not open, and ok()
        // answers for both steps. The primary key on K later provides the duplicate key failure.
        m_ok = db.open() &&
               QSqlQuery(db).exec(QStringLiteral("CREATE TABLE T(K VARCHAR PRIMARY KEY,V INTEGER)"));
    }
    ~BatchFixture() {
        {
            // The inner block ends this handle before removeDatabase(), which expects the
            // connection to be no longer in use. The false stops database() from opening the
            // connection just to close it.
            QSqlDatabase db = QSqlDatabase::database(kConn, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(kConn);
    }
    bool ok() const { return m_ok; }
    QSqlDatabase db() const { return QSqlDatabase::database(kConn, false); }
    // The cast relies on the constructor having asked for this very driver.
    quint64 failures() const { return static_cast<SqlCipherDriver*>(db().driver())->failedStatements(); }

    // typeof(K), K as stored bytes, typeof(V), V of the row whose V is `v`.
    QStringList row(qint64 v) const {
        // Rows are found by V, so a test has to give its rows different numbers. A missing row
        // yields an empty list, which fails the caller's comparison.
        QSqlQuery q(db());
        q.prepare(QStringLiteral("SELECT typeof(K),hex(K),typeof(V),V FROM T WHERE V=?"));
        q.addBindValue(v);
        if (!q.exec() || !q.next())
            return {};
        // SQLite's hex() writes capitals and Qt's toHex() small letters; going through the bytes
        // brings both to one form.
        return {q.value(0).toString(),
                QString::fromLatin1(QByteArray::fromHex(q.value(1).toByteArray()).toHex()),
                q.value(2).toString(), QString::number(q.value(3).toLongLong())};
    }

private:
    // Members are destroyed after the destructor's body, so the directory goes once the connection
    // is closed.
    QTemporaryDir m_dir;
    bool m_ok = false;
};

} // namespace

class tst_SqlBatchStatement : public QObject {
    Q_OBJECT
private slots:
    void storesValuesAsBound_data();
    void storesValuesAsBound();
    void reusedAcrossRowsWithoutLeftovers();
    void lookupAnswersEveryRowAfterTheLast();
    void failuresAreReportedAndCounted();
    void statementOutlivingItsConnection();
};

void tst_SqlBatchStatement::storesValuesAsBound_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QByteArray>("storedUtf8");

    QTest::newRow("ascii") << QStringLiteral("m100") << qint64(7) << QByteArray("m100");
    QTest::newRow("chinese") << QStringLiteral("这是一条消息") << qint64(-1)
                             << QStringLiteral("这是一条消息").toUtf8();
    const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80 ok");
    // 2147483653 does not fit in 32 bits; cut to an int it would come back as -2147483643.
    QTest::newRow("surrogate pair") << pair << qint64(2147483648LL + 5) << QByteArray("\xF0\x9F\x98\x80 ok");
    // Stored exactly as Qt's own conversion writes it, as through the driver's other statements.
    const QString lone = QString(QChar(0xd800)) + QStringLiteral("x");
    QTest::newRow("unpaired surrogate") << lone << std::numeric_limits<qint64>::max() << lone.toUtf8();
    // Pasted into the SQL, this text would end the literal early; bound, it is plain data.
    QTest::newRow("quotes and semicolons")
        << QStringLiteral("it's'; DROP TABLE T;--") << std::numeric_limits<qint64>::min()
        << QByteArray("it's'; DROP TABLE T;--");
    QTest::newRow("empty") << QStringLiteral("") << qint64(0) << QByteArray("");
    // A null text is '' and never NULL: lookups by '' must find the row.
    QTest::newRow("null") << QString() << qint64(1) << QByteArray("");
}

void tst_SqlBatchStatement::storesValuesAsBound() {
    QFETCH(QString, text);
    QFETCH(qint64, number);
    QFETCH(QByteArray, storedUtf8);
    BatchFixture f;
    QVERIFY(f.ok());
    {
        SqlBatchStatement insert(kConn, QStringLiteral("INSERT INTO T VALUES(?,?)"));
        QVERIFY(insert.isValid());
        insert.bindText(0, text);
        insert.bindInt(1, number);
        QVERIFY2(insert.exec(), qPrintable(insert.errorText()));
        // Success and having a row are separate answers: an INSERT succeeds without one.
        QVERIFY(!insert.hasRow());
    }
    // typeof() is needed beside the bytes, because hex() gives an empty string for '' and for NULL
    // alike.
    QCOMPARE(f.row(number), QStringList({QStringLiteral("text"), QString::fromLatin1(storedUtf8.toHex()),
                                         QStringLiteral("integer"), QString::number(number)}));
    QCOMPARE(f.failures(), quint64(0));
}

void tst_SqlBatchStatement::reusedAcrossRowsWithoutLeftovers() {
    BatchFixture f;
    QVERIFY(f.ok());
    // A long text, then a shorter one in the same reused buffer, then a longer one again.
    const QStringList keys = {QStringLiteral("一个相当长的键，比下一个长得多"), QStringLiteral("k"),
                              QStringLiteral("第三个键更长一些，用来让缓冲区再次变大，超过第一个")};
    {
        SqlBatchStatement insert(kConn, QStringLiteral("INSERT INTO T VALUES(?,?)"));
        for (int i = 0; i < keys.size(); ++i) {
            insert.bindText(0, keys.at(i));
            insert.bindInt(1, i);
            QVERIFY2(insert.exec(), qPrintable(insert.errorText()));
        }
    }
    // For the key "k" the bytes must be exactly 6b; anything behind it would be left over from the
    // long first key.
    for (int i = 0; i < keys.size(); ++i)
        QCOMPARE(f.row(i).value(1), QString::fromLatin1(keys.at(i).toUtf8().toHex()));
}

void tst_SqlBatchStatement::lookupAnswersEveryRowAfterTheLast() {
    BatchFixture f;
    QVERIFY(f.ok());
    QVERIFY(QSqlQuery(f.db()).exec(QStringLiteral("INSERT INTO T VALUES('a',1),('c',3)")));
    // Both columns are subqueries without an outer FROM, so a run gives one row even for an
    // unknown key. For "b" the second column is then NULL, which intValue() reads as 0.
    SqlBatchStatement lookup(kConn, QStringLiteral("SELECT EXISTS(SELECT 1 FROM T WHERE K=?),"
                                                   "(SELECT V FROM T WHERE K=?)"));
    // Known and unknown keys take turns and "a" comes back later, so an answer left from an
    // earlier run would show.
    const struct {
        const char* key;
        qint64 exists;
        qint64 value;
    } cases[] = {{"a", 1, 1}, {"b", 0, 0}, {"c", 1, 3}, {"a", 1, 1}, {"", 0, 0}};
    for (const auto& c : cases) {
        // Each run starts from the row the last one stopped on.
        lookup.bindText(0, QString::fromLatin1(c.key));
        lookup.bindText(1, QString::fromLatin1(c.key));
        QVERIFY2(lookup.exec(), qPrintable(lookup.errorText()));
        QVERIFY(lookup.hasRow());
        QCOMPARE(lookup.intValue(0), c.exists);
        QCOMPARE(lookup.intValue(1), c.value);
        QCOMPARE(lookup.intValue(2), qint64(0)); // no such column
    }
    // Unlike the lookup above, a value that is not found gives no row at all: for 2, exec() still
    // succeeds, hasRow() is false and intValue(0) is 0.
    SqlBatchStatement byNumber(kConn, QStringLiteral("SELECT V FROM T WHERE V=?"));
    for (const qint64 v : {1, 2, 3, 3, 1}) {
        byNumber.bindInt(0, v);
        QVERIFY2(byNumber.exec(), qPrintable(byNumber.errorText()));
        QCOMPARE(byNumber.hasRow(), v != 2);
        QCOMPARE(byNumber.intValue(0), v == 2 ? 0 : v);
    }
    // A statement stopped on a row does not keep the connection from writing and committing.
    QVERIFY(f.db().transaction());
    QVERIFY(QSqlQuery(f.db()).exec(QStringLiteral("INSERT INTO T VALUES('d',4)")));
    QVERIFY(f.db().commit());
    // The row was committed after the last run, so the statement must not answer from an older
    // state of the file.
    lookup.bindText(0, QStringLiteral("d"));
    lookup.bindText(1, QStringLiteral("d"));
    QVERIFY(lookup.exec());
    QCOMPARE(lookup.intValue(1), qint64(4));
}

void tst_SqlBatchStatement::failuresAreReportedAndCounted() {
    BatchFixture f;
    QVERIFY(f.ok());
    SqlBatchStatement insert(kConn, QStringLiteral("INSERT INTO T VALUES(?,?)"));
    insert.bindText(0, QStringLiteral("same"));
    insert.bindInt(1, 1);
    QVERIFY(insert.exec());
    QCOMPARE(f.failures(), quint64(0));

    // A second row with the same key fails, is counted, and leaves the statement usable.
    insert.bindInt(1, 2);
    QVERIFY(!insert.exec());
    QVERIFY2(insert.errorText().contains(QLatin1String("UNIQUE")), qPrintable(insert.errorText()));
    QCOMPARE(f.failures(), quint64(1));
    insert.bindText(0, QStringLiteral("other"));
    insert.bindInt(1, 3);
    QVERIFY(insert.exec());
    // A run that succeeds also clears the message of the failed one.
    QVERIFY(insert.errorText().isEmpty());
    QCOMPARE(f.row(3).value(3), QStringLiteral("3"));

    // A position the statement does not have runs nothing.
    insert.bindText(2, QStringLiteral("x"));
    QVERIFY(!insert.exec());
    QCOMPARE(f.failures(), quint64(2));

    // This fails while being prepared, in the constructor, and raises the count from 2 to 3. The
    // exec() that follows on it is refused without being counted again.
    SqlBatchStatement broken(kConn, QStringLiteral("INSERT INTO NOPE VALUES(?)"));
    QVERIFY(!broken.isValid());
    QVERIFY(broken.errorText().contains(QLatin1String("NOPE")));
    QCOMPARE(f.failures(), quint64(3));
    broken.bindText(0, QStringLiteral("x"));
    QVERIFY(!broken.exec());

    // With no connection behind it the statement cannot be prepared, and the count kept by the
    // fixture's driver stays at 3.
    SqlBatchStatement nowhere(QStringLiteral("no such connection"), QStringLiteral("SELECT 1"));
    QVERIFY(!nowhere.isValid());
    QVERIFY(!nowhere.exec());
    QCOMPARE(f.failures(), quint64(3));
}

void tst_SqlBatchStatement::statementOutlivingItsConnection() {
    // On the heap, so that it can be ended before the statement declared after it.
    auto* f = new BatchFixture;
    QVERIFY(f->ok());
    SqlBatchStatement lookup(kConn, QStringLiteral("SELECT count(*) FROM T"));
    QVERIFY(lookup.exec());
    // The statement is left standing on its row, so the connection closes while it is still in the
    // middle of a result.
    QVERIFY(lookup.hasRow());
    delete f; // closes the connection under the statement; its end must still be safe
}

QTEST_GUILESS_MAIN(tst_SqlBatchStatement)
#include "tst_SqlBatchStatement.moc"
