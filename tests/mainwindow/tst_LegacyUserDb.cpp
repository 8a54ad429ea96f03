// Moving the accounts of an old plain "user.db" into the encrypted store, on small fixture files
// made by the test.
#include "mail/storage/DBMailDraft.h"
#include "mainwindow/LegacyUserDb.h"
#include "storage/DBManager.h"
#include "storage/SqliteHelper.h"
#include "task/store/DBTaskDraft.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Fills the USERS table with the given number of accounts whose values carry the row index, so a
// test can tell them apart. Zero rows leaves a valid but empty table. A QVERIFY that fails in here
// returns only from this helper: the failure is recorded, but the calling test runs on.
void makeOldUserDb(const QString& path, int rows) {
    QStringList sql{
        QStringLiteral("CREATE TABLE USERS (LOGIN_ID TEXT, MAIL TEXT, PHONE TEXT, USERID TEXT, NAME TEXT,"
                       " USER_ICON TEXT, COMPANY TEXT, COMPANY_ICON TEXT, PASSWORD TEXT,"
                       " LOGIN_STATE INTEGER, IS_SAVE_PASSWORD INTEGER, IS_AUTO_LOGIN INTEGER,"
                       " LOGIN_TIME INTEGER)")};
    // The first arg() replaces every %1, the second then fills %2. Row 1 therefore gets phone
    // 1381, LOGIN_STATE 1 and IS_AUTO_LOGIN 1, while row 0 gets 0 for the last two. The doubled
    // quote is SQL escaping, so the stored name of row 1 is 李娜'1.
    for (int i = 0; i < rows; ++i)
        sql << QStringLiteral("INSERT INTO USERS VALUES ('login%1', 'm%1@x.cn', '138%1', 'uid%1', '李娜''%1',"
                              " 'icon%1', '阔文', 'cicon', 'pw%1', %1, 1, %2, 1700000000000)")
                   .arg(i)
                   .arg(i % 2);
    QVERIFY(SqliteHelper::update(QStringLiteral("fixture"), path, sql));
}

// Writes a single byte, so the file exists but does not begin with an SQLite header and cannot be
// read as a database. Existing content is truncated, and the file is flushed and closed when f
// goes out of scope.
void touch(const QString& path) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}
} // namespace

// Each test builds its own temporary directory, runs the migration on it and judges the result by
// the files left on disk and the values read back, so the tests can run in any order.
class tst_LegacyUserDb : public QObject {
    Q_OBJECT
private slots:
    void oldFileCases_data();
    void oldFileCases();
    void recordFields();
    void oldPerUserFilesRemoved();
    void oldDraftsMoveIntoTheStores();
    void unreadableDraftsAreKeptAside();
};

void tst_LegacyUserDb::oldFileCases_data() {
    QTest::addColumn<int>("rows"); // -1: a file that is no database
    QTest::addColumn<bool>("encryptedExists");
    QTest::addColumn<bool>("storeOk");
    // The number of accounts handed to the store callback, whether or not the callback then
    // reports success.
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("oldKept");
    QTest::newRow("only the old file") << 2 << false << true << 2 << false;
    // With an encrypted file already there, no account is handed over, yet the old file still
    // goes.
    QTest::newRow("both files") << 2 << true << true << 0 << false;
    QTest::newRow("empty table") << 0 << false << true << 0 << false;
    // The only case in which user.db survives: its two accounts were offered, but the callback
    // returned false, so deleting the file would lose them.
    QTest::newRow("failed write keeps it") << 2 << false << false << 2 << true;
    // An unreadable user.db is deleted, unlike the unreadable draft files further down, which are
    // kept aside.
    QTest::newRow("not a database") << -1 << false << true << 0 << false;
}

void tst_LegacyUserDb::oldFileCases() {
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
    // One byte is enough, because the mere presence of this file has to stop the hand-over.
    if (encryptedExists)
        touch(dir.filePath(QStringLiteral("en_user.db")));
    int calls = 0;
    int written = 0;
    // The callback stands in for the encrypted store. It writes to local variables that are
    // compared right after migrate returns, so migrate has to call it before returning and must
    // not keep it.
    LegacyUserDb::migrate(dir.path(), [&](const QList<DBUserInfo>& users) {
        ++calls;
        written = users.size();
        return storeOk;
    });
    QCOMPARE(written, stored);
    // With no accounts to store, the callback must not be called at all, not even with an empty
    // list.
    QCOMPARE(calls, stored ? 1 : 0);
    QCOMPARE(QFile::exists(old), oldKept);
    // Writing en_user.db is the callback's work, and this callback writes nothing, so the file
    // exists only where the test itself made it.
    QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("en_user.db"))), encryptedExists);
    // A second start has nothing left to do, or tries the kept file again.
    calls = 0;
    LegacyUserDb::migrate(dir.path(), [&](const QList<DBUserInfo>&) {
        ++calls;
        return true;
    });
    QCOMPARE(calls, oldKept ? 1 : 0);
}

// Checks the mapping from column to field on row 1, where the text values differ from each other
// and the flags are set. Row 0 then shows that isAutoLogin follows its column and is not simply
// true.
void tst_LegacyUserDb::recordFields() {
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
    // LOGIN_TIME holds milliseconds since the epoch, but the field is text. The expected text
    // comes from the same conversion on this machine, so the check does not depend on its time
    // zone.
    QCOMPARE(u.loginTime, QDateTime::fromMSecsSinceEpoch(1700000000000).toString(Qt::TextDate));
}

// No user.db exists here, so cleaning up the per-user files must not depend on finding one.
void tst_LegacyUserDb::oldPerUserFilesRemoved() {
    QTemporaryDir dir;
    QDir root(dir.path());
    QVERIFY(root.mkpath(QStringLiteral("u1/db")));
    QVERIFY(root.mkpath(QStringLiteral("u2")));
    // The names come from the code under test, so a name added to that list is covered here
    // without a change.
    for (const char* name : LegacyUserDb::kOldUserFiles)
        touch(root.filePath(QStringLiteral("u1/db/") + QLatin1String(name)));
    touch(root.filePath(QStringLiteral("u1/db/en_task.db")));
    touch(root.filePath(QStringLiteral("u2/task.db")));
    LegacyUserDb::migrate(dir.path(), [](const QList<DBUserInfo>&) { return true; });
    // QDir::Files leaves out the legacy folder, so en_task.db is the only plain file that may
    // remain.
    QCOMPARE(QDir(root.filePath(QStringLiteral("u1/db"))).entryList(QDir::Files), QStringList{"en_task.db"});
    // This file has an old name but lies directly in u2 and not in u2/db, so it must not be
    // touched.
    QVERIFY(QFile::exists(root.filePath(QStringLiteral("u2/task.db"))));
    // The two draft files are no databases: kept aside, never deleted.
    QCOMPARE(QDir(root.filePath(QStringLiteral("u1/db/legacy"))).entryList(QDir::Files),
             QStringList({"maildraft.db", "taskdraft.db"}));
}

void tst_LegacyUserDb::oldDraftsMoveIntoTheStores() {
    QTemporaryDir dir;
    QDir root(dir.path());
    QVERIFY(root.mkpath(QStringLiteral("u7/db")));
    const QString db = root.filePath(QStringLiteral("u7/db"));
    // The quotes, the semicolon and the percent sign in the comment would be damaged by a copy
    // that pastes text into SQL, splits statements at semicolons or passes values through arg().
    QVERIFY(SqliteHelper::update(
        QStringLiteral("fixture"), db + QStringLiteral("/taskdraft.db"),
        QStringList{
            QStringLiteral("CREATE TABLE DB_TASK_DRAFT_BASE(ID VARCHAR PRIMARY KEY,COMMENT NVARCHAR)"),
            QStringLiteral(
                "CREATE TABLE DB_TASK_DRAFT_FILE(ID VARCHAR,DRAFT_ID VARCHAR,NAME NVARCHAR,SIZE INTERGER,"
                "PATH NVARCHAR,URL NVARCHAR)"),
            QStringLiteral("INSERT INTO DB_TASK_DRAFT_BASE VALUES('t1','下午''3点''评审; 100%')"),
            QStringLiteral("INSERT INTO DB_TASK_DRAFT_FILE "
                           "VALUES('f1','t1','方案.docx',2048,'/tmp/a.docx','http://h/f1')")}));
    // The three tables belong together through the draft id m1. The emoji in the title needs a
    // surrogate pair in a QString and four bytes in UTF-8, so it shows whether the text survives
    // both conversions.
    QVERIFY(SqliteHelper::update(
        QStringLiteral("fixture"), db + QStringLiteral("/maildraft.db"),
        QStringList{
            QStringLiteral(
                "CREATE TABLE TBL_DRAFT_BASE(ID VARCHAR PRIMARY KEY,TITLE NVARCHAR,CONTENT NVARCHAR,"
                "TITLE_PINYIN VARCHAR,SAVE_DATE INTEGER,TYPE INTEGER,ISTOEVERYONE INTEGER)"),
            QStringLiteral(
                "CREATE TABLE TBL_DRAFT_USERS(UUID VARCHAR,CONTACT NVARCHAR,TYPE INTEGER,DRAFTID VARCHAR)"),
            QStringLiteral("CREATE TABLE TBL_DRAFT_FILES(ID VARCHAR,PATH NVARCHAR,NAME NVARCHAR,SIZE "
                           "INTEGER,URL VARCHAR,"
                           "DRAFTID VARCHAR,EXPIRE_TIME INTEGER,IS_BIG_FILE INTEGER)"),
            QStringLiteral("INSERT INTO TBL_DRAFT_BASE VALUES('m1','周报 😀','<p>正文</p>','',0,0,1)"),
            QStringLiteral("INSERT INTO TBL_DRAFT_USERS VALUES('u-1','zhangwei@demo.local',1,'m1')"),
            QStringLiteral(
                "INSERT INTO TBL_DRAFT_FILES VALUES('b1','/tmp/big.zip','big.zip',9,'http://h/b1','m1',"
                "1900000000000,1)")}));
    LegacyUserDb::migrate(dir.path(), [](const QList<DBUserInfo>&) { return true; });
    QVERIFY(!QFile::exists(db + QStringLiteral("/taskdraft.db")));
    QVERIFY(!QFile::exists(db + QStringLiteral("/maildraft.db")));
    // A draft file that was moved completely must not be kept aside as well, so no legacy folder
    // may appear.
    QVERIFY(!QDir(db + QStringLiteral("/legacy")).exists());

    // The password is derived from the user id, which here is the folder name u7. The migration
    // has to encrypt with the same one, otherwise the stores opened below could not read their
    // drafts.
    const QString password = DBManager::databasePasswordFor(QStringLiteral("u7"));
    DBTaskDraft tasks(db + QStringLiteral("/en_taskdraft.db"), password);
    TaskCommentDraft task;
    QVERIFY(tasks.loadDraft(QStringLiteral("t1"), task));
    QCOMPARE(task.comment, QStringLiteral("下午'3点'评审; 100%"));
    QCOMPARE(task.files.size(), 1);
    QCOMPARE(task.files.at(0).name, QStringLiteral("方案.docx"));
    // The new record's path takes the old URL column and not the local PATH, which was
    // /tmp/a.docx.
    QCOMPARE(task.files.at(0).path, QStringLiteral("http://h/f1"));
    DBMailDraft mails(db + QStringLiteral("/en_maildraft.db"), password);
    MailDraft mail;
    QVERIFY(mails.getDraftById(mail, QStringLiteral("m1")));
    QCOMPARE(mail.title, QStringLiteral("周报 😀"));
    QCOMPARE(mail.isToEveryone, 1);
    QCOMPARE(mail.users.size(), 1);
    QCOMPARE(mail.users.at(0).contact, QStringLiteral("zhangwei@demo.local"));
    // IS_BIG_FILE is 1 in the old row, which puts the file into bigFiles.
    QCOMPARE(mail.bigFiles.size(), 1);
    QCOMPARE(mail.bigFiles.at(0).expireTime, QDateTime::fromMSecsSinceEpoch(1900000000000));
}

void tst_LegacyUserDb::unreadableDraftsAreKeptAside() {
    QTemporaryDir dir;
    QDir root(dir.path());
    QVERIFY(root.mkpath(QStringLiteral("u8/db/legacy")));
    const QString db = root.filePath(QStringLiteral("u8/db"));
    // A plain database of another layout, and an earlier kept file of the same name.
    QVERIFY(SqliteHelper::update(QStringLiteral("fixture"), db + QStringLiteral("/taskdraft.db"),
                                 QStringLiteral("CREATE TABLE OTHER(X INTEGER)")));
    // The name is already taken in legacy, so the file being moved has to get the suffix .1 and
    // must not replace the earlier one.
    touch(db + QStringLiteral("/legacy/taskdraft.db"));
    QFile original(db + QStringLiteral("/taskdraft.db"));
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    // The handle has to be closed before the migration, since Windows does not let a file be
    // renamed while it is open this way.
    original.close();
    LegacyUserDb::migrate(dir.path(), [](const QList<DBUserInfo>&) { return true; });
    QVERIFY(!QFile::exists(db + QStringLiteral("/taskdraft.db")));
    QFile kept(db + QStringLiteral("/legacy/taskdraft.db.1"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // The kept file must match byte for byte, so that nothing of an unknown layout is lost.
    QCOMPARE(kept.readAll(), bytes);
    // A failed import must not leave an encrypted store behind either.
    QVERIFY(!QFile::exists(db + QStringLiteral("/en_taskdraft.db")));
}

// These tests need an event loop at most and no widgets, so they run without a display.
QTEST_GUILESS_MAIN(tst_LegacyUserDb)
#include "tst_LegacyUserDb.moc"
