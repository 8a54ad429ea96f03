// The mail sync manager with a scripted page request and a fake mail store: a page with
// mails is always followed by another; a request during a page runs once more at the end; a
// server failure stores nothing and ends without the end signal; received mails lose the
// address entries the user must not see.

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "app/CommonTypes.h"
#include "app/FileLogger.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "sync/SyncInBoxManager.h"
#include "tests/support/TestStores.h"

namespace {

// The requests the manager started, each answered by the test on the main thread.
struct PendingInboxRequest {
    void (*callback)(const QByteArray& reply, void* userData) = nullptr;
    void* userData = nullptr;
};

// The manager with the test's request and store in place of the mail action and the mail store.
class ScriptedInboxManager : public SyncInBoxManager {
public:
    ScriptedInboxManager(UserStoreSource& stores, QList<PendingInboxRequest>& requests,
                         QList<InboxSyncResult>& stored, const bool& storeSucceeds)
        : SyncInBoxManager(stores), m_requests(requests), m_stored(stored), m_storeSucceeds(storeSucceeds) {}
    // The pool jobs call storePage(): they end before this part of the object goes.
    ~ScriptedInboxManager() override { waitForJobs(-1); }

protected:
    void startPageRequest(ReplyCallback callback, void* userData) override {
        m_requests.append({callback, userData});
    }
    bool storePage(const InboxSyncResult& page) override {
        // Pool thread; the test reads the list only after the reply was handled.
        m_stored.append(page);
        return m_storeSucceeds;
    }

private:
    QList<PendingInboxRequest>& m_requests;
    QList<InboxSyncResult>& m_stored;
    const bool& m_storeSucceeds;
};

QByteArray mailJson(const QString& id, int version, const QString& user = QStringLiteral("u-me")) {
    return QStringLiteral(
               "{\"uuid\":\"%1\",\"user_id\":\"%3\",\"title\":\"邮件%1\",\"version\":%2,\"type\":1,"
               "\"status\":2,\"contacts\":[{\"contact\":\"a@x.com\",\"type\":\"FROM\"}]}")
        .arg(id)
        .arg(version)
        .arg(user)
        .toUtf8();
}

QByteArray inboxPage(const QList<QByteArray>& mails, const QByteArray& extra = QByteArray()) {
    QByteArray list;
    for (const QByteArray& m : mails)
        list += (list.isEmpty() ? "" : ",") + m;
    return "{\"result\":0,\"total\":" + QByteArray::number(mails.size()) + ",\"list\":[" + list + "]" +
           extra + "}";
}

QString infoLogText() {
    QFile f(QString::fromLocal8Bit(qvLog(LogName::Info)->currentFilePath()));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

InboxContactInfo contact(const QString& address, const QString& kind) {
    InboxContactInfo c;
    c.contact = address;
    c.type = kind;
    return c;
}

} // namespace

class tst_SyncInBoxManager : public QObject {
    Q_OBJECT
    TestStores m_stores;
    Qv_PublicSignal m_hub;
    std::unique_ptr<SyncInBoxManager> m_mgr;
    QList<PendingInboxRequest> m_requests;
    QList<InboxSyncResult> m_stored;
    bool m_storeSucceeds = true;
    std::unique_ptr<QSignalSpy> m_status;
    std::unique_ptr<QSignalSpy> m_end;

    // Answers the oldest open request and waits until the manager has handled the reply.
    void reply(const QByteArray& body) {
        QVERIFY(!m_requests.isEmpty());
        const PendingInboxRequest r = m_requests.takeFirst();
        r.callback(body, r.userData);
        // The pool job has posted the end-of-page signal once it is done.
        QVERIFY(m_mgr->waitForJobs(5000));
        QCoreApplication::processEvents();
    }

    SyncInBoxManager* scriptedManager() {
        return new ScriptedInboxManager(m_stores, m_requests, m_stored, m_storeSucceeds);
    }

    QList<int> statuses() const {
        QList<int> out;
        for (const QList<QVariant>& args : *m_status)
            out << args.at(0).value<SyncStatus>();
        return out;
    }

private slots:
    void initTestCase() {
        registerHubMetaTypes();
        setUserId("u-me");
        setUserEmail("me@x.com");
    }

    void init() {
        m_requests.clear();
        m_stored.clear();
        m_storeSucceeds = true;
        m_mgr.reset(scriptedManager());
        m_status.reset(new QSignalSpy(&m_hub, &Qv_PublicSignal::sigSyncStatusChange));
        m_end.reset(new QSignalSpy(&m_hub, &Qv_PublicSignal::sigInBoxSyncEnd));
    }

    void cleanup() { m_mgr.reset(); }

    void requestsDuringAPageRunOnceMoreAtTheEnd() {
        m_mgr->syncInBox();
        m_mgr->syncInBox();
        m_mgr->syncInBox();
        QCOMPARE(m_requests.size(), 1);
        reply(inboxPage({mailJson("m1", 5), mailJson("m2", 6)}));
        QCOMPARE(m_requests.size(), 1); // the next page
        QCOMPARE(m_stored.size(), 1);
        QCOMPARE(m_stored.at(0).mails.keys(), QStringList({"m1", "m2"}));
        reply(inboxPage({}));
        QCOMPARE(m_requests.size(), 1); // the one remembered sync
        QCOMPARE(m_end->size(), 0);
        reply(inboxPage({}));
        QCOMPARE(m_requests.size(), 0);
        QCOMPARE(m_end->size(), 1);
        QCOMPARE(statuses(), QList<int>({2, 3, 2, 3, 2, 3}));
        QVERIFY(!m_mgr->isNeedSync());
        QCOMPARE(m_stored.size(), 1); // empty pages store nothing
    }

    // A server that answers every request with the same page would be asked for ever: after
    // one repeat the run ends, and the next sync asks again.
    void aPageThatBringsNothingNewerEndsTheRun() {
        const QByteArray same = inboxPage({mailJson("m1", 5), mailJson("m2", 6)});
        m_mgr->syncInBox();
        reply(same);
        QCOMPARE(m_requests.size(), 1);
        reply(same);
        QCOMPARE(m_requests.size(), 1); // asked once more
        reply(same);
        QCOMPARE(m_requests.size(), 0);
        QCOMPARE(m_end->size(), 1);
        QVERIFY(!m_mgr->isSyncNow());
        // A newer page in between keeps the run going.
        m_mgr->syncInBox();
        reply(same);
        reply(same);
        reply(inboxPage({mailJson("m3", 7)}));
        QCOMPARE(m_requests.size(), 1);
        reply(inboxPage({}));
        QCOMPARE(m_requests.size(), 0);
        QCOMPARE(m_end->size(), 2);
    }

    void aPageWithMailsIsFollowedWhateverContinueSays_data() {
        QTest::addColumn<QByteArray>("cont");
        QTest::newRow("string false") << QByteArray(",\"continue\":\"false\"");
        QTest::newRow("string true") << QByteArray(",\"continue\":\"true\"");
        QTest::newRow("missing") << QByteArray();
    }
    void aPageWithMailsIsFollowedWhateverContinueSays() {
        QFETCH(QByteArray, cont);
        QSignalSpy pages(m_mgr.get(), &SyncInBoxManager::sigSyncEnd);
        m_mgr->syncInBox();
        reply(inboxPage({mailJson("m1", 5)}, cont));
        QCOMPARE(m_requests.size(), 1);
        QCOMPARE(m_end->size(), 0);
        QCOMPARE(pages.size(), 1);
        QCOMPARE(pages.at(0).at(2).toBool(), cont.contains("\"true\""));
        reply(inboxPage({}, cont));
        QCOMPARE(m_requests.size(), 0);
        QCOMPARE(m_end->size(), 1);
    }

    void aServerFailureStoresNothingAndEndsSilently() {
        m_mgr->syncInBox();
        m_mgr->syncInBox(); // remembered
        reply("{\"result\":-3,\"msg\":\"服务器繁忙\",\"list\":[" + mailJson("m1", 5) + "]}");
        QCOMPARE(m_requests.size(), 0);
        QCOMPARE(m_stored.size(), 0);
        QCOMPARE(m_end->size(), 0);
        QCOMPARE(statuses(), QList<int>({2, 3}));
        QVERIFY(!m_mgr->isSyncNow());
        QVERIFY(m_mgr->isNeedSync());
        QVERIFY(infoLogText().contains(QStringLiteral("[Sync] SyncInBoxHandle serverMsg = 服务器繁忙")));
        // The next request starts afresh, and the remembered one still runs at its end.
        m_mgr->syncInBox();
        QCOMPARE(m_requests.size(), 1);
        reply(inboxPage({}));
        QCOMPARE(m_requests.size(), 1);
        reply(inboxPage({}));
        QCOMPARE(m_end->size(), 1);
    }

    void aReplyThatIsNoJsonIsAnEmptyPage() {
        m_mgr->syncInBox();
        reply("Connection refused");
        QCOMPARE(m_requests.size(), 0);
        QCOMPARE(m_stored.size(), 0);
        QCOMPARE(m_end->size(), 1);
    }

    void aFailedStoreWriteEndsTheSync() {
        m_storeSucceeds = false;
        m_mgr->syncInBox();
        reply(inboxPage({mailJson("m1", 5)}));
        QCOMPARE(m_stored.size(), 1);
        QCOMPARE(m_requests.size(), 0); // the same page is not asked for again at once
        QCOMPARE(m_end->size(), 1);
        QVERIFY(!m_mgr->isSyncNow());
    }

    void mailsOfOthersAndRepeatedIdsDoNotCount() {
        QSignalSpy pages(m_mgr.get(), &SyncInBoxManager::sigSyncEnd);
        m_mgr->syncInBox();
        reply(inboxPage(
            {mailJson("m1", 5), mailJson("m2", 6, "u-other"), "{}", mailJson("m3", 7), mailJson("m1", 8)}));
        QCOMPARE(pages.size(), 1);
        QCOMPARE(pages.at(0).at(1).toInt(), 2);
        QCOMPARE(m_stored.size(), 1);
        QCOMPARE(m_stored.at(0).mails.keys(), QStringList({"m1", "m3"}));
        QCOMPARE(m_stored.at(0).mails.value("m1").version, 8); // the later one
        // Only others' mails: an empty page, the end.
        reply(inboxPage({mailJson("m4", 9, "u-other")}));
        QCOMPARE(m_requests.size(), 0);
        QCOMPARE(m_end->size(), 1);
        QCOMPARE(m_stored.size(), 1);
    }

    // The manager's own request: before sign-in there is no mail store, and nothing is asked.
    void beforeSignInASyncEndsAtOnce() {
        m_mgr.reset(new SyncInBoxManager(m_stores));
        m_mgr->syncInBox();
        QTRY_COMPARE_WITH_TIMEOUT(m_end->size(), 1, 5000);
        QCOMPARE(statuses(), QList<int>({2, 3}));
        QVERIFY(!m_mgr->isSyncNow());
    }

    // A session that ended while its request ran: the answer reaches neither the old manager nor
    // one made for the next session, which may sit at the same address.
    void answerAfterTheManagerIsGoneIsDropped() {
        for (int round = 0; round < 8; ++round) {
            m_mgr->syncInBox();
            QCOMPARE(m_requests.size(), 1);
            const PendingInboxRequest r = m_requests.takeFirst();
            m_mgr.reset();
            m_mgr.reset(scriptedManager());
            r.callback(inboxPage({mailJson("stale", 9)}), r.userData);
            QVERIFY(m_mgr->waitForJobs(5000));
            QCoreApplication::processEvents();
            QCOMPARE(m_stored.size(), 0);
            QCOMPARE(m_requests.size(), 0);
        }
    }

    void trimMailContacts_data() {
        QTest::addColumn<bool>("sent");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("contacts"); // "address kind"
        QTest::addColumn<QStringList>("kept");
        const QStringList toEveryone = {"boss@x.com FROM", "a@x.com TO", "b@x.com CC", "me@x.com TO"};
        QTest::newRow("to everyone: senders and the user")
            << false << 1 << toEveryone << QStringList({"boss@x.com FROM", "me@x.com TO"});
        QTest::newRow("blind copies to others go")
            << false << 2 << QStringList({"a@x.com TO", "me@x.com BCC", "c@x.com BCC"})
            << QStringList({"a@x.com TO", "me@x.com BCC"});
        QTest::newRow("sent mail keeps all") << true << 1 << toEveryone << toEveryone;
        QTest::newRow("no blind copy: all kept") << false << 2 << QStringList({"a@x.com TO", "b@x.com CC"})
                                                 << QStringList({"a@x.com TO", "b@x.com CC"});
        QTest::newRow("kinds are case-sensitive")
            << false << 2 << QStringList({"a@x.com bcc", "me@x.com BCC", "c@x.com BCC"})
            << QStringList({"a@x.com bcc", "me@x.com BCC"});
        QTest::newRow("addresses compared whole")
            << false << 1 << QStringList({"ME@x.com TO", "me@x.com.cn TO"}) << QStringList();
    }
    void trimMailContacts() {
        QFETCH(bool, sent);
        QFETCH(int, status);
        QFETCH(QStringList, contacts);
        QFETCH(QStringList, kept);
        InboxMailInfo mail;
        mail.id = "m1";
        mail.isSent = sent;
        mail.isToEveryone = status;
        for (const QString& c : contacts)
            mail.contacts << contact(c.section(' ', 0, 0), c.section(' ', 1));
        QMap<QString, InboxMailInfo> mails{{mail.id, mail}};
        SyncInBoxManager::trimMailContacts(mails);
        QStringList out;
        for (const InboxContactInfo& c : mails.value("m1").contacts)
            out << c.contact + ' ' + c.type;
        QCOMPARE(out, kept);
    }
};

QTEST_MAIN(tst_SyncInBoxManager)
#include "tst_SyncInBoxManager.moc"
