/*
 * Checks the manager that derives database passwords and paths from a user id, hands out the
 * shared accounts store and answers the per-user stores. ProbeStores plays a session: useStores()
 * puts it in place, the manager's getters then ask it, and closeUserStores() ends in its
 * closeStores(), which it counts. The request user id, the install settings file and the source in
 * place are shared by the whole process, so a test that changes one of them sets it back at its
 * end.
 */
#include "app/InstallSettings.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "storage/DBManager.h"
#include "storage/DBUsers.h"
#include "storage/UserStoreSource.h"
#include "task/store/DBTask.h"
#include "tests/support/TestStores.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <atomic>

namespace {

// A session's stores as the manager sees them: one task store, and what the manager asked.
struct ProbeStores : UserStoreSource {
    explicit ProbeStores(DBTask* task) : task(task) {}
    DBOrg* orgDb() override { return nullptr; }
    // Answers null once closed, so a caller can tell from the getter alone whether it came before
    // or after the closing.
    DBTask* taskDb() override { return closes ? nullptr : task; }
    DBTaskDraft* taskDraftDb() override { return nullptr; }
    DBChatRecord* chatRecordDb() override { return nullptr; }
    DBChatContact* chatContactDb() override { return nullptr; }
    DBInbox* inboxDb() override { return nullptr; }
    DbInBoxContact* inboxContactDb() override { return nullptr; }
    DBMailDraft* mailDraftDb() override { return nullptr; }
    DbMsgSetting* settingDb() override { return nullptr; }
    SelfGroupFile* groupsFile() override { return nullptr; }
    void closeStores() override { ++closes; }
    DBTask* const task;
    // Atomic because a pool thread reads it through taskDb() while the test's thread may be
    // closing.
    std::atomic<int> closes{0};
};

} // namespace

class tst_DBManager : public QObject {
    Q_OBJECT
    TestStores m_stores;
private slots:
    void initTestCase();
    void passwordsPerUser();
    void passwordConstantIsASetting();
    void userDbBeforeSignIn();
    void sameAccessorAndStoreFromTwoThreads();
    void instanceIsTheFirstAlive();
    void gettersAnswerTheStoresInPlaceOnly();
    void perUserPathsFollowTheUser();
    void storesOutliveThePoolsJobs();

private:
    QTemporaryDir m_dir;
};

void tst_DBManager::initTestCase() {
    QVERIFY(m_dir.isValid());
    // No file lies at this path yet, so the manager works with its built-in values until a test
    // writes one.
    InstallSettings::setFilePath(m_dir.filePath("install.ini"));
}

void tst_DBManager::passwordsPerUser() {
    const QRegularExpression sixHex("^[0-9a-f]{6}$");
    const QString a = DBManager::databasePasswordFor("user-a");
    const QString b = DBManager::databasePasswordFor("user-b");
    QVERIFY(sixHex.match(a).hasMatch());
    QVERIFY(sixHex.match(b).hasMatch());
    QVERIFY(a != b);
    // The password has to come out the same on each call, or a file keyed with it earlier could
    // not be opened again.
    QCOMPARE(DBManager::databasePasswordFor("user-a"), a);
    setApiUserId("user-a");
    QCOMPARE(DBManager::instance()->databasePassword(), a);
    setApiUserId(QString());
}

void tst_DBManager::passwordConstantIsASetting() {
    const QString before = DBManager::databasePasswordFor("user-a");
    QCOMPARE(DBManager::instance()->userDbPassword(), QString("q4mw2t"));
    {
        // The block ends before the manager is asked again: QSettings writes its pending values to
        // the file at the latest when it is destroyed.
        QSettings s(InstallSettings::filePath(), QSettings::IniFormat);
        s.setValue("database/userKeyConstant", "abcdef");
        s.setValue("database/userDbPassword", "other1");
    }
    QVERIFY(DBManager::databasePasswordFor("user-a") != before);
    QCOMPARE(DBManager::instance()->userDbPassword(), QString("other1"));
    // With the file gone the first password is back at once, so a value read from the settings
    // does not stick. The tests that follow also find the built-in values again.
    QFile::remove(InstallSettings::filePath());
    QCOMPARE(DBManager::databasePasswordFor("user-a"), before);
}

void tst_DBManager::userDbBeforeSignIn() {
    setApiUserId(QString());
    QCOMPARE(DBManager::perUserDbPath(DBFile::Org), QString());
    DBUsers* users = DBManager::instance()->userDb();
    QVERIFY(users);
    QCOMPARE(users->dbPath(), usersDir() + "en_user.db");
    QVERIFY(users->saveUser(DBUserInfo{"login", "", "", "u-1", "", "", "", "", "", 1, "", false, false}));
    QVERIFY(users->existsUser("u-1"));
    QFile file(users->dbPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A plain SQLite file starts with this text; an encrypted one must not show it, even in its
    // first 16 bytes.
    QVERIFY(!file.read(16).startsWith("SQLite format 3"));
}

void tst_DBManager::sameAccessorAndStoreFromTwoThreads() {
    DBManager* managers[2] = {nullptr, nullptr};
    DBUsers* stores[2] = {nullptr, nullptr};
    QThread* threads[2];
    for (int i = 0; i < 2; ++i) {
        // The index is captured by value because the loop moves on before the thread runs. Each
        // thread fills its own slot, and wait() makes both writes visible to the checks below.
        threads[i] = QThread::create([&, i] {
            managers[i] = DBManager::instance();
            stores[i] = managers[i]->userDb();
        });
    }
    threads[0]->start();
    threads[1]->start();
    for (QThread* t : threads) {
        QVERIFY(t->wait(10000));
        delete t;
    }
    QVERIFY(managers[0]);
    QCOMPARE(managers[0], managers[1]);
    QCOMPARE(stores[0], stores[1]);
    QCOMPARE(stores[0], DBManager::instance()->userDb());
}

// instance() makes nothing: a second manager made while the test's lives does not replace it.
void tst_DBManager::instanceIsTheFirstAlive() {
    DBManager* first = DBManager::instance();
    QVERIFY(first);
    {
        // Checked inside the block and after it: neither making nor destroying a second manager
        // may change what instance() answers.
        DBManager second;
        QCOMPARE(DBManager::instance(), first);
    }
    QCOMPARE(DBManager::instance(), first);
}

// The getters answer the stores a session put in place and nothing without one: no store opens
// itself, whoever the request user of the moment is.
void tst_DBManager::gettersAnswerTheStoresInPlaceOnly() {
    DBManager* db = DBManager::instance();
    setApiUserId("first-user");
    DBTask task(m_dir.filePath("first-task.db"), DBManager::databasePasswordFor("first-user"));
    ProbeStores first(&task);
    // useStores() returns the source it replaces. It is kept here to go back in place at the end,
    // and null leaves the manager without a session.
    UserStoreSource* const before = db->useStores(nullptr);
    QVERIFY(!db->taskDb());
    QVERIFY(!db->orgDb());
    QCOMPARE(db->useStores(&first), nullptr);
    QCOMPARE(db->taskDb(), &task);

    // Sign-out closes them once.
    db->closeUserStores();
    QCOMPARE(first.closes.load(), 1);
    QVERIFY(!db->taskDb());
    // Closing does not take the source out: the manager still holds the closed one and hands it
    // back here.
    QCOMPARE(db->useStores(before), &first);
    setApiUserId(QString());
}

void tst_DBManager::perUserPathsFollowTheUser() {
    setApiUserId("u-77");
    QCOMPARE(DBManager::perUserDbPath(DBFile::ChatRecord), usersDir() + "u-77/db/en_chatrecord.db");
    QCOMPARE(DBManager::perUserDbPath(DBFile::Groups), usersDir() + "u-77/db/groups.xml");
    QCOMPARE(DBManager::perUserDbPathFor("u-78", DBFile::Groups), usersDir() + "u-78/db/groups.xml");
    // An id that would step out of the users folder gives an empty path, the same answer as no
    // user at all.
    setApiUserId("../escape");
    QCOMPARE(DBManager::perUserDbPath(DBFile::Org), QString());
    setApiUserId(QString());
}

QTEST_GUILESS_MAIN(tst_DBManager)
#include "tst_DBManager.moc"

// A job on the shared pool still reading a store at sign-out (a task list, a mail detail) finishes
// before the store is closed under it.
void tst_DBManager::storesOutliveThePoolsJobs() {
    DBManager* db = DBManager::instance();
    setApiUserId("pool-user");
    DBTask task(m_dir.filePath("pool-task.db"), DBManager::databasePasswordFor("pool-user"));
    ProbeStores stores(&task);
    UserStoreSource* const before = db->useStores(&stores);
    std::atomic<bool> started{false};
    std::atomic<bool> sawItsStore{false};
    QThreadPool::globalInstance()->start([&] {
        started = true;
        // Keeps the job busy while the main thread calls closeUserStores(). If that call did not
        // wait for the pool, the probe would already count one closing, taskDb() would answer null
        // and sawItsStore would stay false.
        QThread::msleep(200);
        sawItsStore = DBManager::instance()->taskDb() == &task;
    });
    // Makes sure the job is under way before the closing starts, so the wait is tested on a
    // running job.
    QTRY_VERIFY(started);
    db->closeUserStores();
    QVERIFY(sawItsStore);
    QCOMPARE(stores.closes.load(), 1);
    db->useStores(before);
    setApiUserId(QString());
}
