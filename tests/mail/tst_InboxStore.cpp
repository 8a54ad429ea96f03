// The mail box store on the real encrypted driver: synchronised pages and the stored version,
// the boxes' pages and counts, local state changes, a failure in the middle of a page, old
// files and hostile text.

#include "storage/DBManager.h"
#include "tests/mail/MailTestEnv.h"
#include "tests/support/FakeStoreDamageNotice.h"
#include "tests/support/StoreFileRaw.h"

#include "app/Pinyin.h"
#include "storage/StoreDamage.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <thread>

namespace {

// The key for the stores opened in these tests, except the second store in
// fileAnotherKeyWroteIsSetAsideWhole, which passes a different one so that the file cannot be
// read.
const QString kInboxPassword = QStringLiteral("pw");

// The mails of every box: received r1 (unread) and r2, r3 unread in the dustbin, r4 removed, r5
// in the deleted box; sent s1 (stored unread) and s2 in the deleted box.
QList<InboxMailInfo> everyBox() {
    // The minute goes in twice, as the mail's version and as its receive time, so r3 has version 3
    // and arrives 180 seconds after kMailEpoch. boxPages relies on this when it works out a
    // receive date from the version. The state is 0 for a mail in its own box, 1 for the dustbin,
    // 2 for the deleted box and 3 for removed.
    const auto m = [](const QString& id, int minute, bool sent, int state, bool read) {
        InboxMailInfo mail = storedMail(id, minute, minute);
        mail.isSent = sent;
        mail.deleteState = state;
        mail.isRead = read;
        mail.files << mailFile(id + QStringLiteral("-f"));
        return mail;
    };
    // Received and sent mails share the deleted box here (r5 and s2), so a box query that looks at
    // just one direction loses a mail. s1 is stored unread on purpose, because the sent box has to
    // show it as read.
    return {m("r1", 1, false, 0, false), m("r2", 2, false, 0, true), m("r3", 3, false, 1, false),
            m("r4", 4, false, 3, false), m("r5", 5, false, 2, true), m("s1", 6, true, 0, false),
            m("s2", 7, true, 2, true)};
}

// "id:read" or "id:unread" per mail, in page order.
QString pageText(const InboxMailPage& page) {
    // One string carries membership, order and read flag together, so a single comparison covers
    // all three.
    QStringList out;
    for (const InboxMailInfo& m : page.mails)
        out << m.id + (m.isRead ? QStringLiteral(":read") : QStringLiteral(":unread"));
    return out.join(QLatin1Char(','));
}

// "id=state" of every stored mail, by id.
QString statesOf(StoreFileRaw& raw) {
    // The query sorts by ID because SQL promises no order without it and the expected strings are
    // fixed. If the query fails the loop sees no row and the result is empty, which matches none
    // of the expected strings.
    QStringList out;
    QSqlQuery q(raw.db());
    q.exec(QStringLiteral("SELECT ID,IS_DELETE FROM TBL_INBOX_BASE ORDER BY ID"));
    while (q.next())
        out << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
    return out.join(QLatin1Char(','));
}

} // namespace

// The tests share the temporary directory and the file counter and nothing else: those that need a
// fresh store call store(), and two build a file of their own first to open it in a prepared
// state.
class tst_InboxStore : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Raised before each use and never reset, so the files are inbox1.db, inbox2.db and so on, and
    // no data row meets the mails of an earlier one.
    int m_n = 0;

    // Gives a store on a file that does not exist yet. Connections left on this thread are closed
    // first. A test that later reads the file with StoreFileRaw passes `path` to learn its name.
    std::unique_ptr<DBInbox> store(QString* path = nullptr) {
        SqliteHelperV2::closeThreadConnections();
        const QString p = m_dir.filePath(QStringLiteral("inbox%1.db").arg(++m_n));
        if (path)
            *path = p;
        return std::make_unique<DBInbox>(p, kInboxPassword);
    }

private slots:
    // Titles are stored together with their pinyin, and hostileTextRoundTrips compares that column
    // with toPinyin(), so the table has to be loaded before the first mail is written.
    void initTestCase() { loadPinyinTable(); }
    // Qt Test calls this after each data row, also when a check failed and returned early, so no
    // connection to an old file outlives its test.
    void cleanup() { SqliteHelperV2::closeThreadConnections(); }

    void storedVersionOnlyRises_data() {
        QTest::addColumn<QList<QList<int>>>("pages");
        QTest::addColumn<int>("expected");
        // -1 means that nothing was ever synchronised, which is a different answer from version 0.
        QTest::newRow("fresh") << QList<QList<int>>{} << -1;
        QTest::newRow("7, 3, 9") << QList<QList<int>>{{7, 3, 9}} << 9;
        // The highest version in the page is -2, yet 0 is stored: a synchronised page lifts the
        // number to at least 0, so it cannot be mistaken for the fresh store's -1.
        QTest::newRow("all negative") << QList<QList<int>>{{-4, -2}} << 0;
        // The second page tops out at 4, below the stored 9. Taking the last page's maximum as it
        // stands would move the version backwards.
        QTest::newRow("an older page keeps 9") << QList<QList<int>>{{7, 3, 9}, {2, 4}} << 9;
        QTest::newRow("a newer page raises it") << QList<QList<int>>{{9}, {12, 10}} << 12;
    }
    void storedVersionOnlyRises() {
        QFETCH(QList<QList<int>>, pages);
        auto s = store();
        // Counts across the pages, so {7,3,9} and {2,4} become m1 to m5. No mail replaces another,
        // and the result depends on the versions alone.
        int n = 0;
        for (const QList<int>& versions : pages) {
            QList<InboxMailInfo> mails;
            for (int v : versions)
                mails << storedMail(QStringLiteral("m%1").arg(++n), v);
            QVERIFY(s->syncInBox(mailPage(mails)));
        }
        QTEST(s->getMaxVersion(), "expected");
    }

    // A result without mails gives false although no statement failed, and the version stays at 5.
    // The return value therefore says whether a page was stored, not just whether an error
    // occurred.
    void emptyPageWritesNothing() {
        QString path;
        auto s = store(&path);
        QVERIFY(s->syncInBox(mailPage({storedMail("m1", 5)})));
        QVERIFY(!s->syncInBox(InboxSyncResult()));
        QCOMPARE(s->getMaxVersion(), 5);
    }

    void rewrittenMailKeepsOnlyItsNewRows() {
        QString path;
        auto s = store(&path);
        // storedMail() brings two contacts of its own, so m1 starts with three contacts and two
        // files. All five rows have to go when it is rewritten.
        InboxMailInfo first = storedMail("m1", 1);
        first.files << mailFile("a") << mailFile("b");
        first.contacts << mailAddress("x@quorvane.com", "COPY");
        QVERIFY(s->syncInBox(mailPage({first, storedMail("other", 1)})));

        // The same id with a higher version. The lists are assigned and not appended to, which
        // leaves exactly one contact and one file to find afterwards.
        InboxMailInfo second = storedMail("m1", 2);
        second.title = QStringLiteral("改过的主题");
        second.contacts = {mailAddress("y@quorvane.com", "FROM")};
        second.files = {mailFile("c")};
        QVERIFY(s->syncInBox(mailPage({second})));

        InboxMailInfo read;
        QVERIFY(s->getMailById("m1", read));
        QCOMPARE(read.title, second.title);
        QCOMPARE(read.files.size(), 1);
        QCOMPARE(read.files.first().id, QStringLiteral("c"));
        QCOMPARE(read.contacts.size(), 1);
        QCOMPARE(read.contacts.first().contact, QStringLiteral("y@quorvane.com"));
        // Reading through the store would show just what its queries choose to join. The raw
        // reader counts the rows themselves, so leftovers of the first writing would show up.
        SqliteHelperV2::closeThreadConnections();
        StoreFileRaw raw(path);
        QCOMPARE(raw.one("SELECT COUNT(*) FROM TBL_INBOX_BASE WHERE ID='m1'").toInt(), 1);
        // Counted without a mail id: "other" has no file, so the one row must be the new "c", and
        // orphans of "a" and "b" would raise the number.
        QCOMPARE(raw.one("SELECT COUNT(*) FROM TBL_INBOX_FILES").toInt(), 1);
        // The other half of the rule: clearing m1's rows must stop at m1, so both contacts of
        // "other" are still there.
        QCOMPARE(raw.one("SELECT COUNT(*) FROM TBL_INBOX_CANTACTS WHERE INBOXID='other'").toInt(), 2);
    }

    // The box numbers are 0 received, 1 sent, 2 dustbin, 3 draft and 4 deleted; order 1 is newest
    // first and 0 oldest first. The removed r4 appears in none of the expected pages.
    void boxPages_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<int>("order");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("expected");
        QTest::newRow("received, newest first") << 0 << 1 << 50 << 0 << "r2:read,r1:unread";
        QTest::newRow("received, oldest first") << 0 << 0 << 50 << 0 << "r1:unread,r2:read";
        // Limit and offset count mails after sorting: newest first gives r2, r1, and skipping one
        // leaves r1.
        QTest::newRow("received, second of one") << 0 << 1 << 1 << 1 << "r1:unread";
        // An offset beyond the last mail is a success with an empty page, so paging can run until
        // nothing comes back. False is kept for boxes that cannot be read.
        QTest::newRow("received, past the end") << 0 << 1 << 50 << 2 << "";
        // s1 is stored unread. The read mark in a page depends on the box, so the sent, dustbin
        // and deleted boxes show their mails as read whatever the row says.
        QTest::newRow("sent shows read") << 1 << 1 << 50 << 0 << "s1:read";
        QTest::newRow("dustbin shows read") << 2 << 1 << 50 << 0 << "r3:read";
        // Both directions are merged and sorted by time: s2 came at minute 7 and r5 at minute 5.
        QTest::newRow("deleted box") << 4 << 1 << 50 << 0 << "s2:read,r5:read";
        QTest::newRow("deleted box, oldest first") << 4 << 0 << 50 << 0 << "r5:read,s2:read";
    }
    void boxPages() {
        QFETCH(int, box);
        QFETCH(int, order);
        QFETCH(int, limit);
        QFETCH(int, offset);
        auto s = store();
        QVERIFY(s->syncInBox(mailPage(everyBox())));
        InboxMailPage page;
        QVERIFY(s->getMailPage(page, box, order, limit, offset));
        QTEST(pageText(page), "expected");
        // Counted over the whole store, whichever box is shown: r3 is in the dustbin, s1 is sent.
        QCOMPARE(page.unreadCount, 1);
        for (const InboxMailInfo& m : page.mails) {
            // A page does not carry the stored state: r3 has state 1 in the table and still reads
            // 0 here. Code that needs the real state has to ask getMailById(), as
            // mailByIdInEveryState does.
            QCOMPARE(m.deleteState, 0);
            QCOMPARE(m.files.size(), 1);
            QCOMPARE(m.contacts.size(), 2);
            // Version and minute are equal in everyBox(), so the version gives the expected date:
            // s2 with version 7 lies 420 seconds after kMailEpoch.
            QCOMPARE(m.receiveDate, kMailEpoch.addSecs(60 * m.version));
        }
    }

    void pageAppendsAndFailsUntouched() {
        auto s = store();
        QVERIFY(s->syncInBox(mailPage(everyBox())));
        InboxMailPage page;
        // A mail already in the page must stay in front, since a list that loads further pages
        // passes the same object again. A caller that wants a page by itself has to pass an empty
        // one.
        page.mails << storedMail("earlier", 0);
        page.unreadCount = 77;
        QVERIFY(s->getMailPage(page, MailBoxSend, MailNewestFirst, 50, 0));
        QCOMPARE(pageText(page), QStringLiteral("earlier:read,s1:read"));
        InboxMailPage untouched;
        untouched.unreadCount = 77;
        // Drafts are not kept in this store, so box 3 is refused just like the unknown box 5. The
        // 77 shows that a refused call leaves the count alone too.
        QVERIFY(!s->getMailPage(untouched, MailBoxDraft, 1, 50, 0));
        QVERIFY(!s->getMailPage(untouched, 5, 1, 50, 0));
        QCOMPARE(untouched.unreadCount, 77);
        QStringList ids{"kept"};
        QVERIFY(!s->getMailIds(ids, MailBoxDraft));
        // getMailIds() follows the same two rules: it leaves the list alone when it refuses and
        // appends when it succeeds.
        QVERIFY(s->getMailIds(ids, MailBoxRubbish));
        QCOMPARE(ids, (QStringList{"kept", "r3"}));
    }

    // A list that keeps its bodies' cuts reads the page without bodies and only the bodies it
    // lacks, each as stored.
    void pageWithoutBodiesAndBodiesById() {
        auto s = store();
        QList<InboxMailInfo> mails = everyBox();
        // Eight characters repeated 20000 times make a body of 160000 characters, long enough to
        // show a cut anywhere between writing and reading.
        mails[0].content = QStringLiteral("<p>长</p>").repeated(20000);
        QVERIFY(s->syncInBox(mailPage(mails)));
        for (int box : {MailBoxReceive, MailBoxSend, MailBoxRubbish, MailBoxDelete}) {
            InboxMailPage whole;
            InboxMailPage bare;
            QVERIFY(s->getMailPage(whole, box, MailNewestFirst, 50, 0));
            QVERIFY(s->getMailPage(bare, box, MailNewestFirst, 50, 0, false));
            QCOMPARE(pageText(bare), pageText(whole));
            QCOMPARE(bare.unreadCount, whole.unreadCount);
            for (int i = 0; i < bare.mails.size(); ++i) {
                // Tests for null and not for empty, so an empty but non-null string in place of
                // the body would fail here.
                QVERIFY(bare.mails.at(i).content.isNull());
                QCOMPARE(bare.mails.at(i).contacts.size(), whole.mails.at(i).contacts.size());
                QString body;
                // The body fetched by id has to equal the one in the full page, so a list can mix
                // both ways of loading.
                QVERIFY(s->getMailBody(bare.mails.at(i).id, body));
                QCOMPARE(body, whole.mails.at(i).content);
            }
        }
        QString body;
        QVERIFY(s->getMailBody(mails.at(0).id, body));
        QCOMPARE(body, mails.at(0).content);
        body = QStringLiteral("untouched");
        QVERIFY(!s->getMailBody(QStringLiteral("nobody"), body));
        QCOMPARE(body, QStringLiteral("untouched"));
    }

    void mailByIdInEveryState() {
        auto s = store();
        QVERIFY(s->syncInBox(mailPage(everyBox())));
        InboxMailInfo removed;
        // r4 is on no page, but a lookup by id ignores the state and reports it as stored, with
        // its files and its unread mark.
        QVERIFY(s->getMailById("r4", removed));
        QCOMPARE(removed.deleteState, 3);
        QVERIFY(!removed.isRead);
        QVERIFY(!removed.isSent);
        QCOMPARE(removed.files.size(), 1);
        InboxMailInfo sent;
        QVERIFY(s->getMailById("s1", sent));
        QVERIFY(sent.isSent);
        InboxMailInfo untouched;
        untouched.title = "keep";
        // An unknown id gives false and leaves the caller's mail as it was, so the result must be
        // checked before the mail is used.
        QVERIFY(!s->getMailById("none", untouched));
        QCOMPARE(untouched.title, QStringLiteral("keep"));
    }

    // Each row names the new state, the box whose mails take it, and the state of all seven mails
    // afterwards, so a change that spills into another box is seen.
    void boxDeleteState_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("box");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("states");
        // The dustbin's r3 and the deleted r5 stay where they are.
        QTest::newRow("received into the deleted box")
            << 2 << 0 << true << "r1=2,r2=2,r3=1,r4=3,r5=2,s1=0,s2=2";
        QTest::newRow("sent into the dustbin") << 1 << 1 << true << "r1=0,r2=0,r3=1,r4=3,r5=2,s1=1,s2=2";
        QTest::newRow("dustbin recovered") << 0 << 2 << true << "r1=0,r2=0,r3=0,r4=3,r5=2,s1=0,s2=2";
        // Emptying the deleted box takes r5 and s2, one received and one sent, to state 3. The
        // rows stay in the table.
        QTest::newRow("deleted box removed") << 3 << 4 << true << "r1=0,r2=0,r3=1,r4=3,r5=3,s1=0,s2=3";
        // A box the store does not serve gives false, and the states are those everyBox() wrote.
        QTest::newRow("draft box") << 2 << 3 << false << "r1=0,r2=0,r3=1,r4=3,r5=2,s1=0,s2=2";
        QTest::newRow("unknown box") << 2 << 5 << false << "r1=0,r2=0,r3=1,r4=3,r5=2,s1=0,s2=2";
    }
    void boxDeleteState() {
        QFETCH(int, state);
        QFETCH(int, box);
        QString path;
        auto s = store(&path);
        QVERIFY(s->syncInBox(mailPage(everyBox())));
        QTEST(s->setBoxDeleteState(state, box), "ok");
        SqliteHelperV2::closeThreadConnections();
        StoreFileRaw raw(path);
        QTEST(statesOf(raw), "states");
    }

    void readAndDeleteMarks() {
        auto s = store();
        QVERIFY(s->syncInBox(mailPage(everyBox())));
        // An empty id is refused, whereas an unknown id further down is accepted: an update that
        // matches no row counts as done.
        QVERIFY(!s->setMailRead(QString()));
        QVERIFY(s->setMailRead("r1"));
        InboxMailPage page;
        QVERIFY(s->getMailPage(page, MailBoxReceive, MailNewestFirst, 50, 0));
        QCOMPARE(pageText(page), QStringLiteral("r2:read,r1:read"));
        QCOMPARE(page.unreadCount, 0);
        QVERIFY(s->setMailsDeleteState("r3", 0)); // out of the dustbin, still unread
        QVERIFY(s->setMailsDeleteState("none", 1));
        // A new object, because getMailPage() appends and the earlier two mails would otherwise be
        // listed twice.
        InboxMailPage again;
        QVERIFY(s->getMailPage(again, MailBoxReceive, MailNewestFirst, 50, 0));
        QCOMPARE(pageText(again), QStringLiteral("r3:unread,r2:read,r1:read"));
        QCOMPARE(again.unreadCount, 1);
        QVERIFY(s->setAllRead());
        InboxMailInfo removed;
        QVERIFY(s->getMailById("r4", removed));
        QVERIFY(removed.isRead); // every box, the removed mails too
    }

    // A trigger refuses the second mail's file: the first mail's delete and rows go back too.
    void failedStatementMidPageChangesNothing() {
        QString path;
        auto s = store(&path);
        InboxMailInfo old = storedMail("m1", 4);
        old.files << mailFile("old");
        QVERIFY(s->syncInBox(mailPage({old})));
        // The trigger is added through a raw connection, so the store's own is closed first and
        // opened again by the next call.
        SqliteHelperV2::closeThreadConnections();
        {
            StoreFileRaw raw(path);
            // The trigger fires for the file id "bad" alone. Other inserts go through, which lets
            // the page get as far as its second mail before it fails.
            QVERIFY(raw.run("CREATE TRIGGER refuse BEFORE INSERT ON TBL_INBOX_FILES WHEN NEW.ID='bad' "
                            "BEGIN SELECT RAISE(ABORT,'refused'); END"));
        }
        // The order matters: m1 is rewritten before m2 is refused, so there is finished work to
        // take back. With m2 first the test would pass even without a rollback.
        InboxMailInfo changed = storedMail("m1", 8);
        changed.title = QStringLiteral("新");
        InboxMailInfo refused = storedMail("m2", 9);
        refused.files << mailFile("bad");
        QVERIFY(!s->syncInBox(mailPage({changed, refused})));

        InboxMailInfo read;
        QVERIFY(s->getMailById("m1", read));
        QCOMPARE(read.title, old.title);
        QCOMPARE(read.files.size(), 1);
        QCOMPARE(read.contacts.size(), 2);
        QVERIFY(!s->getMailById("m2", read));
        // The version must not run ahead of the mails. The sync request sends it as
        // client_version, and 9 would claim mails that were rolled back.
        QCOMPARE(s->getMaxVersion(), 4);
    }

    // Files from before and after the current schema are treated alike: their contents are dropped
    // and the store starts empty, to be filled again by synchronising.
    void otherSchemaRebuildsEmpty_data() {
        QTest::addColumn<int>("version");
        QTest::newRow("older") << 3;
        QTest::newRow("newer") << 9;
    }
    void otherSchemaRebuildsEmpty() {
        QFETCH(int, version);
        const QString path = m_dir.filePath(QStringLiteral("old%1.db").arg(version));
        {
            // The block closes the raw connection before DBInbox opens the same file.
            StoreFileRaw raw(path);
            QVERIFY(raw.ok());
            QVERIFY(raw.run("CREATE TABLE DB_VER(VERSION VARCHAR(10))"));
            QVERIFY(raw.run("INSERT INTO DB_VER VALUES(?)", {QString::number(version)}));
            QVERIFY(raw.run("CREATE TABLE TBL_SYNC_VERSION(INBOX_MAX_VERSION INTEGER)"));
            QVERIFY(raw.run("INSERT INTO TBL_SYNC_VERSION VALUES(70)"));
            // This table has two columns, too few for a mail. A store that kept it would fail on
            // the first read or write, so the later sync also proves that the tables were made
            // anew.
            QVERIFY(raw.run("CREATE TABLE TBL_INBOX_BASE(ID VARCHAR PRIMARY KEY,TITLE NVARCHAR)"));
            QVERIFY(raw.run("INSERT INTO TBL_INBOX_BASE VALUES('old','旧邮件')"));
        }
        DBInbox s(path, kInboxPassword);
        // The file said 70. Keeping that number with an empty store would make the next sync skip
        // the mails that were dropped.
        QCOMPARE(s.getMaxVersion(), -1);
        QStringList ids;
        QVERIFY(s.getMailIds(ids, MailBoxReceive));
        QVERIFY(ids.isEmpty());
        QVERIFY(s.syncInBox(mailPage({storedMail("new", 3)})));
        QCOMPARE(s.getMaxVersion(), 3);
    }

    void hostileTextRoundTrips() {
        QString path;
        auto s = store(&path);
        // Each piece aims at one layer: quotes and the semicolon at SQL text, %1 at QString::arg,
        // ?1 at SQLite's numbered parameters, and the emoji at code that takes one UTF-16 unit for
        // a character.
        const QString hostile = QStringLiteral("it's \"100%\"; DROP TABLE TBL_INBOX_BASE;-- %1 ?1 中文😀");
        InboxMailInfo m = storedMail(QStringLiteral("id'; --😀"), 3);
        m.title = hostile;
        m.content = QStringLiteral("<p onclick='x'>") + hostile + QStringLiteral("</p>");
        m.contacts = {mailAddress(QStringLiteral("o'neil;%@quorvane.com"), QStringLiteral("BCC"))};
        // 3000000000 does not fit a signed 32-bit integer and 5000000000 does not fit an unsigned
        // one, where it would come back as 705032704. Both sizes need 64 bits all the way.
        m.files = {mailFile(hostile, Q_INT64_C(3000000000)),
                   mailFile(QStringLiteral("big"), Q_INT64_C(5000000000))};
        // The 123 milliseconds would be lost if the date were stored in whole seconds.
        m.receiveDate = QDateTime::fromMSecsSinceEpoch(Q_INT64_C(1700000000123));
        QVERIFY(s->syncInBox(mailPage({m})));

        InboxMailInfo read;
        QVERIFY(s->getMailById(m.id, read));
        QCOMPARE(read.id, m.id);
        QCOMPARE(read.title, m.title);
        QCOMPARE(read.content, m.content);
        QCOMPARE(read.contacts.first().contact, m.contacts.first().contact);
        QCOMPARE(read.contacts.first().type, QStringLiteral("BCC"));
        QCOMPARE(read.files.at(0).name, m.files.at(0).name);
        QCOMPARE(read.files.at(0).size, Q_INT64_C(3000000000));
        QCOMPARE(read.files.at(1).size, Q_INT64_C(5000000000));
        QCOMPARE(read.receiveDate.toMSecsSinceEpoch(), Q_INT64_C(1700000000123));
        SqliteHelperV2::closeThreadConnections();
        StoreFileRaw raw(path);
        QCOMPARE(raw.one("SELECT TITLE_PINYIN FROM TBL_INBOX_BASE").toString(), toPinyin(hostile));
        QVERIFY(raw.one("SELECT TITLE_PINYIN FROM TBL_INBOX_BASE")
                    .toString()
                    .contains(QStringLiteral("zhongwen")));
    }

    // Files of earlier builds use the rollback journal: they move to the write-ahead log when
    // opened, with every mail and the stored version.
    void rollbackFileMovesToTheLogWithItsMail() {
        QString path;
        {
            auto s = store(&path);
            InboxMailInfo kept = storedMail("kept", 7);
            kept.files << mailFile("kept-f");
            QVERIFY(s->syncInBox(mailPage({kept})));
            SqliteHelperV2::closeThreadConnections();
            StoreFileRaw raw(path);
            QCOMPARE(raw.one("PRAGMA journal_mode=DELETE").toString(), QString("delete"));
        }
        DBInbox again(path, kInboxPassword);
        QCOMPARE(again.getMaxVersion(), 7);
        InboxMailInfo read;
        QVERIFY(again.getMailById("kept", read));
        QCOMPARE(read.files.size(), 1);
        QVERIFY(again.syncInBox(mailPage({storedMail("new", 8)})));
        SqliteHelperV2::closeThreadConnections();
        StoreFileRaw raw(path);
        QCOMPARE(raw.one("PRAGMA journal_mode").toString(), QString("wal"));
        // GROUP_CONCAT takes rows in the order they reach it, so the inner query sorts them first.
        QCOMPARE(
            raw.one("SELECT GROUP_CONCAT(ID) FROM (SELECT ID FROM TBL_INBOX_BASE ORDER BY ID)").toString(),
            QString("kept,new"));
    }

    // Each thread reads on a connection of its own, kept between operations; with the log a
    // connection that kept a read open would go on seeing the file as it was.
    void threadsSeeEachOthersCommits() {
        auto s = store();
        QVERIFY(s->syncInBox(mailPage({storedMail("main", 1)})));
        // This read opens the main thread's connection before the worker writes. Without it the
        // later read would start on a fresh connection and prove nothing about one that was kept.
        QStringList ids;
        QVERIFY(s->getMailIds(ids, MailBoxReceive));
        QCOMPARE(ids, QStringList{"main"});
        QStringList seenByWorker;
        bool stored = false;
        // The worker only collects values; the checks follow on the main thread, because a failed
        // QCOMPARE inside the lambda would merely leave the lambda.
        std::thread worker([&]() {
            s->getMailIds(seenByWorker, MailBoxReceive);
            stored = s->syncInBox(mailPage({storedMail("w1", 2), storedMail("w2", 3)}));
            // cleanup() runs on the main thread, so the worker closes its own connection before it
            // ends.
            SqliteHelperV2::closeThreadConnections();
        });
        // The worker fills seenByWorker and stored without a lock, so they may be read only after
        // the join.
        worker.join();
        QCOMPARE(seenByWorker, QStringList{"main"});
        QVERIFY(stored);
        ids.clear();
        QVERIFY(s->getMailIds(ids, MailBoxReceive));
        ids.sort();
        QCOMPARE(ids, (QStringList{"main", "w1", "w2"}));
        QCOMPARE(s->getMaxVersion(), 3);
        InboxMailPage page;
        QVERIFY(s->getMailPage(page, MailBoxReceive, MailNewestFirst, 10, 0));
        QCOMPARE(page.mails.size(), 3);
    }

    // The store's key is the client's own for its file: a file it cannot read is set aside whole
    // (the key that wrote it still opens it), and a new store takes its place for the sync.
    void fileAnotherKeyWroteIsSetAsideWhole() {
        QString path;
        {
            auto s = store(&path);
            QVERIFY(s->syncInBox(mailPage({storedMail("kept", 5)})));
        }
        SqliteHelperV2::closeThreadConnections();
        FakeStoreDamageNotice damage;
        // Given the notice before the unreadable file is opened, since the file set aside is
        // looked up in `damage` afterwards.
        DBManager stores(&damage);
        {
            DBInbox other(path, QStringLiteral("not the key"));
            // The new store is empty and reads as never synchronised, so the next sync fetches the
            // mails again.
            QCOMPARE(other.getMaxVersion(), -1);
            QVERIFY(other.syncInBox(mailPage({storedMail("new", 6)})));
        }
        SqliteHelperV2::closeThreadConnections();
        QCOMPARE(damage.asides().size(), 1);
        // The old file is opened under its new name and still holds its mail and version 5:
        // nothing of the second store was written into it.
        StoreFileRaw raw(damage.asides().first());
        QVERIFY(raw.ok());
        QCOMPARE(raw.one("SELECT GROUP_CONCAT(ID) FROM TBL_INBOX_BASE").toString(), QString("kept"));
        QCOMPARE(raw.one("SELECT INBOX_MAX_VERSION FROM TBL_SYNC_VERSION").toInt(), 5);
    }
};

// Needs no window system; a QCoreApplication is enough for the store.
QTEST_GUILESS_MAIN(tst_InboxStore)
#include "tst_InboxStore.moc"
