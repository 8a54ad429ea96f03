// The external mail contact store on the real encrypted driver: the pinyin order, deleted
// contacts hidden, the version rule of the address lookup, the stored version, a failure in the
// middle of a list and the rebuild of an old file.

#include "tests/mail/MailTestEnv.h"
#include "tests/support/StoreFileRaw.h"

#include "app/Pinyin.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Keeps the order of the list, so comparing the names checks the sorting as well as the contents.
QStringList namesOf(const QList<InBoxContactInfo>& list) {
    QStringList out;
    for (const InBoxContactInfo& c : list)
        out << c.nickName;
    return out;
}

} // namespace

// Tests take a new file from store(), fill it through syncContacts() or saveContact() and read it
// back through the lookups. Where a file has to be prepared or altered behind the store's back,
// StoreFileRaw does it in a scope of its own, so that it is gone before the store is used again.
class tst_InboxContactStore : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Counts up for every store, so no test or data row finds contacts written by another.
    int m_n = 0;

    // Connections of earlier stores on this thread are closed before the new one is built. `path`
    // is for tests that also open the file directly.
    std::unique_ptr<DbInBoxContact> store(QString* path = nullptr) {
        SqliteHelperV2::closeThreadConnections();
        const QString p = m_dir.filePath(QStringLiteral("contacts%1.db").arg(++m_n));
        if (path)
            *path = p;
        return std::make_unique<DbInBoxContact>(p, QStringLiteral("pw"));
    }

private slots:
    // The names' syllables come from this table, so it has to be loaded before a contact is stored
    // or toPinyin() is compared.
    void initTestCase() { loadPinyinTable(); }
    // Runs after every test function and data row, so no connection still holds a file when m_dir
    // is removed.
    void cleanup() { SqliteHelperV2::closeThreadConnections(); }

    void listedByPinyinWithoutDeleted() {
        auto s = store();
        QVERIFY(s->syncContacts({externalContact("u1", QStringLiteral("Zoe"), "zoe@ext.com"),
                                 externalContact("u2", QStringLiteral("王芳"), "wf@ext.com"),
                                 externalContact("u3", QStringLiteral("anna"), "anna@ext.com"),
                                 externalContact("u4", QStringLiteral("陈静"), "cj@ext.com"),
                                 externalContact("u5", QStringLiteral("Bob"), "bob@ext.com", 3, 1)}));
        QList<InBoxContactInfo> all;
        // getAllContacts() appends: an entry already in the list stays in front and is not sorted
        // in with the rest.
        all << externalContact("earlier", "earlier", "e@x.com");
        QVERIFY(s->getAllContacts(all));
        // "anna", "chenjing", "wangfang", "zoe": Chinese names sort by their syllables.
        QCOMPARE(namesOf(all),
                 (QStringList{"earlier", "anna", QStringLiteral("陈静"), QStringLiteral("王芳"), "Zoe"}));
        const InBoxContactInfo& wang = all.at(3);
        QCOMPARE(wang.nickNamePinyin, QStringLiteral("wangfang"));
        QCOMPARE(wang.tel, QStringLiteral("0571-8888"));
        // Version and status are not filled in by the reads; they keep the -1 of a new
        // InBoxContactInfo although the store holds values for them.
        QCOMPARE(wang.version, -1);
        QCOMPARE(wang.status, -1);

        // Deleted by a later write: hidden from every read.
        QVERIFY(s->saveContact("u2", QString(), QString(), QString(), 0, 1));
        QList<InBoxContactInfo> after;
        QVERIFY(s->getAllContacts(after));
        QVERIFY(!namesOf(after).contains(QStringLiteral("王芳")));
        InBoxContactInfo byId;
        // A lookup that finds nothing must return false and leave the caller's object as it was.
        // The marker shows this for u2, deleted by a later write, and for u5, which arrived
        // deleted.
        byId.nickName = "untouched";
        QVERIFY(!s->getContactById(byId, "u2"));
        QVERIFY(!s->getContactById(byId, "u5"));
        QCOMPARE(byId.nickName, QStringLiteral("untouched"));
        QVERIFY(s->getContactById(byId, "u4"));
        QCOMPARE(byId.address, QStringLiteral("cj@ext.com"));
        QCOMPARE(byId.version, -1); // the caller's
        QVERIFY(s->getContactByAddress("wf@ext.com").uuid.isEmpty());
    }

    void addressLookupTakesTheHighestVersion_data() {
        QTest::addColumn<QList<InBoxContactInfo>>("contacts");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("uuid");
        QTest::newRow("one") << QList<InBoxContactInfo>{externalContact("a", "甲", "x@ext.com", 4)}
                             << "x@ext.com"
                             << "a";
        // Two contacts share an address, with versions 4 and 9: the one with 9 is found. In the
        // next row that one is deleted, and the lookup goes back to version 4.
        QTest::newRow("highest of two") << QList<InBoxContactInfo>{externalContact("a", "甲", "x@ext.com", 4),
                                                                   externalContact("b", "乙", "x@ext.com", 9)}
                                        << "x@ext.com"
                                        << "b";
        QTest::newRow("a deleted one does not count")
            << QList<InBoxContactInfo>{externalContact("a", "甲", "x@ext.com", 4),
                                       externalContact("b", "乙", "x@ext.com", 9, 1)}
            << "x@ext.com"
            << "a";
        // A version has to be above 0 to be found by address, so a contact stored with version 0
        // is not found this way.
        QTest::newRow("only version 0")
            << QList<InBoxContactInfo>{externalContact("a", "甲", "x@ext.com", 0)} << "x@ext.com"
            << "";
        // The address is compared with regard to case.
        QTest::newRow("case differs")
            << QList<InBoxContactInfo>{externalContact("a", "甲", "x@ext.com", 4)} << "X@ext.com"
            << "";
        QTest::newRow("quote in the address")
            << QList<InBoxContactInfo>{externalContact("a", "甲", "o'neil@ext.com", 4)} << "o'neil@ext.com"
            << "a";
    }
    void addressLookupTakesTheHighestVersion() {
        QFETCH(QList<InBoxContactInfo>, contacts);
        QFETCH(QString, address);
        auto s = store();
        QVERIFY(s->syncContacts(contacts));
        const InBoxContactInfo found = s->getContactByAddress(address);
        QTEST(found.uuid, "uuid");
        // A hit carries id, address, name and pinyin, but the phone number stays empty, unlike in
        // getAllContacts(). A miss is an object with an empty id, not an error.
        if (!found.uuid.isEmpty()) {
            QCOMPARE(found.address, address);
            QVERIFY(!found.nickName.isEmpty());
            QCOMPARE(found.nickNamePinyin, toPinyin(found.nickName));
            QVERIFY(found.tel.isEmpty());
        } else {
            QVERIFY(found.nickName.isEmpty());
        }
        QCOMPARE(found.version, -1);
        QCOMPARE(found.status, -1);
    }

    void storedVersionIsTheLastListsHighest() {
        auto s = store();
        // -1 means that no version has been stored yet. An empty list is refused and must not
        // change that.
        QCOMPARE(s->getMaxVersion(), -1);
        QVERIFY(!s->syncContacts({}));
        QCOMPARE(s->getMaxVersion(), -1);
        QVERIFY(s->syncContacts(
            {externalContact("a", "a", "a@x.com", 4), externalContact("b", "b", "b@x.com", 12)}));
        QCOMPARE(s->getMaxVersion(), 12);
        // A local delete writes version 0: the next list is asked from 0.
        QVERIFY(s->saveContact("a", QString(), QString(), QString(), 0, 1));
        // The stored version follows the last write even downwards, here from 12 to 0. It is not
        // the highest version ever seen.
        QCOMPARE(s->getMaxVersion(), 0);
    }

    void failedStatementMidListChangesNothing() {
        QString path;
        auto s = store(&path);
        QVERIFY(s->syncContacts({externalContact("a", QStringLiteral("旧"), "a@x.com", 3)}));
        // The store's connection is closed before the file is opened directly, and `raw` ends with
        // its block before the store goes on.
        SqliteHelperV2::closeThreadConnections();
        {
            StoreFileRaw raw(path);
            // The trigger refuses just the id "bad", which stands second in the list, after the
            // change to "a". In SQLite RAISE(ABORT) undoes the failing statement but not earlier
            // ones of the same transaction, so the old name and version 3 come back only if the
            // store rolls the whole list back.
            QVERIFY(
                raw.run("CREATE TRIGGER refuse BEFORE INSERT ON TBL_INBOX_CONTACTLIST WHEN NEW.UUID='bad' "
                        "BEGIN SELECT RAISE(ABORT,'refused'); END"));
        }
        QVERIFY(!s->syncContacts({externalContact("a", QStringLiteral("新"), "a@x.com", 8),
                                  externalContact("bad", "bad", "bad@x.com", 9)}));
        InBoxContactInfo a;
        QVERIFY(s->getContactById(a, "a"));
        QCOMPARE(a.nickName, QStringLiteral("旧"));
        QCOMPARE(s->getMaxVersion(), 3);
    }

    // An old file had only its list dropped: its version would keep the emptied list from ever
    // being asked for again. A newer build's file is rebuilt too: the server has the contacts.
    void upgradeRebuildsListAndVersion_data() {
        // Version 0 lies below the current schema and kSchemaVersion + 1 above it, so both
        // directions of a mismatch are tried.
        QTest::addColumn<int>("version");
        QTest::newRow("older") << 0;
        QTest::newRow("newer") << DbInBoxContact::kSchemaVersion + 1;
    }
    void upgradeRebuildsListAndVersion() {
        QFETCH(int, version);
        const QString path = m_dir.filePath(QStringLiteral("contacts-v%1.db").arg(version));
        {
            // The file is laid out before a DbInBoxContact sees it: a version table, a list with
            // two columns and a stored version of 40.
            StoreFileRaw raw(path);
            QVERIFY(raw.run("CREATE TABLE DB_VER(VERSION VARCHAR(10))"));
            QVERIFY(raw.run("INSERT INTO DB_VER VALUES(?)", {QString::number(version)}));
            QVERIFY(raw.run("CREATE TABLE TBL_INBOX_CONTACTLIST(UUID VARCHAR PRIMARY KEY,ADDRESS NVARCHAR)"));
            QVERIFY(raw.run("INSERT INTO TBL_INBOX_CONTACTLIST VALUES('old','o@x.com')"));
            QVERIFY(raw.run("CREATE TABLE TBL_INBOX_CONTACTVERSION(INBOX_CONTACT_MAXVERSION INTEGER)"));
            QVERIFY(raw.run("INSERT INTO TBL_INBOX_CONTACTVERSION VALUES(40)"));
        }
        DbInBoxContact s(path, QStringLiteral("pw"));
        // With 40 still in place, the server would be asked just for changes after 40 and the
        // emptied list would stay empty. -1 shows that the version went together with the
        // contacts.
        QCOMPARE(s.getMaxVersion(), -1);
        QList<InBoxContactInfo> all;
        QVERIFY(s.getAllContacts(all));
        QVERIFY(all.isEmpty());
        // The write also proves that the list was created anew, since the old table had no columns
        // beyond id and address.
        QVERIFY(s.saveContact("n", "n@x.com", "", QStringLiteral("新"), 2, 0));
        QCOMPARE(s.getMaxVersion(), 2);
    }

    void hostileTextRoundTrips() {
        auto s = store();
        // Quotes, a percent sign, a semicolon, SQL comment dashes and a character outside the
        // 16-bit range must come back unchanged. The id and the address carry a single quote too,
        // so the lookups are tried with such text as well as the writes.
        const QString hostile = QStringLiteral("O'Neil \"%\"; --😀 张");
        QVERIFY(s->syncContacts({externalContact("u'1", hostile, "o'neil;%@ext.com")}));
        InBoxContactInfo c;
        QVERIFY(s->getContactById(c, "u'1"));
        QCOMPARE(c.nickName, hostile);
        QCOMPARE(c.address, QStringLiteral("o'neil;%@ext.com"));
        QCOMPARE(s->getContactByAddress("o'neil;%@ext.com").nickName, hostile);
    }
};

QTEST_GUILESS_MAIN(tst_InboxContactStore)
#include "tst_InboxContactStore.moc"
