#pragma once
// What the mail client tests share: a signed-in user ("me", me@quorvane.com) of a small company
// in a loaded contacts hub, the three mail stores on temporary files as the process's stores, the
// HTTP test server as the API host, a program folder whose mail pages are small fakes that
// record every page call, and an answerer for the modal boxes.
//   c1 "公司": d1 "研发" (me 我, u1 张伟 zhangwei@quorvane.com, u2 王芳 wangfang@quorvane.com)

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebFrame>

#include <memory>

#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "mail/client/EmailCtrlModel.h"
#include "mail/client/MailBodyCuts.h"
#include "mail/storage/DBInbox.h"
#include "mail/storage/DBMailDraft.h"
#include "mail/storage/DbInBoxContact.h"
#include "storage/SqliteHelperV2.h"
#include "sync/SyncInBoxManager.h"
#include "tests/contacts/HubFixture.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/mail/MailTestEnv.h"
#include "tests/support/ModalBoxAnswerer.h"
#include "tests/support/http/HttpTestServer.h"
#include "web/BaseWebView.h"
#include "web/WebOrigin.h"

// The fake mail pages: every call of a page function is kept, decoded, in `calls`.
inline const char kFakeMailPage[] = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><script>
var calls = []; var fakeScroll = 0;
function dec(a) { return typeof a === 'object' ? JSON.stringify(a) : a ? decodeURIComponent(escape(atob(a))) : ''; }
function rec(n) { return function (a) { calls.push([n, dec(a)]); }; }
var emailList = { insertInboxList: rec('insertInboxList'), updateSendingStatus: rec('updateSendingStatus'),
  setTableData: rec('setTableData'), removeUnread: rec('removeUnread'), updateBody: rec('updateBody'), setCurUserEmailAddr: rec('setCurUserEmailAddr'),
  getFocusData: function () { return JSON.stringify({ focus: 'x', scroll: fakeScroll }); } };
var getLoading = rec('getLoading'); var showEmailDetail = rec('showEmailDetail');
</script></head><body>fake</body></html>)";

struct PageCall {
    QString function;
    QString argument;
    QJsonObject object() const { return QJsonDocument::fromJson(argument.toUtf8()).object(); }
};

// Waits for the view's page and returns what it was called with so far.
inline QList<PageCall> pageCalls(BaseWebView* view) {
    QList<PageCall> out;
    if (!QTest::qWaitFor([view] { return view->isLoaded(); }, 5000)) {
        QTest::qFail("the page did not load", __FILE__, __LINE__);
        return out;
    }
    const QJsonArray calls =
        QJsonDocument::fromJson(view->page()
                                    ->mainFrame()
                                    ->evaluateJavaScript(QStringLiteral("JSON.stringify(calls)"))
                                    .toString()
                                    .toUtf8())
            .array();
    for (const QJsonValue& c : calls)
        out.append({c.toArray().at(0).toString(), c.toArray().at(1).toString()});
    return out;
}

inline QStringList functionsOf(const QList<PageCall>& calls) {
    QStringList out;
    for (const PageCall& c : calls)
        out << c.function;
    return out;
}

// The same without the bodies the worker cut after the list went out, which come when they come.
inline QStringList listFunctionsOf(const QList<PageCall>& calls) {
    QStringList out = functionsOf(calls);
    out.removeAll(QStringLiteral("updateBody"));
    return out;
}

inline void clearPageCalls(BaseWebView* view) {
    view->page()->mainFrame()->evaluateJavaScript(QStringLiteral("calls = [];"));
}

// Answers the next modal windows by pressing the button with this text (empty: closes them) and
// keeps their texts; every modal window, not message boxes only, checked every 30 ms.
class BoxAnswerer : public ModalBoxAnswerer {
public:
    explicit BoxAnswerer(const QString& button = QString()) : ModalBoxAnswerer(button, nullptr, 30) {}
};

class MailClientWorld {
public:
    // The mail windows' web views are given `webViews`, and the mail sync and windows `stores`;
    // both outlive the world.
    MailClientWorld(UserStoreSource& stores, const WebViewDeps& webViews)
        : stores(stores), mailSync(stores), mailWindows(webViews, stores, nullptr, &mailSync) {}

    // Colleagues in 研发 besides 我, 张伟 and 王芳.
    QList<PersonInfo> colleagues;

    bool start(bool fakePages = true) {
        if (!dir.isValid() || !server.start())
            return false;
        pointClientAt(dir.path(), server.hostAndPort());
        signIn();
        freshStores();
        if (fakePages) {
            QDir(dir.path()).mkpath(QStringLiteral("program/tasktemplate/inbox"));
            for (const char* name : {"list.html", "emailDetail.html"}) {
                QFile f(dir.filePath(QStringLiteral("program/tasktemplate/inbox/") + QLatin1String(name)));
                if (!f.open(QIODevice::WriteOnly))
                    return false;
                f.write(kFakeMailPage);
            }
            WebOrigin::setProgramDirForTest(dir.filePath(QStringLiteral("program")) + QLatin1Char('/'));
        }
        using namespace OrgTestData;
        PersonInfo me = person("me", QStringLiteral("我"));
        me.fEmail = QStringLiteral("me@quorvane.com");
        PersonInfo u1 = person("u1", QStringLiteral("张伟"));
        u1.fEmail = QStringLiteral("zhangwei@quorvane.com");
        u1.cellphone = QStringLiteral("13800000001");
        PersonInfo u2 = person("u2", QStringLiteral("王芳"));
        u2.fEmail = QStringLiteral("wangfang@quorvane.com");
        QList<PersonInfo> people{me, u1, u2};
        QList<DeptMemInfo> members{mem("me", "d1"), mem("u1", "d1"), mem("u2", "d1")};
        for (const PersonInfo& p : colleagues) {
            people << p;
            members << mem(p.id, "d1");
        }
        if (!hub.write(batch({dept("d1", "c1", QStringLiteral("研发"))}, people, members)))
            return false;
        hub.loaded();
        signIn();
        return hub.hub && hub.hub->isInitFinished();
    }
    // Empty stores on new files become the process's stores.
    void freshStores() {
        draftScope.reset();
        contactScope.reset();
        inboxScope.reset();
        ++generation;
        const QString n = QString::number(generation);
        inbox = std::make_unique<DBInbox>(dir.filePath("inbox" + n + ".db"), "pw");
        contacts = std::make_unique<DbInBoxContact>(dir.filePath("contacts" + n + ".db"), "pw");
        drafts = std::make_unique<DBMailDraft>(dir.filePath("drafts" + n + ".db"), "pw");
        inboxScope = std::make_unique<ScopedMailStore<DBInbox>>(inbox.get());
        contactScope = std::make_unique<ScopedMailStore<DbInBoxContact>>(contacts.get());
        draftScope = std::make_unique<ScopedMailStore<DBMailDraft>>(drafts.get());
    }
    void stop() {
        WebOrigin::setProgramDirForTest(QString());
        draftScope.reset();
        contactScope.reset();
        inboxScope.reset();
        SqliteHelperV2::closeThreadConnections();
    }
    static void signIn() {
        setApiAppKey("key");
        setApiToken("tok");
        setApiUserId("me");
        setUserId("me");
        setApiCompanyId("c1");
        setUserEmail(QStringLiteral("me@quorvane.com"));
    }
    // Answers every mail endpoint with success.
    void answerMailRequests() {
        const QString api = QStringLiteral("/qtask/api/");
        for (const char* path :
             {"v2/inbox/mail/change_status.json", "inbox/read.json", "inbox/read_batch.json",
              "inbox/user/contact_list.json", "inbox/mail/sync.json", "inbox/send_service.json",
              "inbox/user/add_contact.json"})
            server.script(api + QLatin1String(path),
                          HttpTestReply::json(R"({"result":0,"msg":"ok","list":[],"mails":[]})"));
    }

    // What the code under test is handed as the user's stores.
    UserStoreSource& stores;
    QTemporaryDir dir;
    int generation = 0;
    HttpTestServer server;
    std::unique_ptr<Qv_PublicSignal> signalHub = std::make_unique<Qv_PublicSignal>();
    // The signed-in user's mail sync, as the session gives the program; it ends before the hub.
    SyncInBoxManager mailSync;
    // The user's mail body cuts and windows, as the session gives the program.
    MailBodyCuts bodyCuts;
    EmailCtrlModel mailWindows;
    HubFixture hub;
    std::unique_ptr<DBInbox> inbox;
    std::unique_ptr<DbInBoxContact> contacts;
    std::unique_ptr<DBMailDraft> drafts;
    std::unique_ptr<ScopedMailStore<DBInbox>> inboxScope;
    std::unique_ptr<ScopedMailStore<DbInBoxContact>> contactScope;
    std::unique_ptr<ScopedMailStore<DBMailDraft>> draftScope;
};
