/*
 * Checks the conversation table of DBChatContact on a real database file, a new one for each test
 * run. Rows are keyed by id and group type together, and the tests pin down how three ways of
 * writing differ. UpdateContact keeps the higher time and version and adds the counts;
 * UpdateContactForSync takes the new time, keeps the stored version and adds the counts;
 * UpdateContactListForSync takes over the given values and records the list's highest version. The
 * last test writes the file by hand before the store first touches it.
 */
#include "tests/support/StoreFileRaw.h"

#include "im/store/DBChatContact.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Mind the order of the three numbers at the end: time, version, unread count. They convert into
// each other silently, so a swap would still compile.
ActContactInfo contact(const QString& id, int type, qint64 time, qint64 version, int msgNum) {
    ActContactInfo c;
    c.id = id;
    c.groupType = type;
    c.time = time;
    c.version = version;
    c.msgNum = msgNum;
    return c;
}

} // namespace

class tst_ChatContactStore : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // QtTest calls init() and cleanup() around each test function, and around each data row of a
    // data-driven one, so no row sees another's data.
    void init();
    void cleanup();

    void unreadCountsNeverNegative_data();
    void unreadCountsNeverNegative();
    void updateContactMerges();
    void equalIdsUnderTwoKinds();
    void conversationListSync();
    void messageSyncKeepsVersionAddsCounts();
    void listsAndDeletes();
    void schemaOfOtherVersions_data();
    void schemaOfOtherVersions();

private:
    DBChatContact& store() { return *m_store; }

    QTemporaryDir m_dir;
    int m_n = 0;
    // Kept so that schemaOfOtherVersions() can write to the very file the store will open.
    QString m_path;
    std::unique_ptr<DBChatContact> m_store;
};

void tst_ChatContactStore::initTestCase() { QVERIFY(m_dir.isValid()); }

void tst_ChatContactStore::init() {
    m_path = m_dir.filePath(QStringLiteral("contact%1.db").arg(++m_n));
    // The 7 is the schema version the store expects; schemaOfOtherVersions_data() picks 6 and 8 as
    // its older and newer neighbours.
    m_store.reset(new DBChatContact(QStringLiteral("_chat_contact_db_"), m_path, QStringLiteral("pw"), 7));
}

void tst_ChatContactStore::cleanup() {
    // The store object goes first, then the connections, so the next test starts without a handle
    // on the old file.
    m_store.reset();
    SqliteHelperV2::closeThreadConnections();
}

// Each row starts from u1 with a count of 5, and "after" is u1's count at the end, even where the
// call names another id. "result" is compared for "set" rows only.
void tst_ChatContactStore::unreadCountsNeverNegative_data() {
    QTest::addColumn<QString>("op"); // "set" or "decrease"
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("after");
    QTest::newRow("set") << "set"
                         << "u1" << 2 << true << 2;
    QTest::newRow("set negative") << "set"
                                  << "u1" << -1 << false << 5;
    QTest::newRow("set empty id") << "set"
                                  << "" << 1 << false << 5;
    // Matching no row is not an error: the call reports true and changes nothing.
    QTest::newRow("set unknown conversation") << "set"
                                              << "nobody" << 1 << true << 5;
    QTest::newRow("decrease") << "decrease"
                              << "u1" << 2 << true << 3;
    // 5 - 9 would be -4; the count stops at 0.
    QTest::newRow("decrease past zero") << "decrease"
                                        << "u1" << 9 << true << 0;
    QTest::newRow("decrease by zero") << "decrease"
                                      << "u1" << 0 << true << 5;
    // Subtracting -3 would raise the count to 8; it has to stay at 5.
    QTest::newRow("decrease negative") << "decrease"
                                       << "u1" << -3 << true << 5;
}

void tst_ChatContactStore::unreadCountsNeverNegative() {
    QFETCH(QString, op);
    QFETCH(QString, id);
    QFETCH(int, count);
    QFETCH(bool, result);
    QFETCH(int, after);
    ActContactInfo c = contact("u1", 10001, 10, 1, 5);
    QVERIFY(store().UpdateContact(c));
    if (op == "set")
        QCOMPARE(store().setMsgNum(id, 10001, count), result);
    else
        store().decreaseMsgNum(id, 10001, count);
    // Starts at a value no row expects, so a read that leaves n alone cannot pass.
    int n = -1;
    QVERIFY(store().getMsgNum("u1", 10001, n));
    QCOMPARE(n, after);
    QVERIFY(!store().isContactExist("nobody", 10001)); // no row is ever created
}

void tst_ChatContactStore::updateContactMerges() {
    ActContactInfo fresh = contact("", 10001, 100, 9, 2); // an empty id is a key like any other
    QVERIFY(store().UpdateContact(fresh));
    ActContactInfo older = contact("", 10001, 50, 3, 4);
    // The argument is also an output: after the call it holds the merged row. Time stays 100 over
    // 50, version stays 9 over 3, and the counts add up to 2 + 4 = 6.
    QVERIFY(store().UpdateContact(older));
    QCOMPARE(older.time, qint64(100));
    QCOMPARE(older.version, qint64(9));
    QCOMPARE(older.msgNum, 6);
    ActContactInfo back;
    QVERIFY(store().getContact("", 10001, back));
    QCOMPARE(back.time, qint64(100));
    QCOMPARE(back.msgNum, 6);
    // Both values exceed 32 bits, so a narrowing anywhere on the way to the file and back would
    // show.
    ActContactInfo newer = contact("", 10001, Q_INT64_C(1700000000000), Q_INT64_C(6000000000), 0);
    QVERIFY(store().UpdateContact(newer));
    QVERIFY(store().getContact("", 10001, back));
    QCOMPARE(back.time, Q_INT64_C(1700000000000));
    QCOMPARE(back.version, Q_INT64_C(6000000000));
    QVERIFY(store().deleteContact("", 10001));
    QVERIFY(!store().getContact("", 10001, back));
}

// The id 42 exists once as type 10001 and once as type 20001. A statement that matched by id alone
// would mix the counts or versions of the two.
void tst_ChatContactStore::equalIdsUnderTwoKinds() {
    ActContactInfo person = contact("42", 10001, 10, 5, 1);
    ActContactInfo group = contact("42", 20001, 20, 8, 3);
    QVERIFY(store().UpdateContactListForSync({person, group}));
    // A message sync of both conversations must add to each its own count.
    QVERIFY(store().UpdateContactForSync({contact("42", 10001, 30, 0, 2), contact("42", 20001, 40, 0, 1)}));
    ActContactInfo p, g;
    QVERIFY(store().getContact("42", 10001, p));
    QVERIFY(store().getContact("42", 20001, g));
    // Counts add up per kind, 1 + 2 = 3 here and 3 + 1 = 4 for the group, while the version 0 of
    // the message sync leaves the stored 5 and 8 alone.
    QCOMPARE(p.msgNum, 3);
    QCOMPARE(p.version, qint64(5));
    QCOMPARE(p.time, qint64(30));
    QCOMPARE(g.msgNum, 4);
    QCOMPARE(g.version, qint64(8));
    QCOMPARE(g.time, qint64(40));
    // Clearing the group's count must leave the person's 3 untouched.
    QVERIFY(store().setMsgNum("42", 20001, 0));
    int n = -1;
    QVERIFY(store().getMsgNum("42", 10001, n));
    QCOMPARE(n, 3);
}

void tst_ChatContactStore::conversationListSync() {
    // The odd start value shows that an empty store really writes 0 to the output and still
    // reports success.
    qint64 max = -7;
    QVERIFY(store().getMaxVersion(max));
    QCOMPARE(max, qint64(0));
    QVERIFY(store().UpdateContactListForSync({contact("a", 10001, 1, 20, 1), contact("b", 30001, 2, 5, 0)}));
    QVERIFY(store().getMaxVersion(max));
    // The highest of 20 and 5, not the version of the last entry.
    QCOMPARE(max, qint64(20));
    // The stored version is this list's highest, even when lower than before.
    QVERIFY(store().UpdateContactListForSync({contact("a", 10001, 3, 12, 4)}));
    QVERIFY(store().getMaxVersion(max));
    QCOMPARE(max, qint64(12));
    ActContactInfo a;
    QVERIFY(store().getContact("a", 10001, a));
    // The list sync replaces the count: 1 becomes 4, not 5.
    QCOMPARE(a.msgNum, 4);
    // An empty list succeeds and leaves the recorded version at 12 instead of resetting it to 0.
    QVERIFY(store().UpdateContactListForSync({}));
    QVERIFY(store().getMaxVersion(max));
    QCOMPARE(max, qint64(12));
    // One conversation twice: the first entry stays.
    QVERIFY(store().UpdateContactListForSync(
        {contact("c", 10001, 1, Q_INT64_C(3000000000), 1), contact("c", 10001, 2, 1, 9)}));
    ActContactInfo c;
    QVERIFY(store().getContact("c", 10001, c));
    QCOMPARE(c.msgNum, 1);
    QVERIFY(store().getMaxVersion(max));
    // Above the 32-bit range, and taken from the first of the two entries.
    QCOMPARE(max, Q_INT64_C(3000000000));
}

void tst_ChatContactStore::messageSyncKeepsVersionAddsCounts() {
    QVERIFY(store().UpdateContactListForSync({contact("a", 10001, 100, 77, 2)}));
    QVERIFY(store().UpdateContactForSync({contact("a", 10001, 50, 0, 3), contact("new", 20002, 60, 0, 1)}));
    ActContactInfo a, fresh;
    QVERIFY(store().getContact("a", 10001, a));
    QCOMPARE(a.time, qint64(50)); // replaced, not the newer of both
    QCOMPARE(a.version, qint64(77));
    QCOMPARE(a.msgNum, 5);
    QVERIFY(store().getContact("new", 20002, fresh));
    // A conversation first seen through a message sync gets a row with the version it was given,
    // here 0.
    QCOMPARE(fresh.version, qint64(0));
    QCOMPARE(fresh.msgNum, 1);
    int total = -1;
    QVERIFY(store().getTotalMsgNum(total));
    // The sum over both conversations: 5 for "a" and 1 for "new".
    QCOMPARE(total, 6);
}

void tst_ChatContactStore::listsAndDeletes() {
    QVERIFY(
        store().UpdateContactListForSync({contact("old", 10001, 10, 1, 0), contact("newest", 20001, 30, 2, 4),
                                          contact("mid", 30001, 20, 3, 1)}));
    // The list starts with an entry of its own to show that getContacts() appends and does not
    // clear what the caller passed.
    QList<ActContactInfo> list = {contact("kept", 1, 0, 0, 0)};
    store().getContacts(list);
    QStringList order;
    for (const ActContactInfo& c : list)
        order << c.id;
    // After the kept entry the rows come by falling time, 30, 20, 10, not in the order they were
    // stored.
    QCOMPARE(order, QStringList({"kept", "newest", "mid", "old"}));
    QList<ChatContactKey> unread;
    QVERIFY(store().getUnreadContacts(unread));
    // "old" has a count of 0 and is left out. The loop below accepts the other two in either
    // order.
    QCOMPARE(unread.size(), 2);
    for (const ChatContactKey& k : unread)
        QVERIFY(k.id == "newest" ? k.groupType == 20001 : (k.id == "mid" && k.groupType == 30001));
    QVERIFY(store().clearContacts());
    list.clear();
    store().getContacts(list);
    QVERIFY(list.isEmpty());
}

void tst_ChatContactStore::schemaOfOtherVersions_data() {
    QTest::addColumn<int>("fileVersion");
    QTest::addColumn<bool>("kept");
    QTest::newRow("older starts empty") << 6 << false;
    QTest::newRow("newer used as it is") << 8 << true;
}

void tst_ChatContactStore::schemaOfOtherVersions() {
    QFETCH(int, fileVersion);
    QFETCH(bool, kept);
    {
        // Must run before the first store() call of this test, as CREATE TABLE fails on a table
        // that already exists. The inner block ends the life of raw before the store reads the
        // file.
        StoreFileRaw raw(m_path);
        QVERIFY(raw.run("CREATE TABLE DB_VER(VERSION VARCHAR(10))"));
        QVERIFY(raw.run(QStringLiteral("INSERT INTO DB_VER VALUES(%1)").arg(fileVersion)));
        QVERIFY(
            raw.run("CREATE TABLE TBL_CHAT_CONTACT(ID VARCHAR,TIME INTEGER,MSG_NUM INTEGER,VERSION INTEGER,"
                    "GROUP_TYPE INTEGER,PRIMARY KEY(ID,GROUP_TYPE))"));
        QVERIFY(raw.run("INSERT INTO TBL_CHAT_CONTACT VALUES('x',1,2,3,10001)"));
        QVERIFY(raw.run("CREATE TABLE TBL_MAX_VERSION(TBL_NAME VARCHAR PRIMARY KEY, MAX_VERSION INTEGER)"));
        QVERIFY(raw.run("INSERT INTO TBL_MAX_VERSION VALUES('MAXVERSION',99)"));
    }
    QList<ActContactInfo> list;
    store().getContacts(list);
    QCOMPARE(list.size(), kept ? 1 : 0);
    qint64 max = -1;
    QVERIFY(store().getMaxVersion(max));
    // The recorded version goes the same way as the rows: 99 survives in the newer file, while the
    // older one starts again from 0.
    QCOMPARE(max, kept ? qint64(99) : qint64(0));
}

QTEST_GUILESS_MAIN(tst_ChatContactStore)
#include "tst_ChatContactStore.moc"
