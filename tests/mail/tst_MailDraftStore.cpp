// The draft store on the real encrypted driver: whole saves, large attachments' expiry, pages,
// the states of drafts being sent, a failure in the middle of a save, old and newer files.

#include "tests/mail/MailTestEnv.h"
#include "tests/support/StoreFileRaw.h"

#include "app/Pinyin.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The store's clock is a plain function pointer that carries no context, so the time it returns
// lives in a global. Tests that check save times or order set it before each save; the value
// carries over from one test to the next.
qint64 g_now = Q_INT64_C(1700000000000);
qint64 draftClock() { return g_now; }

// The apostrophes in name and path and the non-ASCII text would expose a save that built its SQL
// without proper quoting.
MailDraftFile draftFile(const QString& id, qint64 size = 10) {
    MailDraftFile f;
    f.id = id;
    f.name = id + QStringLiteral(" 报告's.pdf");
    f.path = QStringLiteral("/home/u/it's/") + id;
    f.url = QStringLiteral("http://files/") + id;
    f.size = size;
    return f;
}

// Two users, one without an id and with an apostrophe in the address. Later checks rely on this
// count of two.
MailDraft draft(const QString& id, int type = MailDraftOrdinary) {
    MailDraft d;
    d.id = id;
    d.title = QStringLiteral("草稿 ") + id;
    d.content = QStringLiteral("<p>it's '100%'</p>");
    d.type = type;
    d.users << MailDraftUser{QStringLiteral("u1"), QStringLiteral("a@quorvane.com"), 1}
            << MailDraftUser{QString(), QStringLiteral("o'neil@ext.com"), 3};
    return d;
}

} // namespace

// Tests get their own database file from store(), apart from the version test, which builds its
// file by hand. The replaced clock stays in force from initTestCase to cleanupTestCase.
class tst_MailDraftStore : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    int m_n = 0;

    // The number goes up with each call, giving draft1.db, draft2.db and so on, so no test sees
    // another's drafts. Tests that open the file behind the store's back ask for its path.
    std::unique_ptr<DBMailDraft> store(QString* path = nullptr) {
        SqliteHelperV2::closeThreadConnections();
        const QString p = m_dir.filePath(QStringLiteral("draft%1.db").arg(++m_n));
        if (path)
            *path = p;
        return std::make_unique<DBMailDraft>(p, QStringLiteral("pw"));
    }

private slots:
    void initTestCase() {
        loadPinyinTable();
        SqliteHelperV2::setClock(&draftClock);
    }
    // The clock is set on the helper class and not on a store, so it has to be taken back
    // explicitly.
    void cleanupTestCase() { SqliteHelperV2::setClock(nullptr); }
    void cleanup() { SqliteHelperV2::closeThreadConnections(); }

    void freshStoreIsEmpty() {
        auto s = store();
        QCOMPARE(s->getDraftCount(), 0);
        QList<MailDraft> page;
        QVERIFY(s->getDraftPage(page, 1, 50, 0));
        QVERIFY(page.isEmpty());
    }

    void saveReplacesTheWholeDraft() {
        auto s = store();
        MailDraft first = draft("d1");
        first.files << draftFile("a") << draftFile("b");
        g_now = 1000;
        QVERIFY(s->saveDraft(first));
        MailDraft second = draft("d1");
        second.title = QStringLiteral("第二次");
        // The first save left two users and two files. If the second added to them instead of
        // replacing them, the sizes below would be 3.
        second.users = {MailDraftUser{"u9", "z@quorvane.com", 2}};
        // Beyond 32 bits: cut to an unsigned 32-bit value, 5000000000 would read back as
        // 705032704.
        second.files = {draftFile("c", Q_INT64_C(5000000000))};
        g_now = 2000;
        QVERIFY(s->saveDraft(second));
        QCOMPARE(s->getDraftCount(), 1);
        QList<MailDraft> page;
        QVERIFY(s->getDraftPage(page, 1, 50, 0));
        QCOMPARE(page.size(), 1);
        const MailDraft& d = page.first();
        QCOMPARE(d.title, second.title);
        QCOMPARE(d.content, second.content);
        // The save time is the clock's value at the second save; the draft passed in carries none.
        QCOMPARE(d.saveTime.toMSecsSinceEpoch(), Q_INT64_C(2000));
        QCOMPARE(d.users.size(), 1);
        QCOMPARE(d.users.first().type, 2);
        QCOMPARE(d.files.size(), 1);
        QCOMPARE(d.files.first().size, Q_INT64_C(5000000000));
        QCOMPARE(d.files.first().name, second.files.first().name);
        QCOMPARE(d.files.first().path, second.files.first().path);
    }

    void largeAttachmentsKeepTheirExpiry() {
        auto s = store();
        MailDraft d = draft("d1");
        d.files << draftFile("small");
        MailDraftFile big = draftFile("big", Q_INT64_C(2000000000));
        // The odd 901 milliseconds would be lost if the expiry were stored in whole seconds.
        big.expireTime = QDateTime::fromMSecsSinceEpoch(Q_INT64_C(1712345678901));
        d.bigFiles << big;
        QVERIFY(s->saveDraft(d));
        MailDraft read;
        QVERIFY(s->getDraftById(read, "d1"));
        QCOMPARE(read.files.size(), 1);
        QVERIFY(!read.files.first().expireTime.isValid());
        QCOMPARE(read.bigFiles.size(), 1);
        QCOMPARE(read.bigFiles.first().expireTime.toMSecsSinceEpoch(), Q_INT64_C(1712345678901));
        QCOMPARE(read.bigFiles.first().size, Q_INT64_C(2000000000));
        QCOMPARE(read.users.size(), 2);
        QCOMPARE(read.users.at(1).contact, QStringLiteral("o'neil@ext.com"));
        QVERIFY(!read.saveTime.isValid()); // only a page reads the save time
    }

    void missingIdIsTrueAndUntouched() {
        auto s = store();
        QVERIFY(s->saveDraft(draft("d1")));
        MailDraft untouched;
        untouched.title = "keep";
        // True means that the query worked, not that a draft was found. Callers tell a missing
        // draft by the id staying empty.
        QVERIFY(s->getDraftById(untouched, "none"));
        QCOMPARE(untouched.title, QStringLiteral("keep"));
        QVERIFY(untouched.id.isEmpty());
        // An empty id is refused, while an unknown one succeeds and deletes nothing.
        QVERIFY(!s->deleteDraft(QString()));
        QVERIFY(s->deleteDraft("none"));
        QCOMPARE(s->getDraftCount(), 1);
        QVERIFY(s->deleteDraft("d1"));
        QCOMPARE(s->getDraftCount(), 0);
    }

    void pagesBySaveTime_data() {
        QTest::addColumn<int>("sort");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        // Drafts d1 to d120 are saved in rising time order. Newest first, index 0 is d120, so
        // index 50 is d70 and index 99 is d21; oldest first, the same indexes give d51 and d100.
        QTest::newRow("newest first, 51st to 100th") << 1 << 50 << "d70"
                                                     << "d21";
        QTest::newRow("oldest first, 51st to 100th") << 0 << 50 << "d51"
                                                     << "d100";
    }
    void pagesBySaveTime() {
        QFETCH(int, sort);
        QFETCH(int, offset);
        auto s = store();
        for (int i = 1; i <= 120; ++i) {
            // Distinct times make the order unambiguous.
            g_now = 10000 + i;
            QVERIFY(s->saveDraft(draft(QStringLiteral("d%1").arg(i))));
        }
        QList<MailDraft> page;
        QVERIFY(s->getDraftPage(page, sort, 50, offset));
        QCOMPARE(page.size(), 50);
        QTEST(page.first().id, "first");
        QTEST(page.last().id, "last");
        // The limit counts drafts, not joined rows: with two users each, 50 joined rows would make
        // 25 drafts.
        QCOMPARE(page.first().users.size(), 2);
    }

    void onlySendingDraftsBecomeFailed() {
        QString path;
        auto s = store(&path);
        QVERIFY(s->saveDraft(draft("plain", MailDraftOrdinary)));
        QVERIFY(s->saveDraft(draft("sending", MailDraftSending)));
        QVERIFY(s->saveDraft(draft("failed", MailDraftSendFailed)));
        QVERIFY(s->markSendingDraftsFailed());
        QVERIFY(s->markSendingDraftsFailed()); // nothing left to change: still a success
        const auto typeOf = [&](const char* id) {
            MailDraft d;
            s->getDraftById(d, id);
            return d.type;
        };
        // The stored numbers are checked here, not the enum names: an ordinary draft stays 0, and
        // both the sending and the already failed one end as 2.
        QCOMPARE(typeOf("plain"), 0);
        QCOMPARE(typeOf("sending"), 2);
        QCOMPARE(typeOf("failed"), 2);
    }

    void failedSaveKeepsTheEarlierDraft() {
        QString path;
        auto s = store(&path);
        MailDraft kept = draft("d1");
        kept.files << draftFile("a");
        QVERIFY(s->saveDraft(kept));
        // Lets go of the store's connection before the same file is opened directly. The block
        // below then closes that raw connection before the store writes again.
        SqliteHelperV2::closeThreadConnections();
        {
            StoreFileRaw raw(path);
            // The trigger refuses one particular contact, so the save fails on a user row and not
            // at its start.
            QVERIFY(raw.run("CREATE TRIGGER refuse BEFORE INSERT ON TBL_DRAFT_USERS WHEN NEW.CONTACT='bad' "
                            "BEGIN SELECT RAISE(ABORT,'refused'); END"));
        }
        MailDraft lost = draft("d1");
        lost.title = "lost";
        // Comes after two acceptable users, so whatever the save has written by then has to be
        // undone.
        lost.users << MailDraftUser{"x", "bad", 1};
        QVERIFY(!s->saveDraft(lost));
        MailDraft read;
        QVERIFY(s->getDraftById(read, "d1"));
        QCOMPARE(read.title, kept.title);
        // The lost draft had no files, so finding one shows that the earlier draft's rows survived
        // along with its title.
        QCOMPARE(read.files.size(), 1);
        QCOMPARE(read.users.size(), 2);
    }

    void clearAllEmptiesTheStore() {
        auto s = store();
        QVERIFY(s->saveDraft(draft("d1")));
        QVERIFY(s->saveDraft(draft("d2")));
        QVERIFY(s->clearAllDrafts());
        QCOMPARE(s->getDraftCount(), 0);
        // Clearing must leave the tables usable, not just empty, so a save has to work afterwards.
        QVERIFY(s->saveDraft(draft("d3")));
        QCOMPARE(s->getDraftCount(), 1);
    }

    void olderFileRebuiltNewerKept_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("count");
        // The two versions lie on either side of the store's own. The count tells the outcomes
        // apart: 0 when the planted draft went with the rebuild, 1 when it was kept.
        QTest::newRow("older, rebuilt") << 6 << 0;
        // Drafts exist nowhere else: a newer build's file is used as it is.
        QTest::newRow("newer, kept") << 8 << 1;
    }
    void olderFileRebuiltNewerKept() {
        QFETCH(int, version);
        const QString path = m_dir.filePath(QStringLiteral("draft-v%1.db").arg(version));
        {
            // The raw connection ends with this block, before DBMailDraft opens the file.
            StoreFileRaw raw(path);
            QVERIFY(raw.run("CREATE TABLE DB_VER(VERSION VARCHAR(10))"));
            QVERIFY(raw.run("INSERT INTO DB_VER VALUES(?)", {QString::number(version)}));
            // Both rows get the current table layout, so the number in DB_VER is the sole
            // difference that the store can react to.
            for (const QString& sql : DBMailDraft::createTableSqls())
                QVERIFY(raw.run(sql));
            QVERIFY(raw.run("INSERT INTO TBL_DRAFT_BASE VALUES('d','t','c','t',1,0,0)"));
        }
        DBMailDraft s(path, QStringLiteral("pw"));
        QTEST(s.getDraftCount(), "count");
    }
};

// The guiless main creates a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(tst_MailDraftStore)
#include "tst_MailDraftStore.moc"
