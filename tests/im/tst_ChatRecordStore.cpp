/*
 * Drives the chat record store through its public calls on keyed SQLite files, from opening and
 * upgrading a file to sync batches, history pages and unread counts. Each test stores rows, makes
 * one kind of change and reads the result back through the store, or through a raw connection
 * where the file itself matters. Two pieces of stored state run through most of it: the isSerial
 * flag, which is false where older messages may be missing below a row, and the highest version
 * kept per kind. init() empties the shared file before a test, and connections belong to threads,
 * so they are closed before a file is looked at from outside.
 */
#include "tests/support/FakeStoreDamageNotice.h"
#include "tests/support/StoreFileRaw.h"
#include "tests/support/TestStores.h"

#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "im/store/ChatRecordHubLookup.h"
#include "im/store/DBChatRecord.h"
#include "storage/DBManager.h"
#include "storage/StoreDamage.h"

#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <thread>

namespace {

// Serves both as the logged-in user and as the sender of own messages. The two must match, as the
// store keeps unread numbers for own messages in a sync batch and not for those of others.
const QString kMe = QStringLiteral("me");
// A version squeezed through 32 bits on its way to the file or back would return as 705032704.
constexpr qint64 kBig = Q_INT64_C(5000000000); // above 2^31

// A record as the server delivers it in a sync. tempId is left unset, unlike in sendInfo(), so a
// test that needs the client id has to add it.
ActRecordInfo rec(const QString& id, qint64 version, const QString& chat = QStringLiteral("peer"),
                  const QString& sender = QStringLiteral("peer"), bool serial = true) {
    ActRecordInfo r;
    r.id = id;
    r.chatObjectId = chat;
    r.senderId = sender;
    r.body = QStringLiteral("body of ") + id;
    r.version = version;
    // Time rises with version, so both sort keys agree unless a test sets recordTime itself.
    r.recordTime = 1600000000000 + version;
    r.isSendSucc = true;
    r.isSerial = serial;
    return r;
}

// An own message as the client stores it. Id and temporary id are equal until a test separates
// them, the state of a message before the server has named it.
MsgSendInfo sendInfo(const QString& id, qint64 version, bool sent = true, bool serial = true,
                     const QString& chat = QStringLiteral("peer")) {
    MsgSendInfo m;
    m.id = id;
    m.tempId = id;
    m.chatObjectId = chat;
    m.senderId = kMe;
    m.body = QStringLiteral("text");
    m.version = version;
    m.recordTime = 1600000000000 + version;
    m.isSendSucc = sent;
    m.isSerial = serial;
    return m;
}

QStringList idsOf(const QList<MsgSendInfo>& list) {
    QStringList out;
    for (const MsgSendInfo& m : list)
        out << m.id;
    return out;
}

// Repeated ids are kept, which the sync tests need: a batch that brings one new id twice reports
// it twice.
QStringList idsOf(const QList<ActRecordInfo>& list) {
    QStringList out;
    for (const ActRecordInfo& m : list)
        out << m.id;
    return out;
}

// The version-13 layout: the same tables without the indexes.
void seedTables(StoreFileRaw& raw, bool withRows) {
    // The column order matters, because the INSERT below gives its 13 values by position.
    const char* cols = "(ID VARCHAR PRIMARY KEY,TEMP_ID VARCHAR,CHAT_OBJECT_ID VARCHAR,RECORD_TYPE INTEGER,"
                       "SENDER_ID VARCHAR,RECORD_BODY NVARCHAR,RECORD_TIME INTEGER,RECORD_DEVTP INTEGER,"
                       "RECORD_SEND_SUCC INTEGER,RECORD_IS_SERIAL INTEGER,RECORD_IS_READED INTEGER,VERSION "
                       "INTEGER,SESSION_TYPE INTEGER)";
    for (const char* t : {"TBL_RECORD_PRI", "TBL_RECORD_GRP", "TBL_RECORD_OA"})
        QVERIFY(raw.run(QStringLiteral("CREATE TABLE ") + t + cols));
    QVERIFY(
        raw.run("CREATE TABLE TBL_UNREAD_NUM( MSG_ID VARCHAR PRIMARY KEY,MSG_VERSION INTEGER,CHAT_ID VARCHAR,"
                "CHAT_TYPE INTEGER,UNREAD_NUM INTEGER)"));
    QVERIFY(raw.run("CREATE TABLE TBL_UNREAD_USER( MSG_ID VARCHAR,CHAT_ID VARCHAR,CHAT_TYPE INTEGER,USER_ID "
                    "VARCHAR,IS_READED INTEGER)"));
    QVERIFY(raw.run("CREATE TABLE TBL_MAX_VERSION(TBL_NAME VARCHAR PRIMARY KEY,MAX_VERSION INTEGER)"));
    if (withRows) {
        // One row at version 7 and a matching highest version. Reading 7 back later shows that the
        // store took over both tables and not just the records.
        QVERIFY(raw.run(
            "INSERT INTO TBL_RECORD_PRI VALUES('old1','old1','peer',1,'peer','kept',1,1,1,1,0,7,10001)"));
        QVERIFY(raw.run("INSERT INTO TBL_MAX_VERSION VALUES('TBL_RECORD_PRI',7)"));
    }
}

} // namespace

class tst_ChatRecordStore : public QObject {
    Q_OBJECT
    FakeStoreDamageNotice m_damage;
    // Takes the address of m_damage, which therefore has to be declared first: members are built
    // in order of declaration and destroyed in reverse, so the notice outlives the stores that
    // report to it.
    TestStores m_stores{&m_damage};
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void schemaOnOpen_data();
    void schemaOnOpen();
    void kindsWithoutTableRefuse();
    void singleRecordsByIdAndTempId();
    void storedIdsByIdOrTempId_data();
    void storedIdsByIdOrTempId();
    void deleteAndReadFlags();
    void acknowledgement_data();
    void acknowledgement();
    void lastRecordsOfConversationList();
    void syncBatch_data();
    void syncBatch();
    void earlyPageContinuity_data();
    void earlyPageContinuity();
    void gapIsFoundAndClosed();
    void pagesBeforeVersion_data();
    void pagesBeforeVersion();
    void ascendingPagesAndLastPerChat();
    void unreadRangesAndUsers();
    void hubReadsTheNewestRecord();
    void threadsSeeEachOthersCommits();
    void fileAnotherKeyWroteIsSetAsideWhole();

private:
    // Gives a path that no earlier call returned, so a schema test starts without a file.
    QString nextPath();
    DBChatRecord& store();

    QTemporaryDir m_dir;
    int m_n = 0;
    QString m_path;
    // Rebuilt by init() and dropped by cleanup(), so it is set for the whole body of a test.
    std::unique_ptr<DBChatRecord> m_store;
};

void tst_ChatRecordStore::initTestCase() {
    QVERIFY(m_dir.isValid());
    setUserId(kMe);
}

QString tst_ChatRecordStore::nextPath() { return m_dir.filePath(QStringLiteral("chat%1.db").arg(++m_n)); }

void tst_ChatRecordStore::init() {
    // Opening a keyed file costs a key derivation: the tests of the operations share one file,
    // emptied before each; the schema tests get files of their own.
    const QByteArray name = QTest::currentTestFunction();
    // Matched by function name: a new test that seeds, damages or expects a missing file has to be
    // added here, or it runs on the shared one.
    const bool ownFile = name == "schemaOnOpen" || name == "kindsWithoutTableRefuse" ||
                         name == "fileAnotherKeyWroteIsSetAsideWhole";
    m_path = ownFile ? nextPath() : m_dir.filePath(QStringLiteral("shared.db"));
    // Constructing the store does not touch the disk; the file is opened by the first operation.
    // That lets schemaOnOpen() seed an old layout at m_path after this line.
    m_store.reset(new DBChatRecord(QStringLiteral("_chat_record_db_"), m_path, QStringLiteral("pw"), 14));
    if (!ownFile) {
        // Opened by hand to get a connection name for the plain DELETE statements; the first open
        // also creates the tables they empty.
        const QString conn = m_store->open();
        QVERIFY(!conn.isEmpty());
        // TBL_MAX_VERSION is emptied too, since a highest version left by an earlier test would
        // hide a smaller one written by the next.
        for (const char* t : {"TBL_RECORD_PRI", "TBL_RECORD_GRP", "TBL_RECORD_OA", "TBL_UNREAD_NUM",
                              "TBL_UNREAD_USER", "TBL_MAX_VERSION"})
            QVERIFY(m_store->Update(conn, QStringLiteral("DELETE FROM ") + t));
        // Paired with the open() above, as the store's own operations are to run on connections
        // they open themselves.
        SqliteHelperV2::close(conn);
    }
}

void tst_ChatRecordStore::cleanup() { m_store.reset(); }

DBChatRecord& tst_ChatRecordStore::store() { return *m_store; }

// The rows cover each way a file can be met: absent, one version behind, too old to keep, newer
// than the 14 asked for, and without any version row.
void tst_ChatRecordStore::schemaOnOpen_data() {
    QTest::addColumn<int>("fileVersion"); // -2: no file; -1: tables without DB_VER
    QTest::addColumn<QString>("dbVerAfter");
    QTest::addColumn<bool>("rowsKept");
    QTest::addColumn<bool>("indexesMade");
    QTest::newRow("new file") << -2 << "14" << false << true;
    QTest::newRow("13 keeps rows, adds indexes") << 13 << "14" << true << true;
    // One step further back than 13 and the old row is gone: the tables are made anew.
    QTest::newRow("12 starts empty") << 12 << "14" << false << true;
    // Opened with 14, a file marked 15 keeps its mark and its rows and gets no indexes, so a later
    // layout is not rewritten by an earlier one.
    QTest::newRow("newer file used as it is") << 15 << "15" << true << false;
    QTest::newRow("tables without version row") << -1 << "14" << true << true;
}

// Seeds the file raw, lets the store open it, then inspects it raw again. The order counts,
// because the upgrade happens inside the store's first operation.
void tst_ChatRecordStore::schemaOnOpen() {
    QFETCH(int, fileVersion);
    QFETCH(QString, dbVerAfter);
    QFETCH(bool, rowsKept);
    QFETCH(bool, indexesMade);
    if (fileVersion != -2) {
        // Lives in this block so that the raw connection is gone before the store opens the same
        // file.
        StoreFileRaw raw(m_path);
        QVERIFY(raw.ok());
        seedTables(raw, true);
        if (fileVersion >= 0) {
            QVERIFY(raw.run("CREATE TABLE DB_VER(VERSION VARCHAR(10))"));
            QVERIFY(raw.run(QStringLiteral("INSERT INTO DB_VER VALUES(%1)").arg(fileVersion)));
        }
    }
    // A value the store would not return. It tells an absent entry, which leaves the variable
    // alone, from a stored 0.
    qint64 max = -5;
    // The first call on the store, and so the one that creates or upgrades the file. It succeeds
    // even when no highest version is stored.
    QVERIFY(store().getMaxVersion(1, max));
    // The store's connection stays open for the thread after a call; it is closed here before the
    // file is read from outside.
    SqliteHelperV2::closeThreadConnections();

    StoreFileRaw raw(m_path);
    QCOMPARE(raw.one("SELECT * FROM DB_VER").toString(), dbVerAfter);
    // Files of the rollback journal, older or newer, move to the write-ahead log with their rows.
    QCOMPARE(raw.one("PRAGMA journal_mode").toString(), QString("wal"));
    const QStringList tables = raw.names("table");
    for (const char* t : {"TBL_RECORD_PRI", "TBL_RECORD_GRP", "TBL_RECORD_OA", "TBL_UNREAD_NUM",
                          "TBL_UNREAD_USER", "TBL_MAX_VERSION"})
        QVERIFY2(tables.contains(QString::fromLatin1(t)), t);
    const QStringList indexes = raw.names("index");
    for (const char* i : {"pri_index_temp_id", "pri_index_chat_obj_id", "grp_index_temp_id",
                          "grp_index_chat_obj_id", "oa_index_temp_id", "oa_index_chat_obj_id"})
        QCOMPARE(indexes.contains(QString::fromLatin1(i)), indexesMade);
    // The seeded row old1 is the sole candidate, so the count is 1 when the upgrade keeps rows and
    // 0 when it starts over.
    QCOMPARE(raw.one("SELECT COUNT(*) FROM TBL_RECORD_PRI").toInt(), rowsKept ? 1 : 0);
    QCOMPARE(max, rowsKept ? qint64(7) : qint64(-5));
    if (rowsKept)
        QCOMPARE(raw.one("SELECT RECORD_BODY FROM TBL_RECORD_PRI WHERE ID='old1'").toString(),
                 QString("kept"));
}

// Kinds 1 to 3 have tables; 0 and 4 are the neighbours on either side. The refusal has to come
// before the file is opened, which the missing file at the end shows.
void tst_ChatRecordStore::kindsWithoutTableRefuse() {
    for (int kind : {0, 4}) {
        MsgSendInfo m = sendInfo("a", 1);
        // Starting values that a refused call must leave as they are; they are compared again at
        // the end of the loop.
        qint64 v = 3;
        int count = 9;
        QList<MsgSendInfo> list;
        QList<ActRecordInfo> out;
        QMap<QString, MsgSendInfo> perChat;
        QVERIFY(!store().insertRecord(kind, m));
        QVERIFY(!store().updateRecord(kind, m));
        QVERIFY(!store().deleteRecord(kind, "a"));
        QVERIFY(!store().getRecordCount(kind, "peer", count));
        QVERIFY(!store().getMaxVersion(kind, v));
        QVERIFY(!store().setMaxVersion(kind, 5));
        QVERIFY(!store().getRecordById(kind, "a", m));
        QVERIFY(!store().updateRecordForRsp(m, 0, kind));
        QVERIFY(!store().updateRecordForSync({rec("a", 1)}, kind, out));
        QVERIFY(!store().updateEarlyRecord({rec("a", 1)}, -1, 2, kind));
        QVERIFY(!store().getRecordsBeforeVersion(kind, "peer", QString(), 0, 10, list));
        QVERIFY(!store().getLastRecordPerChat(kind, perChat));
        QCOMPARE(v, qint64(3));
        QCOMPARE(count, 9);
    }
    QVERIFY(!QFile::exists(m_path)); // nothing was opened
}

// Follows one record through insert, lookup by either id, and update, then checks how the newest
// of two equal versions is chosen.
void tst_ChatRecordStore::singleRecordsByIdAndTempId() {
    MsgSendInfo m = sendInfo("srv-1", kBig);
    m.tempId = "tmp-1";
    // Quotes, a semicolon and a comment mark would break or change a statement pasted together as
    // text; the body has to return unaltered.
    m.body = "it's \"quoted\" ' ; DROP TABLE TBL_RECORD_PRI; --";
    m.recordType = 5;
    m.devType = 3;
    m.sessionType = 10001;
    QVERIFY(store().insertRecord(1, m));
    QVERIFY(!store().insertRecord(1, m)); // same ID

    // One lookup serves both ids, so callers can use the client's id after the server has given
    // the message another.
    for (const QString& key : {QStringLiteral("srv-1"), QStringLiteral("tmp-1")}) {
        MsgSendInfo back;
        QVERIFY2(store().getRecordById(1, key, back), qPrintable(key));
        QCOMPARE(back.id, QString("srv-1"));
        QCOMPARE(back.tempId, QString("tmp-1"));
        QCOMPARE(back.body, m.body);
        QCOMPARE(back.version, kBig);
        QCOMPARE(back.recordType, 5);
        QCOMPARE(back.devType, 3);
        // The record has no row in the unread table, and -1 is how that is reported.
        QCOMPARE(back.unreadNum, -1);
        QVERIFY(back.isSendSucc);
    }
    // A failed lookup must not clear the caller's object, so it is filled beforehand and compared
    // afterwards.
    MsgSendInfo untouched;
    untouched.body = "keep";
    QVERIFY(!store().getRecordById(1, "nope", untouched));
    QCOMPARE(untouched.body, QString("keep"));

    // Two rows of one version: the later time is the newest.
    MsgSendInfo a = sendInfo("a", 50);
    MsgSendInfo b = sendInfo("b", 50);
    // Ten milliseconds later with the same version 50, so time alone decides between a and b.
    b.recordTime = a.recordTime + 10;
    a.chatObjectId = b.chatObjectId = "same";
    QVERIFY(store().insertRecord(1, a));
    QVERIFY(store().insertRecord(1, b));
    MsgSendInfo last;
    QVERIFY(store().getLastRecord(1, "same", last));
    QCOMPARE(last.id, QString("b"));

    m.body = "changed";
    // Changed along with the body to show that an update leaves the row in its conversation.
    m.chatObjectId = "other";
    QVERIFY(store().updateRecord(1, m));
    MsgSendInfo back;
    QVERIFY(store().getRecordById(1, "srv-1", back));
    QCOMPARE(back.body, QString("changed"));
    QCOMPARE(back.chatObjectId, QString("peer")); // not changed by updateRecord
}

// The answer contains the keys as they were asked, not the ids of the rows found: "srv-1" and
// "tmp-1" name one row and both come back. Unknown and empty keys are left out without failing the
// call.
void tst_ChatRecordStore::storedIdsByIdOrTempId_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("by id") << 1 << QStringList{"srv-1"} << true << QStringList{"srv-1"};
    QTest::newRow("by temp id") << 1 << QStringList{"tmp-1"} << true << QStringList{"tmp-1"};
    QTest::newRow("mixed, unknown and empty") << 1 << QStringList{"nope", "", "tmp-1", "srv-2", "srv-1"}
                                              << true << QStringList{"srv-1", "srv-2", "tmp-1"};
    // Ids are looked up in the table of the given kind alone, so a group record stays unknown to
    // kind 1.
    QTest::newRow("other kind's record") << 1 << QStringList{"grp-1"} << true << QStringList{};
    QTest::newRow("group kind") << 2 << QStringList{"grp-1", "srv-1"} << true << QStringList{"grp-1"};
    QTest::newRow("nothing asked") << 1 << QStringList{} << true << QStringList{};
    QTest::newRow("kind without table") << 0 << QStringList{"srv-1"} << false << QStringList{};
}

void tst_ChatRecordStore::storedIdsByIdOrTempId() {
    QFETCH(int, kind);
    QFETCH(QStringList, asked);
    QFETCH(bool, ok);
    QFETCH(QStringList, found);
    MsgSendInfo acked = sendInfo("srv-1", 10);
    acked.tempId = "tmp-1";
    QVERIFY(store().insertRecord(1, acked));
    QVERIFY(store().insertRecord(1, sendInfo("srv-2", 11)));
    QVERIFY(store().insertRecord(2, sendInfo("grp-1", 12)));
    QSet<QString> out;
    QCOMPARE(store().getStoredIds(kind, asked, out), ok);
    // A QSet has no fixed order; sorting makes it comparable with the expected list.
    QStringList sorted = out.values();
    sorted.sort();
    QCOMPARE(sorted, found);
}

// The versions are chosen around the bound 11: 10 and 4 fall below it and are marked read, 20 lies
// above, and the voice row at 5 is below but exempt because of its type.
void tst_ChatRecordStore::deleteAndReadFlags() {
    MsgSendInfo acked = sendInfo("srv", 10);
    acked.tempId = "tmp";
    QVERIFY(store().insertRecord(1, acked));
    MsgSendInfo voice = sendInfo("voice", 5);
    // Record type 2 is passed over when a whole conversation is marked read, and has to be marked
    // by its id.
    voice.recordType = 2;
    QVERIFY(store().insertRecord(1, voice));
    QVERIFY(store().insertRecord(1, sendInfo("older", 4)));
    QVERIFY(store().insertRecord(1, sendInfo("newer", 20)));

    // A bound of 0 is refused instead of being taken as a request that matches nothing.
    QVERIFY(!store().setReadedBeforeVersion(1, "peer", 0));
    QVERIFY(store().setReadedBeforeVersion(1, "peer", 11));
    // Reads the flag back from the store on each call, so it shows the stored state and not that
    // of the objects above.
    auto readOf = [&](const QString& id) {
        MsgSendInfo m;
        store().getRecordById(1, id, m);
        return m.isReaded;
    };
    QVERIFY(readOf("srv"));
    QVERIFY(readOf("older"));
    QVERIFY(!readOf("voice"));
    QVERIFY(!readOf("newer"));

    // A list holding nothing but empty ids succeeds and changes no row.
    QVERIFY(store().setReadedByIds(1, {QString(), QString()}));
    QVERIFY(!readOf("newer"));
    QVERIFY(store().setReadedByIds(1, {"voice"}));
    QVERIFY(readOf("voice"));

    int count = -1;
    QVERIFY(store().getRecordCount(1, "peer", count));
    QCOMPARE(count, 4);
    QVERIFY(store().deleteRecord(1, "tmp")); // found by its temporary id
    QVERIFY(store().getRecordCount(1, "peer", count));
    QCOMPARE(count, 3);
    // Without an id there is nothing to name the row, and the call fails; the three rows left are
    // still there for the next step.
    QVERIFY(!store().deleteRecord(1, QString()));
    QVERIFY(store().deleteChatRecords(1, "peer"));
    QVERIFY(store().getRecordCount(1, "peer", count));
    QCOMPARE(count, 0);
}

// Two results are worked out from the named predecessor and the stored maximum. The row is serial
// if a sent record has the predecessor's version; the maximum moves up and not down, so an
// acknowledgement at 150 leaves a stored 200 in place.
void tst_ChatRecordStore::acknowledgement_data() {
    QTest::addColumn<qint64>("storedMax");
    QTest::addColumn<qint64>("prevVersion");
    QTest::addColumn<qint64>("ackVersion");
    QTest::addColumn<bool>("serial");
    QTest::addColumn<qint64>("maxAfter");
    QTest::newRow("predecessor stored and sent")
        << qint64(100) << qint64(100) << qint64(101) << true << qint64(101);
    QTest::newRow("predecessor missing") << qint64(100) << qint64(99) << qint64(101) << false << qint64(101);
    // Version 60 exists, but as the "unsent" row, and a message the server has not confirmed does
    // not count as a predecessor.
    QTest::newRow("predecessor stored but unsent")
        << qint64(100) << qint64(60) << qint64(101) << false << qint64(101);
    QTest::newRow("version below max") << qint64(200) << qint64(100) << qint64(150) << true << qint64(200);
    QTest::newRow("above 2^31") << kBig << kBig << kBig + 1 << true << kBig + 1;
}

void tst_ChatRecordStore::acknowledgement() {
    QFETCH(qint64, storedMax);
    QFETCH(qint64, prevVersion);
    QFETCH(qint64, ackVersion);
    QFETCH(bool, serial);
    QFETCH(qint64, maxAfter);
    QVERIFY(store().setMaxVersion(1, storedMax));
    // A sent record at the named predecessor, unless the row says it is missing or unsent.
    const bool noSentPredecessor = prevVersion == 99 || prevVersion == 60;
    QVERIFY(store().insertRecord(1, sendInfo("before", noSentPredecessor ? 98 : prevVersion)));
    QVERIFY(store().insertRecord(1, sendInfo("unsent", 60, false)));
    // The own message as the chat window stored it.
    MsgSendInfo pending = sendInfo("client-id", storedMax, false, true);
    QVERIFY(store().insertRecord(1, pending));

    // The copy keeps tempId "client-id", by which the stored row is found; the id, version and
    // time are the server's.
    MsgSendInfo ack = pending;
    ack.id = "server-id";
    ack.version = ackVersion;
    ack.recordTime = 42;
    ack.isSendSucc = true;
    ack.unreadNum = 1;
    QVERIFY(store().updateRecordForRsp(ack, prevVersion, 1));

    MsgSendInfo back;
    // Looked up by the client's id although the row now has the server's, as a chat window that
    // knows just the first would do.
    QVERIFY(store().getRecordById(1, "client-id", back));
    QCOMPARE(back.id, QString("server-id"));
    QCOMPARE(back.tempId, QString("client-id"));
    QCOMPARE(back.version, ackVersion);
    QCOMPARE(back.recordTime, qint64(42));
    QCOMPARE(back.isSerial, serial);
    QCOMPARE(back.unreadNum, 1);
    qint64 max = 0;
    QVERIFY(store().getMaxVersion(1, max));
    QCOMPARE(max, maxAfter);
}

// Here the store works out isSerial for the last message of each conversation, from the previous
// version the server names and the records already present.
void tst_ChatRecordStore::lastRecordsOfConversationList() {
    QVERIFY(!store().updateLastRecordForSync({}, 2));
    QVERIFY(store().insertRecord(2, sendInfo("stored", 30, true, true, "g1")));
    // Gives "replaced" an unread row in conversation g1 first. The list then brings the same id
    // for g5 from another sender, and the old unread number must not stick to it.
    ActRecordInfo unreadOwn = rec("replaced", 35, "g1", kMe);
    unreadOwn.unreadNum = 4;
    QList<ActRecordInfo> ignored;
    QVERIFY(store().updateRecordForSync({unreadOwn}, 2, ignored));

    auto last = [](const QString& id, qint64 version, qint64 prev, const QString& chat,
                   const QString& sender) {
        ActLastRecordInfo r;
        // Assigns the shared base part in one go; the fields that the derived type adds are set
        // after it.
        static_cast<ActRecordInfo&>(r) = rec(id, version, chat, sender);
        r.isSerial = false; // the store decides
        r.prevVersion = prev;
        return r;
    };
    // A previous version of -1, or one equal to the record's own (41 and 41), means nothing comes
    // before it: serial. 999 and 1 are not stored: not serial. 50 counts for "second" because
    // "first" was stored a step earlier in the same list, so the order of these two matters; 30
    // was there from the start.
    const QList<ActLastRecordInfo> list = {
        last("no-prev", 40, -1, "g2", "x"),      last("own-prev", 41, 41, "g3", "x"),
        last("first", 50, 999, "g4", "x"),       last("second", 51, 50, "g4", "x"),
        last("after-stored", 60, 30, "g1", "x"), last("replaced", 36, 1, "g5", "other"),
    };
    QVERIFY(store().updateLastRecordForSync(list, 2));
    const QMap<QString, bool> serial = {{"no-prev", true}, {"own-prev", true},     {"first", false},
                                        {"second", true},  {"after-stored", true}, {"replaced", false}};
    for (auto it = serial.cbegin(); it != serial.cend(); ++it) {
        MsgSendInfo m;
        QVERIFY2(store().getRecordById(2, it.key(), m), qPrintable(it.key()));
        QVERIFY2(m.isSerial == it.value(), qPrintable(it.key()));
    }
    MsgSendInfo replaced;
    QVERIFY(store().getRecordById(2, "replaced", replaced));
    QCOMPARE(replaced.chatObjectId, QString("g5"));
    QCOMPARE(replaced.unreadNum, -1); // its unread row went with it
    qint64 max = 0;
    QVERIFY(store().getMaxVersion(2, max));
    // The highest version in the list, not the last one handled, which is 36.
    QCOMPARE(max, qint64(60));
}

// The store starts with three rows, s1, s2 and client, and a highest version of 100. rowsAfter
// shows whether a record was added or matched to a stored one, newIds what the caller is told to
// treat as new.
void tst_ChatRecordStore::syncBatch_data() {
    QTest::addColumn<QStringList>("batch"); // "id:version[:tempId[:sender]]"
    QTest::addColumn<QStringList>("newIds");
    QTest::addColumn<qint64>("maxAfter");
    QTest::addColumn<int>("rowsAfter");
    QTest::newRow("all stored already") << QStringList{"s1:10", "s2:11"} << QStringList{} << qint64(100) << 3;
    QTest::newRow("two stored, one new")
        << QStringList{"s1:10", "n1:101", "s2:11"} << QStringList{"n1"} << qint64(101) << 4;
    // The temporary id leads to the stored row "client", which is updated in place: three rows
    // stay three and nothing is reported as new.
    QTest::newRow("own message back with its client id")
        << QStringList{"srv:102:client:me"} << QStringList{} << qint64(102) << 3;
    QTest::newRow("versions below the max")
        << QStringList{"n1:5", "n2:6"} << QStringList{"n1", "n2"} << qint64(100) << 5;
    // Both are reported as new, yet one row is kept, with the first version 103. The maximum still
    // goes to 104, taken from the whole batch.
    QTest::newRow("same id twice") << QStringList{"d:103", "d:104"} << QStringList{"d", "d"} << qint64(104)
                                   << 4;
    // x1 is unknown, but its client id s1 names a stored row. No row is added, and x1 has to be
    // found afterwards, so the existing row answers for it.
    QTest::newRow("new id, client id of a stored row")
        << QStringList{"x1:105:s1"} << QStringList{} << qint64(105) << 3;
    QTest::newRow("own twice without client id")
        << QStringList{"o:105::me", "o:106::me"} << QStringList{"o", "o"} << qint64(106) << 4;
}

// Turns each spec into a record, hands the batch over at once, then compares the reported ids, the
// maximum, the row count and the unread numbers.
void tst_ChatRecordStore::syncBatch() {
    QFETCH(QStringList, batch);
    QFETCH(QStringList, newIds);
    QFETCH(qint64, maxAfter);
    QFETCH(int, rowsAfter);
    QVERIFY(store().setMaxVersion(1, 100));
    QVERIFY(store().insertRecord(1, sendInfo("s1", 10)));
    QVERIFY(store().insertRecord(1, sendInfo("s2", 11)));
    QVERIFY(store().insertRecord(1, sendInfo("client", 100, false)));

    QList<ActRecordInfo> records;
    for (const QString& spec : batch) {
        // Empty parts survive the split: "o:105::me" gives four parts with an empty temporary id
        // in the third.
        const QStringList p = spec.split(':');
        ActRecordInfo r =
            rec(p.at(0), p.at(1).toLongLong(), "peer", p.size() > 3 ? p.at(3) : QString("peer"));
        if (p.size() > 2)
            r.tempId = p.at(2);
        r.unreadNum = 2;
        records << r;
    }
    // Something left from an earlier call: the store has to empty the list before it reports, or
    // "stale" would turn up among the new ids.
    QList<ActRecordInfo> out = {rec("stale", 1)};
    QVERIFY(store().updateRecordForSync(records, 1, out));
    QCOMPARE(idsOf(out), newIds);
    qint64 max = 0;
    QVERIFY(store().getMaxVersion(1, max));
    QCOMPARE(max, maxAfter);
    int rows = 0;
    QVERIFY(store().getRecordCount(1, "peer", rows));
    QCOMPARE(rows, rowsAfter);

    for (const ActRecordInfo& r : records) {
        MsgSendInfo back;
        QVERIFY(store().getRecordById(1, r.id, back));
        // All records arrive with an unread number of 2, but it is kept for own messages; a
        // received one reads back as -1.
        QCOMPARE(back.unreadNum, r.senderId == kMe ? 2 : -1);
    }
    MsgSendInfo first;
    // The second record of the pair, at 104, must not overwrite the first.
    if (batch.first().startsWith("d:")) {
        QVERIFY(store().getRecordById(1, "d", first));
        QCOMPARE(first.version, qint64(103));
    }
    // An empty batch is refused, not treated as a sync that brought nothing.
    QVERIFY(!store().updateRecordForSync({}, 1, out));
}

// nextVersion is what the server names as the version below the page, -1 when there is none. The
// page joins the stored history if a sent record has that version.
void tst_ChatRecordStore::earlyPageContinuity_data() {
    QTest::addColumn<qint64>("nextVersion");
    QTest::addColumn<bool>("lowestSerial");
    QTest::newRow("start of the conversation") << qint64(-1) << true;
    QTest::newRow("predecessor stored and sent") << qint64(20) << true;
    QTest::newRow("predecessor stored but unsent") << qint64(21) << false;
    QTest::newRow("predecessor missing") << qint64(19) << false;
}

void tst_ChatRecordStore::earlyPageContinuity() {
    QFETCH(qint64, nextVersion);
    QFETCH(bool, lowestSerial);
    // Stored under another conversation on purpose: the predecessor is looked up by version in the
    // table of the kind, not within the conversation, and still counts.
    QVERIFY(store().insertRecord(1, sendInfo("sent20", 20, true, true, "elsewhere")));
    QVERIFY(store().insertRecord(1, sendInfo("unsent21", 21, false)));
    QVERIFY(store().insertRecord(1, sendInfo("top", 40, true, false))); // top of the gap
    QVERIFY(store().setMaxVersion(1, 40));

    // Two records share the lowest version: only the first gets the computed flag.
    QList<ActRecordInfo> page = {rec("p32", 32, "peer", "peer", false),
                                 rec("p30a", 30, "peer", "peer", !lowestSerial),
                                 rec("p30b", 30, "peer", "peer", false)};
    // 40 is the version the page was requested below. The row "top" at that version loses its gap
    // mark, since the page now fills the space under it.
    QVERIFY(store().updateEarlyRecord(page, nextVersion, 40, 1));

    auto serialOf = [&](const QString& id) {
        MsgSendInfo m;
        store().getRecordById(1, id, m);
        return m.isSerial;
    };
    QCOMPARE(serialOf("p30a"), lowestSerial);
    QCOMPARE(serialOf("p30b"), false);
    QCOMPARE(serialOf("p32"), false);
    QCOMPARE(serialOf("top"), true); // the gap above the page is closed
    qint64 max = 0;
    QVERIFY(store().getMaxVersion(1, max));
    // Older history was added, so the highest version has no reason to move.
    QCOMPARE(max, qint64(40)); // untouched

    // The unread fetch keeps the gap top as it was.
    QVERIFY(store().insertRecord(1, sendInfo("top2", 50, true, false)));
    // Works out the flag of the lowest record in the same way, but takes no upper version, so
    // there is no gap top to close.
    QVERIFY(store().updateUnreadRecordForSync({rec("u45", 45, "peer", kMe, false)}, nextVersion, 1));
    QCOMPARE(serialOf("u45"), lowestSerial);
    QCOMPARE(serialOf("top2"), false);
}

// Plays the two sides of a gap: finding its bounds, which say what to fetch, and storing the
// fetched page, after which the history reads as one piece.
void tst_ChatRecordStore::gapIsFoundAndClosed() {
    // Stored: 1..3 continuous, then 10 with a gap below it, then 11.
    for (qint64 v : {1, 2, 3})
        QVERIFY(store().insertRecord(1, sendInfo(QString("c%1").arg(v), v)));
    QVERIFY(store().insertRecord(1, sendInfo("gapTop", 10, true, false)));
    QVERIFY(store().insertRecord(1, sendInfo("c11", 11)));
    qint64 top = -1;
    qint64 bottom = 0;
    // Searching down from version 11, the first row marked as not serial is gapTop at 10, the
    // upper bound of the gap.
    QVERIFY(store().getLastGapVersion(1, "peer", 11, top));
    QCOMPARE(top, qint64(10));
    // The lower bound is the newest stored row beneath the top, c3. What is missing therefore lies
    // between 3 and 10.
    QVERIFY(store().getLastSerialVersion(1, "peer", top, bottom));
    QCOMPARE(bottom, qint64(3));

    QList<MsgSendInfo> page;
    QVERIFY(store().getRecordsBeforeVersion(1, "peer", QString(), 0, 10, page));
    QCOMPARE(idsOf(page), QStringList({"c11", "gapTop"})); // nothing below the open gap

    // The server fills 4..9; the oldest joins version 3.
    QList<ActRecordInfo> fill;
    // Newest first, the order of a server page. Six records, 9 down to 4.
    for (qint64 v = 9; v >= 4; --v)
        fill << rec(QString("f%1").arg(v), v);
    // The predecessor 3 is stored and sent, so f4 joins it, and the row at top becomes serial.
    QVERIFY(store().updateEarlyRecord(fill, 3, top, 1));
    qint64 again = -1;
    QVERIFY(store().getLastGapVersion(1, "peer", 11, again));
    // No row on the way down is marked any more, and -1 stands for that.
    QCOMPARE(again, qint64(-1));
    page.clear();
    QVERIFY(store().getRecordsBeforeVersion(1, "peer", QString(), 0, 20, page));
    // Three old rows, six fetched ones and the two above the former gap.
    QCOMPARE(page.size(), 11);
}

// A page ends at the first row marked as not serial, and that row still belongs to it. What
// matters besides is whether the anchor, given by id or temporary id, is met in the rows read.
void tst_ChatRecordStore::pagesBeforeVersion_data() {
    QTest::addColumn<QString>("anchor");
    QTest::addColumn<qint64>("version");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("ids");
    // Stored newest first: r6(1) r5(0) r4(1) r3(1) r2(1) r1(1); r4 was sent as "t4".
    QTest::newRow("no anchor stops at the gap") << "" << qint64(0) << 10 << true << QStringList{"r6", "r5"};
    QTest::newRow("no anchor, count 1") << "" << qint64(0) << 1 << true << QStringList{"r6"};
    // The anchor itself is the top of the gap. Nothing below it may be shown, and the empty page
    // is a success, which a caller can take as a cue to ask the server.
    QTest::newRow("anchor with flag 0") << "r5" << qint64(5) << 10 << true << QStringList{};
    QTest::newRow("anchor by temp id") << "t4" << qint64(4) << 2 << true << QStringList{"r3", "r2"};
    QTest::newRow("anchor by id to the start")
        << "r4" << qint64(4) << 10 << true << QStringList{"r3", "r2", "r1"};
    // At most count + 1 rows are read from the given version down: with version 6 and count 1
    // these are r6 and r5. The anchor r4 is not among them, so the page is empty.
    QTest::newRow("anchor beyond count+1 rows") << "r4" << qint64(6) << 1 << true << QStringList{};
    QTest::newRow("unknown anchor") << "zz" << qint64(6) << 10 << true << QStringList{};
    QTest::newRow("count 0") << "" << qint64(0) << 0 << false << QStringList{};
}

void tst_ChatRecordStore::pagesBeforeVersion() {
    QFETCH(QString, anchor);
    QFETCH(qint64, version);
    QFETCH(int, count);
    QFETCH(bool, ok);
    QFETCH(QStringList, ids);
    for (int v = 1; v <= 6; ++v) {
        // Version 5 gets the flag 0, which puts the gap between r5 and r4.
        MsgSendInfo m = sendInfo(QString("r%1").arg(v), v, true, v != 5);
        if (v == 4)
            m.tempId = "t4";
        QVERIFY(store().insertRecord(1, m));
    }
    // Shares version 3 with r3 but belongs to another conversation, so it must not slip into a
    // page.
    QVERIFY(store().insertRecord(1, sendInfo("x", 3, true, true, "another")));
    QList<MsgSendInfo> out;
    QCOMPARE(store().getRecordsBeforeVersion(1, "peer", anchor, version, count, out), ok);
    QCOMPARE(idsOf(out), ids);
}

// Covers reading by offset from the oldest end, reading a whole conversation, and picking the
// newest record of each conversation.
void tst_ChatRecordStore::ascendingPagesAndLastPerChat() {
    QMap<QString, MsgSendInfo> perChat;
    // With no records in the table the call reports failure, not an empty success.
    QVERIFY(!store().getLastRecordPerChat(1, perChat));
    for (int v = 1; v <= 25; ++v)
        QVERIFY(store().insertRecord(1, sendInfo(QString("a%1").arg(v), v)));
    QVERIFY(store().insertRecord(1, sendInfo("zero1", 0, false, true, "unsent-chat")));
    // b1 is stored before b0 but has the higher version, so storage order and version order
    // disagree.
    QVERIFY(store().insertRecord(1, sendInfo("b1", kBig, true, true, "big")));
    QVERIFY(store().insertRecord(1, sendInfo("b0", 7, true, true, "big")));

    QList<MsgSendInfo> page;
    // A negative offset and a limit of 0 are refused.
    QVERIFY(!store().getRecordsAscending(1, "peer", -1, 20, page));
    QVERIFY(!store().getRecordsAscending(1, "peer", 0, 0, page));
    QVERIFY(store().getRecordsAscending(1, "peer", 0, 20, page));
    QCOMPARE(page.size(), 20);
    QCOMPARE(page.first().id, QString("a1"));
    QCOMPARE(page.last().id, QString("a20"));
    page.clear();
    // Offset 20 of 25 rows leaves five, fewer than the limit, which is a normal last page.
    QVERIFY(store().getRecordsAscending(1, "peer", 20, 20, page));
    QCOMPARE(idsOf(page), QStringList({"a21", "a22", "a23", "a24", "a25"}));

    QList<MsgSendInfo> all;
    QVERIFY(store().getRecordsOfChat(1, "big", all));
    // The whole conversation comes newest first, the reverse of the ascending pages above.
    QCOMPARE(idsOf(all), QStringList({"b1", "b0"}));

    perChat.insert("stale", MsgSendInfo());
    QVERIFY(store().getLastRecordPerChat(1, perChat));
    QCOMPARE(perChat.value("peer").id, QString("a25"));
    QCOMPARE(perChat.value("big").id, QString("b1"));
    QVERIFY(!perChat.contains("unsent-chat")); // highest version 0
    QVERIFY(perChat.contains("stale"));        // appended, not emptied
}

// Sets unread numbers by version range, then stores who has and has not read one message.
void tst_ChatRecordStore::unreadRangesAndUsers() {
    QList<ActRecordInfo> own;
    for (qint64 v : {kBig + 1, kBig + 2, kBig + 3, qint64(9)})
        own << rec(QString("m%1").arg(v), v, "g1", kMe);
    own << rec("other", kBig + 4, "g2", kMe);
    // An own message stored with -1 still gets a row in the unread table; that row is what the
    // range update changes and what getUnreadNums() finds.
    for (ActRecordInfo& r : own)
        r.unreadNum = -1;
    QList<ActRecordInfo> out;
    QVERIFY(store().updateRecordForSync(own, 2, out));

    QVERIFY(!store().updateUnreadNums(QString(), {}));
    IMUnreadNumInfo range;
    // from is the upper end of a range and to the lower one, so this covers kBig + 1 and kBig + 2
    // and leaves out kBig + 3.
    range.from = kBig + 2;
    range.to = kBig + 1;
    range.num = 3;
    IMUnreadNumInfo reversed;
    // Given the other way round. Read as a plain interval, 8 to 10 would hit m9 at version 9,
    // which has to keep its -1.
    reversed.from = 8;
    reversed.to = 10;
    reversed.num = 7;
    QVERIFY(store().updateUnreadNums("g1", {range, reversed}));
    const QString a = QString("m%1").arg(kBig + 1), b = QString("m%1").arg(kBig + 2),
                  c = QString("m%1").arg(kBig + 3);
    QMap<QString, int> nums;
    QVERIFY(store().getUnreadNums({a, b, c, "m9", "unknown"}, nums));
    // Of the five ids asked, "unknown" has no row and is absent from the map, which tells it apart
    // from a stored -1.
    QCOMPARE(nums.size(), 4);
    QCOMPARE(nums.value(a), 3);
    QCOMPARE(nums.value(b), 3);
    QCOMPARE(nums.value(c), -1);
    QCOMPARE(nums.value("m9"), -1); // the reversed range changed nothing
    QVERIFY(!nums.contains("unknown"));
    QVERIFY(!store().getUnreadNums({}, nums));

    QVERIFY(store().setUnreadUsers(a, "g1", 20001, {"u1", "u2"}, {"u3"}));
    // u1 moves from unread to read, and u2 stays unread. Had the second call added to the first,
    // u1 would be in both lists.
    QVERIFY(store().setUnreadUsers(a, "g1", 20001, {"u2"}, {"u1", "u3"})); // replaces
    QStringList unread, read;
    QVERIFY(store().getUnreadUsers(a, unread, read));
    QCOMPARE(unread, QStringList({"u2"}));
    // The order of the read users is not part of what is promised here, so the list is sorted
    // before the comparison.
    read.sort();
    QCOMPARE(read, QStringList({"u1", "u3"}));
    QVERIFY(!store().setUnreadUsers(QString(), "g1", 20001, {}, {}));
}

// Follows an announcement from the free function through the lookup into the shared store and out
// as the hub's signal.
void tst_ChatRecordStore::hubReadsTheNewestRecord() {
    // The spy keeps signal arguments as QVariant, and the enum read from it below has to be known
    // to the meta-type system for that.
    registerHubMetaTypes();
    setApiUserId(kMe);
    ChatRecordHubLookup lookup;
    Qv_PublicSignal hub(nullptr, &lookup);
    // The store behind DBManager, not the one from store(): the lookup reads through the manager,
    // so the rows have to be put there.
    DBChatRecord* shared = DBManager::instance()->chatRecordDb();
    QVERIFY(shared);
    MsgSendInfo older = sendInfo("h1", 7, true, true, "grp");
    MsgSendInfo newest = sendInfo("h2", 8, true, true, "grp");
    newest.recordType = 5;
    newest.body = "the newest";
    QVERIFY(shared->insertRecord(2, older));
    QVERIFY(shared->insertRecord(2, newest));
    // Made before the stores' manager, it reads nothing until it is told of it.
    QVERIFY(!lookup.newestRecord(2, "grp", nullptr));
    lookup.readFrom(m_stores);
    QSignalSpy spy(&hub, &Qv_PublicSignal::sigLastSimpleChatMsg);
    announceLastChatMessage(2, "grp", GROUP_CHAT_WIDGET);
    announceLastChatMessage(2, "nothing", GROUP_CHAT_WIDGET);
    // A conversation without records is announced as well, with an empty text, so the count is 2
    // and not 1.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(2).toString(), kMe);
    QCOMPARE(spy.at(0).at(3).toString(), QString("the newest"));
    // The stored record type 5 arrives as the hub's own enum value.
    QCOMPARE(spy.at(0).at(4).value<UserChatMsgType>(), MSG_TRANSFER);
    QCOMPARE(spy.at(1).at(3).toString(), QString());
    SqliteHelperV2::closeThreadConnections();
}

void tst_ChatRecordStore::threadsSeeEachOthersCommits() {
    // Each thread has a connection of its own; with the write-ahead log a connection reads the
    // snapshot of its statement, so one left unfinished would hide the other thread's rows.
    QVERIFY(store().insertRecord(1, sendInfo("main1", 1)));
    int count = -1;
    QVERIFY(store().getRecordCount(1, "peer", count));
    QCOMPARE(count, 1);
    int seenByWorker = -1;
    bool stored = false;
    // The worker counts before it writes, so it must see the one row the main thread committed,
    // and then stores two more on its own connection.
    std::thread worker([&]() {
        QList<ActRecordInfo> added;
        store().getRecordCount(1, "peer", seenByWorker);
        stored = store().updateRecordForSync({rec("w1", 2), rec("w2", 3)}, 1, added);
        // Has to run in the worker, as it closes the connections of the calling thread.
        SqliteHelperV2::closeThreadConnections();
    });
    // Besides ending the worker, join() makes its writes to seenByWorker and stored visible here,
    // so neither variable needs a lock.
    worker.join();
    QCOMPARE(seenByWorker, 1);
    QVERIFY(stored);
    QVERIFY(store().getRecordCount(1, "peer", count));
    // One row from here and two from the worker. The earlier count on this connection must be
    // finished for the new ones to show.
    QCOMPARE(count, 3);
    qint64 max = -1;
    QVERIFY(store().getMaxVersion(1, max));
    QCOMPARE(max, qint64(3));
}

// The store's key is the client's own for the file: a file it cannot read is damaged for this
// client. It is set aside whole (the key that wrote it still opens it) and a new store is made,
// which the sync fills again; it is never written into.
void tst_ChatRecordStore::fileAnotherKeyWroteIsSetAsideWhole() {
    QVERIFY(store().insertRecord(1, sendInfo("kept", 1)));
    // The file is to be opened next with another key, so neither an open connection nor the first
    // store may still hold it.
    SqliteHelperV2::closeThreadConnections();
    m_store.reset();
    // Forgets notices from earlier tests, so that exactly one is expected below.
    m_damage.setAside.clear();
    {
        // Same path, another key. The first operation meets a file it cannot read, moves it away
        // and goes on with an empty one, so both calls succeed.
        DBChatRecord other(QStringLiteral("_chat_record_db_"), m_path, QStringLiteral("not the key"), 14);
        qint64 max = -1;
        QVERIFY(other.getMaxVersion(1, max));
        QVERIFY(other.insertRecord(1, sendInfo("new", 2)));
    }
    SqliteHelperV2::closeThreadConnections();
    QCOMPARE(m_damage.asides().size(), 1);
    // Opens the file that was set aside. Finding "kept" without "new" shows that the old rows
    // survived and that the second store wrote elsewhere.
    StoreFileRaw raw(m_damage.asides().first());
    QVERIFY(raw.ok());
    QCOMPARE(raw.one("SELECT GROUP_CONCAT(ID) FROM TBL_RECORD_PRI").toString(), QString("kept"));
}

QTEST_GUILESS_MAIN(tst_ChatRecordStore)
#include "tst_ChatRecordStore.moc"
