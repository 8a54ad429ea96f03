/*
 * Drives the remembered-accounts store through its own calls and, where the stored form matters,
 * opens the same encrypted file beside it through StoreFileRaw to read or change columns directly.
 * QtTest runs init() and cleanup() around each test and each data row, so every run starts with a
 * new file and store and ends with this thread's connections closed. Passwords are sealed by one
 * process-wide protection installed for the whole run; the tests that swap it put it back before
 * they end. To play a new start of the program, a test deletes the store, closes the connections
 * and makes the store again on the same path.
 */
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "platform/DataProtection.h"
#include "storage/DBUsers.h"
#include "storage/SqlCipherDriver.h"
#include "tests/support/StoreFileRaw.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

namespace {

// The store and the raw connection must use the same key, or the second could not read what the
// first wrote.
const QString kPassword = QStringLiteral("q4mw2t");

DBUserInfo makeUser(const QString& id, const QString& text = QString()) {
    DBUserInfo u;
    u.loginId = "login-" + id + text;
    u.mail = id + "@example.com" + text;
    u.phone = "138" + id + text;
    u.userId = id;
    u.name = "name " + text;
    u.userIcon = "/home/O'Neil/" + text + ".png";
    u.company = "公司 " + text;
    u.companyIcon = "logo " + text;
    u.password = "pw " + text;
    u.loginState = 3;
    // Every record gets the same login time, so a test that depends on the order of the list has
    // to set its own.
    u.loginTime = QDateTime(QDate(2015, 3, 2), QTime(9, 15, 7)).toString(Qt::TextDate);
    u.isSavePassword = true;
    u.isAutoLogin = false;
    return u;
}

// A failed QCOMPARE marks the running test as failed but returns only from this helper; the
// calling test goes on with its next line.
void compareUsers(const DBUserInfo& a, const DBUserInfo& b) {
    QCOMPARE(a.loginId, b.loginId);
    QCOMPARE(a.mail, b.mail);
    QCOMPARE(a.phone, b.phone);
    QCOMPARE(a.userId, b.userId);
    QCOMPARE(a.name, b.name);
    QCOMPARE(a.userIcon, b.userIcon);
    QCOMPARE(a.company, b.company);
    QCOMPARE(a.companyIcon, b.companyIcon);
    QCOMPARE(a.password, b.password);
    QCOMPARE(a.loginState, b.loginState);
    QCOMPARE(a.loginTime, b.loginTime);
    QCOMPARE(a.isSavePassword, b.isSavePassword);
    QCOMPARE(a.isAutoLogin, b.isAutoLogin);
}

using Raw = StoreFileRaw;

} // namespace

class tst_DBUsers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void roundTripsEveryColumn_data();
    void roundTripsEveryColumn();
    void passwordIsNeverStoredAsTyped();
    void passwordNotRememberedWithoutProtection();
    void storedPasswordForms_data();
    void storedPasswordForms();
    void saveInsertsThenOverwrites();
    void uniqueKeysRefuseAndKeepTable();
    void updateWithoutRowChangesNothing();
    void lookupsLeaveRecordWhenNotFound();
    void findUserId_data();
    void findUserId();
    void listIsNewestFirstAndAppends();
    void loginTimeIsWholeSeconds();
    void flagsReadFromText_data();
    void flagsReadFromText();
    void deletes();
    void replaceAllSkipsTakenKeys();
    void upgradesFromFixtures_data();
    void upgradesFromFixtures();
    void eightThreadsLoseNoRow();
    void checkKeepsItsConnectionForTheLoginWindow();
    void damagedFileIsMovedAsideAndReplaced_data();
    void damagedFileIsMovedAsideAndReplaced();
    void passwordsOfAReplacedKeyAreDropped_data();
    void passwordsOfAReplacedKeyAreDropped();

private:
    // The counter only rises, so no test meets the rows of an earlier one although all files share
    // one folder. Another test also uses its value to name a key folder.
    QString freshPath() { return m_dir.filePath(QStringLiteral("en_user_%1.db").arg(++m_files)); }
    QTemporaryDir m_dir;
    int m_files = 0;
    LinuxDataProtection* m_protection = nullptr;
    DBUsers* m_store = nullptr;
    QString m_path;
};

void tst_DBUsers::initTestCase() {
    QVERIFY(m_dir.isValid());
    m_protection = new LinuxDataProtection(m_dir.filePath("key/protect.key"));
    DataProtection::install(m_protection);
}

void tst_DBUsers::cleanupTestCase() {
    // Taken out before it is deleted, so the process-wide pointer does not outlive the object.
    DataProtection::install(nullptr);
    delete m_protection;
}

void tst_DBUsers::init() {
    m_path = freshPath();
    m_store = new DBUsers("_users_db_", m_path, kPassword, DBUsers::kSchemaVersion);
}

void tst_DBUsers::cleanup() {
    // A test may have deleted the store itself and set the pointer to null; deleting null does
    // nothing, so this works in both cases.
    delete m_store;
    m_store = nullptr;
    SqliteHelperV2::closeThreadConnections();
}

void tst_DBUsers::roundTripsEveryColumn_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "abc";
    QTest::newRow("quotes") << "O'Neil \"quoted\"";
    // Would end the quoted value and run as a second statement if the text were pasted into the
    // SQL instead of bound.
    QTest::newRow("sql") << "x'); DROP TABLE USERS; --";
    // The place markers would be filled in if the statement were built with QString::arg() after
    // the text had gone in.
    QTest::newRow("percent and semicolon") << "100%; %1 %2";
    QTest::newRow("chinese and emoji") << "中文名字😀";
}

void tst_DBUsers::roundTripsEveryColumn() {
    QFETCH(QString, text);
    DBUserInfo u = makeUser("u-1", text);
    // These two differ from what makeUser() sets (false and 3), so the round trip does not pass on
    // one fixed value for them.
    u.isAutoLogin = true;
    u.loginState = 4;
    QVERIFY(m_store->saveUser(u));
    DBUserInfo back;
    QVERIFY(m_store->getUserById("u-1", back));
    compareUsers(back, u);
    DBUserInfo byLogin;
    QVERIFY(m_store->getUserByLoginId(u.loginId, byLogin));
    compareUsers(byLogin, u);
    DBUserInfo byMail;
    QVERIFY(m_store->getUserByMail(u.mail, byMail));
    compareUsers(byMail, u);
}

void tst_DBUsers::passwordIsNeverStoredAsTyped() {
    DBUserInfo u = makeUser("u-1");
    u.password = "Typed'Secret-密码";
    QVERIFY(m_store->saveUser(u));
    delete m_store;
    m_store = nullptr;
    SqliteHelperV2::closeThreadConnections();

    Raw raw(m_path, kPassword);
    QVERIFY(raw.ok());
    const QString stored = raw.one("SELECT PASSWORD FROM USERS WHERE USERID='u-1'").toString();
    // Checked first because an empty column would also pass the next line, and would mean the
    // password was lost rather than protected.
    QVERIFY(!stored.isEmpty());
    QVERIFY(!stored.contains("Typed"));
    QCOMPARE(DBUsers::unprotectPassword(stored), u.password);
    // The same password twice gives two different stored forms (fresh nonce each time).
    QVERIFY(DBUsers::protectPassword(u.password) != DBUsers::protectPassword(u.password));
    QCOMPARE(raw.one("SELECT count(*) FROM USERS WHERE PASSWORD LIKE '%Typed%'").toInt(), 0);
}

void tst_DBUsers::passwordNotRememberedWithoutProtection() {
    FakeDataProtection fake;
    fake.available = false;
    DataProtection* previous = DataProtection::install(&fake);
    DBUserInfo u = makeUser("u-1");
    // The result is only kept here and checked after the previous protection is back. A failed
    // QVERIFY leaves the test at once, and the fake, a local object, would then stay installed
    // after its end.
    const bool saved = m_store->saveUser(u);
    DataProtection::install(previous);
    QVERIFY(saved); // the account is remembered, only without its password
    // Shows that the store did ask the protection and was refused, and did not simply skip the
    // password.
    QVERIFY(fake.protectCalls > 0);
    DBUserInfo back;
    QVERIFY(m_store->getUserById("u-1", back));
    QCOMPARE(back.password, QString(""));
    QCOMPARE(back.name, u.name);
}

void tst_DBUsers::storedPasswordForms_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("read");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("from before protection") << "old'pass"
                                            << "old'pass";
    // Being valid base64 is not enough to count as protected: such a text without a protected form
    // inside is handed back as it stands.
    QTest::newRow("base64-looking legacy") << "YWJj"
                                           << "YWJj";
    // QtTest calls this function before init(), so there is no store yet; it needs only the
    // protection installed by initTestCase().
    const QString good = DBUsers::protectPassword("secret");
    QTest::newRow("protected") << good << "secret";
    QByteArray blob = QByteArray::fromBase64(good.toLatin1());
    // Flips one bit of the last byte. Length and base64 form stay right, so only the integrity
    // check can notice, and the password has to read as empty, not as altered text.
    blob[blob.size() - 1] = char(blob.at(blob.size() - 1) ^ 1);
    QTest::newRow("tampered") << QString::fromLatin1(blob.toBase64()) << "";
    // A well-formed password sealed under a different key: it cannot be opened here and reads as
    // empty instead of coming back as base64 text.
    LinuxDataProtection other(m_dir.filePath("other/protect.key"));
    QByteArray foreign;
    QVERIFY(other.protect("secret", foreign));
    QTest::newRow("other user's key") << QString::fromLatin1(foreign.toBase64()) << "";
}

void tst_DBUsers::storedPasswordForms() {
    QFETCH(QString, stored);
    QFETCH(QString, read);
    QVERIFY(m_store->saveUser(makeUser("u-1")));
    {
        // Changes the column behind the store's back. The block closes this second connection
        // before the store reads the row again.
        Raw raw(m_path, kPassword);
        QVERIFY(raw.ok());
        QSqlQuery q(raw.db());
        QVERIFY(q.prepare("UPDATE USERS SET PASSWORD=?"));
        q.addBindValue(stored);
        QVERIFY(q.exec());
    }
    DBUserInfo back;
    QVERIFY(m_store->getUserById("u-1", back));
    QCOMPARE(back.password, read);
}

void tst_DBUsers::saveInsertsThenOverwrites() {
    DBUserInfo u = makeUser("u-1");
    QVERIFY(!m_store->existsUser("u-1"));
    QVERIFY(m_store->saveUser(u));
    QVERIFY(m_store->existsUser("u-1"));
    QVERIFY(m_store->existsMail(u.mail));
    DBUserInfo changed = makeUser("u-1", "v2");
    // An empty password in the new record must replace the stored one; if saving skipped empty
    // fields, a password could not be forgotten this way.
    changed.password.clear(); // no longer remembered
    changed.isSavePassword = false;
    QVERIFY(m_store->saveUser(changed));
    QList<DBUserInfo> all;
    m_store->listUsers(all);
    QCOMPARE(all.size(), 1);
    compareUsers(all.first(), changed);
}

void tst_DBUsers::uniqueKeysRefuseAndKeepTable() {
    DBUserInfo a = makeUser("u-1");
    QVERIFY(m_store->insertUser(a));
    DBUserInfo sameLogin = makeUser("u-2");
    sameLogin.loginId = a.loginId;
    QVERIFY(!m_store->insertUser(sameLogin));
    // The extra text makes login, mail and phone differ from the first record, so the user id
    // alone causes the refusal.
    DBUserInfo sameId = makeUser("u-1", "other");
    QVERIFY(!m_store->insertUser(sameId));
    DBUserInfo emptyLogin1 = makeUser("u-3");
    // Both logins are null strings. Bound as SQL NULL they would both be accepted, since SQLite
    // treats NULLs in a unique column as different from each other.
    emptyLogin1.loginId.clear();
    DBUserInfo emptyLogin2 = makeUser("u-4");
    emptyLogin2.loginId = QString();
    QVERIFY(m_store->insertUser(emptyLogin1));
    QVERIFY(!m_store->insertUser(emptyLogin2)); // empty is stored as '' and stays unique
    QList<DBUserInfo> all;
    m_store->listUsers(all);
    // The first record and the first one with an empty login. The three refused inserts leave
    // nothing behind.
    QCOMPARE(all.size(), 2);
}

void tst_DBUsers::updateWithoutRowChangesNothing() {
    QVERIFY(m_store->saveUser(makeUser("u-1")));
    // True means that the statement ran, not that a row was changed; a caller who needs to know
    // has to ask existsUser().
    QVERIFY(m_store->updateUser(makeUser("u-404")));
    QList<DBUserInfo> all;
    m_store->listUsers(all);
    QCOMPARE(all.size(), 1);
    QCOMPARE(all.first().userId, QString("u-1"));
}

void tst_DBUsers::lookupsLeaveRecordWhenNotFound() {
    QVERIFY(m_store->saveUser(makeUser("u-1")));
    DBUserInfo untouched = makeUser("keep", "me");
    // The caller's record must stay as it was on a miss, so it is filled beforehand and compared
    // after the failed lookups.
    DBUserInfo r = untouched;
    QVERIFY(!m_store->getUserById("u-404", r));
    compareUsers(r, untouched);
    QVERIFY(!m_store->getUserByLoginId("nobody", r));
    QVERIFY(!m_store->getUserByMail(QString(), r));
    QVERIFY(!m_store->existsMail(QString()));
    compareUsers(r, untouched);
}

void tst_DBUsers::findUserId_data() {
    QTest::addColumn<QString>("account");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("result");
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("login") << "login-u-2" << true << "u-2";
    QTest::newRow("phone") << "138u-2" << true << "u-2";
    // The match is exact in case and spaces. On a miss the caller's text is left as typed; on a
    // hit it is replaced by the user id.
    QTest::newRow("mail in other case") << "U-2@EXAMPLE.COM" << false << "U-2@EXAMPLE.COM";
    QTest::newRow("not trimmed") << " login-u-2" << false << " login-u-2";
    // "shared" is the mail of u-1 and the login of u-3. The row stored first wins, whichever
    // column matched, so the answer is u-1.
    QTest::newRow("first stored wins") << "shared" << true << "u-1";
}

void tst_DBUsers::findUserId() {
    QFETCH(QString, account);
    QFETCH(bool, found);
    QFETCH(QString, result);
    DBUserInfo first = makeUser("u-1");
    first.mail = "shared";
    DBUserInfo second = makeUser("u-2");
    second.mail = "u-2@example.com";
    second.loginId = "login-u-2";
    DBUserInfo third = makeUser("u-3");
    third.loginId = "shared";
    QVERIFY(m_store->saveUser(first));
    QVERIFY(m_store->saveUser(second));
    QVERIFY(m_store->saveUser(third));
    QString text = account;
    QCOMPARE(m_store->findUserId(text), found);
    QCOMPARE(text, result);
}

void tst_DBUsers::listIsNewestFirstAndAppends() {
    QList<DBUserInfo> list;
    m_store->listUsers(list);
    QVERIFY(list.isEmpty());
    const QDateTime base(QDate(2020, 1, 1), QTime(8, 0, 0));
    // Saved in the order 2, 0, 1, so neither the order of saving nor its reverse gives the
    // expected 2, 1, 0; only sorting by login time does. The times lie a minute apart: u-0 at
    // 08:00, u-1 at 08:01, u-2 at 08:02.
    const int order[] = {2, 0, 1};
    for (int i : order) {
        DBUserInfo u = makeUser(QString("u-%1").arg(i));
        u.loginTime = base.addSecs(i * 60).toString(Qt::TextDate);
        QVERIFY(m_store->saveUser(u));
    }
    DBUserInfo kept = makeUser("already-there");
    // A filled list is not cleared: the entry already there stays at index 0 and the three stored
    // users follow it, unsorted against it.
    list << kept;
    m_store->listUsers(list);
    QCOMPARE(list.size(), 4);
    QCOMPARE(list.at(0).userId, kept.userId);
    QCOMPARE(list.at(1).userId, QString("u-2"));
    QCOMPARE(list.at(2).userId, QString("u-1"));
    QCOMPARE(list.at(3).userId, QString("u-0"));
}

void tst_DBUsers::loginTimeIsWholeSeconds() {
    // The text form carries no milliseconds, so the column, which counts milliseconds since the
    // epoch, must hold a multiple of 1000, and the text made from it must equal the one saved.
    const QDateTime t(QDate(2015, 3, 2), QTime(9, 15, 7));
    DBUserInfo u = makeUser("u-1");
    u.loginTime = t.toString(Qt::TextDate);
    QVERIFY(m_store->saveUser(u));
    {
        Raw raw(m_path, kPassword);
        const qint64 ms = raw.one("SELECT LOGIN_TIME FROM USERS").toLongLong();
        QCOMPARE(ms, t.toMSecsSinceEpoch());
        QCOMPARE(ms % 1000, 0);
    }
    DBUserInfo back;
    QVERIFY(m_store->getUserById("u-1", back));
    QCOMPARE(back.loginTime, u.loginTime);
}

void tst_DBUsers::flagsReadFromText_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("read");
    QTest::newRow("true") << QVariant("true") << true;
    QTest::newRow("false") << QVariant("false") << false;
    QTest::newRow("empty") << QVariant("") << false;
    // A NULL in the column, as opposed to the empty text of the row above; both must read as
    // false.
    QTest::newRow("null") << QVariant() << false;
}

void tst_DBUsers::flagsReadFromText() {
    QFETCH(QVariant, stored);
    QFETCH(bool, read);
    QVERIFY(m_store->saveUser(makeUser("u-1")));
    {
        Raw raw(m_path, kPassword);
        QSqlQuery q(raw.db());
        QVERIFY(q.prepare("UPDATE USERS SET IS_SAVE_PASSWORD=?, IS_AUTO_LOGIN=?"));
        q.addBindValue(stored);
        q.addBindValue(stored);
        QVERIFY(q.exec());
    }
    DBUserInfo back;
    QVERIFY(m_store->getUserById("u-1", back));
    QCOMPARE(back.isSavePassword, read);
    QCOMPARE(back.isAutoLogin, read);
}

void tst_DBUsers::deletes() {
    QVERIFY(m_store->saveUser(makeUser("u-1")));
    QVERIFY(m_store->saveUser(makeUser("u-2")));
    QVERIFY(m_store->saveUser(makeUser("u-3")));
    // Bound as a value, this is just an id that nobody has. The call still succeeds, as an update
    // without a row does, and u-2 must survive it.
    QVERIFY(m_store->deleteUser("u-1' OR '1'='1"));
    QVERIFY(m_store->existsUser("u-2"));
    QVERIFY(m_store->deleteUser("u-1"));
    QVERIFY(!m_store->existsUser("u-1"));
    // An empty mail is refused outright; as a condition it could match accounts saved without a
    // mail.
    QVERIFY(!m_store->deleteUserByMail(QString()));
    QVERIFY(m_store->deleteUserByMail("u-2@example.com"));
    QVERIFY(!m_store->existsUser("u-2"));
    QVERIFY(m_store->deleteAllUsers());
    QList<DBUserInfo> all;
    m_store->listUsers(all);
    QVERIFY(all.isEmpty());
}

void tst_DBUsers::replaceAllSkipsTakenKeys() {
    QVERIFY(m_store->saveUser(makeUser("u-1")));
    // Only the middle record meets a taken key, its user id. It is passed over without undoing the
    // other two, and the row already stored is not removed, which makes three in the end.
    QList<DBUserInfo> incoming{makeUser("u-2"), makeUser("u-1", "dup"), makeUser("u-3")};
    QVERIFY(m_store->replaceAll(incoming));
    QList<DBUserInfo> all;
    m_store->listUsers(all);
    QCOMPARE(all.size(), 3);
    DBUserInfo one;
    QVERIFY(m_store->getUserById("u-1", one));
    compareUsers(one, makeUser("u-1")); // the row already there stays as it was
    QVERIFY(m_store->replaceAll({}));
}

void tst_DBUsers::upgradesFromFixtures_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("versionAfter");
    QTest::addColumn<QStringList>("userIds");
    QTest::newRow("v2 without table") << "users_v2.sql" << 4 << QStringList{};
    QTest::newRow("v3 older columns") << "users_v3.sql" << 4 << QStringList{"u-1", "u-2"};
    // A file from a newer schema is neither refused nor turned back: its version stays 5, while
    // the older files are raised to 4.
    QTest::newRow("v5 newer build") << "users_v5.sql" << 5 << QStringList{"u-5"};
}

void tst_DBUsers::upgradesFromFixtures() {
    QFETCH(QString, fixture);
    QFETCH(int, versionAfter);
    QFETCH(QStringList, userIds);
    const QString file = QFINDTESTDATA("fixtures/" + fixture);
    QVERIFY(!file.isEmpty());
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    {
        // The store made in init() has not been asked anything yet, so its first call, listUsers()
        // below, meets the finished fixture and has to upgrade it.
        Raw raw(m_path, kPassword);
        QVERIFY(raw.ok());
        for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
            // The fixture is run line by line, so each statement has to stand on a line of its
            // own; blank lines and SQL comments are passed over.
            if (!line.trimmed().isEmpty() && !line.startsWith("--"))
                QVERIFY2(raw.run(line), qPrintable(line));
        }
    }

    QList<DBUserInfo> all;
    m_store->listUsers(all);
    QStringList ids;
    for (const DBUserInfo& u : all)
        ids << u.userId;
    QCOMPARE(ids, userIds);

    if (fixture == "users_v3.sql") {
        DBUserInfo u;
        QVERIFY(m_store->getUserById("u-1", u));
        QCOMPARE(u.loginId, QString("zhang.san"));
        QCOMPARE(u.name, QString("张三"));
        QCOMPARE(u.userIcon, QString("/home/O'Neil/head.png"));
        // The password still reads as it was typed, while the count at the end finds no such text
        // in the file, although the test does not save u-1 again: the store has protected it by
        // itself.
        QCOMPARE(u.password, QString("old'pass"));
        QCOMPARE(u.phone, QString(""));
        QCOMPARE(u.loginState, 3);
        QVERIFY(u.isSavePassword);
        QVERIFY(!u.isAutoLogin);
        // Both sides are formatted in the local zone, so the comparison does not depend on where
        // the test runs.
        QCOMPARE(u.loginTime, QDateTime::fromMSecsSinceEpoch(1425258907000LL).toString(Qt::TextDate));
    }
    // Every file takes a new row afterwards, the newer one too.
    QVERIFY(m_store->saveUser(makeUser("u-new")));
    QVERIFY(m_store->existsUser("u-new"));

    delete m_store;
    m_store = nullptr;
    SqliteHelperV2::closeThreadConnections();
    Raw raw(m_path, kPassword);
    QCOMPARE(raw.one("SELECT VERSION FROM DB_VER").toInt(), versionAfter);
    // The apostrophe keeps the check exact: a protected form is base64, which never holds one,
    // while a case-blind LIKE '%old%' now and then matched a random protected password.
    QCOMPARE(raw.one("SELECT count(*) FROM USERS WHERE instr(PASSWORD, 'old''pass') > 0").toInt(), 0);
    // The column that only the newer schema has must keep its value after this build has opened
    // the file and added a row.
    if (fixture == "users_v5.sql")
        QCOMPARE(raw.one("SELECT THEME FROM USERS WHERE USERID='u-5'").toString(), QString("light"));
}

void tst_DBUsers::eightThreadsLoseNoRow() {
    constexpr int kThreads = 8;
    constexpr int kRowsEach = 15;
    // The threads count their failures here and the main thread checks the sum: a failed QVERIFY
    // inside the lambda would only leave the lambda.
    std::atomic<int> failures{0};
    QList<QThread*> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads << QThread::create([this, t, &failures] {
            for (int i = 0; i < kRowsEach; ++i) {
                // Thread and row number make each id unique, from t0-0 to t7-14, so no save
                // overwrites another and all 120 rows must be there at the end.
                const QString id = QString("t%1-%2").arg(t).arg(i);
                if (!m_store->saveUser(makeUser(id)))
                    ++failures;
                DBUserInfo back;
                if (!m_store->getUserById(id, back) || back.userId != id)
                    ++failures;
                // Lists the table in rounds 0, 5 and 10 while the others write. The thread has
                // just saved a row itself, so an empty list means a failed read.
                if (i % 5 == 0) {
                    QList<DBUserInfo> all;
                    m_store->listUsers(all);
                    if (all.isEmpty())
                        ++failures;
                }
            }
        });
    }
    for (QThread* th : threads)
        th->start();
    for (QThread* th : threads) {
        // The limit turns a deadlock between the threads into a failed test instead of a run
        // without end.
        QVERIFY(th->wait(60000));
        delete th;
    }
    QCOMPARE(failures.load(), 0);
    QList<DBUserInfo> all;
    m_store->listUsers(all);
    QCOMPARE(all.size(), kThreads * kRowsEach);
}

namespace {
// How a file on disk gets damaged: bytes overwritten at an offset, or the file cut.
struct Damage {
    qint64 offset = 0;
    int length = 0;
    char fill = 0; // with `random` false
    bool random = false;
    // A negative size means no cut. Zero or more takes precedence over overwriting; with every
    // default left in place the file is not touched.
    qint64 truncateTo = -1;
};
} // namespace
// QtTest needs this to carry the type in a data column, and the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(Damage)

void tst_DBUsers::damagedFileIsMovedAsideAndReplaced_data() {
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<bool>("reset");
    auto bytes = [](qint64 offset, int length, bool random, char fill = 0) {
        Damage d;
        d.offset = offset;
        d.length = length;
        d.random = random;
        d.fill = fill;
        return d;
    };
    auto cut = [](qint64 size) {
        Damage d;
        d.truncateTo = size;
        return d;
    };
    QTest::newRow("sound") << Damage() << false;
    QTest::newRow("random bytes in page 1") << bytes(200, 64, true) << true;
    // The offsets count in pages of 4096 bytes: 4396 lies inside the second page, so the first
    // page is still sound and a check that stopped there would miss the damage.
    QTest::newRow("random bytes in page 2") << bytes(4096 + 300, 64, true) << true;
    QTest::newRow("zeroed page 1") << bytes(0, 4096, false) << true;
    QTest::newRow("zeroed page 2") << bytes(4096, 4096, false) << true;
    QTest::newRow("truncated inside page 1") << cut(1000) << true;
    // Leaves exactly two whole pages, both undamaged. Only the missing rest of the file can give
    // it away.
    QTest::newRow("truncated after page 2") << cut(8192) << true;
    QTest::newRow("text instead of a database") << bytes(0, 4096, false, 'x') << true;
}

// Opening the keyed file costs a key derivation (about 100 ms here): the check at start-up and
// the login window's reads share one connection, so a start with remembered accounts pays once.
void tst_DBUsers::checkKeepsItsConnectionForTheLoginWindow() {
    QVERIFY(m_store->saveUser(makeUser("a", "甲")));
    // Closing everything plays the end of the earlier run, so the connection counted below can
    // only come from checkFile().
    delete m_store;
    m_store = nullptr;
    SqliteHelperV2::closeThreadConnections();
    m_store = new DBUsers("_users_db_", m_path, kPassword, DBUsers::kSchemaVersion);
    QCOMPARE(m_store->checkFile(), DBUsers::FileCheck::Sound);
    QStringList open;
    for (const QString& name : QSqlDatabase::connectionNames())
        if (QSqlDatabase::database(name, false).isOpen())
            open << name;
    QCOMPARE(open.size(), 1);
    QVERIFY(open.first().startsWith("_users_db_"));
    const void* handle = QSqlDatabase::database(open.first(), false).driver()->handle().value<void*>();
    QList<DBUserInfo> users;
    m_store->listUsers(users);
    QCOMPARE(users.size(), 1);
    QCOMPARE(QSqlDatabase::database(open.first(), false).driver()->handle().value<void*>(), handle);
}

void tst_DBUsers::damagedFileIsMovedAsideAndReplaced() {
    QFETCH(Damage, damage);
    QFETCH(bool, reset);
    // With no user signed in, the store's log lines go to the folder read at the end of this test.
    setApiUserId(QString());
    // Enough rows for several pages, so damage past page 1 hits live data.
    QList<DBUserInfo> many;
    for (int i = 0; i < 40; ++i)
        many << makeUser(QString::number(i), QString(300, QLatin1Char('n')));
    QVERIFY(m_store->replaceAll(many));
    delete m_store;
    m_store = nullptr;
    SqliteHelperV2::closeThreadConnections();
    // The text of 300 characters goes into eight columns of 40 rows, about 96 000 characters, well
    // above the 16 384 bytes asked for here. Page 2 therefore exists, and the cut at 8192 really
    // takes something away.
    QVERIFY(QFileInfo(m_path).size() > 4 * 4096);
    {
        QFile f(m_path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        if (damage.truncateTo >= 0) {
            QVERIFY(f.resize(damage.truncateTo));
        } else if (damage.length > 0) {
            QByteArray b(damage.length, damage.fill);
            // The fixed seed damages the file with the same bytes in every run, so a failure can
            // be repeated.
            QRandomGenerator gen(7);
            if (damage.random)
                for (char& c : b)
                    c = char(gen.bounded(256));
            QVERIFY(f.seek(damage.offset));
            QCOMPARE(f.write(b), qint64(b.size()));
        }
    }
    // Read after the damage and before the store sees the file, because checkFile() moves it away;
    // this copy is what the file set aside is compared with.
    QFile damaged(m_path);
    QVERIFY(damaged.open(QIODevice::ReadOnly));
    const QByteArray damagedBytes = damaged.readAll();
    damaged.close();

    m_store = new DBUsers("_users_db_", m_path, kPassword, DBUsers::kSchemaVersion);
    QCOMPARE(m_store->checkFile(), reset ? DBUsers::FileCheck::Reset : DBUsers::FileCheck::Sound);
    // The pattern starts with this run's own file name, since files set aside for other data rows
    // stay in the same folder.
    const QStringList aside =
        QDir(m_dir.path()).entryList({QFileInfo(m_path).fileName() + ".damaged-*"}, QDir::Files);
    QList<DBUserInfo> users;
    m_store->listUsers(users);
    if (!reset) {
        QCOMPARE(users.size(), 40);
        QVERIFY(aside.isEmpty());
        QCOMPARE(m_store->takeNotice(), QString());
        return;
    }
    // The damaged bytes are kept as they were, under a dated name.
    QCOMPARE(aside.size(), 1);
    QVERIFY2(QRegularExpression(QStringLiteral("\\.damaged-\\d{8}-\\d{6}$")).match(aside.first()).hasMatch(),
             qPrintable(aside.first()));
    QFile kept(m_dir.filePath(aside.first()));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), damagedBytes);
    // A fresh file that remembers accounts again.
    QVERIFY(users.isEmpty());
    QVERIFY(m_store->saveUser(makeUser("after")));
    DBUserInfo back;
    QVERIFY(m_store->getUserById("after", back));
    QCOMPARE(back.password, makeUser("after").password);
    // This second check finds the new file sound and must not wipe the notice of the reset, which
    // has not been taken yet.
    QCOMPARE(m_store->checkFile(), DBUsers::FileCheck::Sound);
    // Told once.
    QVERIFY(!m_store->takeNotice().isEmpty());
    QCOMPARE(m_store->takeNotice(), QString());
    // Logged before anybody signed in, into the folder of that time.
    QByteArray log;
    // All logs of that folder are joined, earlier runs included. The search for the name of the
    // file set aside, which carries this run's number and time, picks out the right entry.
    QDirIterator it(logBeforeLoginDir(), {"infoLog.log"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            log += f.readAll();
    }
    QVERIFY2(log.contains(aside.first().toUtf8()), log.constData());
}

void tst_DBUsers::passwordsOfAReplacedKeyAreDropped_data() {
    QTest::addColumn<bool>("damageKey");
    QTest::newRow("key damaged") << true;
    QTest::newRow("key sound") << false;
}

void tst_DBUsers::passwordsOfAReplacedKeyAreDropped() {
    QFETCH(bool, damageKey);
    // init() has raised the counter for this data row, so each row seals with a key file of its
    // own and the damaged key does not reach the other row.
    const QString keyFile = m_dir.filePath(QStringLiteral("replaced-%1/protect.key").arg(m_files));
    auto* sealing = new LinuxDataProtection(keyFile);
    DataProtection::install(sealing);
    DBUserInfo withPassword = makeUser("u-1");
    withPassword.isAutoLogin = true;
    DBUserInfo without = makeUser("u-2");
    // An account without a password has nothing to open and must not be counted: with the key
    // damaged the result is 1, not 2.
    without.password.clear();
    QVERIFY(m_store->saveUser(withPassword));
    QVERIFY(m_store->saveUser(without));
    // Cut only after both saves, so the password of u-1 was sealed under the whole key and can no
    // longer be opened with what is left.
    if (damageKey)
        QVERIFY(QFile::resize(keyFile, 7));
    // The next start: the key is read anew.
    LinuxDataProtection reading(keyFile);
    DataProtection::install(&reading);
    const int dropped = m_store->dropUnreadablePasswords();
    DBUserInfo back;
    QVERIFY(m_store->getUserById("u-1", back));
    if (damageKey) {
        QCOMPARE(dropped, 1);
        QCOMPARE(back.password, QString(""));
        // Signing in by itself cannot work without a password, so that flag is cleared, while the
        // user's choice to save the password stays.
        QVERIFY(!back.isAutoLogin);
        QVERIFY(back.isSavePassword);
        QVERIFY(!m_store->takeNotice().isEmpty());
        // Remembered again under the new key.
        back.password = "again";
        QVERIFY(m_store->saveUser(back));
        QVERIFY(m_store->getUserById("u-1", back));
        QCOMPARE(back.password, QString("again"));
    } else {
        QCOMPARE(dropped, 0);
        QCOMPARE(back.password, withPassword.password);
        QVERIFY(back.isAutoLogin);
    }
    // A second pass finds nothing in either case: with the damaged key, u-1 has by now been saved
    // under the new one. Its notice was taken above and must not come again.
    QCOMPARE(m_store->dropUnreadablePasswords(), 0);
    QCOMPARE(m_store->takeNotice(), QString());
    // The protection in use is a local object, so the shared one goes back before the test ends;
    // after that the first one can be deleted too.
    DataProtection::install(m_protection);
    delete sealing;
}

QTEST_GUILESS_MAIN(tst_DBUsers)
#include "tst_DBUsers.moc"
