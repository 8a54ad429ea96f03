// The mail server actions against the HTTP test server, one table per family: what each sends
// (method, path, its own fields in order), how each reads the replies (success, refusal, no
// "result", no JSON, a transport failure, an expired token, which raises nothing on the hub),
// and that a cancelled action reports nothing. Contact changes reach the store only when the
// server accepted them; a stored mail's detail is answered without a request.

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "app/Pinyin.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "contacts/HubDirectoryLookup.h"
#include "mail/actions/ActEmailSendMail.h"
#include "mail/actions/ActInBoxContactAdd.h"
#include "mail/actions/ActInBoxContactDelete.h"
#include "mail/actions/ActInBoxContactUpDate.h"
#include "mail/actions/ActInBoxDelById.h"
#include "mail/actions/ActInBoxGetContactList.h"
#include "mail/actions/ActInBoxMoveToDustbin.h"
#include "mail/actions/ActInBoxRecover.h"
#include "mail/actions/ActInboxGetDetailById.h"
#include "mail/actions/ActInboxSetmailReaded.h"
#include "mail/actions/ActInboxSync.h"
#include "mail/actions/MailActionSupport.h"
#include "tests/contacts/HubFixture.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/mail/MailTestEnv.h"
#include "tests/support/TestStores.h"
#include "tests/support/http/HttpTestServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The prefix of the API paths used here. Tests add the endpoint to it both when scripting a reply
// and when checking the request.
const QString kApi = QStringLiteral("/qtask/api/");
// Shown by the send action when no usable reply arrives. The status and contact actions report an
// empty message in that case, see replyMsg().
const QString kMailNetFailure = QStringLiteral("哎呀，好像出错了！网络异常或者超时，请稍后重试。");

// The fields after the common parameters, as "name=value", from the query or the form.
QStringList actionFields(const QList<QPair<QString, QString>>& pairs) {
    QStringList out;
    bool past = false;
    for (const auto& p : pairs) {
        if (past)
            out << p.first + QLatin1Char('=') + p.second;
        // Set after the test above it, so "build" itself is left out.
        past = past || p.first == QLatin1String("build");
    }
    return out;
}

// The request target before the query, still encoded.
QString targetPath(const HttpTestRequest& req) {
    const int q = req.rawTarget.indexOf('?');
    return QString::fromLatin1(q < 0 ? req.rawTarget : req.rawTarget.left(q));
}

// The replies every family is read against.
HttpTestReply mailReply(const QString& kind) {
    // Holds what the families look for, side by side: failed mail ids for the deletes and a
    // contact for the contact changes. Each action picks its own part and has to ignore the rest.
    if (kind == "ok")
        return HttpTestReply::json(R"({"result":0,"msg":"好","update_error_mail":["m2"],)"
                                   R"("contact":{"uuid":"new-1","version":7}})");
    // Brings a contact as well, so a store that took it over despite the refusal would be caught.
    if (kind == "refused")
        return HttpTestReply::json(R"({"result":3,"msg":"不行","contact":{"uuid":"x","version":9}})");
    // A message but no "result": it has to be treated as a failure, because a missing number must
    // not pass for 0.
    if (kind == "no result")
        return HttpTestReply::json(R"({"msg":"缺"})");
    if (kind == "expired")
        return HttpTestReply::json(R"({"result":-10001,"msg":"过期"})");
    if (kind == "not JSON")
        return HttpTestReply::json("<html>busy</html>");
    // A bare 502 without a body stands for the transport failure.
    HttpTestReply down;
    down.status = 502;
    return down;
}

// The tables loop over this list, so a new kind also needs a branch in mailReply(), which
// otherwise answers 502, and in replyMsg(), which otherwise expects no message.
const QStringList kReplyKinds{"ok", "refused", "no result", "expired", "not JSON", "down"};

// The message an action should pass on is the server's own text, whatever the result was. For a
// reply that is no JSON and for a failed transfer there is none, and the string is empty.
QString replyMsg(const QString& kind) {
    if (kind == "ok")
        return QStringLiteral("好");
    if (kind == "refused")
        return QStringLiteral("不行");
    if (kind == "no result")
        return QStringLiteral("缺");
    if (kind == "expired")
        return QStringLiteral("过期");
    return QString();
}

// The receiver for ActInboxSync, whose callback is a plain function with a pointer. The object
// must outlive the action, since the pointer is used when the reply arrives.
struct SyncSeen {
    int calls = 0;
    QByteArray reply;
    static void take(const QByteArray& reply, void* self) {
        // `self` is the address handed to setCallback(), so it has to be a SyncSeen.
        auto* s = static_cast<SyncSeen*>(self);
        ++s->calls;
        s->reply = reply;
    }
};

// Starts one status action of `kind` and returns what its callback heard.
ActBase* makeStatusAction(const QString& kind, MailStatusSeen& seen) {
    // The action is handed back set up but not running; the caller decides about its deletion and
    // calls start(). Deleting and removing for good are one class that differs by a flag.
    if (kind == "del" || kind == "complete") {
        auto* a = new ActInBoxDelById;
        // The lambda holds `seen` by reference, so the caller's object has to live until the
        // callback has run.
        a->setReq({"m1", "m2"}, kind == "complete",
                  [&seen](bool ok, const QString& msg, const QStringList& failed) {
                      ++seen.calls;
                      seen.ok = ok;
                      seen.msg = msg;
                      seen.failed = failed;
                  });
        return a;
    }
    // The two branches are different classes, and the conditional operator needs a common type,
    // hence the cast of the first to the shared base.
    ActInBoxStatusChange* a = kind == "dustbin"
                                  ? static_cast<ActInBoxStatusChange*>(new ActInBoxMoveToDustbin)
                                  : new ActInBoxRecover;
    // The two moves take a single id, which goes out as a list of one, while the deletes take a
    // whole list.
    a->setReq("m1", &MailStatusSeen::take, &seen);
    return a;
}

} // namespace

// The server, hub and stores live for the whole run, and init() clears the server before each row.
// Contacts and mails stay in the stores between tests, so tests that write contacts others could
// stumble over take them out again.
class tst_MailActions : public QObject {
    Q_OBJECT
    // The mail contacts store is read for the names of external addresses.
    TestStores m_stores;
    HttpTestServer m_server;
    QTemporaryDir m_dir;
    Qv_PublicSignal m_hub;
    // The stores are declared before the scopes that hold their raw pointers. Members are
    // destroyed in reverse order, so a scope never outlasts its store.
    std::unique_ptr<DBInbox> m_inbox;
    std::unique_ptr<DbInBoxContact> m_contacts;
    std::unique_ptr<ScopedMailStore<DBInbox>> m_inboxScope;
    std::unique_ptr<ScopedMailStore<DbInBoxContact>> m_contactScope;

    // These values become the common parameters of a request; the tests look for the token "tok"
    // again in forms, queries and multipart bodies.
    void signIn() {
        setApiAppKey("key");
        setApiToken("tok");
        setApiUserId("me");
        setUserId("me");
        setApiCompanyId("c1");
    }

private slots:
    void initTestCase() {
        loadPinyinTable();
        registerHubMetaTypes();
        // The send result travels as a signal argument, and QSignalSpy can keep it only when its
        // type is registered.
        qRegisterMetaType<ActEMailSendMailRsp>();
        // Comes before pointClientAt(), which needs the address the running server listens on.
        QVERIFY(m_server.start());
        pointClientAt(m_dir.path(), m_server.hostAndPort());
        signIn();
        m_inbox = std::make_unique<DBInbox>(m_dir.filePath("inbox.db"), "pw");
        m_contacts = std::make_unique<DbInBoxContact>(m_dir.filePath("contacts.db"), "pw");
        // From here on the actions find these two stores instead of stores of their own. The
        // scopes must be ended before the stores go away.
        m_inboxScope = std::make_unique<ScopedMailStore<DBInbox>>(m_inbox.get());
        m_contactScope = std::make_unique<ScopedMailStore<DbInBoxContact>>(m_contacts.get());
    }
    void cleanupTestCase() {
        // The scopes are ended first, while both stores still exist, and the database connections
        // are closed last.
        m_contactScope.reset();
        m_inboxScope.reset();
        SqliteHelperV2::closeThreadConnections();
    }
    // Many tests read requests().first() or expect no request at all, so what an earlier row sent
    // has to be gone. Signing in again undoes changes a test made to the session.
    void init() {
        m_server.clear();
        signIn();
    }

    void statusChanges_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QStringList>("fields");
        // Four actions share one endpoint, and the "type" field alone tells the server what to do.
        // With the six reply kinds this makes 24 rows.
        const QMap<QString, QStringList> fields{
            {"del", {"type=delMail", "mail_id=[\"m1\",\"m2\"]"}},
            {"complete", {"type=completeDelMail", "mail_id=[\"m1\",\"m2\"]"}},
            {"dustbin", {"type=rubMail", "mail_id=[\"m1\"]"}},
            {"recover", {"type=recover", "mail_id=[\"m1\"]"}},
        };
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            for (const QString& reply : kReplyKinds)
                QTest::newRow(qPrintable(it.key() + ", " + reply)) << it.key() << reply << it.value();
    }
    void statusChanges() {
        QFETCH(QString, action);
        QFETCH(QString, reply);
        QFETCH(QStringList, fields);
        m_server.script(kApi + "v2/inbox/mail/change_status.json", mailReply(reply));
        // Watches that an expired token is handed back as an ordinary failure: the mail actions do
        // not announce it on the hub.
        QSignalSpy expired(&m_hub, &Qv_PublicSignal::sigTokenExpired);
        MailStatusSeen seen;
        ActBase* a = makeStatusAction(action, seen);
        // Set before start(), because from then on the action deletes itself and the pointer must
        // not be used again.
        a->setAutoDelete(true);
        a->start();
        QTRY_COMPARE_WITH_TIMEOUT(seen.calls, 1, 5000);
        const HttpTestRequest req = m_server.requests().first();
        QCOMPARE(req.method, QByteArray("POST"));
        QCOMPARE(req.headers.value("content-type"),
                 QByteArray("application/x-www-form-urlencoded;charset=utf-8"));
        QCOMPARE(req.formValue("token"), QString("tok"));
        QCOMPARE(actionFields(req.form), fields);
        // Success needs a JSON reply whose "result" is 0; the other five kinds fail.
        QCOMPARE(seen.ok, reply == "ok");
        QCOMPARE(seen.msg, replyMsg(reply));
        const bool deletes = action == "del" || action == "complete";
        // The failed ids come from "update_error_mail" in the reply, and just a successful delete
        // hands them on. A delete can thus succeed as a whole and still name m2 as not done.
        QCOMPARE(seen.failed, deletes && reply == "ok" ? QStringList{"m2"} : QStringList());
        QCOMPARE(expired.count(), 0);
    }

    // No ids does not mean nothing to do: the request goes out with an empty list, and the
    // callback is called as usual.
    void emptyDeleteListStillPosts() {
        m_server.script(kApi + "v2/inbox/mail/change_status.json", mailReply("ok"));
        int calls = 0;
        ActInBoxDelById a;
        a.setReq({}, false, [&calls](bool, const QString&, const QStringList&) { ++calls; });
        a.start();
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000);
        QCOMPARE(actionFields(m_server.requests().first().form), (QStringList{"type=delMail", "mail_id=[]"}));
    }

    void readMarks_data() {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("fields");
        // The apostrophe stays as it is inside the JSON list, since JSON escapes the double quote
        // and not the single one.
        QTest::newRow("two mails") << QStringList{"m1", "m'2"} << "inbox/read.json"
                                   << QStringList{"mail_id=[\"m1\",\"m'2\"]"};
        // An empty list stands for all received mails and goes to another endpoint. A caller with
        // nothing selected must therefore not pass its empty selection.
        QTest::newRow("every received mail")
            << QStringList() << "inbox/read_batch.json" << QStringList{"mail_type=receive"};
    }
    void readMarks() {
        QFETCH(QStringList, ids);
        QFETCH(QString, path);
        QFETCH(QStringList, fields);
        // The action has no callback, so a refusal shows up nowhere; the test checks that the
        // request was right and that the action still ends.
        m_server.script(kApi + path, mailReply("refused"));
        auto* a = new ActInboxSetmailReaded;
        a->setAutoDelete(true);
        // The deletion of the action is the sole sign that it has finished, so the spy has to
        // exist before startRead().
        QSignalSpy gone(a, &QObject::destroyed);
        a->startRead(ids);
        QVERIFY(gone.wait(5000));
        const HttpTestRequest req = m_server.requests().first();
        QCOMPARE(req.method, QByteArray("POST"));
        QCOMPARE(req.path, kApi + path);
        QCOMPARE(actionFields(req.form), fields);
    }

    void detailFromServer_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("json");
        // The expected text is compact JSON with sorted keys, as QJsonObject writes it. The
        // fraction of the date is cut, from 1700000000123.9 to 1700000000123, the size keeps its
        // 64 bits, and the contact's uuid is not the server's "c1" but empty, as no contact of
        // that address is known here.
        QTest::newRow("a mail")
            << R"({"result":0,"mail":{"uuid":"m/1","title":"主题","content":"<b>x</b>","version":4,)"
               R"("status":1,"receive_date":1700000000123.9,"is_read":0,)"
               R"("files":[{"uuid":"f1","name":"a.pdf","url":"http://f","size":3000000000}],)"
               R"("contacts":[{"uuid":"c1","contact":" x@ext.com ","type":"FROM","status":2}]}})"
            << R"({"contacts":[{"contact":" x@ext.com ","nick_name":"","status":2,"type":"FROM",)"
               R"("uuid":""}],"content":"<b>x</b>","files":[{"name":"a.pdf","size":3000000000,)"
               R"("url":"http://f","uuid":"f1"}],"receive_date":1700000000123,"title":"主题",)"
               R"("unread":"","uuid":"m/1","version":4})";
        // A readable reply without a mail gives a blank mail with version 0. A reply that is no
        // JSON gives -1 instead, so the two can be told apart.
        QTest::newRow("no mail object")
            << R"({"result":0})"
            << R"({"contacts":[],"content":"","files":[],"receive_date":0,"title":"",)"
               R"("unread":"","uuid":"","version":0})";
        // Only the mail object counts: a refusal that brings one still shows it.
        QTest::newRow("refused with a mail")
            << R"({"result":3,"msg":"不行","mail":{"uuid":"m/1","title":"主题","version":2}})"
            << R"({"contacts":[],"content":"","files":[],"receive_date":0,"title":"主题",)"
               R"("unread":"","uuid":"m/1","version":2})";
        QTest::newRow("no result, a mail")
            << R"({"mail":{"uuid":"m/1","title":"主题","version":2}})"
            << R"({"contacts":[],"content":"","files":[],"receive_date":0,"title":"主题",)"
               R"("unread":"","uuid":"m/1","version":2})";
        QTest::newRow("expired") << R"({"result":-10001,"msg":"过期"})"
                                 << R"({"contacts":[],"content":"","files":[],"receive_date":0,"title":"",)"
                                    R"("unread":"","uuid":"","version":0})";
        QTest::newRow("not JSON") << "<html>"
                                  << R"({"contacts":[],"content":"","files":[],"receive_date":0,"title":"",)"
                                     R"("unread":"","uuid":"","version":-1})";
        // A failed transfer gives an empty string and not a blank mail.
        QTest::newRow("down") << ""
                              << "";
    }
    void detailFromServer() {
        QFETCH(QString, reply);
        QFETCH(QString, json);
        // The id is one path segment: "/" and "?" in it reach no other endpoint.
        const QString path = kApi + "inbox/m/1?x/detail.json";
        // An empty reply in the table stands for the 502. The script is registered under the
        // decoded path, while the check further down looks at the encoded one.
        m_server.script(path, reply.isEmpty() ? mailReply("down") : HttpTestReply::json(reply.toUtf8()));
        QSignalSpy expired(&m_hub, &Qv_PublicSignal::sigTokenExpired);
        ActInboxGetDetailById a(m_stores, nullptr);
        QSignalSpy got(&a, &ActInboxGetDetailById::sigGetHttpResult);
        // getDetail() starts the request itself, so there is no start() here. True means that an
        // answer will come through the signal.
        QVERIFY(a.getDetail("m/1?x"));
        QVERIFY(got.wait(5000));
        const HttpTestRequest req = m_server.requests().first();
        QCOMPARE(req.method, QByteArray("GET"));
        // "/" became %2F and "?" became %3F, so the id "m/1?x" is one segment and adds neither a
        // path level nor a query.
        QCOMPARE(targetPath(req), kApi + "inbox/m%2F1%3Fx/detail.json");
        QCOMPARE(actionFields(req.query), QStringList());
        QCOMPARE(got.first().first().toString(), json);
        QCOMPARE(expired.count(), 0);
    }

    void detailOfStoredMailWithoutRequest() {
        HubFixture hub;
        // Colleagues are found by mail through the hub's directory, as the program gives it.
        HubDirectoryLookup directory(m_stores);
        setUserId("me");
        PersonInfo lina = OrgTestData::person("u1", QStringLiteral("李娜"));
        lina.fEmail = "lina@quorvane.com";
        // Has a colleague's entry and an external contact under the same address. The address lies
        // outside the service's domain, so the contact e2 should win.
        PersonInfo away = OrgTestData::person("u22", QStringLiteral("外"));
        away.fEmail = "away@other.com"; // a colleague, but not of the service's own domain
        QVERIFY(hub.write(OrgTestData::batch({OrgTestData::dept("d1", "c1", "研发")}, {lina, away},
                                             {OrgTestData::mem("u1", "d1"), OrgTestData::mem("u22", "d1")})));
        hub.loaded();
        QVERIFY(
            m_contacts->syncContacts({externalContact("e1", QStringLiteral("老王"), "wang@ext.com", 3),
                                      externalContact("e2", QStringLiteral("外人"), "away@other.com", 3)}));
        // With the mail in the store no server reply is scripted, so the answer has to come from
        // here.
        InboxMailInfo m = storedMail("stored", 5);
        m.isRead = false;
        m.contacts = {mailAddress("lina@quorvane.com", "FROM"), mailAddress("wang@ext.com"),
                      mailAddress("nobody@quorvane.com", "COPY"), mailAddress("away@other.com", "BCC")};
        QVERIFY(m_inbox->syncInBox(mailPage({m})));

        auto* a = new ActInboxGetDetailById(m_stores, &directory);
        a->setAutoDelete(true);
        // Both spies are attached before getDetail(), because the signal is raised before that
        // call returns.
        QSignalSpy got(a, &ActInboxGetDetailById::sigGetHttpResult);
        QSignalSpy gone(a, &QObject::destroyed);
        QVERIFY(a->getDetail("stored"));
        QCOMPARE(got.count(), 1); // inside the call
        const QJsonObject o = QJsonDocument::fromJson(got.first().first().toString().toUtf8()).object();
        // The mark is a word and not a flag: "unread" for a stored unread mail, and empty in the
        // details that come from the server.
        QCOMPARE(o.value("unread").toString(), QString("unread"));
        QCOMPARE(o.value("version").toInt(), 5);
        QStringList people;
        for (const QJsonValue& v : o.value("contacts").toArray())
            people << v["contact"].toString() + "=" + v["uuid"].toString() + "/" + v["nick_name"].toString();
        // Covers the four cases in order: a colleague from the directory, an external contact from
        // the store, an address of the own domain that nobody has, and a colleague under a foreign
        // address who is named by the contact.
        QCOMPARE(people, (QStringList{"lina@quorvane.com=14/李娜", "wang@ext.com=e1/老王",
                                      "nobody@quorvane.com=/", "away@other.com=e2/外人"}));
        // The result came at once, but the action is deleted later, from the event loop. The
        // caller can still touch it right after getDetail() returns.
        QVERIFY(gone.wait(5000));
        QCOMPARE(m_server.requestCount(), 0);
        // An empty id is refused with false and leads to no request.
        QVERIFY(!ActInboxGetDetailById(m_stores, &directory).getDetail(QString()));
    }

    void contactChanges_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("fields");
        // The apostrophe, the ampersand with spaces and the Chinese name each need encoding in a
        // form. An unescaped "&" would split "0571 & 1" into two fields.
        const QStringList sent{"address=o'neil@ext.com", "tel=0571 & 1", "nick_name=欧尼尔"};
        for (const QString& reply : kReplyKinds) {
            QTest::newRow(qPrintable("add, " + reply))
                << "add" << reply << QByteArray("POST") << "inbox/user/add_contact.json" << sent;
            QTest::newRow(qPrintable("update, " + reply))
                << "update" << reply << QByteArray("POST") << "inbox/user/update_contact/e%2F1.json" << sent;
            // The delete has the id in its path and sends no fields of its own.
            QTest::newRow(qPrintable("delete, " + reply))
                << "delete" << reply << QByteArray("DELETE") << "inbox/user/del_contact/e%2F1.json"
                << QStringList();
        }
    }
    void contactChanges() {
        QFETCH(QString, action);
        QFETCH(QString, reply);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QStringList, fields);
        // Each row starts from a live contact e/1 at version 2, whatever the row before left. The
        // slash in the id tests the path encoding.
        QVERIFY(m_contacts->syncContacts({externalContact("e/1", QStringLiteral("旧名"), "old@ext.com", 2)}));
        // The table holds the encoded path that the request must show; the server is scripted by
        // the decoded one.
        m_server.script(QUrl::fromPercentEncoding((kApi + path).toUtf8()), mailReply(reply));
        QSignalSpy expired(&m_hub, &Qv_PublicSignal::sigTokenExpired);
        // The three actions have separate signals, so the spy is made inside each branch, while
        // the action is kept through its base class. The spy is declared later and is destroyed
        // first.
        std::unique_ptr<ActBase> a;
        std::unique_ptr<QSignalSpy> got;
        if (action == "add") {
            auto* add = new ActInBoxContactAdd(m_stores);
            QVERIFY(add->setReq("o'neil@ext.com", "0571 & 1", QStringLiteral("欧尼尔")));
            got = std::make_unique<QSignalSpy>(add, &ActInBoxContactAdd::sigGetHttpResult);
            a.reset(add);
        } else if (action == "update") {
            auto* update = new ActInBoxContactUpDate(m_stores);
            QVERIFY(update->setReq("e/1", "o'neil@ext.com", "0571 & 1", QStringLiteral("欧尼尔")));
            got = std::make_unique<QSignalSpy>(update, &ActInBoxContactUpDate::sigGetHttpResult);
            a.reset(update);
        } else {
            auto* del = new ActInBoxContactDelete(m_stores);
            QVERIFY(del->setReq("e/1"));
            got = std::make_unique<QSignalSpy>(del, &ActInBoxContactDelete::sigGetHttpResult);
            a.reset(del);
        }
        a->start();
        QVERIFY(got->wait(5000));
        const HttpTestRequest req = m_server.requests().first();
        QCOMPARE(req.method, method);
        QCOMPARE(targetPath(req), kApi + path);
        // A DELETE carries its parameters in the query, the other two in the form body. For the
        // same reason it has no content type.
        QCOMPARE(actionFields(method == "DELETE" ? req.query : req.form), fields);
        QVERIFY(method == "DELETE"
                    ? req.headers.value("content-type").isEmpty()
                    : req.headers.value("content-type").startsWith("application/x-www-form-urlencoded"));
        const QList<QVariant> args = got->first();
        const bool accepted = reply == "ok";
        QCOMPARE(args.at(0).toBool(), accepted);
        QCOMPARE(args.at(1).toString(), replyMsg(reply));
        // For an add the id comes from the reply, so a refused one passes on the "x" it was sent,
        // and the caller must look at the first argument before using it. Update and delete return
        // the id they were given.
        QCOMPARE(args.at(2).toString(), action == "add" ? (accepted             ? QString("new-1")
                                                           : reply == "refused" ? "x"
                                                                                : "")
                                                        : QString("e/1"));
        if (action == "add")
            QCOMPARE(args.at(3).toString(), QString("o'neil@ext.com"));
        QCOMPARE(expired.count(), 0);

        // The store, before the signal: changed only by an accepted change.
        InBoxContactInfo old;
        // False here means that no live contact has this id; a deleted one is not found.
        const bool oldLive = m_contacts->getContactById(old, "e/1");
        // This lookup has no success flag. A contact without a uuid means that the address is
        // unknown.
        const InBoxContactInfo byAddress = m_contacts->getContactByAddress("o'neil@ext.com");
        if (!accepted) {
            QVERIFY(oldLive);
            QCOMPARE(old.nickName, QStringLiteral("旧名"));
            QVERIFY(byAddress.uuid.isEmpty());
        } else if (action == "add") {
            QCOMPARE(byAddress.uuid, QString("new-1"));
            // The version in the reply becomes the store's own, up from 2.
            QCOMPARE(m_contacts->getMaxVersion(), 7);
        } else if (action == "update") {
            QCOMPARE(byAddress.uuid, QString("e/1"));
            QCOMPARE(byAddress.nickName, QStringLiteral("欧尼尔"));
            QCOMPARE(m_contacts->getMaxVersion(), 7);
        } else {
            QVERIFY(!oldLive);
            // After an accepted delete the stored version reads 0. The reply's 7 is not taken
            // over, unlike after an add or an update.
            QCOMPARE(m_contacts->getMaxVersion(), 0);
        }
        // Clean for the next row.
        m_contacts->saveContact("new-1", QString(), QString(), QString(), 0, 1);
        // Status 1 takes the contact out again. Otherwise the address of an accepted row would
        // still be found in the next refused row, which expects no contact there.
        m_contacts->saveContact("e/1", QString(), QString(), QString(), 0, 1);
    }

    // "." and ".." cannot be one path segment: the URL layer resolves them to another endpoint
    // whatever their encoding, so no request goes out for them.
    void dotIdsReachNoOtherEndpoint_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("sent");
        QTest::newRow("two dots") << ".." << false;
        QTest::newRow("one dot") << "." << false;
        // Dots inside a longer id are ordinary characters, so the refusal must not go by a mere
        // search for "..".
        QTest::newRow("dots within an id") << "a..b" << true;
    }
    void dotIdsReachNoOtherEndpoint() {
        QFETCH(QString, id);
        QFETCH(bool, sent);
        ActInboxGetDetailById detail(m_stores, nullptr);
        // getDetail() sends at once, whereas the two setReq() calls just accept or refuse the id
        // and are never started. That is why one request is expected for a good id and not three.
        QCOMPARE(detail.getDetail(id), sent);
        ActInBoxContactUpDate update(m_stores);
        QCOMPARE(update.setReq(id, "a@x.com", "1", "n"), sent);
        ActInBoxContactDelete del(m_stores);
        QCOMPARE(del.setReq(id), sent);
        // A request that must come can be waited for; one that must not come needs a pause, so
        // that a stray one has time to reach the server.
        if (sent)
            QTRY_COMPARE_WITH_TIMEOUT(m_server.requests().size(), 1, 3000);
        else
            QTest::qWait(100);
        for (const HttpTestRequest& r : m_server.requests())
            QVERIFY2(targetPath(r).startsWith(kApi + "inbox/" + id + "/"), qPrintable(targetPath(r)));
        if (!sent)
            QCOMPARE(m_server.requestCount(), 0);
    }

    // An add needs the address, an update the id and the address, and a delete the id. setReq()
    // returns false when one of them is empty.
    void contactRequestsNeedTheirKeys() {
        ActInBoxContactAdd add(m_stores);
        QVERIFY(!add.setReq(QString(), "1", "n"));
        ActInBoxContactUpDate update(m_stores);
        QVERIFY(!update.setReq(QString(), "a@x.com", "1", "n"));
        QVERIFY(!update.setReq("u", QString(), "1", "n"));
        ActInBoxContactDelete del(m_stores);
        QVERIFY(!del.setReq(QString()));
        QSignalSpy added(&add, &ActInBoxContactAdd::sigGetHttpResult);
        // Starting an action whose setReq() was refused must send nothing and raise no signal.
        add.start();
        del.start();
        QCoreApplication::processEvents();
        QVERIFY(add.isBusy()); // sent nothing; stays busy, so a second start does nothing either
        QCOMPARE(m_server.requestCount(), 0);
        QCOMPARE(added.count(), 0);
    }

    void contactList_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("contacts");
        // Missing fields read as empty or 0, and "junk", which is no object, becomes a blank
        // contact instead of stopping the list. Whoever stores the list has to cope with entries
        // without an id.
        QTest::newRow("list")
            << R"({"result":0,"msg":"","list":[{"uuid":"a","address":"a@x.com","tel":"1",)"
               R"("nick_name":"甲","version":5,"status":0},{"uuid":"b","status":1},"junk"]})"
            << 0 << QStringList{"a a@x.com 1 甲 v5 s0", "b    v0 s1", "    v0 s0"};
        QTest::newRow("refused") << R"({"result":3,"msg":"不行","list":[]})" << 3 << QStringList();
        QTest::newRow("expired") << R"({"result":-10001,"msg":"过期"})" << -10001 << QStringList();
        // Without a "result" the code is 1, a failure, but the contacts are still read. The list
        // alone does not show whether the call succeeded.
        QTest::newRow("no result") << R"({"list":[{"uuid":"a"}]})" << 1 << QStringList{"a    v0 s0"};
        QTest::newRow("not JSON") << "<html>" << 1 << QStringList();
        QTest::newRow("down") << "" << 1 << QStringList();
    }
    void contactList() {
        QFETCH(QString, reply);
        QFETCH(int, result);
        QFETCH(QStringList, contacts);
        // Sets the stored contact version to 6, which the request must send as "version" to ask
        // for newer changes.
        QVERIFY(m_contacts->syncContacts({externalContact("v", "v", "v@x.com", 6)}));
        QList<InBoxContactInfo> before;
        QVERIFY(m_contacts->getAllContacts(before));
        m_server.script(kApi + "inbox/user/contact_list.json",
                        reply.isEmpty() ? mailReply("down") : HttpTestReply::json(reply.toUtf8()));
        QSignalSpy expired(&m_hub, &Qv_PublicSignal::sigTokenExpired);
        MailContactListSeen seen;
        auto* a = new ActInBoxGetContactList(m_stores);
        a->setAutoDelete(true);
        a->setCallback(&MailContactListSeen::take, &seen);
        a->start();
        QTRY_COMPARE_WITH_TIMEOUT(seen.calls, 1, 5000);
        const HttpTestRequest req = m_server.requests().first();
        QCOMPARE(req.method, QByteArray("GET"));
        QCOMPARE(actionFields(req.query), (QStringList{"version=6", "limit=50"}));
        QCOMPARE(seen.last.result, result);
        QStringList got;
        // The four texts go into a single arg() call, which fills their places in one step, so a
        // percent sign in a name would not be taken for the next place.
        for (const InBoxContactInfo& c : seen.last.list)
            got << QStringLiteral("%1 %2 %3 %4 v%5 s%6")
                       .arg(c.uuid, c.address, c.tel, c.nickName)
                       .arg(c.version)
                       .arg(c.status);
        QCOMPARE(got, contacts);
        QCOMPARE(expired.count(), 0);
        // The list is the caller's to store.
        QList<InBoxContactInfo> stored;
        QVERIFY(m_contacts->getAllContacts(stored));
        // The action reads the store for the version but does not write the received contacts into
        // it, so the number of contacts stays the same.
        QCOMPARE(stored.size(), before.size());
        // Takes "v" out again so that it does not stay behind as a live contact.
        m_contacts->saveContact("v", QString(), QString(), QString(), 0, 1);
    }

    void syncHandsOverTheRawReply_data() {
        QTest::addColumn<QString>("reply");
        QTest::newRow("page") << R"({"result":0,"list":[]})";
        QTest::newRow("down") << "";
    }
    void syncHandsOverTheRawReply() {
        QFETCH(QString, reply);
        // Version 41 has to turn up as client_version in the request, which ties the page asked
        // for to what the store already holds.
        QVERIFY(m_inbox->syncInBox(mailPage({storedMail("v", 41)})));
        m_server.script(kApi + "inbox/mail/sync.json",
                        reply.isEmpty() ? mailReply("down") : HttpTestReply::json(reply.toUtf8()));
        SyncSeen seen;
        auto* a = new ActInboxSync(m_stores);
        a->setAutoDelete(true);
        a->setCallback(&SyncSeen::take, &seen);
        a->start();
        QTRY_COMPARE_WITH_TIMEOUT(seen.calls, 1, 5000);
        const HttpTestRequest req = m_server.requests().first();
        QCOMPARE(req.method, QByteArray("GET"));
        QCOMPARE(req.queryValue("token"), QString("tok"));
        QCOMPARE(actionFields(req.query), (QStringList{"client_version=41", "limit=50"}));
        // The callback is called for a failed transfer too, with bytes that are no JSON. The
        // receiver has to parse the reply to notice the failure, as no flag comes with it.
        if (reply.isEmpty())
            QVERIFY(QJsonDocument::fromJson(seen.reply).isNull()); // an error text, no JSON
        else
            QCOMPARE(seen.reply, reply.toUtf8());
    }

    // A server that takes the request and never answers: the synchronisation page and the send
    // give up (with the network failure) instead of waiting for the rest of the run.
    void stalledRequestsGiveUp() {
        // Checks the real limit before it is shortened, since the rest of the test would not
        // notice a change to it.
        QCOMPARE(mailTimeoutMs().load(), 30000);
        setMailTimeoutForTests(1500); // the 30 s, shortened
        // A guard, because a failed check returns from the function early and the short limit
        // would then apply to the tests after this one.
        auto restore = qScopeGuard([] { setMailTimeoutForTests(0); });
        HttpTestReply stalled = HttpTestReply::json("{}");
        // Zero bytes are sent before the stall, so the client has a connection and no answer at
        // all.
        stalled.stallAfter = 0;
        m_server.script(kApi + "inbox/mail/sync.json", stalled);
        m_server.script(kApi + "inbox/send_service.json", stalled);
        SyncSeen seen;
        auto* sync = new ActInboxSync(m_stores);
        sync->setAutoDelete(true);
        sync->setCallback(&SyncSeen::take, &seen);
        sync->start();
        ActEmailSendMail send;
        QSignalSpy sent(&send, &ActEmailSendMail::sigGetHttpResult);
        ActEMailSendMailReq req;
        req.toList = QStringList{"wangfang@quorvane.com"};
        req.title = QStringLiteral("周报");
        req.content = QStringLiteral("<p>x</p>");
        QCOMPARE(send.startSend(req), 0);
        // Started after both requests have gone out, so the measured time can be a little shorter
        // than the limit. The lower bound is therefore 1200 and not 1500 ms.
        QElapsedTimer waited;
        waited.start();
        QTRY_VERIFY_WITH_TIMEOUT(seen.calls == 1 && sent.count() == 1, 10000);
        // Without a lower bound an error raised at once, such as a refused connection, would pass
        // for a timeout.
        QVERIFY2(waited.elapsed() >= 1200, qPrintable(QString::number(waited.elapsed())));
        QVERIFY(QJsonDocument::fromJson(seen.reply).isNull());
        const auto rsp = sent.first().first().value<ActEMailSendMailRsp>();
        QVERIFY(!rsp.isSucced);
        QCOMPARE(rsp.msg, kMailNetFailure);
    }

    void sendReplies_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("msg");
        // The send differs from the other actions in one case: a failed transfer gets the fixed
        // network message instead of an empty one.
        for (const QString& kind : kReplyKinds)
            QTest::newRow(qPrintable(kind))
                << kind << (kind == "ok") << (kind == "down" ? kMailNetFailure : replyMsg(kind));
    }
    void sendReplies() {
        QFETCH(QString, reply);
        QFETCH(bool, ok);
        QFETCH(QString, msg);
        const QString path = m_dir.filePath("attachment.bin");
        {
            // The block closes the file, and so writes out what is buffered, before the send reads
            // it.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(100000, 'q'));
        }
        m_server.script(kApi + "inbox/send_service.json", mailReply(reply));
        QSignalSpy expired(&m_hub, &Qv_PublicSignal::sigTokenExpired);
        ActEmailSendMail a;
        QSignalSpy got(&a, &ActEmailSendMail::sigGetHttpResult);
        ActEMailSendMailReq req;
        req.toList = QStringList{"wangfang@quorvane.com"};
        req.title = QStringLiteral("周报");
        req.content = QStringLiteral("<p>见附件</p>");
        req.filePaths = QStringList{path};
        // 0 means that the body could be built and the request is under way. The other codes are
        // in sendRefusesABadBodyAtOnce.
        QCOMPARE(a.startSend(req), 0);
        QVERIFY(got.wait(5000));
        QCOMPARE(got.count(), 1);
        const auto rsp = got.first().first().value<ActEMailSendMailRsp>();
        QCOMPARE(rsp.isSucced, ok);
        QCOMPARE(rsp.msg, msg);
        // The result names the action it belongs to, so one receiver can tell several sends apart.
        QCOMPARE(rsp.uuid, a.getUuid());
        QCOMPARE(rsp.bufferError, 0);
        QCOMPARE(expired.count(), 0);
        const HttpTestRequest sent = m_server.requests().first();
        QCOMPARE(sent.method, QByteArray("POST"));
        // The body is multipart, so the common parameters with the token travel in the query.
        QCOMPARE(sent.queryValue("token"), QString("tok"));
        QVERIFY(sent.headers.value("content-type").startsWith("multipart/form-data; boundary="));
        // The token is no boundary: it must not appear in the body at all.
        QVERIFY(!sent.body.contains("tok"));
        QStringList names;
        for (const HttpTestPart& p : sent.parts)
            names << p.name;
        // The parts have a fixed order with the text fields first and the attachment last.
        QCOMPARE(names, (QStringList{"to", "content", "title", "from", "file"}));
        // The attachment has to arrive byte for byte, under its bare file name and without the
        // local folder.
        QCOMPARE(sent.parts.last().data, QByteArray(100000, 'q'));
        QCOMPARE(sent.parts.last().fileName, QString("attachment.bin"));
    }

    void sendRefusesABadBodyAtOnce() {
        ActEmailSendMail a;
        QSignalSpy got(&a, &ActEmailSendMail::sigGetHttpResult);
        ActEMailSendMailReq req;
        req.filePaths = QStringList{m_dir.filePath("missing")};
        // A file that cannot be read gives 2 and an empty one gives 1. In both cases the return
        // value is the whole report: no signal follows, so a caller that waits for one would wait
        // forever.
        QCOMPARE(a.startSend(req), 2);
        const QString empty = m_dir.filePath("empty");
        // Opening for writing creates the file, and the temporary QFile closes it again with no
        // bytes in it.
        QFile(empty).open(QIODevice::WriteOnly);
        req.filePaths = QStringList{empty};
        QCOMPARE(a.startSend(req), 1);
        QCoreApplication::processEvents();
        QCOMPARE(got.count(), 0);
        QCOMPARE(m_server.requestCount(), 0);
        // Each action has an id of its own, which lets results be matched to their sends.
        QVERIFY(ActEmailSendMail().getUuid() != a.getUuid());
    }

    void cancelledActionsReportNothing() {
        // The requests must still be open when they are cancelled. A normal reply could arrive
        // first and make the result a matter of timing.
        HttpTestReply stalled;
        stalled.stallAfter = 0;
        for (const char* path :
             {"v2/inbox/mail/change_status.json", "inbox/user/contact_list.json", "inbox/mail/sync.json",
              "inbox/user/add_contact.json", "inbox/send_service.json", "inbox/m1/detail.json"})
            m_server.script(kApi + QLatin1String(path), stalled);
        // The receivers are declared before the actions, so they are destroyed after them and a
        // late callback would still find them.
        MailStatusSeen status;
        MailStatusSeen dustbin;
        MailContactListSeen list;
        SyncSeen sync;
        ActInBoxDelById del;
        del.setReq({"m1"}, false, [&status](bool, const QString&, const QStringList&) { ++status.calls; });
        ActInBoxMoveToDustbin move;
        move.setReq("m1", &MailStatusSeen::take, &dustbin);
        ActInBoxGetContactList contacts(m_stores);
        contacts.setCallback(&MailContactListSeen::take, &list);
        ActInboxSync page(m_stores);
        page.setCallback(&SyncSeen::take, &sync);
        ActInBoxContactAdd add(m_stores);
        add.setReq("a@x.com", "", "");
        QSignalSpy added(&add, &ActInBoxContactAdd::sigGetHttpResult);
        ActEmailSendMail send;
        QSignalSpy sent(&send, &ActEmailSendMail::sigGetHttpResult);
        ActInboxGetDetailById detail(m_stores, nullptr);
        QSignalSpy detailed(&detail, &ActInboxGetDetailById::sigGetHttpResult);
        const QList<ActBase*> all{&del, &move, &contacts, &page, &add, &send, &detail};
        // The send and the detail are left out because startSend() and getDetail() start them with
        // their arguments.
        for (ActBase* a : all)
            if (a != &send && a != &detail)
                a->start();
        // A request with no fields filled in is accepted as well; only the attachments are checked
        // for being readable and not empty.
        QCOMPARE(send.startSend(ActEMailSendMailReq()), 0);
        QVERIFY(detail.getDetail("m1"));
        // All seven requests have to reach the server first. Cancelling earlier could stop an
        // action that had not sent anything, and the silence would prove little.
        QVERIFY(m_server.waitForRequests(all.size(), 5000));
        for (ActBase* a : all)
            a->cancel();
        // Gives results that were already queued the chance to be delivered, so they would be
        // counted below.
        QCoreApplication::processEvents();
        QCOMPARE(status.calls + dustbin.calls + list.calls + sync.calls, 0);
        QCOMPARE(added.count() + sent.count() + detailed.count(), 0);
    }
};

QTEST_MAIN(tst_MailActions)
#include "tst_MailActions.moc"
