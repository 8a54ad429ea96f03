/*
 * Runs DbMsgSetting on real files and pins down how the stored version follows from an update, how
 * rows are replaced, what is refused and what is left of a file with an older layout. init()
 * points a new store at a new path for each test function and data row, so no case sees another's
 * rows. The store exists before olderFileIsEmptied() writes its raw tables, so that test depends
 * on the store reading the file no earlier than its first call.
 */
#include "tests/support/StoreFileRaw.h"

#include "im/store/DbMsgSetting.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The two times differ in their milliseconds, so swapped columns or a cut to whole seconds would
// show. The apostrophe in common would end an SQL literal that was not escaped.
SettingContactInfo setting(const QString& id, int type, int version, bool noDisturb) {
    SettingContactInfo s(id, type);
    s.version = version;
    s.isNoDisturb = noDisturb;
    s.userId = QStringLiteral("me");
    s.createTime = Q_INT64_C(1600000000123);
    s.lastUpTime = Q_INT64_C(1600000000456);
    s.common = QStringLiteral("{\"pc\":\"it's\"}");
    return s;
}

} // namespace

class tst_MsgSettingStore : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void storedVersionIsThisReplysHighest_data();
    void storedVersionIsThisReplysHighest();
    void rowsRoundTripAndReplace();
    void refusals();
    void olderFileIsEmptied();

private:
    DbMsgSetting& store() { return *m_store; }

    QTemporaryDir m_dir;
    int m_n = 0;
    QString m_path;
    std::unique_ptr<DbMsgSetting> m_store;
};

void tst_MsgSettingStore::initTestCase() { QVERIFY(m_dir.isValid()); }

void tst_MsgSettingStore::init() {
    m_path = m_dir.filePath(QStringLiteral("setting%1.db").arg(++m_n));
    m_store.reset(new DbMsgSetting(QStringLiteral("_msg_setting_db_"), m_path, QStringLiteral("pw"), 2));
}

void tst_MsgSettingStore::cleanup() {
    // The store goes first, so no object that uses the connections is left when they are closed.
    m_store.reset();
    SqliteHelperV2::closeThreadConnections();
}

void tst_MsgSettingStore::storedVersionIsThisReplysHighest_data() {
    QTest::addColumn<QList<int>>("firstVersions");
    QTest::addColumn<QList<int>>("secondVersions");
    QTest::addColumn<int>("expected");
    QTest::newRow("3 and 7") << QList<int>{3, 7} << QList<int>{} << 7;
    // The row with 7 stays stored, yet the version becomes 5: a later reply's highest replaces the
    // old version even when it is lower.
    QTest::newRow("later reply lower") << QList<int>{3, 7} << QList<int>{5} << 5;
    QTest::newRow("negative versions") << QList<int>{-4} << QList<int>{} << 0;
}

void tst_MsgSettingStore::storedVersionIsThisReplysHighest() {
    QFETCH(QList<int>, firstVersions);
    QFETCH(QList<int>, secondVersions);
    QFETCH(int, expected);
    QCOMPARE(store().getSettingVersion(), -1);
    int n = 0;
    for (const QList<int>& reply : {firstVersions, secondVersions}) {
        // update() refuses an empty list, so a missing second reply has to be skipped.
        if (reply.isEmpty())
            continue;
        QList<SettingContactInfo> list;
        for (int v : reply)
            list << setting(QStringLiteral("c%1").arg(++n), 10001, v, false);
        QVERIFY(store().update(list));
    }
    QCOMPARE(store().getSettingVersion(), expected);
}

void tst_MsgSettingStore::rowsRoundTripAndReplace() {
    QVERIFY(store().update(
        {setting("g1", 20001, 3, true), setting("g1", 20002, 4, false), setting("u1", 10001, 5, true)}));
    SettingContactInfo s;
    QVERIFY(store().getSetting("g1", 20001, s));
    QVERIFY(s.isNoDisturb);
    QCOMPARE(s.contactType, 20001);
    QCOMPARE(s.version, 3);
    QCOMPARE(s.createTime, Q_INT64_C(1600000000123));
    QCOMPARE(s.lastUpTime, Q_INT64_C(1600000000456));
    QCOMPARE(s.common, QString("{\"pc\":\"it's\"}"));
    QCOMPARE(s.userId, QString("me"));
    // The same object is filled again and its flag must turn from true to false: id and type
    // together name a row.
    QVERIFY(store().getSetting("g1", 20002, s));
    QVERIFY(!s.isNoDisturb);

    // A later reply replaces that conversation only.
    QVERIFY(store().update({setting("g1", 20001, 6, false)}));
    QVERIFY(store().getSetting("g1", 20001, s));
    QVERIFY(!s.isNoDisturb);
    QList<SettingContactInfo> all;
    QVERIFY(store().getSettings(all));
    QCOMPARE(all.size(), 3);

    // Only empty ids: nothing cleared, version 0.
    QVERIFY(store().update({setting(QString(), 10001, 9, true)}));
    all.clear();
    QVERIFY(store().getSettings(all));
    QCOMPARE(all.size(), 3);
    // Neither the skipped row's 9 nor the earlier 6 remains as the version.
    QCOMPARE(store().getSettingVersion(), 0);
}

void tst_MsgSettingStore::refusals() {
    QVERIFY(store().update({setting("u1", 10001, 5, true)}));
    // An empty list fails and keeps version 5, unlike a list of rows without ids, which succeeds
    // and stores 0.
    QVERIFY(!store().update({}));
    QCOMPARE(store().getSettingVersion(), 5);
    SettingContactInfo untouched;
    QVERIFY(!store().getSetting(QString(), 10001, untouched));
    QVERIFY(!store().getSetting("nobody", 10001, untouched));
    QCOMPARE(untouched.version, -1);
}

void tst_MsgSettingStore::olderFileIsEmptied() {
    {
        StoreFileRaw raw(m_path);
        QVERIFY(raw.run("CREATE TABLE DB_VER(VERSION VARCHAR(10))"));
        QVERIFY(raw.run("INSERT INTO DB_VER VALUES(1)"));
        QVERIFY(raw.run("CREATE TABLE TBL_SESSION_SETTING_VERSION(SESSION_SETTING_VERSION INTEGER)"));
        QVERIFY(raw.run("INSERT INTO TBL_SESSION_SETTING_VERSION VALUES(8)"));
    }
    // -1 is the answer of a store with no version yet, so the 8 written above is gone.
    QCOMPARE(store().getSettingVersion(), -1);
    QList<SettingContactInfo> all;
    QVERIFY(store().getSettings(all));
    QVERIFY(all.isEmpty());
}

QTEST_GUILESS_MAIN(tst_MsgSettingStore)
#include "tst_MsgSettingStore.moc"
