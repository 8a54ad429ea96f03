#include "app/FileLogger.h"
#include "app/SessionValues.h"
#include "storage/SqliteHelper.h"
#include "storage/SqliteHelperV2.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray helperLogText() {
    QFile f(QString::fromUtf8(LoggerRegistry::instance()
                                  ->getLogger(QString::fromLatin1(LogName::Sql), QString(), 5, false)
                                  ->currentFilePath()));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

} // namespace

class tst_SqliteHelper : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void createCheckAndQueryPlainFile();
    void failingStatementUndoesTheList();
    void emptyArgumentsAreRefused_data();
    void emptyArgumentsAreRefused();
    void encryptedFileDoesNotOpenPlain();

private:
    QTemporaryDir m_dir;
};

void tst_SqliteHelper::initTestCase() {
    QVERIFY(m_dir.isValid());
    setApiUserId("plain-helper");
}

void tst_SqliteHelper::createCheckAndQueryPlainFile() {
    const QString path = m_dir.filePath("old_user.db");
    QCOMPARE(SqliteHelper::ConnectAndCheckVersion("old", path), -1);
    QVERIFY(
        SqliteHelper::ConnectAndCreateTables("old", path, {"CREATE TABLE USERS(USERID TEXT, NAME TEXT)"}, 3));
    QCOMPARE(SqliteHelper::ConnectAndCheckVersion("old", path), 3);
    QVERIFY(SqliteHelper::update("old", path, "INSERT INTO USERS VALUES('u-1', 'O''Neil')"));
    QVERIFY(SqliteHelper::IsExist("old", path, "SELECT * FROM USERS WHERE USERID='u-1'"));
    QVERIFY(!SqliteHelper::IsExist("old", path, "SELECT * FROM USERS WHERE USERID='u-2'"));
    QCOMPARE(SqliteHelper::GetIntObj("old", path, "SELECT count(*) FROM USERS").toInt(), 1);
    QVERIFY(QSqlDatabase::connectionNames().isEmpty());

    QSqlQuery* q = SqliteHelper::query("old", path, "SELECT NAME FROM USERS");
    QVERIFY(q);
    QVERIFY(q->next());
    QCOMPARE(q->value(0).toString(), QString("O'Neil"));
    delete q;
    QCOMPARE(QSqlDatabase::connectionNames(), QStringList{SqliteHelper::threadConnectionName("old")});
    SqliteHelper::CloseAndRemoveConnect("old");
    QVERIFY(QSqlDatabase::connectionNames().isEmpty());

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.read(16).startsWith("SQLite format 3"));
}

void tst_SqliteHelper::failingStatementUndoesTheList() {
    const QString path = m_dir.filePath("list.db");
    QVERIFY(!SqliteHelper::ConnectAndCreateTables("list", path, {"CREATE TABLE A(X)", "CREATE TABLE ("}, 1));
    QVERIFY(helperLogText().contains("create tables failed! reason:"));
    QCOMPARE(SqliteHelper::ConnectAndCheckVersion("list", path), -1);
    QVERIFY(SqliteHelper::ConnectAndCreateTables("list", path, {"CREATE TABLE A(X)"}, 1));

    QVERIFY(!SqliteHelper::update("list", path,
                                  QStringList{"INSERT INTO A VALUES(1)", "INSERT INTO NOPE VALUES(2)"}));
    QVERIFY(helperLogText().contains("Error!!! SqliteHelper update(2) : list transaction failed! reason:"));
    QCOMPARE(SqliteHelper::GetIntObj("list", path, "SELECT count(*) FROM A").toInt(), 0);
    QVERIFY(SqliteHelper::update("list", path,
                                 QStringList{"INSERT INTO A VALUES(1)", "INSERT INTO A VALUES(2)"}));
    QCOMPARE(SqliteHelper::GetIntObj("list", path, "SELECT count(*) FROM A").toInt(), 2);
    QVERIFY(QSqlDatabase::connectionNames().isEmpty());
}

void tst_SqliteHelper::emptyArgumentsAreRefused_data() {
    QTest::addColumn<int>("call");
    QTest::addColumn<QString>("line");
    QTest::newRow("check name") << 0 << "Error!!! SqliteHelper ConnectAndCheckVersion : pDBName is empty";
    QTest::newRow("create list") << 1 << "Error!!! SqliteHelper ConnectAndCreateTables : qSqlList is empty";
    QTest::newRow("create version") << 2 << "Error!!! SqliteHelper ConnectAndCreateTables : version is <0";
    QTest::newRow("update sql") << 3 << "Error!!! SqliteHelper update : sql is empty";
    QTest::newRow("query name") << 4 << "Error!!! SqliteHelper query : pDBName is empty";
}

void tst_SqliteHelper::emptyArgumentsAreRefused() {
    QFETCH(int, call);
    QFETCH(QString, line);
    const QString path = m_dir.filePath("empty.db");
    switch (call) {
    case 0:
        QCOMPARE(SqliteHelper::ConnectAndCheckVersion(QString(), path), -1);
        break;
    case 1:
        QVERIFY(!SqliteHelper::ConnectAndCreateTables("e", path, {}, 1));
        break;
    case 2:
        QVERIFY(!SqliteHelper::ConnectAndCreateTables("e", path, {"CREATE TABLE A(X)"}, -1));
        break;
    case 3:
        QVERIFY(!SqliteHelper::update("e", path, QString()));
        break;
    case 4:
        QVERIFY(!SqliteHelper::query(QString(), path, "SELECT 1"));
        break;
    }
    QVERIFY(helperLogText().contains(line.toUtf8()));
    QVERIFY(!QFile::exists(path));
}

void tst_SqliteHelper::encryptedFileDoesNotOpenPlain() {
    const QString path = m_dir.filePath("keyed.db");
    {
        SqliteHelperV2 store("_keyed_", path, "pw", 1);
        QVERIFY(!store.open().isEmpty());
        SqliteHelperV2::closeThreadConnections();
    }
    QCOMPARE(SqliteHelper::ConnectAndCheckVersion("keyed", path), -1);
    QVERIFY(helperLogText().contains("Error!!! SqliteHelper ConnectAndCheckVersion : " + path.toUtf8() +
                                     " open failed! reason:"));
    QVERIFY(QSqlDatabase::connectionNames().isEmpty());
}

QTEST_GUILESS_MAIN(tst_SqliteHelper)
#include "tst_SqliteHelper.moc"
