// Against the local demo service: lina's mail sync stores every box as the service has it and
// her external contacts name their mail; she sends wangfang a mail with a file; wangfang's
// engine hears the push, her sync stores the mail and the served file is the one sent; a move
// to the dustbin, a recovery and a read mark on the server come back by the next sync.

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "app/InstallSettings.h"
#include "app/Pinyin.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "mail/actions/ActEmailSendMail.h"
#include "mail/actions/ActInBoxGetContactList.h"
#include "mail/actions/ActInBoxMoveToDustbin.h"
#include "mail/actions/ActInBoxRecover.h"
#include "mail/actions/ActInboxGetDetailById.h"
#include "mail/actions/ActInboxSetmailReaded.h"
#include "sync/SyncInBoxManager.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/mail/MailTestEnv.h"
#include "tests/support/TestStores.h"
#include "tests/support/http/HttpTestServer.h"
#include "tests/support/localservice/DemoMailApi.h"
#include "tests/support/localservice/LocalDemoService.h"
#include "tests/support/msg/ZulTestServer.h"
#include "zul/ZulCommands.h"
#include "zul/ZulMessage.h"
#include "zul/ZulMsgManager.h"

namespace {

// A person's stores in the test folder, the process's stores while it lives.
struct DemoMailUser {
    // Login names go into the file names, so two people can share one folder. The token, ids and
    // address are process-wide session values that the destructor does not put back: whoever is
    // constructed last is the current user.
    DemoMailUser(const QString& folder, const DemoPerson& p, const QString& token)
        : inbox(folder + "/" + p.loginName + "-inbox.db", "pw"),
          contacts(folder + "/" + p.loginName + "-contacts.db", "pw"), inboxScope(&inbox),
          contactScope(&contacts) {
        setApiToken(token);
        setApiUserId(p.uuid);
        setUserId(p.uuid);
        setUserEmail(p.email);
    }
    DBInbox inbox;
    DbInBoxContact contacts;
    // Declared after the stores so that they are destroyed first: a scope never points at a store
    // that is already gone.
    ScopedMailStore<DBInbox> inboxScope;
    ScopedMailStore<DbInBoxContact> contactScope;
};

// The ids of a box as the service has them for `userId`.
QStringList servedBox(const DemoMailApi& api, const QString& userId, int box) {
    QStringList ids;
    for (const DemoMailApi::Row& r : api.rowsOf(userId)) {
        // The two deleted boxes take sent and received mail alike. A sent row with deleteState 1
        // therefore counts for MailBoxRubbish and not for MailBoxSend.
        const bool in = box == MailBoxReceive   ? !r.sent && r.deleteState == 0
                        : box == MailBoxSend    ? r.sent && r.deleteState == 0
                        : box == MailBoxRubbish ? r.deleteState == 1
                                                : r.deleteState == 2;
        if (in)
            ids << r.uuid;
    }
    // Service and store may list a box in different orders, and QStringList equality depends on
    // order, so both helpers sort.
    ids.sort();
    return ids;
}

QStringList storedBox(DBInbox& store, int box) {
    QStringList ids;
    store.getMailIds(ids, box);
    ids.sort();
    return ids;
}

} // namespace

// The single test function is one long scenario whose later steps need the results of earlier
// ones. A sync acts for the person whose DemoMailUser is alive, so a user must exist before
// syncToEnd is called, and the two users' lifetimes must not overlap.
class tst_MailDemoEndToEnd : public QObject {
    Q_OBJECT
    // The mail contacts store is read for the names of external addresses.
    TestStores m_stores;
    // Declared before the service, so the folder that holds the service's files is removed after
    // the service is destroyed.
    QTemporaryDir m_dir;
    LocalDemoService m_service;
    Qv_PublicSignal m_hub;
    DemoMailApi* m_api = nullptr;

    // One run of the mail sync manager to its end.
    bool syncToEnd() {
        // Connected before the sync starts. QSignalSpy::wait counts signals that arrive during the
        // wait, so the end is expected through the event loop and not from inside syncInBox.
        QSignalSpy ended(&m_hub, &Qv_PublicSignal::sigInBoxSyncEnd);
        SyncInBoxManager manager(m_stores);
        manager.syncInBox();
        // The manager is a local, so its jobs are waited for here, before it goes out of scope. A
        // sync whose end does not come within ten seconds is reported as false without that second
        // wait.
        return ended.wait(10000) && manager.waitForJobs(5000);
    }

private slots:
    void initTestCase() {
        loadPinyinTable();
        registerHubMetaTypes();
        QVERIFY(m_service.start(m_dir.filePath("service")));
        // Host and ports are asked of the running service, so this has to follow a successful
        // start.
        pointClientAt(m_dir.path(), m_service.http()->hostAndPort(), m_service.msg()->host(),
                      m_service.msgPort());
        // The service's own settings: its mail domain names colleagues.
        InstallSettings::setFilePath(m_service.settingsPath());
        initApiUrls();
        // The API object belongs to the service's object tree; the pointer is borrowed and must
        // not be deleted here.
        m_api = m_service.findChild<DemoMailApi*>();
        QVERIFY(m_api);
    }

    void mailTravelsBetweenColleagues();
};

// Each failed check returns from the function. Lina's part sits in its own block so that her
// stores and scopes are gone before wangfang's are made.
void tst_MailDemoEndToEnd::mailTravelsBetweenColleagues() {
    const DemoPerson* lina = m_service.findByAccount("lina");
    const DemoPerson* wangfang = m_service.findByAccount("wangfang");
    QVERIFY(lina && wangfang);
    // The multiplication alone would repeat every 256 bytes; mixing in i >> 7 stretches the
    // pattern to 32768. Byte 0 is 0, byte 1 is 131 and byte 256 is 2, so shifted or truncated
    // content fails the comparison after the download.
    QByteArray sentBytes(300000, '\0');
    for (int i = 0; i < sentBytes.size(); ++i)
        sentBytes[i] = char((i * 131) ^ (i >> 7));
    const QString attachment = m_dir.filePath(QStringLiteral("预算说明.bin"));
    {
        // The file closes at the end of this block, so the buffered bytes are written out before
        // the mail is sent with it.
        QFile f(attachment);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(sentBytes), qint64(sentBytes.size()));
    }

    // wangfang is online: her engine hears the push.
    setApiUserId(wangfang->uuid);
    ZulMsgManager engine(QStringLiteral("1.0.7"));
    // Both spies are connected before the engine starts, so an early login answer or push is still
    // recorded.
    QSignalSpy login(&engine, &ZulMsgManager::sigLogin);
    QSignalSpy pushed(&engine, &ZulMsgManager::sigNewPushNotify);
    engine.startService();
    engine.login(wangfang->loginName, wangfang->password, wangfang->uuid, ONLINE);
    QTRY_VERIFY_WITH_TIMEOUT(!login.isEmpty(), 5000);
    QCOMPARE(login.first().first().toInt(), 0);

    {
        DemoMailUser me(m_dir.path(), *lina, m_service.tokenFor(*lina));
        QVERIFY(syncToEnd());
        // A snapshot taken before lina sends anything in this block, so the ids, unread count and
        // highest version still describe what she has just synced.
        const QList<DemoMailApi::Row> served = m_api->rowsOf(lina->uuid);
        QVERIFY(served.size() > 40);
        for (int box : {MailBoxReceive, MailBoxSend, MailBoxRubbish, MailBoxDelete}) {
            const QStringList ids = storedBox(me.inbox, box);
            // Two empty lists would compare equal, so an empty box has to fail before the
            // comparison.
            QVERIFY2(!ids.isEmpty(), qPrintable(QString::number(box)));
            QCOMPARE(ids, servedBox(*m_api, lina->uuid, box));
        }
        int unread = 0;
        qint64 highest = 0;
        for (const DemoMailApi::Row& r : served) {
            // The bool adds 0 or 1: a row counts when it was received, is unread and is in no
            // deleted box. The highest version, by contrast, is taken over sent and deleted rows
            // too.
            unread += !r.sent && !r.read && r.deleteState == 0;
            highest = qMax(highest, r.version);
        }
        InboxMailPage page;
        QVERIFY(me.inbox.getMailPage(page, MailBoxReceive, MailNewestFirst, 50, 0));
        QVERIFY(unread > 0);
        QCOMPARE(page.unreadCount, unread);
        QVERIFY(!page.mails.first().isRead); // the newest is unread
        QCOMPARE(me.inbox.getMaxVersion(), int(highest));

        // Her external contacts, and the mail of one of them named by its contact.
        MailContactListSeen contacts;
        // The action deletes itself, so the pointer is not used after start. It holds the address
        // of contacts, which therefore has to outlive the callback.
        auto* list = new ActInBoxGetContactList(m_stores);
        list->setAutoDelete(true);
        list->setCallback(&MailContactListSeen::take, &contacts);
        list->start();
        QTRY_COMPARE_WITH_TIMEOUT(contacts.calls, 1, 5000);
        QCOMPARE(contacts.last.result, 0);
        // The list has to be stored before the detail is asked for, because the nick_name checked
        // below comes from the contact.
        QVERIFY(me.contacts.syncContacts(contacts.last.list));
        QList<InBoxContactInfo> stored;
        QVERIFY(me.contacts.getAllContacts(stored));
        QCOMPARE(stored.size(), 3);
        QString fromOutside;
        QString blind;
        for (const DemoMailApi::Row& r : served) {
            for (const DemoMailApi::Address& a : m_api->letterOf(r).addresses) {
                if (a.type == "FROM" && a.contact == "chen.jing@partner.example.com")
                    fromOutside = r.uuid;
                if (a.type == "BCC")
                    blind = r.uuid;
            }
        }
        QVERIFY(!fromOutside.isEmpty());
        ActInboxGetDetailById detail(m_stores, nullptr);
        QSignalSpy detailed(&detail, &ActInboxGetDetailById::sigGetHttpResult);
        QVERIFY(detail.getDetail(fromOutside));
        // There is no wait between the call and this check: getDetail emits its result before it
        // returns.
        QCOMPARE(detailed.count(), 1);
        // The result is JSON text searched as a plain string, so the match depends on there being
        // no space after the colon.
        QVERIFY(detailed.first().first().toString().contains(QStringLiteral("\"nick_name\":\"陈静\"")));
        InboxMailInfo bcc;
        QVERIFY(me.inbox.getMailById(blind, bcc));
        QCOMPARE(bcc.contacts.last().type, QString("BCC"));
        QCOMPARE(bcc.contacts.last().contact, lina->email);

        // She writes to wangfang.
        ActEmailSendMail send;
        QSignalSpy sent(&send, &ActEmailSendMail::sigGetHttpResult);
        ActEMailSendMailReq req;
        req.toList = QStringList{wangfang->email};
        req.title = QStringLiteral("预算说明");
        req.content = QStringLiteral("<p>王芳：</p><p>预算说明见附件。</p>");
        req.filePaths = QStringList{attachment};
        // Zero means that the send was started; its outcome comes later by signal, so send must
        // stay alive until then.
        QCOMPARE(send.startSend(req), 0);
        QVERIFY(sent.wait(10000));
        QVERIFY(sent.first().first().value<ActEMailSendMailRsp>().isSucced);
    }

    // The push may already have arrived while lina's block was running the event loop. Testing the
    // spy's contents accepts that, where waiting for a new signal would time out.
    QTRY_VERIFY_WITH_TIMEOUT(!pushed.isEmpty(), 5000);
    // The caller owns the message taken from the engine, hence the unique_ptr.
    std::unique_ptr<ZulMessage> push(engine.takePushNotify());
    QVERIFY(push);
    QCOMPARE(uint(push->command), ZulCmd::EMailPushNotify);
    const ZulRecord record = push->record();
    QCOMPARE(record.value("operation").toString(), QString("create"));
    QCOMPARE(record.value("from").toString(), lina->email);
    QCOMPARE(record.value("summary").toString(), QStringLiteral("预算说明"));
    // This id links the push to the stored mail and to the later actions on the server.
    const QString mailId = record.value("mail_id").toString();
    engine.stop();

    // Makes wangfang the current user again in place of lina; the sync below depends on it.
    DemoMailUser her(m_dir.path(), *wangfang, m_service.tokenFor(*wangfang));
    QVERIFY(syncToEnd());
    InboxMailInfo mail;
    QVERIFY(her.inbox.getMailById(mailId, mail));
    QCOMPARE(mail.title, QStringLiteral("预算说明"));
    QVERIFY(!mail.isSent);
    QVERIFY(!mail.isRead);
    QCOMPARE(mail.files.size(), 1);
    QCOMPARE(mail.files.first().name, QStringLiteral("预算说明.bin"));
    QCOMPARE(mail.files.first().size, qint64(sentBytes.size()));
    QNetworkAccessManager nam;
    QNetworkReply* download = nam.get(QNetworkRequest(QUrl(mail.files.first().url)));
    // Connecting after get() is early enough, as the reply finishes through the event loop, which
    // runs in the wait below.
    QSignalSpy downloaded(download, &QNetworkReply::finished);
    QVERIFY(downloaded.wait(5000));
    QCOMPARE(download->readAll(), sentBytes);
    download->deleteLater();

    // Changes on the server come back by the next sync.
    const auto stateAfterSync = [&](int* deleteState, bool* read) {
        // On failure the outputs keep their old values, so callers check the returned bool before
        // they look at them.
        if (!syncToEnd())
            return false;
        InboxMailInfo m;
        if (!her.inbox.getMailById(mailId, m))
            return false;
        *deleteState = m.deleteState;
        *read = m.isRead;
        return true;
    };
    // -1 is none of the states compared below, so a value that was never written cannot pass for
    // one.
    int state = -1;
    bool read = false;
    MailStatusSeen moved;
    auto* dustbin = new ActInBoxMoveToDustbin;
    dustbin->setAutoDelete(true);
    dustbin->setReq(mailId, &MailStatusSeen::take, &moved);
    dustbin->start();
    QTRY_COMPARE_WITH_TIMEOUT(moved.calls, 1, 5000);
    QVERIFY(moved.ok);
    QVERIFY(stateAfterSync(&state, &read));
    QCOMPARE(state, 1);

    MailStatusSeen recovered;
    auto* recover = new ActInBoxRecover;
    recover->setAutoDelete(true);
    recover->setReq(mailId, &MailStatusSeen::take, &recovered);
    recover->start();
    QTRY_COMPARE_WITH_TIMEOUT(recovered.calls, 1, 5000);
    QVERIFY(recovered.ok);
    QVERIFY(stateAfterSync(&state, &read));
    QCOMPARE(state, 0);
    // Still unread after the trip to the dustbin and back, so the read mark seen at the end must
    // come from the action below.
    QVERIFY(!read);

    auto* mark = new ActInboxSetmailReaded;
    mark->setAutoDelete(true);
    // No callback is set for this action; its self-deletion is the sign that it has ended. That
    // says nothing of success, which the next sync has to show.
    QSignalSpy markDone(mark, &QObject::destroyed);
    mark->startRead({mailId});
    QVERIFY(markDone.wait(5000));
    QVERIFY(stateAfterSync(&state, &read));
    QVERIFY(read);
    QCOMPARE(state, 0);
    // Closes this thread's database connections before the temporary folder with their files is
    // removed.
    SqliteHelperV2::closeThreadConnections();
}

QTEST_MAIN(tst_MailDemoEndToEnd)
#include "tst_MailDemoEndToEnd.moc"
