/*
 * Runs DBTask against real encrypted SQLite files in a temporary directory and checks both what
 * its methods return and what ends up in the tables. A test gets an empty store from fresh(),
 * writes through it, then reads back through the store or through a raw connection to the same
 * file. The current store and its path are shared members, replaced by fresh() and reopen() and
 * dropped after each test. Connections belong to threads, so those of the current thread are
 * closed before the file is opened raw or the store is replaced. Data functions supply the rows
 * for the tests that take versions, roles or sort numbers.
 */
#include "app/SessionValues.h"
#include "storage/DBManager.h"
#include "storage/SqlCipherDriver.h"
#include "storage/StoreDamage.h"
#include "task/store/DBTask.h"
#include "tests/support/FakeStoreDamageNotice.h"
#include "tests/support/StoreFileRaw.h"

#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

namespace {

// Stores and raw connections must use the same key, or the raw checks cannot read what the store
// wrote.
const QString kPassword = QStringLiteral("t7k2pq");
// The signed-in user of the whole run, set in initTestCase(). Roles and "my" lists in the
// expectations are those of this id.
const QString kMe = QStringLiteral("u-me");

// Dates are given as absolute milliseconds, so the numbers compared in SQL, such as 1000 for
// at(1000), do not depend on the time zone of the machine.
QDateTime at(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toLocalTime(); }

// The defaults put a task in the first main list: group type 0, running, managed by kMe and
// created by someone else. Tests change only the fields they are about. The show id swaps the
// first character of the id for T, so "t12" gives "T12", while a one-letter id such as "A" gives a
// bare "T" with no number.
TaskDetailInfo makeTask(const QString& id, int version = 1) {
    TaskDetailInfo t;
    t.uuid = id;
    t.showId = QStringLiteral("T") + id.mid(1);
    t.name = QStringLiteral("任务 ") + id;
    t.detail = QStringLiteral("detail of ") + id;
    t.groupType = 0;
    t.compId = QStringLiteral("c1");
    t.creatorId = QStringLiteral("u-other");
    t.creatorName = QStringLiteral("张伟");
    t.managerId = kMe;
    t.managerName = QStringLiteral("李娜");
    t.status = QStringLiteral("RUNNING");
    t.version = version;
    t.createDate = at(1000);
    t.lastOptDate = at(5000);
    t.commentTimes = 0;
    return t;
}

// Written by kMe unless a test changes it, which matters where likes of my own comments are
// summed. The content mixes a quote, a percent sign, a semicolon and a Chinese character, so that
// reading it back unchanged also covers escaping and encoding.
TaskCmmtInfo makeComment(const QString& id, const QString& task, qint64 created, int version = 1) {
    TaskCmmtInfo c;
    c.uuid = id;
    c.subjectId = task;
    c.creatorId = kMe;
    c.creatorName = QStringLiteral("李娜");
    c.content = QStringLiteral("it's 100% done; 好");
    c.createDate = at(created);
    c.version = version;
    return c;
}

using Raw = StoreFileRaw;

} // namespace

// Qt Test runs each private slot as a test, except the _data functions, initTestCase() and
// cleanup(). A function named x_data fills the table for test x and is matched by name alone, so
// both must be renamed together.
class tst_DBTask : public QObject {
    Q_OBJECT

private:
    // Holds the files of all tests and is removed with the object at the end of the run.
    QTemporaryDir m_dir;
    // Owns the store whose plain pointer the tests hold. That pointer is dead once fresh() or
    // reopen() has run again.
    std::unique_ptr<DBTask> m_store;
    // Only counts up, so each call of fresh() gets a path not used before in this run.
    int m_fileNo = 0;
    QString m_path;

    // The returned pointer stays owned by m_store. The connections of this thread are closed
    // first, so none is left open on the old file when its store goes away.
    DBTask* fresh() {
        SqliteHelperV2::closeThreadConnections();
        m_store.reset();
        m_path = m_dir.filePath(QStringLiteral("task%1.db").arg(++m_fileNo));
        m_store = std::make_unique<DBTask>(m_path, kPassword);
        return m_store.get();
    }
    // Reopens the same file as a new process would.
    DBTask* reopen() {
        // Without this the reopened store could go on with a connection that had already passed
        // the opening steps, and upgrades or a changed journal mode would not be seen.
        SqliteHelperV2::closeThreadConnections();
        // The new store is built before the assignment destroys the old one, so for a moment two
        // objects name the same file.
        m_store = std::make_unique<DBTask>(m_path, kPassword);
        return m_store.get();
    }
    // Table and condition are pasted into the SQL as they are, with the condition given without
    // WHERE. The store stays usable afterwards: tests go on calling it after rows(), and it
    // connects again when needed.
    int rows(const QString& table, const QString& where = QString()) {
        SqliteHelperV2::closeThreadConnections();
        Raw raw(m_path, kPassword);
        return raw.one("SELECT COUNT(*) FROM " + table + (where.isEmpty() ? QString() : " WHERE " + where))
            .toInt();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // Must come before any task is written, because the role flags and lists checked below are
        // worked out for the current user.
        setUserId(kMe);
    }
    // Runs after each test and each data row, also when a failed check has left the test early, so
    // the next one does not inherit open connections or a store.
    void cleanup() {
        SqliteHelperV2::closeThreadConnections();
        m_store.reset();
    }

    void freshFileHasTheWholeSchema() {
        DBTask* s = fresh();
        // -1 means that nothing was synced yet, which keeps it apart from a real version 0.
        QCOMPARE(s->getTaskVersion(), -1);
        QCOMPARE(s->getCommentVersion(), -1);
        QCOMPARE(s->getDelVersion(), -1);
        QCOMPARE(s->getTaskTotalNum(), 0);
        SqliteHelperV2::closeThreadConnections();
        Raw raw(m_path, kPassword);
        QVERIFY(raw.ok());
        QCOMPARE(raw.one("SELECT VERSION FROM DB_VER").toInt(), 22);
        // Only names starting with TBL are counted, so DB_VER is not among the eleven.
        QCOMPARE(
            raw.one("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name LIKE 'TBL_%'").toInt(),
            11);
        // SQLite names the indexes it makes itself for keys sqlite_..., so leaving those out
        // counts just the eight that the schema creates by name.
        QCOMPARE(raw.one("SELECT COUNT(*) FROM sqlite_master WHERE type='index' AND name NOT LIKE 'sqlite_%'")
                     .toInt(),
                 8);
        // The tab in the creation text still names the column CREATE_DATE.
        QVERIFY(raw.run("SELECT CREATE_DATE FROM TBL_TASK_BASE"));
        QVERIFY(raw.run("SELECT CREATE_DATE FROM TBL_TASK_TAG"));
    }

    // 22 is the current schema version. A file one step behind is upgraded in place, while one
    // further behind or ahead is built anew and loses its rows. The first row has the current
    // version but the old journal mode, so only the journal changes.
    void olderAndNewerFiles_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("rowsKept");
        QTest::newRow("22 on the rollback journal") << 22 << true;
        QTest::newRow("21 gains indexes") << 21 << true;
        QTest::newRow("20 rebuilt") << 20 << false;
        QTest::newRow("23 rebuilt") << 23 << false;
    }
    // Every page read from the file is decrypted first, so the store's connections keep a large
    // page cache, also when a connection is opened again.
    void connectionsKeepALargePageCache() {
        DBTask* s = fresh();
        // The cache size is a setting of the connection and is not stored in the file, so the
        // second pass shows that it is set again on a new connection. A negative value counts KiB:
        // -16384 is 16 MiB.
        for (int pass = 0; pass < 2; ++pass) {
            const QString conn = s->open();
            QVERIFY(!conn.isEmpty());
            QCOMPARE(s->GetOneObj(conn, QStringLiteral("PRAGMA cache_size")).toInt(), -16384);
            SqliteHelperV2::closeThreadConnections();
        }
    }

    // Builds a current file, turns it back by hand into what the data row describes, then opens it
    // through the store and looks at what survived.
    void olderAndNewerFiles() {
        QFETCH(int, version);
        QFETCH(bool, rowsKept);
        DBTask* s = fresh();
        QVERIFY(s->addOrUpdateTask(makeTask("t1")));
        // SQLite cannot leave the write-ahead log while another connection has the file open, so
        // the store's connection has to go before the journal mode is changed below.
        SqliteHelperV2::closeThreadConnections();
        {
            Raw raw(m_path, kPassword);
            // 9 serves as a mark in the version row: it reads back as 9 if the table was kept and
            // as -1 if it was built anew.
            QVERIFY(raw.run("UPDATE TBL_SYNC_VERSION SET TASK_MAX_VERSION=9"));
            // Taking away five of the eight indexes leaves three. The count of eight at the end
            // therefore shows that the upgrade created the missing ones.
            if (version == 21) {
                for (const char* idx : {"base_index_group_status", "base_index_last_opt_date",
                                        "user_index_task_id", "cmmt_index_task_id", "file_index_task_id"})
                    QVERIFY(raw.run(QStringLiteral("DROP INDEX ") + idx));
            }
            QVERIFY(raw.run("UPDATE DB_VER SET VERSION='" + QString::number(version) + "'"));
            // As files of earlier builds are: they move to the write-ahead log when opened.
            QCOMPARE(raw.one("PRAGMA journal_mode=DELETE").toString(), QString("delete"));
        }
        // The block above has ended, so the raw connection is closed before the store opens the
        // file.
        s = reopen();
        QCOMPARE(s->bTaskExistLocal("t1"), rowsKept);
        QCOMPARE(s->getTaskVersion(), rowsKept ? 9 : -1);
        SqliteHelperV2::closeThreadConnections();
        Raw raw(m_path, kPassword);
        QCOMPARE(raw.one("SELECT VERSION FROM DB_VER").toInt(), 22);
        QCOMPARE(raw.one("SELECT COUNT(*) FROM sqlite_master WHERE type='index' AND name NOT LIKE 'sqlite_%'")
                     .toInt(),
                 8);
        // The write-ahead log mode is recorded in the file itself, so a separate raw connection
        // can tell that the store switched it.
        QCOMPARE(raw.one("PRAGMA journal_mode").toString(), QString("wal"));
    }

    // The store's key is the client's own for its file: a file it cannot read is set aside whole
    // (the key that wrote it still opens it), and a new store takes its place for the sync.
    void fileAnotherKeyWroteIsSetAsideWhole() {
        DBTask* s = fresh();
        QVERIFY(s->addOrUpdateTask(makeTask("t1", 4)));
        SqliteHelperV2::closeThreadConnections();
        m_store.reset();
        // Declared before the manager that gets its address, so it is destroyed after it. Both
        // have to exist while the store with the other key is used, since the fake collects the
        // paths of the files set aside.
        FakeStoreDamageNotice damage;
        DBManager stores(&damage);
        {
            DBTask other(m_path, QStringLiteral("not the key"));
            // The task written under the first key is not found, and the next write succeeds: the
            // caller gets a working empty store and not an error.
            QVERIFY(!other.bTaskExistLocal("t1"));
            QVERIFY(other.addOrUpdateTask(makeTask("t2")));
        }
        SqliteHelperV2::closeThreadConnections();
        QCOMPARE(damage.asides().size(), 1);
        Raw raw(damage.asides().first(), kPassword);
        QVERIFY(raw.ok());
        // All ids are joined into one text, so "t1" alone also proves that t2 did not go into the
        // old file. Otherwise the result would hold both ids.
        QCOMPARE(raw.one("SELECT GROUP_CONCAT(ID) FROM TBL_TASK_BASE").toString(), QString("t1"));
    }

    // The prefix is all text before the first digit and the number is the run of digits after it:
    // "K7x9" gives "K" and 7. A dash stays with the prefix, so "AB-12" gives 12 and not -12.
    // Without a prefix or without a digit there is no split.
    void showIdSplit_data() {
        QTest::addColumn<QString>("showId");
        QTest::addColumn<bool>("splits");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("number");
        QTest::newRow("T123") << "T123" << true << "T" << 123;
        QTest::newRow("AB-12") << "AB-12" << true << "AB-" << 12;
        QTest::newRow("trailing text ignored") << "K7x9" << true << "K" << 7;
        QTest::newRow("chinese prefix") << "任务5" << true << "任务" << 5;
        QTest::newRow("digits only") << "123" << false << "" << 0;
        QTest::newRow("no digit") << "ABC" << false << "" << 0;
        QTest::newRow("empty") << "" << false << "" << 0;
    }
    void showIdSplit() {
        QFETCH(QString, showId);
        QFETCH(bool, splits);
        QFETCH(QString, prefix);
        QFETCH(int, number);
        // Both outputs start with values no row expects from a split, so the checks also show that
        // a refused id leaves them untouched.
        QString gotPrefix = QStringLiteral("unchanged");
        int gotNumber = -7;
        QCOMPARE(DBTask::splitShowId(showId, gotPrefix, gotNumber), splits);
        QCOMPARE(gotPrefix, splits ? prefix : QStringLiteral("unchanged"));
        QCOMPARE(gotNumber, splits ? number : -7);
    }

    // Checks the columns that the store derives from a task and does not simply copy, by reading
    // them raw after one write.
    void writtenTaskColumns() {
        DBTask* s = fresh();
        TaskDetailInfo t = makeTask("t1", 3);
        t.name = QStringLiteral("一二三四五六七八九十十一十二");
        // Digits only, so it does not split. The columns then hold an empty prefix and 0, which
        // the query below joins to "/0". A NULL in either would make the joined text NULL.
        t.showId = QStringLiteral("123");
        t.partners = {{kMe, "me"}, {"u2", "two"}, {"u3", "three"}};
        t.followers = {{"u4", "four"}};
        t.status = QStringLiteral("POST_PONE");
        t.planEndDate = QDateTime();
        TaskAttachInfo f;
        f.uuid = "f1";
        f.name = "a'b.txt";
        f.version = 99;
        t.attachments << f;
        QVERIFY(s->addOrUpdateTask(t));
        SqliteHelperV2::closeThreadConnections();
        Raw raw(m_path, kPassword);
        // Five different people: kMe, u2, u3, u4 and the creator u-other. kMe is both partner and
        // manager and counts once.
        QCOMPARE(raw.one("SELECT MEMBER_NUM FROM TBL_TASK_EXTRA").toInt(), 5);
        // The digits stand for partner, manager, creator and follower in that order, so 1100 says
        // that kMe is the first two.
        QCOMPARE(
            raw.one("SELECT IS_PARTNER||IS_MANAGER||IS_CREATOR||IS_FOLLOWER FROM TBL_TASK_EXTRA").toString(),
            QStringLiteral("1100"));
        QCOMPARE(raw.one("SELECT STATUS_CODE FROM TBL_TASK_BASE").toInt(), 40);
        QCOMPARE(raw.one("SELECT SHOW_ID_CHAR||'/'||SHOW_ID_NUM FROM TBL_TASK_BASE").toString(),
                 QStringLiteral("/0"));
        // An invalid date is stored as NULL and not as 0, which would read back as a date in 1970.
        QVERIFY(raw.one("SELECT PLAN_END_DATE FROM TBL_TASK_BASE").isNull());
        // The attachment takes the task's version, not its own.
        QCOMPARE(raw.one("SELECT VERSION FROM TBL_TASK_FILE").toInt(), 3);
        // Three partners and one follower. The manager and the creator get no rows in this table.
        QCOMPARE(raw.one("SELECT COUNT(*) FROM TBL_TASK_USER").toInt(), 4);
        // Only the first ten characters of the title are spelled.
        const QString pinyin = raw.one("SELECT NAME_PINYIN FROM TBL_TASK_BASE").toString();
        // The title has 14 characters, and this pair first occurs at the 11th and 12th. Finding it
        // would mean that the end of the title was carried over.
        QVERIFY2(!pinyin.contains(QStringLiteral("十一")), qPrintable(pinyin));
    }

    // The incoming version must be greater than the stored one, and a task that is not stored
    // behaves like version -1. So 0 is written to an empty store and -1 is not. -2 marks "not
    // stored" here because -1 is itself under test.
    void versionTestOfOneTask_data() {
        QTest::addColumn<int>("stored"); // -2: not stored
        QTest::addColumn<int>("incoming");
        QTest::addColumn<QString>("expectName");
        QTest::newRow("new task") << -2 << 0 << "new";
        QTest::newRow("new task with version -1 is skipped") << -2 << -1 << "";
        QTest::newRow("equal version skipped") << 5 << 5 << "old";
        QTest::newRow("older skipped") << 5 << 4 << "old";
        QTest::newRow("newer replaces") << 5 << 6 << "new";
    }
    void versionTestOfOneTask() {
        QFETCH(int, stored);
        QFETCH(int, incoming);
        QFETCH(QString, expectName);
        DBTask* s = fresh();
        if (stored != -2) {
            TaskDetailInfo old = makeTask("t1", stored);
            old.name = "old";
            QVERIFY(s->addOrUpdateTask(old));
        }
        TaskDetailInfo t = makeTask("t1", incoming);
        t.name = "new";
        // A skipped write still returns true. Callers cannot tell from the result whether the task
        // was replaced.
        QVERIFY(s->addOrUpdateTask(t));
        TaskDetailInfo read;
        const bool found = s->getTaskDetailByTaskId("t1", read);
        // An empty expected name stands for a task that must not be there. The name read is then
        // empty too, as nothing filled the struct.
        QCOMPARE(found, !expectName.isEmpty());
        QCOMPARE(read.name, expectName);
    }

    void rewriteKeepsCommentsAndFirstTime() {
        DBTask* s = fresh();
        TaskDetailInfo t = makeTask("t1", 5);
        // Matches the one comment added below. Comments are handed out only when as many are
        // stored as the task announces, so with a higher number the read further down would fail.
        t.commentTimes = 1;
        QVERIFY(s->addOrUpdateTask(t));
        TaskCmmtInfo c = makeComment("c1", "t1", 2000);
        TaskAttachInfo cf;
        cf.uuid = "cf";
        c.attachments << cf;
        c.likedUsers << CmmtLikedUser{"u9", "ico", 1, "nick"};
        QVERIFY(s->addTaskComments({c}));
        t.version = 6;
        // A second creation date that must not reach the state table.
        t.createDate = at(777777);
        TaskTagInfo tag;
        tag.uuid = "g1";
        tag.name = "first";
        // The same tag twice on purpose: the tag itself gets one row, the links to the task get
        // two.
        t.tags << tag << tag;
        QVERIFY(s->addOrUpdateTask(t));
        CommentPage page;
        QVERIFY(s->getCmmtByTaskId("t1", 0, 10, page));
        QCOMPARE(page.comments.size(), 1);
        QCOMPARE(page.comments.at(0).attachments.size(), 1);
        QCOMPARE(page.comments.at(0).likedUsers.size(), 1);
        // The time of the first write stays: neither the comment dated 2000 nor the new creation
        // date 777777 moves it.
        QCOMPARE(rows("TBL_TASK_STATE", "TASK_CREATE_OR_LAST_COMMENT_TIME=1000"), 1);
        QCOMPARE(rows("TBL_TASK_TAG"), 1);
        QCOMPARE(rows("TBL_TASK_TAG_REL"), 2);
    }

    // A statement failing half-way through a writer must leave the file as it was.
    void failedStatementLosesNothing_data() {
        // The value picks the branch of the test: "one" and "page" are compared by name, and
        // anything else runs the comment writer.
        QTest::addColumn<QString>("writer");
        QTest::newRow("addOrUpdateTask") << "one";
        QTest::newRow("syncTask") << "page";
        QTest::newRow("syncComment") << "comments";
    }
    // Stores a task and a comment, plants triggers that break the next write in the middle, and
    // checks that the old rows and versions are still there.
    void failedStatementLosesNothing() {
        QFETCH(QString, writer);
        DBTask* s = fresh();
        TaskDetailInfo a = makeTask("t1", 1);
        a.partners = {{"u2", "two"}};
        QVERIFY(s->addOrUpdateTask(a));
        QHash<QString, TaskCmmtInfo> first{{"c1", makeComment("c1", "t1", 10, 4)}};
        QVERIFY(s->syncComment(first));
        // Remembered before the file is reopened, as the value that a failed page must leave in
        // place.
        const int taskVersion = s->getTaskVersion();
        SqliteHelperV2::closeThreadConnections();
        {
            Raw raw(m_path, kPassword);
            // Fires only for the user id "boom", so the statements before it in the same write
            // succeed and have to be undone. ABORT takes back just the failing statement and
            // leaves the transaction open, which means that the rollback must come from the
            // writer. The triggers live in the file, so the store's own connections meet them.
            QVERIFY(raw.run("CREATE TRIGGER boom BEFORE INSERT ON TBL_TASK_USER WHEN NEW.USER_ID='boom' "
                            "BEGIN SELECT RAISE(ABORT,'boom'); END"));
            QVERIFY(
                raw.run("CREATE TRIGGER boom2 BEFORE INSERT ON TBL_COMMENT_LIKED_USER WHEN NEW.USERID='boom' "
                        "BEGIN SELECT RAISE(ABORT,'boom'); END"));
        }
        s = reopen();
        TaskDetailInfo b = makeTask("t1", 2);
        b.name = "changed";
        b.partners = {{"boom", "x"}};
        if (writer == "one") {
            QVERIFY(!s->addOrUpdateTask(b));
        } else if (writer == "page") {
            // Within this block the name hides the member function fresh().
            QStringList fresh;
            // The page is a hash, so t9 may be handled before or after the failing t1. In both
            // cases it must not be stored, nor its version 50 counted.
            QVERIFY(!s->syncTask({{"t1", b}, {"t9", makeTask("t9", 50)}}, &fresh, false));
            QVERIFY(fresh.isEmpty());
            QCOMPARE(s->getTaskVersion(), taskVersion);
        } else {
            TaskCmmtInfo c = makeComment("c1", "t1", 10, 9);
            c.content = "changed";
            c.likedUsers << CmmtLikedUser{"boom", "", 0, ""};
            // c2 is valid and has version 12, yet it has to fail together with c1: the comment
            // version stays at the 4 of the first page.
            QVERIFY(!s->syncComment({{"c1", c}, {"c2", makeComment("c2", "t1", 20, 12)}}));
            QCOMPARE(s->getCommentVersion(), 4);
        }
        TaskDetailInfo read;
        QVERIFY(s->getTaskDetailByTaskId("t1", read));
        QCOMPARE(read.name, a.name);
        // A rewrite replaces the members of a task, so finding the old partner shows that their
        // removal was undone as well.
        QCOMPARE(read.partners.value("u2"), QStringLiteral("two"));
        QVERIFY(!s->bTaskExistLocal("t9"));
        QCOMPARE(rows("TBL_TASK_COMMENT"), 1);
        QCOMPARE(rows("TBL_TASK_COMMENT", "CONTENT='changed'"), 0);
    }

    // Unlike the write of a single task, a sync page replaces stored tasks whatever their version,
    // and moves the version from which the next page is asked.
    void syncPagesAndVersions() {
        DBTask* s = fresh();
        TaskDetailInfo stored = makeTask("t1", 20);
        stored.createDate = at(1);
        QVERIFY(s->addOrUpdateTask(stored));
        QHash<QString, TaskDetailInfo> page;
        page.insert("t1", makeTask("t1", 7)); // lower than stored: replaced all the same
        page.insert("t2", makeTask("t2", 12));
        page.insert("t3", makeTask("t3", 9));
        QStringList fresh;
        QVERIFY(s->syncTask(page, &fresh, false));
        // The highest version within the page, max(7, 12, 9). The 20 of the task written singly
        // has no part in it.
        QCOMPARE(s->getTaskVersion(), 12);
        fresh.sort();
        // Lists only tasks that were not stored before, so t1 is absent. It is sorted first
        // because the order of a hash is not fixed.
        QCOMPARE(fresh, QStringList({"t2", "t3"}));
        TaskDetailInfo read;
        QVERIFY(s->getTaskDetailByTaskId("t1", read));
        QCOMPARE(read.version, 7);
        // The replaced task keeps its first creation time, 1, although the page carried 1000.
        QCOMPARE(rows("TBL_TASK_STATE", "TASK_ID='t1' AND TASK_CREATE_OR_LAST_COMMENT_TIME=1"), 1);
        QStringList none;
        // With the last argument true, the list of new tasks stays empty even though t4 is new.
        QVERIFY(s->syncTask({{"t4", makeTask("t4", 1)}}, &none, true));
        QVERIFY(none.isEmpty());
        // An empty page is refused.
        QVERIFY(!s->syncTask({}, &none, false));
    }

    // A sync page names the version it was asked from: stored only while the store still holds
    // it, so a store made new since the request gets nothing of a page that continues the old
    // file's stream.
    void pageIsStoredOnlyOnTheVersionItWasAskedFrom_data() {
        // The test first brings the store to task version 12 and comment version 8. The row with
        // -1 shows that this is compared like any other version and does not switch the test off.
        QTest::addColumn<QString>("stream");
        QTest::addColumn<int>("askedFrom");
        QTest::addColumn<bool>("stored");
        QTest::newRow("tasks, the version held") << "tasks" << 12 << true;
        QTest::newRow("tasks, a version the store no longer holds") << "tasks" << 30 << false;
        QTest::newRow("tasks, from the start on a store that holds pages") << "tasks" << -1 << false;
        QTest::newRow("comments, the version held") << "comments" << 8 << true;
        QTest::newRow("comments, a version the store no longer holds") << "comments" << 30 << false;
    }
    void pageIsStoredOnlyOnTheVersionItWasAskedFrom() {
        QFETCH(QString, stream);
        QFETCH(int, askedFrom);
        QFETCH(bool, stored);
        DBTask* s = fresh();
        // The list of new tasks is optional and may be null.
        QVERIFY(s->syncTask({{"t1", makeTask("t1", 12)}}, nullptr, true));
        QVERIFY(s->syncComment({{"c1", makeComment("c1", "t1", 10, 8)}}));
        if (stream == "tasks") {
            QStringList fresh;
            // A refused page returns false and leaves no trace: no task, no new version and
            // nothing in the list.
            QCOMPARE(s->syncTask({{"t2", makeTask("t2", 40)}}, &fresh, false, askedFrom), stored);
            QCOMPARE(s->bTaskExistLocal("t2"), stored);
            QCOMPARE(s->getTaskVersion(), stored ? 40 : 12);
            QCOMPARE(fresh, stored ? QStringList{"t2"} : QStringList());
        } else {
            QCOMPARE(s->syncComment({{"c2", makeComment("c2", "t1", 20, 40)}}, askedFrom), stored);
            QCOMPARE(rows("TBL_TASK_COMMENT"), stored ? 2 : 1);
            QCOMPARE(s->getCommentVersion(), stored ? 40 : 8);
        }
    }

    // The deletion record carries version 10. A task stored at 10 goes, while one at 11 has
    // changed since the deletion and stays.
    void deletedTaskPages_data() {
        QTest::addColumn<int>("storedVersion"); // -1: not stored
        QTest::addColumn<bool>("removed");
        QTest::newRow("stored at the opt version") << 10 << true;
        QTest::newRow("stored newer") << 11 << false;
        QTest::newRow("not stored") << -1 << false;
    }
    void deletedTaskPages() {
        QFETCH(int, storedVersion);
        QFETCH(bool, removed);
        DBTask* s = fresh();
        if (storedVersion >= 0) {
            TaskDetailInfo t = makeTask("A", storedVersion);
            TaskTagInfo tag;
            tag.uuid = "g";
            t.tags << tag;
            QVERIFY(s->addOrUpdateTask(t));
            TaskCmmtInfo c = makeComment("c", "A", 5);
            TaskAttachInfo f;
            f.uuid = "f";
            c.attachments << f;
            QVERIFY(s->addTaskComments({c}));
        }
        QStringList deleted;
        // The second number is compared with the stored task. The third becomes the deletion
        // version of the store.
        QVERIFY(s->syncTaskDel({DeletedTaskRecord{"A", 10, 30}}, &deleted));
        QCOMPARE(deleted, removed ? QStringList{"A"} : QStringList());
        // Moves on even when nothing was removed, so the same records are not asked for again.
        QCOMPARE(s->getDelVersion(), 30);
        QCOMPARE(s->bTaskExistLocal("A"), storedVersion >= 0 && !removed);
        if (removed) {
            QCOMPARE(rows("TBL_TASK_COMMENT"), 0);
            // The only file here belongs to the comment, so it shows that attachments of comments
            // go along with the task.
            QCOMPARE(rows("TBL_TASK_FILE"), 0);
            // The tag row stays, since tags are shared between tasks.
            QCOMPARE(rows("TBL_TASK_TAG"), 1);
        }
    }

    // Tags of a sync page: each stored once (a stored one kept as it is), every link kept, on
    // the first run of the page and on a second one that finds them all stored.
    void syncPageTags_data() {
        QTest::addColumn<bool>("storedBefore");
        QTest::addColumn<int>("tasks");   // tasks of the page listing the shared tag
        QTest::addColumn<int>("perTask"); // times each of them lists it
        QTest::newRow("new, one task") << false << 1 << 1;
        QTest::newRow("new, shared by three tasks") << false << 3 << 1;
        QTest::newRow("new, twice in each task") << false << 2 << 2;
        QTest::newRow("stored before, shared") << true << 3 << 1;
    }
    void syncPageTags() {
        QFETCH(bool, storedBefore);
        QFETCH(int, tasks);
        QFETCH(int, perTask);
        DBTask* s = fresh();
        TaskTagInfo tag;
        tag.uuid = "g";
        tag.name = "page";
        if (storedBefore) {
            TaskDetailInfo old = makeTask("old", 1);
            TaskTagInfo first = tag;
            // The same id under another name, which lets the name tell later whether the stored
            // row or the one of the page won.
            first.name = "stored";
            old.tags << first;
            QVERIFY(s->addOrUpdateTask(old));
        }
        QHash<QString, TaskDetailInfo> page;
        for (int i = 0; i < tasks; ++i) {
            TaskDetailInfo t = makeTask(QStringLiteral("p%1").arg(i), 2);
            for (int k = 0; k < perTask; ++k)
                t.tags << tag;
            // A second tag that belongs to one task alone, so that tags shared and not shared are
            // mixed in one page.
            TaskTagInfo own;
            own.uuid = QStringLiteral("own%1").arg(i);
            t.tags << own;
            page.insert(t.uuid, t);
        }
        // The second run replaces tasks that already have their links. The same counts must come
        // out, so old links are removed and not doubled.
        for (int run = 0; run < 2; ++run) {
            QVERIFY(s->syncTask(page, nullptr, true));
            QCOMPARE(rows("TBL_TASK_TAG", "ID='g'"), 1);
            QCOMPARE(rows("TBL_TASK_TAG",
                          QStringLiteral("ID='g' AND NAME='%1'").arg(storedBefore ? "stored" : "page")),
                     1);
            QCOMPARE(rows("TBL_TASK_TAG", "ID LIKE 'own%'"), tasks);
            // One link for each mention: two tasks naming it twice give 4, and three tasks naming
            // it once plus the older task also give 4.
            QCOMPARE(rows("TBL_TASK_TAG_REL", "ID='g'"), tasks * perTask + (storedBefore ? 1 : 0));
            QCOMPARE(rows("TBL_TASK_TAG_REL", "ID LIKE 'own%'"), tasks);
        }
    }

    // Compares the full id list of the server with the store: 5001 tasks are stored, while the
    // list has 5002 entries because B appears twice.
    void reconciliationWithManyIds() {
        DBTask* s = fresh();
        QHash<QString, TaskDetailInfo> page;
        for (int i = 0; i < 5000; ++i)
            page.insert(QStringLiteral("s%1").arg(i), makeTask(QStringLiteral("s%1").arg(i), 3));
        page.insert("C", makeTask("C", 3));
        QVERIFY(s->syncTask(page, nullptr, true));
        QStringList server;
        for (int i = 0; i < 5000; ++i)
            server << QStringLiteral("s%1").arg(i);
        server << "B"
               << "B";
        QStringList del, get;
        // The list belongs to version 2 but the store holds 3, so it is refused and neither output
        // is filled.
        QVERIFY(!s->syncTaskCheck(server, 2, &del, &get));
        QVERIFY(del.isEmpty() && get.isEmpty());
        QVERIFY(s->syncTaskCheck(server, 3, &del, &get));
        QCOMPARE(del, QStringList{"C"});
        // Missing ids are passed on as they came, duplicates included.
        QCOMPARE(get, QStringList({"B", "B"}));
        // One less than the 5001 stored: the check has deleted C itself and does not just report
        // it.
        QCOMPARE(s->getTaskTotalNum(), 5000);
        // An empty list is refused and not read as "the server has no tasks", which would delete
        // everything.
        QVERIFY(!s->syncTaskCheck({}, 3, &del, &get));
    }

    // The rows give the rule for each kind: 0 open and managed by me, 1 open and created by me, 2
    // partner, 3 finished, 4 followed in any status. A task of group type 4 shows up for its
    // manager but not for its creator, and types 2 and 7 appear in no list.
    void listKinds_data() {
        QTest::addColumn<int>("groupType");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("role");  // m manager, c creator, p partner, f follower
        QTest::addColumn<QString>("kinds"); // the kinds that count it
        QTest::newRow("managed open") << 0 << "RUNNING"
                                      << "m"
                                      << "0";
        QTest::newRow("managed finished") << 0 << "FINISH"
                                          << "m"
                                          << "3";
        QTest::newRow("created open") << 1 << "WAITING"
                                      << "c"
                                      << "1";
        QTest::newRow("partner only") << 3 << "WAITING_AGREE"
                                      << "p"
                                      << "2";
        QTest::newRow("followed any status") << 5 << "CANCEL"
                                             << "f"
                                             << "4";
        QTest::newRow("kind 4 managed") << 4 << "RUNNING"
                                        << "m"
                                        << "0";
        QTest::newRow("kind 4 created") << 4 << "RUNNING"
                                        << "c"
                                        << "";
        QTest::newRow("kind 4 created closed") << 4 << "FINISH"
                                               << "c"
                                               << "";
        QTest::newRow("kind 2 in no list") << 2 << "RUNNING"
                                           << "mf"
                                           << "";
        QTest::newRow("kind 7 in no list") << 7 << "RUNNING"
                                           << "m"
                                           << "";
    }
    void listKinds() {
        QFETCH(int, groupType);
        QFETCH(QString, status);
        QFETCH(QString, role);
        QFETCH(QString, kinds);
        DBTask* s = fresh();
        TaskDetailInfo t = makeTask("t1");
        t.groupType = groupType;
        t.status = status;
        // "x" is nobody's id in this test, so kMe has exactly the roles named in the row.
        t.managerId = role.contains('m') ? kMe : "x";
        t.creatorId = role.contains('c') ? kMe : "x";
        if (role.contains('p'))
            t.partners.insert(kMe, "me");
        if (role.contains('f'))
            t.followers.insert(kMe, "me");
        // Marked as new so that the count of new tasks and the total of the list must agree for
        // each kind in the loop below.
        t.newStatus = true;
        QVERIFY(s->addOrUpdateTask(t));
        QString counted;
        for (int kind = 0; kind <= 4; ++kind) {
            // Starts at -1, so a count that was never written would be taken as a hit and make the
            // comparison fail.
            int n = -1;
            QVERIFY(s->getTaskNumOfCmmtNew(kind, n));
            if (n)
                counted += QString::number(kind);
            TaskListPage page;
            QVERIFY(s->getTaskMainList(kind, 10, 0, 1, &page));
            QCOMPARE(page.total, n);
        }
        QCOMPARE(counted, kinds);
        int n = -1;
        // An unknown kind is no error: the call succeeds and counts 0.
        QVERIFY(s->getTaskNumOfCmmtNew(9, n));
        QCOMPARE(n, 0);
    }

    void readMarks() {
        DBTask* s = fresh();
        for (const char* id : {"A", "B", "C"}) {
            TaskDetailInfo t = makeTask(id);
            // C alone starts as unread.
            t.newStatus = QByteArray(id) == "C";
            QVERIFY(s->addOrUpdateTask(t));
        }
        QStringList changed;
        QVERIFY(s->setTaskUnReaded({"A", "X"}, changed));
        // The given ids replace the whole set of unread tasks. A becomes unread, C is not listed
        // and becomes read, and both are reported because both changed. X is not stored and is
        // left out.
        QCOMPARE(changed, QStringList({"A", "C"}));
        // The old content must be gone afterwards: the list is replaced, not added to.
        changed = QStringList{"stale"};
        QVERIFY(s->setTaskReaded({"A", "B"}, changed));
        QCOMPARE(changed, QStringList{"A"});
        // Marking again changes nothing, which is a success with an empty list.
        QVERIFY(s->setTaskReaded({"A", "B"}, changed));
        QVERIFY(changed.isEmpty());
        QVERIFY(!s->setTaskReaded({}, changed));
        // Nothing is unread at this point, and the call reports that as false. It returns true
        // below, once A and B are unread again.
        QVERIFY(!s->setAllTaskReaded(0));
        QStringList all;
        QVERIFY(s->setTaskUnReaded({"A", "B"}, all));
        QVERIFY(s->setAllTaskReaded(0));
        int n = -1;
        QVERIFY(s->getTaskNumOfCmmtNew(0, n));
        QCOMPARE(n, 0);
        QStringList cleared;
        // Unlike setTaskReaded(), this accepts an empty list, which means that no task is unread.
        QVERIFY(s->setTaskUnReaded({}, cleared));
        QVERIFY(cleared.isEmpty());
    }

    void commentPages() {
        DBTask* s = fresh();
        TaskDetailInfo t = makeTask("t1");
        // Announces five comments. Until five are stored, the store refuses to hand out a page, so
        // a caller does not take a partial set for the whole.
        t.commentTimes = 5;
        QVERIFY(s->addOrUpdateTask(t));
        QList<TaskCmmtInfo> list;
        for (int i = 1; i <= 4; ++i)
            list << makeComment(QStringLiteral("c%1").arg(i), "t1", i * 10);
        QVERIFY(s->addTaskComments(list));
        CommentPage page;
        QVERIFY(!s->getCmmtByTaskId("t1", 0, 2, page)); // 4 of 5 stored: not complete
        TaskCmmtInfo last = makeComment("c5", "t1", 50);
        TaskAttachInfo a, b;
        a.uuid = "A";
        b.uuid = "B";
        last.attachments << a << b;
        QVERIFY(s->addTaskComments({last}));
        QVERIFY(s->getCmmtByTaskId("t1", 0, 2, page));
        QCOMPARE(page.total, 5);
        QCOMPARE(page.comments.size(), 2);
        QCOMPARE(page.comments.at(0).uuid, QStringLiteral("c5"));
        QCOMPARE(page.comments.at(0).attachments.size(), 2);
        // Attachments come back in reverse order of adding: A went in first, B is read first.
        QCOMPARE(page.comments.at(0).attachments.at(0).uuid, QStringLiteral("B"));
        QCOMPARE(page.comments.at(0).content, QStringLiteral("it's 100% done; 好"));
        CommentPage tail;
        // Skips four of the five and asks for two, so only the oldest comment is left, as pages
        // run from newest to oldest.
        QVERIFY(s->getCmmtByTaskId("t1", 4, 2, tail));
        QCOMPARE(tail.comments.size(), 1);
        QCOMPARE(tail.comments.at(0).uuid, QStringLiteral("c1"));
        CommentPage none;
        QVERIFY(!s->getCmmtByTaskId("", 0, 2, none));
        QVERIFY(!s->getCmmtByTaskId("missing", 0, 2, none));

        QMap<QString, TaskLastCmmtInfo> lastOf;
        QVERIFY(s->getLastCmmtByTaskId({"t1", "t2"}, lastOf));
        // A task without comments gets no entry, so callers must be ready for a missing key.
        QCOMPARE(lastOf.size(), 1);
        QCOMPARE(lastOf.value("t1").uuid, QStringLiteral("c5"));
    }

    void childListInShowIdOrder() {
        DBTask* s = fresh();
        for (const char* show : {"A10", "A2", "B1", "A5"}) {
            TaskDetailInfo t = makeTask(QStringLiteral("id-") + show);
            t.showId = show;
            t.parentUuid = "P";
            // A5 is stored but flagged as deleted, and must be missing from the list.
            t.deleted = QByteArray(show) == "A5";
            QVERIFY(s->addOrUpdateTask(t));
        }
        QList<ActTaskListItem> children;
        QVERIFY(s->getTaskChildList("P", children));
        QStringList shows;
        for (const ActTaskListItem& c : children)
            shows << c.showId;
        // Sorted by prefix and then by number as a number. Plain text order would put A10 before
        // A2.
        QCOMPARE(shows, QStringList({"A2", "A10", "B1"}));
        QList<ActTaskListItem> none;
        // No children gives false, the same result as a failure.
        QVERIFY(!s->getTaskChildList("nobody", none));
    }

    void mainListPagingOrderAndLikes() {
        DBTask* s = fresh();
        for (int i = 0; i < 45; ++i) {
            TaskDetailInfo t = makeTask(QStringLiteral("t%1").arg(i));
            t.showId = QStringLiteral("T%1").arg(i);
            // One millisecond apart, so the order by update time is fixed and t44 is the newest.
            t.lastOptDate = at(10000 + i);
            QVERIFY(s->addOrUpdateTask(t));
        }
        TaskListPage page;
        // The first number is the page size and the second the offset. Counting down from t44 and
        // skipping 20 makes t24 the first entry.
        QVERIFY(s->getChargeByMeList(20, 20, int(TaskSortType::UpdateTimeDesc), &page));
        QCOMPARE(page.total, 45);
        QCOMPARE(page.list.size(), 20);
        QCOMPARE(page.list.first().uuid, QStringLiteral("t24"));
        TaskListPage byShow;
        QVERIFY(s->getChargeByMeList(3, 0, int(TaskSortType::ShowIdInc), &byShow));
        // Numeric order gives T0, T1, T2. As text, T10 would come third.
        QCOMPARE(byShow.list.at(2).showId, QStringLiteral("T2"));
        TaskListPage bad;
        // A page size of 0 and a negative offset are refused. An offset past the end is valid and
        // gives an empty page with the full total.
        QVERIFY(!s->getChargeByMeList(0, 0, 0, &bad));
        QVERIFY(!s->getChargeByMeList(5, -1, 0, &bad));
        TaskListPage beyond;
        QVERIFY(s->getChargeByMeList(5, 100, 0, &beyond));
        QCOMPARE(beyond.total, 45);
        QVERIFY(beyond.list.isEmpty());

        // A kind-4 task shows the likes of my comments on its parent.
        DBTask* t = fresh();
        // From here on only the new pointer may be used, as the call above destroyed the store
        // behind the first one.
        TaskDetailInfo parent = makeTask("P");
        // Group type 2 appears in no list, so the child is the single entry expected below.
        parent.groupType = 2;
        TaskDetailInfo child = makeTask("K");
        child.groupType = 4;
        child.parentUuid = "P";
        QVERIFY(t->addOrUpdateTask(parent));
        QVERIFY(t->addOrUpdateTask(child));
        TaskCmmtInfo c1 = makeComment("c1", "P", 1), c2 = makeComment("c2", "P", 2),
                     c3 = makeComment("c3", "P", 3), c4 = makeComment("c4", "K", 4);
        c1.likedNum = 3;
        c2.likedNum = 2;
        c3.likedNum = 4;
        c3.creatorId = "someone";
        c4.likedNum = 8;
        QVERIFY(t->addTaskComments({c1, c2, c3, c4}));
        TaskListPage withLikes;
        QVERIFY(t->getChargeByMeList(10, 0, 0, &withLikes));
        QCOMPARE(withLikes.list.size(), 1);
        // 3 + 2 from c1 and c2. c3 was written by someone else and c4 hangs on the child itself,
        // so neither counts.
        QCOMPARE(withLikes.list.at(0).myCommentLikedNum, 5);
    }

    // The order is returned as SQL text and compared word for word. 16 and -1 both give the order
    // by latest change, so an unexpected number still yields a usable clause.
    void listOrders_data() {
        QTest::addColumn<int>("sort");
        QTest::addColumn<QString>("order");
        QTest::newRow("0") << 0 << "LAST_OPT_DATE";
        QTest::newRow("15") << 15 << "SHOW_ID_CHAR DESC,SHOW_ID_NUM DESC";
        QTest::newRow("16") << 16 << "LAST_OPT_DATE DESC";
        QTest::newRow("-1") << -1 << "LAST_OPT_DATE DESC";
    }
    void listOrders() {
        QFETCH(int, sort);
        QFETCH(QString, order);
        QCOMPARE(DBTask::listOrder(sort), order);
    }

    void parentCandidatesAndSearchAndPeriod() {
        DBTask* s = fresh();
        TaskDetailInfo edited = makeTask("E");
        edited.status = "FINISH";
        QVERIFY(s->addOrUpdateTask(edited));
        TaskDetailInfo open = makeTask("O");
        open.showId = "T12";
        open.planEndDate = at(50000);
        QVERIFY(s->addOrUpdateTask(open));
        TaskDetailInfo closed = makeTask("C");
        closed.status = "CANCEL";
        closed.name = QStringLiteral("100%_done 'x'");
        QVERIFY(s->addOrUpdateTask(closed));

        QList<TaskBaseInfo> list;
        int total = -1;
        QVERIFY(s->getTaskParentList(QString(), 1, QString(), 10, 0, &list, &total));
        // Without an edited task only open tasks can be parents, which leaves O: E is finished and
        // C is cancelled.
        QCOMPARE(total, 1);
        list.clear();
        QVERIFY(s->getTaskParentList("E", 0, QString(), 10, 0, &list, &total));
        QCOMPARE(total, 2); // a closed edited task admits closed candidates, never itself
        list.clear();
        // Finds the show id "T12", so upper and lower case do not matter in the search.
        QVERIFY(s->getTaskParentList(QString(), 0, "t12", 10, 0, &list, &total));
        QCOMPARE(list.size(), 1);
        QVERIFY(!s->getTaskParentList(QString(), 0, QString(), 0, 0, &list, &total));

        TaskSearchPage page;
        QVERIFY(s->getSchTaskInfoByIds({"E", "O", "C", "nope"}, 0, 1, 20, 0, &page));
        // Ids that are not stored are passed over without an error.
        QCOMPARE(page.total, 3);
        TaskSearchPage finished;
        // Status filter 4 keeps the finished tasks, so E remains and the cancelled C does not.
        QVERIFY(s->getSchTaskInfoByIds({"E", "O", "C"}, 4, 0, 20, 0, &finished));
        QCOMPARE(finished.list.size(), 1);
        QCOMPARE(finished.list.at(0).id, QStringLiteral("E"));
        QVERIFY(!s->getSchTaskInfoByIds({}, 0, 0, 20, 0, &page));

        // The keyword reaches the store as a bound value: quotes and percent signs are just text.
        QStringList ids;
        QVERIFY(s->getTaskIdByCondition("SELECT ID FROM TBL_TASK_BASE WHERE NAME LIKE '%'||?||'%'", {"'x'"},
                                        ids));
        QCOMPARE(ids, QStringList{"C"});

        QList<TaskPeriodRecord> period;
        // Start and end are the same instant and O still matches, so both ends belong to the
        // period. An end before the start is refused.
        QVERIFY(s->getTaskByTimAndStat(at(50000), at(50000), &period));
        QCOMPARE(period.size(), 1);
        QVERIFY(!s->getTaskByTimAndStat(at(50000), at(49999), &period));
    }

    // Also: each thread keeps a connection of its own, and with the write-ahead log one that kept
    // a read open would go on seeing the file as it was; every thread sees the others' commits.
    void readersShareWriterWaits() {
        DBTask* s = fresh();
        QVERIFY(s->addOrUpdateTask(makeTask("t1")));
        // Gives this thread an open connection before the workers start. The count at the end has
        // to see what they committed meanwhile.
        QCOMPARE(s->getTaskTotalNum(), 1);
        // Workers count their successes, since a failing QVERIFY would merely return from the
        // lambda. The counter is atomic because four threads raise it.
        std::atomic<int> ok{0};
        QList<QThread*> threads;
        for (int i = 0; i < 4; ++i) {
            threads << QThread::create([&] {
                for (int k = 0; k < 20; ++k) {
                    // All four threads write the same twenty ids at the same version. One of them
                    // stores each task, the others are skipped and still get true.
                    TaskDetailInfo t = makeTask(QStringLiteral("w%1").arg(k), 1);
                    TaskDetailInfo r;
                    if (s->addOrUpdateTask(t) && s->getTaskDetailByTaskId("t1", r))
                        ++ok;
                }
                // Closes the connections of the calling thread only, so each worker has to do it
                // itself before it ends.
                SqliteHelperV2::closeThreadConnections();
            });
            threads.last()->start();
        }
        for (QThread* t : threads) {
            // A QThread must have finished before it is deleted, as destroying a running one ends
            // the program.
            QVERIFY(t->wait(30000));
            delete t;
        }
        // 4 threads × 20 rounds. The total below is t1 plus the 20 shared ids, so 21 and not 81.
        QCOMPARE(ok.load(), 80);
        QCOMPARE(s->getTaskTotalNum(), 21);
    }
};

// The moc output is included after this line because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(tst_DBTask)
#include "tst_DBTask.moc"
