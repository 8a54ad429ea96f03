// Moving the accounts of an old plain "user.db" into the encrypted store, on small fixture files
// made by the test.
#include "mainwindow/LegacyUserDb.h"
#include "storage/SqliteHelper.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
void makeOldUserDb(const QString& path, int rows)
{
    QStringList sql{QStringLiteral("CREATE TABLE USERS (LOGIN_ID TEXT, MAIL TEXT, PHONE TEXT, USERID TEXT, NAME TEXT,"
                                   " USER_ICON TEXT, COMPANY TEXT, COMPANY_ICON TEXT, PASSWORD TEXT,"
                                   " LOGIN_STATE INTEGER, IS_SAVE_PASSWORD INTEGER, IS_AUTO_LOGIN INTEGER,"
                                   " LOGIN_TIME INTEGER)")};
    for (int i = 0; i < rows; ++i)
        sql << QStringLiteral("INSERT INTO USERS VALUES ('login%1', 'm%1@x.cn', '138%1', 'uid%1', '李娜''%1',"
                              " 'icon%1', '阔文', 'cicon', 'pw%1', %1, 1, %2, 1700000000000)")
                   .arg(i)
                   .arg(i % 2);
    QVERIFY(SqliteHelper::update(QStringLiteral("fixture"), path, sql));
}

void touch(const QString& path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}
} // namespace

class tst_LegacyUserDb : public QObject {
    Q_OBJECT
private slots:
    void oldFileCases_data();
    void oldFileCases();
    void recordFields();
    void oldPerUserFilesRemoved();
};

void tst_LegacyUserDb::oldFileCases_data()
{
    QTest::addColumn<int>("rows"); // -1: a file that is no database
    QTest::addColumn<bool>("encryptedExists");
    QTest::addColumn<bool>("storeOk");
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("oldKept");
    QTest::newRow("only the old file") << 2 << false << true << 2 << false;
    QTest::newRow("both files") << 2 << true << true << 0 << false;
    QTest::newRow("empty table") << 0 << false << true << 0 << false;
    QTest::newRow("failed write keeps it") << 2 << false << false << 2 << true;
    QTest::newRow("not a database") << -1 << false << true << 0 << false;
}

void tst_LegacyUserDb::oldFileCases()
{
    QFETCH(int, rows);
    QFETCH(bool, encryptedExists);
    QFETCH(bool, storeOk);
    QFETCH(int, stored);
    QFETCH(bool, oldKept);
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("user.db"));
    if (rows >= 0)
        makeOldUserDb(old, rows);
    else
        touch(old);
    if (encryptedExists)
        touch(dir.filePath(QStringLiteral("en_user.db")));
    int calls = 0;
    int written = 0;
    LegacyUserDb::migrate(dir.path(), [&](const QList<DBUserInfo>& users) {
        ++calls;
        written = users.size();
        return storeOk;
    });
    QCOMPARE(written, stored);
    QCOMPARE(calls, stored ? 1 : 0);
    QCOMPARE(QFile::exists(old), oldKept);
    QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("en_user.db"))), encryptedExists);
    // A second start has nothing left to do, or tries the kept file again.
    calls = 0;
    LegacyUserDb::migrate(dir.path(), [&](const QList<DBUserInfo>&) {
        ++calls;
        return true;
    });
    QCOMPARE(calls, oldKept ? 1 : 0);
}

void tst_LegacyUserDb::recordFields()
{
    QTemporaryDir dir;
    makeOldUserDb(dir.filePath(QStringLiteral("user.db")), 2);
    const QList<DBUserInfo> users = LegacyUserDb::readAccounts(dir.filePath(QStringLiteral("user.db")));
    QCOMPARE(users.size(), 2);
    const DBUserInfo& u = users.at(1);
    QCOMPARE(u.loginId, QStringLiteral("login1"));
    QCOMPARE(u.mail, QStringLiteral("m1@x.cn"));
    QCOMPARE(u.phone, QStringLiteral("1381"));
    QCOMPARE(u.userId, QStringLiteral("uid1"));
    QCOMPARE(u.name, QStringLiteral("李娜'1"));
    QCOMPARE(u.userIcon, QStringLiteral("icon1"));
    QCOMPARE(u.company, QStringLiteral("阔文"));
    QCOMPARE(u.companyIcon, QStringLiteral("cicon"));
    QCOMPARE(u.password, QStringLiteral("pw1"));
    QCOMPARE(u.loginState, 1);
    QVERIFY(u.isSavePassword);
    QVERIFY(u.isAutoLogin);
    QVERIFY(!users.at(0).isAutoLogin);
    QCOMPARE(u.loginTime, QDateTime::fromMSecsSinceEpoch(1700000000000).toString(Qt::TextDate));
}

void tst_LegacyUserDb::oldPerUserFilesRemoved()
{
    QTemporaryDir dir;
    QDir root(dir.path());
    QVERIFY(root.mkpath(QStringLiteral("u1/db")));
    QVERIFY(root.mkpath(QStringLiteral("u2")));
    for (const char* name : LegacyUserDb::kOldUserFiles)
        touch(root.filePath(QStringLiteral("u1/db/") + QLatin1String(name)));
    touch(root.filePath(QStringLiteral("u1/db/en_task.db")));
    touch(root.filePath(QStringLiteral("u2/task.db")));
    LegacyUserDb::migrate(dir.path(), [](const QList<DBUserInfo>&) { return true; });
    QCOMPARE(QDir(root.filePath(QStringLiteral("u1/db"))).entryList(QDir::Files), QStringList{"en_task.db"});
    QVERIFY(QFile::exists(root.filePath(QStringLiteral("u2/task.db"))));
}

QTEST_GUILESS_MAIN(tst_LegacyUserDb)
#include "tst_LegacyUserDb.moc"
