// The mail data and its neighbours: the mail sync manager pages through the server with the sync
// action and stores each page in the mail store until a page brings nothing; the push manager
// names external contacts from the contact store, which the pickers read directly.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "app/Pinyin.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "mail/actions/MailActionSupport.h"
#include "mail/storage/DbInBoxContact.h"
#include "storage/DBManager.h"
#include "sync/SyncInBoxManager.h"
#include "task/selectors/MailContactReads.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/mail/MailTestEnv.h"
#include "tests/support/TestStores.h"
#include "tests/support/http/HttpTestServer.h"

namespace {

// The server's mails 1 to 120 of "me", one version each, served 50 at a time above the
// client's version.
HttpTestReply scriptedSyncPage(const HttpTestRequest& req) {
    const int above = req.queryValue(QStringLiteral("client_version")).toInt();
    QJsonArray list;
    for (int v = qMax(above + 1, 1); v <= 120 && list.size() < 50; ++v)
        list.append(QJsonObject{
            {"user_id", "me"},
            {"uuid", QStringLiteral("mail-%1").arg(v)},
            {"title", QStringLiteral("第%1封").arg(v)},
            {"version", v},
            {"type", 1},
            {"is_read", v % 2},
            {"receive_date", 1700000000000.0 + v * 60000},
            {"contacts",
             QJsonArray{QJsonObject{{"uuid", "a"}, {"contact", "x@ext.com"}, {"type", "FROM"}}}}});
    const bool more = above + 50 < 120;
    return HttpTestReply::json(
        QJsonDocument(
            QJsonObject{{"result", 0}, {"total", 120}, {"continue", more ? "true" : "false"}, {"list", list}})
            .toJson(QJsonDocument::Compact));
}

} // namespace

class tst_MailSyncHooks : public QObject {
    Q_OBJECT
    // The stores the code under test reads, held as the program's sign-in holds them.
    TestStores m_stores;
    HttpTestServer m_server;
    QTemporaryDir m_dir;
    Qv_PublicSignal m_hub;

private slots:
    void initTestCase() {
        loadPinyinTable();
        registerHubMetaTypes();
        QVERIFY(m_server.start());
        pointClientAt(m_dir.path(), m_server.hostAndPort());
    }

    void beforeSignInNoStoreIsMade() {
        clearSession();
        QVERIFY(DbInBoxContact::signedInNickName(m_stores, "x@ext.com").isEmpty());
        QVERIFY(mailContactsOfStore(m_stores).isEmpty());
        InBoxContactInfo contact;
        QVERIFY(!mailContactOfStore(m_stores, "e1", contact));
        // A sync asks nothing and ends, later, as an empty answer would.
        QSignalSpy ended(&m_hub, &Qv_PublicSignal::sigInBoxSyncEnd);
        SyncInBoxManager manager(m_stores);
        manager.syncInBox();
        QCOMPARE(ended.count(), 0);
        QVERIFY(ended.wait(5000));
        QVERIFY(manager.waitForJobs(5000));
        QVERIFY(!manager.isSyncNow());
        QCOMPARE(m_server.requestCount(), 0);
        // No store was put in place for nobody.
        QVERIFY(!TestStores::override<DBInbox>(nullptr));
        QVERIFY(!TestStores::override<DbInBoxContact>(nullptr));
        QVERIFY(!DBManager::instance()->inboxDb());
    }

    void managerStoresEveryPage() {
        setApiAppKey("key");
        setApiToken("tok");
        setApiUserId("me");
        setUserId("me");
        DBInbox store(m_dir.filePath("inbox.db"), "pw");
        ScopedMailStore<DBInbox> scope(&store);
        m_server.respond("/qtask/api/inbox/mail/sync.json", &scriptedSyncPage);
        QSignalSpy ended(&m_hub, &Qv_PublicSignal::sigInBoxSyncEnd);
        SyncInBoxManager manager(m_stores);
        manager.syncInBox();
        QVERIFY(ended.wait(10000));
        QVERIFY(manager.waitForJobs(5000));
        QCoreApplication::processEvents();
        QCOMPARE(ended.count(), 1);
        QStringList asked;
        for (const HttpTestRequest& r : m_server.requestsTo("/qtask/api/inbox/mail/sync.json"))
            asked << r.queryValue("client_version");
        QCOMPARE(asked, (QStringList{"-1", "50", "100", "120"}));
        QCOMPARE(store.getMaxVersion(), 120);
        QStringList ids;
        QVERIFY(store.getMailIds(ids, MailBoxReceive));
        QCOMPARE(ids.size(), 120);
        InboxMailPage page;
        QVERIFY(store.getMailPage(page, MailBoxReceive, MailNewestFirst, 1, 0));
        QCOMPARE(page.mails.first().id, QStringLiteral("mail-120"));
        QCOMPARE(page.unreadCount, 60);
        QVERIFY(!manager.isSyncNow());
    }

    // A synchronisation whose server never answers gives up, and the next one runs.
    void stalledSyncGivesUpAndTheNextRuns() {
        setApiAppKey("key");
        setApiToken("tok");
        setApiUserId("me");
        setUserId("me");
        DBInbox store(m_dir.filePath("stalled.db"), "pw");
        ScopedMailStore<DBInbox> scope(&store);
        const QString path = QStringLiteral("/qtask/api/inbox/mail/sync.json");
        HttpTestReply stalled = HttpTestReply::json("{}");
        stalled.stallAfter = 0;
        m_server.clear();
        m_server.script(path, stalled);
        setMailTimeoutForTests(1500); // the 30 s, shortened
        auto restore = qScopeGuard([] { setMailTimeoutForTests(0); });
        SyncInBoxManager manager(m_stores);
        manager.syncInBox();
        QTRY_VERIFY_WITH_TIMEOUT(!manager.isSyncNow(), 10000);
        QVERIFY(manager.waitForJobs(5000));
        m_server.script(path, HttpTestReply::json(R"({"result":0,"list":[]})"));
        QSignalSpy ended(&m_hub, &Qv_PublicSignal::sigInBoxSyncEnd);
        manager.syncInBox();
        // The given-up run's end may still be on its way when the next starts: the next run is
        // told by its own request and its own end.
        QTRY_VERIFY_WITH_TIMEOUT(m_server.requestsTo(path).size() >= 2, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!manager.isSyncNow(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), 10000);
    }

    // The push manager's sender names and the pickers' external contacts.
    void contactsComeFromTheStore() {
        setApiUserId("me");
        DbInBoxContact store(m_dir.filePath("contacts.db"), "pw");
        ScopedMailStore<DbInBoxContact> scope(&store);
        QVERIFY(store.syncContacts({externalContact("e1", QStringLiteral("老王"), "wang@ext.com", 2)}));
        QCOMPARE(DbInBoxContact::signedInNickName(m_stores, "wang@ext.com"), QStringLiteral("老王"));
        QVERIFY(DbInBoxContact::signedInNickName(m_stores, "li@ext.com").isEmpty());

        QVERIFY(store.syncContacts({externalContact("e2", QStringLiteral("Anna"), "anna@ext.com", 3),
                                    externalContact("e3", QStringLiteral("删"), "del@ext.com", 4, 1)}));
        QStringList names;
        for (const InBoxContactInfo& c : mailContactsOfStore(m_stores))
            names << c.nickName;
        QCOMPARE(names, (QStringList{"Anna", QStringLiteral("老王")}));
        InBoxContactInfo found;
        QVERIFY(mailContactOfStore(m_stores, "e1", found));
        QCOMPARE(found.address, QStringLiteral("wang@ext.com"));
        QVERIFY(!mailContactOfStore(m_stores, "e3", found));
    }

    void cleanupTestCase() { SqliteHelperV2::closeThreadConnections(); }
};

QTEST_MAIN(tst_MailSyncHooks)
#include "tst_MailSyncHooks.moc"
