// The mail box page, its JSON, the page bridge, the list menu with its quoting, the detail
// window and the controller's single windows, with the stores on temporary files, a loaded
// contacts hub, the HTTP test server and fake pages that record every page call.

#include <algorithm>
#include <ctime>
#include <limits>

#include "app/SafeHtml.h"
#include "app/UserPaths.h"
#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

#include "app/LongBody.h"
#include "mail/client/CreateNewMailWid.h"
#include "mail/client/EMailDetailPageItem.h"
#include "mail/client/EMailDetailSubPage.h"
#include "mail/client/EmailAddContact.h"
#include "mail/client/EmailBoxForm.h"
#include "mail/client/EmailContactsWin.h"
#include "mail/client/EmailCtrlModel.h"
#include "mail/client/EmailListMenu.h"
#include "mail/client/EmailWebview.h"
#include "mail/client/MailBodyCuts.h"
#include "mail/client/MailBodyShelf.h"
#include "mail/client/MailBoxCommands.h"
#include "mail/client/MailPageNetworkAccess.h"
#include "pages/AlonePageManager.h"
#include "task/selectors/MailAddrEditBox.h"
#include "tests/app/HostileHtml.h"
#include "tests/mail/MailClientTestEnv.h"
#include "tests/support/BusyWorker.h"
#include "tests/support/FakeContactPersons.h"
#include "tests/support/FakeSessionSyncs.h"
#include "tests/support/HeapCount.h"
#include "tests/support/TestStores.h"
#include "ui/frame/NewTaskWindow.h"
#include "workplace/WorkplaceMailWindowOps.h"
#include "workplace/WorkplaceMainPagesOps.h"
#include "workplace/WorkplacePushOps.h"

namespace {

// Ends in a slash, so a test appends the rest of the path without one, as in "inbox/read.json".
// The sums are the keys under which the test server records requests and takes scripted replies.
const QString kMailApi = QStringLiteral("/qtask/api/");
// A body the detail window and the cutter's pieces count as large.
constexpr int kLargeBodyChars = 256 * 1024;

// Reads the CPU time of the calling thread, not the clock on the wall: time spent waiting, or used
// by the cut worker on its own thread, does not count. One reading means nothing alone; take the
// difference of two made on the same thread. Seconds count a thousandfold and nanoseconds a
// millionth: 2 s and 500000000 ns give 2000 + 500 = 2500 ms.
double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Until the worker has made every cut asked for; the page calls they cause are left queued.
bool waitForCuts() {
    // qWaitFor tests the condition before it runs any events, so with no cut pending it returns at
    // once and delivers nothing. A test that needs the resulting page calls must run the event
    // loop itself afterwards, by processEvents or a QTRY macro. After ten seconds the result is
    // false, which the callers check with QVERIFY.
    return QTest::qWaitFor([] { return MailBodyCuts::instance()->pending() == 0; }, 10000);
}

// The list's cuts of these mails, made now as the worker makes them.
void cutBodiesNow(const QList<InboxMailInfo>& mails) {
    // Pass the very mails that are listed afterwards. A body is looked up by its content too, so a
    // mail with the same id but other text counts as not yet cut, as listBodiesAreCutOnce shows.
    for (const InboxMailInfo& m : mails)
        MailBodyCuts::instance()->cutNow(m.id, m.version, m.content);
}

// The minute sets the order of the mails: lists come newest first, so of minutes 1, 2 and 3 the
// mail of minute 3 is row 0. Mails are read unless told otherwise, so a test that counts unread
// mails or read requests must pass false itself.
InboxMailInfo received(const QString& id, int minute, bool read = true) {
    InboxMailInfo m = storedMail(id, minute + 1, minute);
    m.isRead = read;
    return m;
}

// Builds the message a page hands to notify: the name of the request, an empty type and the
// parameters, as compact JSON. The parameters are any JSON value, since most requests take an
// object but the right-click menu takes an array of objects.
QString notifyText(const QString& name, const QJsonValue& params) {
    return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("apiName"), name},
                                                       {QStringLiteral("type"), QString()},
                                                       {QStringLiteral("params"), params}})
                                 .toJson(QJsonDocument::Compact));
}

// Lists the compose windows on screen. A closed window can stay a top-level widget until it is
// deleted, so the hidden state is checked to leave it out of the count. The order of top-level
// widgets is not defined; tests therefore check that the size is 1 before they take the first.
QList<CreateNewMailWid*> composeWindows() {
    QList<CreateNewMailWid*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<CreateNewMailWid*>(w))
            if (!c->testAttribute(Qt::WA_WState_Hidden) || c->isVisible())
                out << c;
    return out;
}

// Removes the compose windows whether shown or hidden, unlike composeWindows, so that none left by
// one test is counted by the next. Deleting sends no close event, so no closing question can hold
// up the clean-up.
void closeComposeWindows() {
    QList<QPointer<CreateNewMailWid>> open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<CreateNewMailWid*>(w))
            open << c;
    // The windows are collected before the first is deleted, because a deletion changes the set of
    // top-level widgets. Should one window take another with it, that one's QPointer is null by
    // now, and deleting null does nothing.
    for (const QPointer<CreateNewMailWid>& c : open)
        delete c.data();
    // Objects that asked for deleteLater are destroyed here and now. With a null receiver the call
    // covers all objects of this thread that wait for it, so they do not live on into the next
    // test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Separators become a dash, so an expected list shows the grouping of the entries as well as their
// order.
QStringList menuTexts(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("—") : a->text());
    return out;
}

// Takes the first entry whose text matches exactly, or null. The tests trigger the result without
// looking at it, so ask only for an entry that the menu of that box has.
QAction* actionNamed(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// Keeps the order of the JSON array and its duplicates. Both matter: one row of mailContacts
// expects the user's own address twice, once as a recipient and once as a blind copy.
QStringList contactAddresses(const QJsonObject& mail) {
    QStringList out;
    for (const QJsonValue& c : mail.value("contacts").toArray())
        out << c.toObject().value("contact").toString();
    return out;
}

// Turns the box's out parameter into a result, so that the To, copy and blind copy boxes can each
// be compared in one expression.
QStringList addressesIn(MailAddrEditBox* box) {
    QStringList out;
    box->getValidMailAddrs(out);
    return out;
}

// The new-task window as the standalone-window manager fills it: what it was given is kept.
class TaskWindowRecorder : public QWidget, public NewTaskWindow {
    Q_OBJECT
public:
    // These three hold what was set last and are empty before that. The tests compare them with
    // the mail's title, its cut body and its files once the window has been made.
    QString subject;
    QString description;
    QList<AttachItemInfo> attachments;

    // The setters with empty bodies satisfy the interface for values that no test here looks at.
    // To test one of them, give it a field like the three that are kept.
    void setWindowTitleText(const QString&) override {}
    void setOperationName(const QString&) override {}
    void setSubject(const QString& text) override { subject = text; }
    void setDescription(const QString& text) override { description = text; }
    void setParentTaskId(const QString&) override {}
    void setParentTaskType(int) override {}
    void setManagers(const QStringList&) override {}
    void setAttachments(const QList<AttachItemInfo>& list) override { attachments = list; }
};

// A standalone-window manager whose new-task windows are recorders, and the mail pages' way to it.
class TaskWindows {
public:
    // The maker keeps a pointer to this object, so the object has to stay where it was built; the
    // unique_ptr member already rules out copying. Each request for a new-task window then yields
    // a recorder, noted in made before the manager gets it.
    TaskWindows() : manager(std::make_unique<AlonePageManager>()) {
        manager->windows().setMaker(StandaloneWindowKind::NewTask,
                                    [this](const StandaloneWindowRequest&) -> StandaloneWindow* {
                                        // Created without a parent. Whoever deletes it first, the
                                        // manager or the destructor below, the QPointer in made
                                        // notices.
                                        auto* w = new TaskWindowRecorder;
                                        made << w;
                                        return w;
                                    });
    }
    // The manager goes first, so it is not alive while its windows are deleted under it. Recorders
    // it destroyed on the way are null in made by then; the loop deletes those that are left. As a
    // member the manager would otherwise be destroyed only after this body had run.
    ~TaskWindows() {
        manager.reset();
        for (const QPointer<TaskWindowRecorder>& w : made)
            delete w.data();
    }
    // Entries are added and never removed, so the size counts windows made, including any
    // destroyed since. That is why tests wait for a size of 1 and then use the first entry.
    QList<QPointer<TaskWindowRecorder>> made;
    // Views and menus take the address of this member. Declare the TaskWindows object before the
    // form or view that uses it, so that it is destroyed after them.
    WorkplaceMailWindowOps ops;

private:
    std::unique_ptr<AlonePageManager> manager;
};

} // namespace

class tst_MailClientPages : public QObject {
    Q_OBJECT
    // The stores the code under test reads, held as the program's sign-in holds them.
    TestStores m_stores;

    // Built from m_stores and therefore declared after it: members are constructed in the order of
    // their declaration.
    MailClientWorld m_world{m_stores, WebViewDeps{}};

    // Adds to the store and does not replace it: after r1 and then n1 the received box holds two
    // mails. QVERIFY here leaves this helper only; the test is marked as failed, but its calling
    // function runs on.
    void storeMails(const QList<InboxMailInfo>& mails) { QVERIFY(m_world.inbox->syncInBox(mailPage(mails))); }

    // A mail can be reported as read singly or in a batch. The tests care that the server was told
    // and how often, not by which of the two paths, so both counts are added.
    int readRequests() const {
        return m_world.server.requestsTo(kMailApi + "inbox/read.json").size() +
               m_world.server.requestsTo(kMailApi + "inbox/read_batch.json").size();
    }

private slots:
    // CheckType must be known to the meta-type system before it can travel as the argument of a
    // queued signal. If the server does not start, the failure here makes Qt Test skip the test
    // functions, which need it.
    void initTestCase() {
        qRegisterMetaType<CheckType>();
        QVERIFY(m_world.start());
        m_world.answerMailRequests();
    }
    // Compose windows are deleted while the server and the stores still run; only then is the
    // world stopped.
    void cleanupTestCase() {
        closeComposeWindows();
        m_world.stop();
    }
    // Runs before each test function and again before each data row. Clearing the server sets the
    // recorded requests to zero, so the ordinary answers are installed after it and not before.
    // The stores start empty, but cuts kept by MailBodyCuts survive freshStores, so a test that
    // needs an uncut body should use an id or a text that no earlier test has cut.
    void init() {
        MailClientWorld::signIn();
        m_world.server.clear();
        m_world.answerMailRequests();
        m_world.freshStores();
    }
    // Runs after a failed row too. Without it a compose window left open by a failure would spoil
    // the count of windows in the following rows.
    void cleanup() { closeComposeWindows(); }

    // ---- list JSON ----

    void mailContacts_data() {
        // Box 0 is the received box, 1 the sent box and 2 the dustbin. A mail to everyone that the
        // user did not send shows the sender and the user alone, which keeps the other recipients
        // out of the page. The flag for the page is true in a single case here: sent mail to
        // everyone, listed in the sent box.
        QTest::addColumn<int>("box");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<int>("toEveryone");
        QTest::addColumn<QString>("bcc");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("everyoneFlag");
        const QString own = QStringLiteral("me@quorvane.com");
        QTest::newRow("received to everyone: sender and me")
            << 0 << false << 1 << QString() << QStringList{"a@x.com", own} << false;
        QTest::newRow("sent to everyone: all")
            << 1 << true << 1 << QString() << QStringList{"a@x.com", "b@x.com", own, "c@x.com"} << true;
        QTest::newRow("received: another's blind copy left out")
            << 0 << false << 0 << QString("d@x.com") << QStringList{"a@x.com", "b@x.com", own, "c@x.com"}
            << false;
        // The user's address stands in the result twice, as a direct recipient and as the blind
        // copy. The list does not merge the two.
        QTest::newRow("received: my blind copy stays")
            << 0 << false << 0 << own << QStringList{"a@x.com", "b@x.com", own, "c@x.com", own} << false;
        QTest::newRow("dustbin, received mail to everyone")
            << 2 << false << 1 << QString() << QStringList{"a@x.com", own} << false;
        // A mail the user sent to everyone can also turn up in the received box. There it shows
        // its recipients in full, but the flag stays false, since that depends on the box as well
        // as on the mail.
        QTest::newRow("received box never to everyone")
            << 0 << true << 1 << QString() << QStringList{"a@x.com", "b@x.com", own, "c@x.com"} << false;
    }
    // The four fixed contacts are the same in all rows; the box, the two mail flags and the
    // optional blind copy decide which of them reach the page.
    void mailContacts() {
        QFETCH(int, box);
        QFETCH(bool, sent);
        QFETCH(int, toEveryone);
        QFETCH(QString, bcc);
        QFETCH(QStringList, expected);
        QFETCH(bool, everyoneFlag);
        InboxMailInfo m;
        m.id = "m1";
        m.isSent = sent;
        m.isToEveryone = toEveryone;
        // The blanks around the sender's address are deliberate input: the expected lists hold it
        // trimmed.
        m.contacts << mailAddress(" a@x.com ", "FROM") << mailAddress("b@x.com", "TO")
                   << mailAddress("me@quorvane.com", "TO") << mailAddress("c@x.com", "COPY");
        // An empty address must not be added, because it would become a fifth contact instead of
        // standing for "no blind copy".
        if (!bcc.isEmpty())
            m.contacts << mailAddress(bcc, "BCC");
        const QJsonObject o = EmailBoxForm::mailJson(m_stores, m, box);
        QCOMPARE(contactAddresses(o), expected);
        QCOMPARE(o.value("is_toeveryone").toBool(), everyoneFlag);
    }

    // Four ways a name is looked up, one per contact: a colleague in the hub gives nick name and
    // short id; an address that looks like a colleague's but is only among the external contacts
    // gives that contact's id; an external customer gives its nick name; an unknown address gives
    // neither. A missing key and an empty string read alike in the last two checks.
    void mailContactNames() {
        QVERIFY(m_world.contacts->syncContacts(
            {externalContact("x1", QStringLiteral("外人"), "ghost@quorvane.com"),
             externalContact("x2", QStringLiteral("客户"), "k@out.com")}));
        InboxMailInfo m;
        m.id = "m1";
        m.isSent = true;
        m.contacts << mailAddress("zhangwei@quorvane.com", "FROM") << mailAddress("ghost@quorvane.com", "TO")
                   << mailAddress("k@out.com", "TO") << mailAddress("nobody@out.com", "COPY");
        const QJsonArray c = EmailBoxForm::mailJson(m_stores, m, 1).value("contacts").toArray();
        QCOMPARE(c.size(), 4);
        QCOMPARE(c.at(0).toObject().value("nick_name").toString(), QStringLiteral("张伟"));
        QCOMPARE(c.at(0).toObject().value("uuid").toString(),
                 m_world.hub.hub->findUserItem("u1")->simpleId());
        QCOMPARE(c.at(1).toObject().value("uuid").toString(), QStringLiteral("x1"));
        QCOMPARE(c.at(2).toObject().value("nick_name").toString(), QStringLiteral("客户"));
        QCOMPARE(c.at(3).toObject().value("uuid").toString(), QString());
        QCOMPARE(c.at(3).toObject().value("nick_name").toString(), QString());
    }

    // Follows one received mail into the JSON of the list. The first answer is thrown away, since
    // it only puts the body to the worker; the second, made after the wait, carries the cut body
    // without the script and the click handler. Load kind 1 is named "scroll" and 2 "load"; a
    // number without a name, such as 7, gives an empty string.
    void listAnswers() {
        InboxMailPage page;
        page.unreadCount = 4;
        page.mails << received("m1", 1, false);
        page.mails.last().content = QStringLiteral("<p onclick=\"x()\">hi<script>bad()</script></p>");
        EmailBoxForm::mailListJson(m_stores, 0, 1, page); // the body's cut starts
        QVERIFY(waitForCuts());
        const QJsonObject r =
            QJsonDocument::fromJson(EmailBoxForm::mailListJson(m_stores, 0, 1, page).toUtf8()).object();
        QCOMPARE(r.value("type").toString(), QStringLiteral("scroll"));
        QCOMPARE(r.value("table").toString(), QStringLiteral("receive"));
        QCOMPARE(r.value("unreadnum").toInt(), 4);
        const QJsonObject mail = r.value("list").toArray().at(0).toObject();
        QCOMPARE(mail.value("unread").toString(), QStringLiteral("unread"));
        QCOMPARE(mail.value("content").toString(), QStringLiteral("<p>hi</p>"));
        // JSON numbers are doubles. Milliseconds since the epoch are far below 2 to the power of
        // 53, so the round trip through a double loses nothing.
        QCOMPARE(qint64(mail.value("receive_date").toDouble()),
                 page.mails.first().receiveDate.toMSecsSinceEpoch());
        // The unread count belongs to the received box alone. For the other boxes the key is
        // absent, not zero, so the page cannot mistake it for a count.
        for (int box : {1, 2, 4}) {
            const QJsonObject o =
                QJsonDocument::fromJson(EmailBoxForm::mailListJson(m_stores, box, 2, page).toUtf8()).object();
            QVERIFY(!o.contains("unreadnum"));
            QCOMPARE(o.value("type").toString(), QStringLiteral("load"));
        }
        const QJsonObject drafts =
            QJsonDocument::fromJson(EmailBoxForm::draftListJson(m_stores, 0, {}).toUtf8()).object();
        // The list of drafts goes out with an empty table name. tabSwitchUsesCacheAndScroll
        // expects the same when the form switches to the drafts.
        QCOMPARE(drafts.value("table").toString(), QString());
        QVERIFY(!drafts.contains("unreadnum"));
        QCOMPARE(EmailBoxForm::loadKindName(7), QString());
    }

    // A draft's JSON differs from a mail's: is_toeveryone is a number, recipients carry a type
    // only if theirs is known, and a state is named only while it matters. Here user type 1
    // becomes "TO" and type 5 gets no key; the user who is in no contact list has the plain
    // address text as both name and id.
    void draftObjects() {
        MailDraft d;
        d.id = "d1";
        d.type = 3;
        d.isToEveryone = 1;
        d.users << MailDraftUser{"u2", "wangfang@quorvane.com", 1} << MailDraftUser{"??", "plain", 5};
        MailDraftFile big;
        big.name = "a.zip";
        big.size = 2048;
        big.id = "f1";
        d.bigFiles << big;
        d.content = "<p>x</p>";
        EmailBoxForm::draftJson(m_stores, d); // the body's cut starts
        QVERIFY(waitForCuts());
        const QJsonObject o = EmailBoxForm::draftJson(m_stores, d);
        QVERIFY(!o.contains("cutting"));
        QVERIFY(!o.contains("emailStatus"));
        QCOMPARE(o.value("is_toeveryone").toInt(), 1);
        const QJsonArray users = o.value("contacts").toArray();
        QCOMPARE(users.at(0).toObject().value("nick_name").toString(), QStringLiteral("王芳"));
        QCOMPARE(users.at(0).toObject().value("type").toString(), QStringLiteral("TO"));
        QVERIFY(!users.at(1).toObject().contains("type"));
        QCOMPARE(users.at(1).toObject().value("mailUserName").toString(), QStringLiteral("plain"));
        QCOMPARE(users.at(1).toObject().value("id").toString(), QStringLiteral("plain"));
        // The cut body comes first and the block for the big file follows it. The check stops at
        // the start of that block, so its inner layout may change freely.
        QVERIFY(o.value("content").toString().startsWith("<p>x</p><div class=\"quorim\">"));
        // Of the draft types tried here, 3 has no emailStatus at all and 1 is reported as
        // "sending".
        d.type = 1;
        QCOMPARE(EmailBoxForm::draftJson(m_stores, d).value("emailStatus").toString(),
                 QStringLiteral("sending"));
        MailDraft failed = d;
        failed.type = 2;
        // Draft type 1 counts as sending and type 2 as failed, hence one and two. The failed
        // number stands first because QJsonObject sorts its keys, so the text can be compared as a
        // whole.
        QCOMPARE(EmailBoxForm::draftStatusJson({d, failed, failed}),
                 QStringLiteral("{\"draft_failed_num\":2,\"draft_sending_num\":1}"));
    }

    // The expected order is To, copy, blind copy, whatever the order in the page's object: the
    // variant map is sorted by key and would give bcc, copy, to. A "resp" list with an address in
    // it adds To recipients and marks the mail as sent to everyone; an empty list does neither.
    void mailFromPageParams_data() {
        QTest::addColumn<QString>("params");
        QTest::addColumn<QStringList>("contacts");
        QTest::addColumn<int>("toEveryone");
        QTest::newRow("to and copy") << "{\"to\":[\"a@x\"],\"copy\":[\"c@x\"],\"bcc\":[\"b@x\"]}"
                                     << QStringList{"TO a@x", "COPY c@x", "BCC b@x"} << 0;
        QTest::newRow("resp makes it to everyone")
            << "{\"to\":[\"a@x\"],\"resp\":[\"r@x\"]}" << QStringList{"TO a@x", "TO r@x"} << 1;
        QTest::newRow("empty resp") << "{\"to\":[\"a@x\"],\"resp\":[]}" << QStringList{"TO a@x"} << 0;
        QTest::newRow("nothing") << "{}" << QStringList{} << 0;
    }
    // Type and address are joined into one string per contact, so a single comparison covers both,
    // together with the order.
    void mailFromPageParams() {
        QFETCH(QString, params);
        QFETCH(QStringList, contacts);
        QFETCH(int, toEveryone);
        const InboxMailInfo m = EmailCtrlModel::mailFromPageParams(
            QJsonDocument::fromJson(params.toUtf8()).object().toVariantMap());
        QStringList seen;
        for (const InboxContactInfo& c : m.contacts)
            seen << c.type + " " + c.contact;
        QCOMPARE(seen, contacts);
        QCOMPARE(m.isToEveryone, toEveryone);
        // Mails built from page parameters have version -1 and count as read in all rows, even for
        // an empty object.
        QCOMPARE(m.version, -1);
        QVERIFY(m.isRead);
    }
    // The size is 2 to the power of 32 plus 1. Were it read into 32 bits at some step, it would
    // come out as 1, so the exact value shows that the whole path is 64 bits wide or a double.
    void mailFromPageFiles() {
        const InboxMailInfo m = EmailCtrlModel::mailFromPageParams(
            QJsonDocument::fromJson("{\"title\":\"T\",\"uuid\":\"u\",\"files\":[{\"name\":\"a.txt\",\"size\":"
                                    "4294967297,\"url\":\"http://h/a\",\"uuid\":\"f\"}]}")
                .object()
                .toVariantMap());
        QCOMPARE(m.id, QStringLiteral("u"));
        QCOMPARE(m.files.size(), 1);
        QCOMPARE(m.files.first().size, qint64(4294967297)); // a file over 4 GiB keeps its size
        QCOMPARE(m.files.first().url, QStringLiteral("http://h/a"));
    }

    // ---- the mail box page ----

    void firstLoadShowsReceivedAndCountsUnread() {
        storeMails({received("r1", 1, false), received("r2", 2), received("r3", 3, false)});
        QSignalSpy unread(m_world.signalHub.get(), &Qv_PublicSignal::sigSetNavigateItemUnReadFlagVisible);
        EmailBoxForm form{WebViewDeps{}, m_stores};
        form.initInbox();
        const QList<PageCall> calls = pageCalls(form.webView());
        QCOMPARE(listFunctionsOf(calls),
                 (QStringList{"insertInboxList", "updateSendingStatus", "setTableData"}));
        const QJsonObject list = calls.first().object();
        QCOMPARE(list.value("table").toString(), QStringLiteral("receive"));
        QCOMPARE(list.value("list").toArray().size(), 3);
        QCOMPARE(list.value("list").toArray().at(0).toObject().value("uuid").toString(),
                 QStringLiteral("r3"));
        QCOMPARE(unread.size(), 1);
        QCOMPARE(unread.first().at(1).toInt(), 2);
        // -1 is sent for a box that has no remembered scroll position yet. On the return to a box
        // the same field holds the remembered one, 37 in the next test.
        QCOMPARE(calls.at(2).object().value("scroll").toInt(), -1);
    }

    // Leaving a box stores the page's scroll position for it; coming back shows the cached rows
    // and sends that position again. The test sets the scroll variable of the fake page before
    // each switch: 37 belongs to the received box, 5 to the sent box.
    void tabSwitchUsesCacheAndScroll() {
        storeMails({received("r1", 1), received("r2", 2)});
        EmailBoxForm form{WebViewDeps{}, m_stores};
        form.initInbox();
        pageCalls(form.webView());
        form.webView()->page()->mainFrame()->evaluateJavaScript("fakeScroll = 37;");
        clearPageCalls(form.webView());
        form.slotMailTabTryToSelect("load", "send", 0);
        QCOMPARE(form.currentBox(), MailBoxSend);
        QCOMPARE(form.scrollPosition(MailBoxReceive), 37);
        form.slotUpdateMailListFocus("r2"); // a focus in the sent box is only recorded
        // A different value while the sent box is shown. If the form sent the current position and
        // not the one remembered for the received box, the last check would see 5 in place of 37.
        form.webView()->page()->mainFrame()->evaluateJavaScript("fakeScroll = 5;");
        // The store is empty from here on, so the two rows that appear after the switch can come
        // from the form's cache alone.
        m_world.freshStores(); // shown from the cache, not the store
        clearPageCalls(form.webView());
        form.slotMailTabTryToSelect("load", "receive", 0);
        const QList<PageCall> calls = pageCalls(form.webView());
        QCOMPARE(listFunctionsOf(calls),
                 (QStringList{"insertInboxList", "updateSendingStatus", "setTableData"}));
        QCOMPARE(calls.at(0).object().value("list").toArray().size(), 2);
        QCOMPARE(calls.at(2).object().value("scroll").toInt(), 37);
        QCOMPARE(form.focusId(MailBoxSend), QStringLiteral("r2"));
        // A table name the form does not know selects the drafts. The calls were not cleared since
        // the last switch, so indexes 0 to 2 are still the received list and index 3 is the first
        // call for the drafts.
        form.slotMailTabTryToSelect("load", "whatever", 0);
        QCOMPARE(form.currentBox(), MailBoxDraft);
        QCOMPARE(pageCalls(form.webView()).at(3).object().value("table").toString(), QString());
    }

    // Focusing an unread mail reports it to the server, lowers the unread count from 2 to 1 in the
    // store and in the navigation, and removes the mark on the page. Focusing it again must send
    // nothing, since it is read by then.
    void focusReadsOnce() {
        storeMails({received("r1", 1, false), received("r2", 2, false)});
        QSignalSpy unread(m_world.signalHub.get(), &Qv_PublicSignal::sigSetNavigateItemUnReadFlagVisible);
        EmailBoxForm form{WebViewDeps{}, m_stores};
        form.initInbox();
        pageCalls(form.webView());
        // Loading the inbox has already sent a count of its own. It is dropped, so that the first
        // signal left is the one caused by the focus.
        unread.clear();
        form.slotUpdateMailListFocus("r1");
        QTRY_COMPARE_WITH_TIMEOUT(readRequests(), 1, 3000);
        QVERIFY(!unread.isEmpty());
        QCOMPARE(unread.first().at(1).toInt(), 1);
        form.slotUpdateMailListFocus("r1");
        // Nothing can be waited for when the expected result is that no request comes. This pause
        // gives a second request time to arrive before the count is checked again.
        QTest::qWait(100);
        QCOMPARE(readRequests(), 1);
        InboxMailPage page;
        m_world.inbox->getMailPage(page, MailBoxReceive, 1, 50, 0);
        QCOMPARE(page.unreadCount, 1);
        const QStringList fns = functionsOf(pageCalls(form.webView()));
        QVERIFY(fns.contains("removeUnread"));
    }

    // Rows come in pages of 50. With 120 mails the first load shows 50, one scroll 100 and the
    // next the remaining 120; a reload then reads 120 again. With 10 mails the cache holds 10, yet
    // a reload reads a full page of 50, so mails that have arrived since can appear.
    void reloadKeepsScrolledRows_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("scrolls");
        QTest::addColumn<int>("cached");
        QTest::addColumn<int>("afterReload");
        QTest::newRow("120 cached reloads 120") << 120 << 2 << 120 << 120;
        QTest::newRow("10 cached reloads 50") << 10 << 0 << 10 << 50;
    }
    // Checks the number cached before the reload too, as the result after it depends on that
    // number.
    void reloadKeepsScrolledRows() {
        QFETCH(int, stored);
        QFETCH(int, scrolls);
        QFETCH(int, cached);
        QFETCH(int, afterReload);
        QList<InboxMailInfo> mails;
        for (int i = 0; i < stored; ++i)
            mails << received(QStringLiteral("r%1").arg(i), i);
        storeMails(mails);
        EmailBoxForm form{WebViewDeps{}, m_stores};
        form.initInbox();
        // The slot takes the number of rows the list already shows, as the page reports it, and
        // appends what follows them. The cache size is read anew on each round because the
        // previous scroll has changed it.
        for (int i = 0; i < scrolls; ++i)
            form.slotMailScrollOccur(form.mailCache(MailBoxReceive).mails.size());
        QCOMPARE(form.mailCache(MailBoxReceive).mails.size(), cached);
        mails.clear();
        // Sixty newer mails go on top. In the first row 180 are stored and the newest 120 are
        // kept; in the second 70 are stored and 50 are kept. In both n59, with minute 1059, must
        // come first.
        for (int i = 0; i < 60; ++i)
            mails << received(QStringLiteral("n%1").arg(i), 1000 + i);
        storeMails(mails);
        emit m_world.signalHub->sigInBoxSyncEnd();
        QCOMPARE(form.mailCache(MailBoxReceive).mails.size(), afterReload);
        QCOMPARE(form.mailCache(MailBoxReceive).mails.first().id, QStringLiteral("n59"));
    }

    // ---- the bridge ----

    void bridgeSignals() {
        // Shows how page requests turn into signals. get_mail_list is split by its type: "load"
        // switches the tab, "scroll" asks for more rows, and another type is accepted without a
        // signal, which is why the tab signal is counted once. get_pre_mail_id reports the focused
        // mail.
        EmailWebview view{WebViewDeps{}, m_stores};
        QSignalSpy tab(&view, &EmailWebview::sigEmailSwitchTab);
        QSignalSpy scroll(&view, &EmailWebview::sigEmailScrollOccur);
        QSignalSpy focus(&view, &EmailWebview::sigUpdateMailListFocus);
        QSignalSpy sync(&view, &EmailWebview::sigMailSync);
        QVERIFY(view.notify(notifyText(
            "get_mail_list", QJsonObject{{"type", "load"}, {"table", "send"}, {"mailListSize", 7}})));
        QVERIFY(
            view.notify(notifyText("get_mail_list", QJsonObject{{"type", "scroll"}, {"mailListSize", 50}})));
        QVERIFY(view.notify(notifyText("get_mail_list", QJsonObject{{"type", "other"}})));
        QVERIFY(view.notify(notifyText("get_pre_mail_id", QJsonObject{{"preId", "m9"}})));
        QVERIFY(view.notify(notifyText("sync_email", QJsonObject{})));
        QCOMPARE(tab.size(), 1);
        QCOMPARE(tab.first().at(1).toString(), QStringLiteral("send"));
        QCOMPARE(tab.first().at(2).toInt(), 7);
        QCOMPARE(scroll.first().at(0).toInt(), 50);
        QCOMPARE(focus.first().at(0).toString(), QStringLiteral("m9"));
        QCOMPARE(sync.size(), 1);
        // A false result means that the name is not known to the view. Text that is no JSON gives
        // true all the same, so the result does not tell whether a request did something.
        QVERIFY(!view.notify(notifyText("no_such_name", QJsonObject{})));
        QVERIFY(view.notify(QStringLiteral("{not json")));
        // Pins the number of names the bridge answers to. Adding or removing a page request means
        // changing this number.
        QCOMPARE(view.mailApiNames().size(), 17);
    }

    // Two requests that change the store through the bridge. Deleting a draft takes it out of the
    // store and asks for one synchronisation. Marking all as read reloads the list at once from
    // the local store, before any event has run, and also tells the server.
    void bridgeStoreRequests() {
        storeMails({received("r1", 1, false)});
        MailDraft d;
        d.id = "d1";
        d.title = "draft";
        QVERIFY(m_world.drafts->saveDraft(d));
        EmailWebview view{WebViewDeps{}, m_stores};
        QSignalSpy sync(&view, &EmailWebview::sigMailSync);
        QSignalSpy reload(m_world.signalHub.get(), &Qv_PublicSignal::sigInBoxSyncEnd);
        QVERIFY(view.notify(notifyText("delete_email_draft", QJsonObject{{"uuid", "d1"}})));
        QCOMPARE(m_world.drafts->getDraftCount(), 0);
        QCOMPARE(sync.size(), 1);
        QVERIFY(view.notify(notifyText("email_readall", QJsonObject{})));
        QCOMPARE(reload.size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(readRequests() >= 1, 3000);
        // The server's answer reloads the list once more; it must land here, not in the next test.
        QTRY_COMPARE_WITH_TIMEOUT(reload.size(), 2, 3000);
    }

    // The pane's 删除 and 恢复 use the server action of the list menu; the store follows the
    // server's answer, so the next synchronisation does not undo the change.
    void paneStateChangesReachTheServer_data() {
        // The states used here are 0 for a mail in its own box, 1 for the dustbin, 2 for the
        // deleted box and 3 for gone for good. The page's operation names differ from the types
        // the server expects, so each row pairs the two. The refused rows end in the state they
        // began with.
        QTest::addColumn<QString>("pageType");
        QTest::addColumn<int>("startState");
        QTest::addColumn<QString>("serverType");
        QTest::addColumn<bool>("serverTakes");
        QTest::addColumn<int>("endState");
        QTest::newRow("delete") << "delete_email" << 0 << "delMail" << true << 2;
        QTest::newRow("into the dustbin") << "make_rub_email" << 0 << "rubMail" << true << 1;
        QTest::newRow("for good") << "absolute_delete_email" << 1 << "completeDelMail" << true << 3;
        QTest::newRow("recover") << "recover_email" << 1 << "recover" << true << 0;
        QTest::newRow("refused delete") << "delete_email" << 0 << "delMail" << false << 0;
        QTest::newRow("refused recover") << "recover_email" << 2 << "recover" << false << 2;
    }
    // Sends the operation from the page, checks the request and then the store. With a refusal
    // neither the stored state changes nor is the list reloaded.
    void paneStateChangesReachTheServer() {
        QFETCH(QString, pageType);
        QFETCH(int, startState);
        QFETCH(QString, serverType);
        QFETCH(bool, serverTakes);
        QFETCH(int, endState);
        const QString path = kMailApi + "v2/inbox/mail/change_status.json";
        // Replaces the ordinary answer that init installed for this path. It has to be in place
        // before the page asks.
        if (!serverTakes)
            m_world.server.script(path, HttpTestReply::json(R"({"result":3,"msg":"no"})"));
        InboxMailInfo r1 = received("r1", 1);
        r1.deleteState = startState;
        storeMails({r1});
        EmailWebview view{WebViewDeps{}, m_stores};
        QSignalSpy reload(m_world.signalHub.get(), &Qv_PublicSignal::sigInBoxSyncEnd);
        QVERIFY(view.notify(
            notifyText("optimized_email_operation", QJsonObject{{"type", pageType}, {"uuid", "r1"}})));
        QTRY_COMPARE_WITH_TIMEOUT(m_world.server.requestsTo(path).size(), 1, 3000);
        QStringList fields;
        const HttpTestRequest req = m_world.server.requestsTo(path).first();
        // The parameters are gathered from the form and the query together, so the test does not
        // depend on which of them carries a field. The ids travel as a JSON array even for a
        // single mail.
        for (const auto& p : req.form + req.query)
            if (p.first == "type" || p.first == "mail_id")
                fields << p.first + "=" + p.second;
        QCOMPARE(fields, (QStringList{"type=" + serverType, "mail_id=[\"r1\"]"}));
        // The store changes when the server's answer comes, not when the request goes out, so an
        // accepted change is waited for. For a refusal there is no event to wait for; a fixed
        // pause gives a wrong change the time to show.
        InboxMailInfo m;
        if (serverTakes)
            QTRY_VERIFY_WITH_TIMEOUT(m_world.inbox->getMailById("r1", m) && m.deleteState == endState, 3000);
        else
            QTest::qWait(200);
        QVERIFY(m_world.inbox->getMailById("r1", m));
        QCOMPARE(m.deleteState, endState);
        QCOMPARE(reload.size(), serverTakes ? 1 : 0);
    }

    // The subject rules: a reply gets its prefix unless the title already has it, a forward gets
    // its own, and a mail sent again keeps its title. A forward asked for without recipients opens
    // with an empty To box, while sending again turns the "resp" addresses into To recipients.
    void bridgeWindows_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("params");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QStringList>("to");
        QTest::newRow("new mail") << "create_new_email"
                                  << "{\"to\":[\"wangfang@quorvane.com\"]}"
                                  << "" << QStringList{"wangfang@quorvane.com"};
        QTest::newRow("reply") << "reply_email"
                               << "{\"title\":\"周报\",\"to\":[\"a@x.com\"]}"
                               << "回复：周报" << QStringList{"a@x.com"};
        QTest::newRow("reply all is a reply") << "reply_all"
                                              << "{\"title\":\"回复：周报\",\"to\":[\"a@x.com\",\"b@x.com\"]}"
                                              << "回复：周报" << QStringList{"a@x.com", "b@x.com"};
        QTest::newRow("forward") << "forword_email"
                                 << "{\"title\":\"周报\"}"
                                 << "转发：周报" << QStringList{};
        QTest::newRow("sent again") << "edit_sended_email"
                                    << "{\"title\":\"周报\",\"resp\":[\"a@x.com\"]}"
                                    << "周报" << QStringList{"a@x.com"};
    }
    // The subject field is private to the window, so it is found by its object name; renaming that
    // widget breaks the lookup here.
    void bridgeWindows() {
        QFETCH(QString, name);
        QFETCH(QString, params);
        QFETCH(QString, subject);
        QFETCH(QStringList, to);
        EmailWebview view{WebViewDeps{}, m_stores};
        QVERIFY(view.notify(notifyText(name, QJsonDocument::fromJson(params.toUtf8()).object())));
        // A reply's body is cut on the worker first.
        QTRY_COMPARE_WITH_TIMEOUT(composeWindows().size(), 1, 5000);
        const QList<CreateNewMailWid*> open = composeWindows();
        QCOMPARE(open.first()->findChild<QLineEdit*>("m_pThemeEdit")->text(), subject);
        QStringList addrs;
        open.first()->toBox()->getValidMailAddrs(addrs);
        QCOMPARE(addrs, to);
        // The window has a draft id from the moment it opens, although it was not made from a
        // stored draft.
        QVERIFY(!open.first()->draftId().isEmpty());
    }

    // An unknown id is accepted by the bridge but opens no window. The window of a stored draft is
    // there as soon as notify returns, so the check for none needs no waiting either.
    void editDraftOpensOnlyStoredDrafts() {
        MailDraft d;
        d.id = "d7";
        d.title = QStringLiteral("存着的");
        QVERIFY(m_world.drafts->saveDraft(d));
        EmailWebview view{WebViewDeps{}, m_stores};
        QVERIFY(view.notify(notifyText("edit_draft", QJsonObject{{"uuid", "nope"}})));
        QCOMPARE(composeWindows().size(), 0);
        QVERIFY(view.notify(notifyText("edit_draft", QJsonObject{{"uuid", "d7"}})));
        QCOMPARE(composeWindows().size(), 1);
        QVERIFY(composeWindows().first()->isFromDraft());
        QCOMPARE(composeWindows().first()->draftId(), QStringLiteral("d7"));
    }

    // Covers the windows of which the controller keeps one at a time: the address book, found
    // again by its kind, and the contact editors, found by address.
    void singleWindows() {
        EmailWebview view{WebViewDeps{}, m_stores};
        EmailCtrlModel* ctrl = EmailCtrlModel::instance();
        QVERIFY(view.notify(notifyText("open_address_book", QJsonObject{})));
        QVERIFY(view.notify(notifyText("open_address_book", QJsonObject{})));
        QPointer<EmailContactsWin> book = ctrl->contactsWin(EmailContactsManageWin);
        QVERIFY(book);
        // A minimised address book has to be reused and not replaced. The pointer comparison below
        // shows that it is the same window.
        book->showMinimized();
        ctrl->openMailBoxContacts(EmailContactsManageWin);
        QCOMPARE(ctrl->contactsWin(EmailContactsManageWin), book.data());
        book->close();
        // A closed window is destroyed later by the event loop, hence the wait for the QPointer to
        // become null. After that the controller must return null and no stale pointer.
        QTRY_VERIFY(!book);
        QVERIFY(!ctrl->contactsWin(EmailContactsManageWin));

        QVERIFY(view.notify(
            notifyText("add_email_contact", QJsonObject{{"name", "客户"}, {"contact", "k@out.com"}})));
        // The same address with another name leads to the editor already open, so the count stays
        // 1. Closing that editor takes it off the count at once, without waiting for its deletion.
        ctrl->addEmailContact("x", "k@out.com", "");
        QCOMPARE(ctrl->contactEditorCount(), 1);
        QPointer<EmailAddContact> editor = ctrl->contactEditor("k@out.com");
        QVERIFY(editor);
        editor->close();
        QCOMPARE(ctrl->contactEditorCount(), 0);
        // An empty address cannot serve as a key. Editors for new contacts are therefore not
        // counted, and two of them do not stand in each other's way.
        ctrl->addEmailContact("", "", "");
        ctrl->addEmailContact("", "", "");
        QCOMPARE(ctrl->contactEditorCount(), 0);
        // The uncounted editors cannot be reached through the controller and are closed here by
        // type; cleanup looks after compose windows only.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<EmailAddContact*>(w))
                w->close();
    }

    // ---- the box commands of the panel's mail menu ----

    void boxCommands_data() {
        // Commands 2 and 3 change the store at once, so their box is empty right after the call.
        // Commands 5 and 6 leave the stored mails alone until the synchronisation brings the
        // server's result. The dustbin's command sends "delMail", the deleted box's
        // "completeDelMail".
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("ids");
        QTest::addColumn<bool>("movedLocally");
        QTest::newRow("clear inbox") << 2 << int(MailBoxReceive) << "delMail"
                                     << "[\"r1\",\"r2\"]" << true;
        QTest::newRow("clear sent") << 3 << int(MailBoxSend) << "delMail"
                                    << "[\"s1\"]" << true;
        QTest::newRow("empty dustbin") << 5 << int(MailBoxRubbish) << "delMail"
                                       << "[\"b1\"]" << false;
        QTest::newRow("empty deleted box") << 6 << int(MailBoxDelete) << "completeDelMail"
                                           << "[\"d1\"]" << false;
    }
    // The same five mails lie in four boxes in each row, so the list of ids in the request shows
    // that a command takes the mails of its own box and no others.
    void boxCommands() {
        QFETCH(int, command);
        QFETCH(int, box);
        QFETCH(QString, type);
        QFETCH(QString, ids);
        QFETCH(bool, movedLocally);
        InboxMailInfo sent = received("s1", 3);
        sent.isSent = true;
        InboxMailInfo bin = received("b1", 4);
        bin.deleteState = 1;
        InboxMailInfo gone = received("d1", 5);
        gone.deleteState = 2;
        storeMails({received("r1", 1), received("r2", 2), sent, bin, gone});
        QSignalSpy reload(m_world.signalHub.get(), &Qv_PublicSignal::sigInBoxSyncEnd);
        // Answers a question with its confirm button and counts the boxes it has seen. It must
        // exist before the command runs, because the question is asked during the call.
        BoxAnswerer boxes(QStringLiteral("确定"));
        runMailBoxCommand(command);
        // Only the deleted box's emptying cannot be undone: it alone asks.
        QCOMPARE(boxes.count(), command == 6 ? 1 : 0);
        if (command == 6)
            QVERIFY2(boxes.lastHas(QStringLiteral("“已删除”中的 1 封邮件")),
                     qPrintable(boxes.seen().first()));
        QTRY_COMPARE_WITH_TIMEOUT(
            m_world.server.requestsTo(kMailApi + "v2/inbox/mail/change_status.json").size(), 1, 3000);
        const HttpTestRequest req =
            m_world.server.requestsTo(kMailApi + "v2/inbox/mail/change_status.json").first();
        QStringList fields;
        for (const auto& p : req.form + req.query)
            if (p.first == "type" || p.first == "mail_id")
                fields << p.first + "=" + p.second;
        QCOMPARE(fields, (QStringList{"type=" + type, "mail_id=" + ids}));
        InboxMailPage page;
        m_world.inbox->getMailPage(page, box, 1, 50, 0);
        // For the dustbin and the deleted box this expects the mail to be there still, although
        // the server has the request.
        QCOMPARE(page.mails.isEmpty(), movedLocally);
        if (movedLocally)
            QVERIFY(!reload.isEmpty()); // at once; the emptied boxes reload after the synchronisation
    }

    // Emptying the drafts or the deleted box asks first, with the box and its count; declined,
    // nothing is emptied and the server hears nothing.
    void emptyingAsksFirst_data() {
        // The boxes in question hold two entries each, so the number is the same in all rows and
        // the box name in the question tells them apart.
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("drafts, accepted") << 4 << "确定清空“草稿箱”中的 2 封邮件吗？" << true;
        QTest::newRow("drafts, declined") << 4 << "确定清空“草稿箱”中的 2 封邮件吗？" << false;
        QTest::newRow("deleted box, accepted") << 6 << "确定清空“已删除”中的 2 封邮件吗？" << true;
        QTest::newRow("deleted box, declined") << 6 << "确定清空“已删除”中的 2 封邮件吗？" << false;
    }
    // Fills the drafts and the deleted box in every row, then answers the question with yes or no.
    // An accepted command 4 empties the drafts; an accepted command 6 sends one request.
    void emptyingAsksFirst() {
        QFETCH(int, command);
        QFETCH(QString, question);
        QFETCH(bool, accepted);
        for (const char* id : {"d1", "d2"}) {
            MailDraft d;
            d.id = QString::fromLatin1(id);
            QVERIFY(m_world.drafts->saveDraft(d));
        }
        InboxMailInfo g1 = received("g1", 1);
        g1.deleteState = 2;
        InboxMailInfo g2 = received("g2", 2);
        g2.deleteState = 2;
        storeMails({g1, g2});
        BoxAnswerer boxes(accepted ? QStringLiteral("确定") : QStringLiteral("取消"));
        runMailBoxCommand(command);
        QCOMPARE(boxes.count(), 1);
        QVERIFY2(boxes.lastHas(question), qPrintable(boxes.seen().first()));
        const QString path = kMailApi + "v2/inbox/mail/change_status.json";
        if (command == 4) {
            // When the user declines, the count is 2 from the start and this check passes at once.
            // The pause and second check after it would catch a deletion that comes late.
            QTRY_COMPARE_WITH_TIMEOUT(m_world.drafts->getDraftCount(), accepted ? 0 : 2, 3000);
            QTest::qWait(100);
            QCOMPARE(m_world.drafts->getDraftCount(), accepted ? 0 : 2);
        } else if (accepted) {
            QTRY_COMPARE_WITH_TIMEOUT(m_world.server.requestsTo(path).size(), 1, 3000);
        } else {
            QTest::qWait(200);
            QCOMPARE(m_world.server.requestsTo(path).size(), 0);
        }
    }

    // Emptying the dustbin needs the ids only: its bodies, however large, stay in the store.
    // A reload hands the page the same bodies again: they are cut once, on the worker, and a
    // changed body is cut anew. Until then the mail goes out without a body, marked "cutting".
    void listBodiesAreCutOnce() {
        // Twenty bodies of 3000 small tables each. The row number is part of the text, so no body
        // equals another and twenty separate cuts are due.
        InboxMailPage page;
        for (int i = 0; i < 20; ++i) {
            InboxMailInfo m = received(QStringLiteral("c%1").arg(i), 1);
            m.content = QStringLiteral("<table><tr><td>x%1</td></tr></table>").arg(i).repeated(3000);
            page.mails << m;
        }
        // Watches the worker's signal, which comes once per finished cut. Its count is the measure
        // of the whole test: 20 after the first lists, still 20 after the rows were read again, 21
        // after one body has changed.
        QSignalSpy ready(MailBodyCuts::instance(), &MailBodyCuts::sigCutReady);
        const QJsonArray first =
            QJsonDocument::fromJson(EmailBoxForm::mailListJson(m_stores, MailBoxReceive, 0, page).toUtf8())
                .object()
                .value("list")
                .toArray();
        QCOMPARE(first.size(), 20);
        for (const QJsonValue& m : first) {
            QCOMPARE(m.toObject().value("content").toString(), QString());
            QVERIFY(m.toObject().value("cutting").toBool());
        }
        EmailBoxForm::mailListJson(m_stores, MailBoxReceive, 0, page); // asked again while cutting: cut once
        QTRY_COMPARE_WITH_TIMEOUT(ready.size(), 20, 20000);
        QCOMPARE(MailBodyCuts::instance()->pending(), 0);
        // No page shelf takes part in these calls, so the finished cut stands in the row's
        // "content" however long it is.
        const QJsonArray again =
            QJsonDocument::fromJson(EmailBoxForm::mailListJson(m_stores, MailBoxReceive, 0, page).toUtf8())
                .object()
                .value("list")
                .toArray();
        for (int i = 0; i < 20; ++i) {
            QVERIFY(!again.at(i).toObject().contains("cutting"));
            QCOMPARE(again.at(i).toObject().value("content").toString(),
                     cutToMailHtml(page.mails.at(i).content));
        }
        QCOMPARE(ready.size(), 20);
        // The id and the version stay the same and only the text differs. The row must go out as
        // "cutting" again, which shows that a kept cut is matched against the body and not merely
        // against the id.
        page.mails[0].content = QStringLiteral("<b>新</b><script>x()</script>");
        QVERIFY(EmailBoxForm::mailJson(m_stores, page.mails.at(0), MailBoxReceive).value("cutting").toBool());
        QTRY_COMPARE_WITH_TIMEOUT(ready.size(), 21, 5000);
        QCOMPARE(
            EmailBoxForm::mailJson(m_stores, page.mails.at(0), MailBoxReceive).value("content").toString(),
            QStringLiteral("<b>新</b>"));
    }

    // A cut made on the worker reaches the shown box's row on the page; a box not shown waits
    // for its own list.
    void cutBodyReachesTheShownList() {
        // Two mails, one received and one sent. While the received box is shown the page must get
        // one late body, for late1; late2 is still marked "cutting" when its tab is first opened,
        // so its body was not prepared ahead of time.
        InboxMailInfo shown = received("late1", 1);
        shown.content = QStringLiteral("<p>晚到</p><script>x()</script>");
        InboxMailInfo other = received("late2", 2);
        other.content = QStringLiteral("<p>已发</p>");
        other.isSent = true;
        storeMails({shown, other});
        QSignalSpy ready(MailBodyCuts::instance(), &MailBodyCuts::sigCutReady);
        EmailBoxForm form{WebViewDeps{}, m_stores};
        form.initInbox();
        QList<PageCall> calls = pageCalls(form.webView());
        QVERIFY(calls.first().object().value("list").toArray().at(0).toObject().value("cutting").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(ready.size() >= 1, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(functionsOf(pageCalls(form.webView())).contains("updateBody"), 5000);
        // Lets a second page call arrive, should one be made by mistake, before the calls are
        // counted.
        QTest::qWait(100);
        calls = pageCalls(form.webView());
        QList<QJsonObject> bodies;
        for (const PageCall& c : calls)
            if (c.function == QLatin1String("updateBody"))
                bodies << c.object();
        QCOMPARE(bodies.size(), 1);
        // The whole object is compared, so a short body travels in "content" and no shelf key
        // comes with it.
        QCOMPARE(bodies.first(),
                 (QJsonObject{{"uuid", "late1"}, {"content", QStringLiteral("<p>晚到</p>")}}));
        clearPageCalls(form.webView());
        form.slotMailTabTryToSelect("load", "send", 0);
        const QJsonObject sent =
            pageCalls(form.webView()).first().object().value("list").toArray().at(0).toObject();
        QCOMPARE(sent.value("uuid").toString(), QStringLiteral("late2"));
        QVERIFY(sent.value("cutting").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(functionsOf(pageCalls(form.webView())).contains("updateBody"), 5000);
        for (const PageCall& c : pageCalls(form.webView()))
            if (c.function == QLatin1String("updateBody"))
                QCOMPARE(c.object(),
                         (QJsonObject{{"uuid", "late2"}, {"content", QStringLiteral("<p>已发</p>")}}));
    }

    // The list leaves a body out of its cache once its cut is asked for: a row shown again, on
    // its own tab or after a reload, takes the cut that is kept, or stays "cutting" until it
    // comes, and the shelf hands the page the whole cut.
    void leftOutBodiesComeBackFromTheirCuts() {
        // Repeated 2000 times, the body is long enough that the page gets a shelf key for it
        // instead of the text.
        InboxMailInfo m = received("kept1", 1);
        m.content = QStringLiteral("<p>留<b>存</b></p><script>x()</script>").repeated(2000);
        storeMails({m});
        EmailBoxForm form{WebViewDeps{}, m_stores};
        form.initInbox();
        // Null, and not just empty, is what the form leaves in place of a body that it has handed
        // to the cutter.
        QVERIFY(form.mailCache(MailBoxReceive).mails.first().content.isNull());
        emit m_world.signalHub->sigInBoxSyncEnd(); // read again while it may still be cut
        QVERIFY(form.mailCache(MailBoxReceive).mails.first().content.isNull());
        QVERIFY(waitForCuts());
        QTRY_VERIFY_WITH_TIMEOUT(functionsOf(pageCalls(form.webView())).contains("updateBody"), 5000);
        form.slotMailTabTryToSelect("load", "send", 0);
        // With the store emptied, the body on the returning row has to come from the kept cut. The
        // key in that row must lead to the complete cut on the shelf of this view.
        m_world.freshStores(); // from the kept cut, not the store
        clearPageCalls(form.webView());
        form.slotMailTabTryToSelect("load", "receive", 0);
        const QJsonObject row =
            pageCalls(form.webView()).first().object().value("list").toArray().at(0).toObject();
        QCOMPARE(row.value("uuid").toString(), QStringLiteral("kept1"));
        QVERIFY(!row.contains("cutting"));
        QCOMPARE(form.webView()->bodyShelf()->cutUnder(row.value("body").toString()).html(),
                 cutToMailHtml(m.content));
    }

    // A reload reads again only the bodies of new and changed mails: a mail of a new version
    // shows its new body, one left as it was keeps its cut.
    void aReloadShowsChangedBodiesAndKeepsTheRest() {
        // Both mails are cut and shown once; then only chg1 gets a new text and a higher version.
        // After the reload the page must end up with the new text for it and the unchanged cut for
        // same1.
        InboxMailInfo changed = received("chg1", 1);
        changed.content = QStringLiteral("<p>旧</p>");
        InboxMailInfo same = received("same1", 2);
        same.content = QStringLiteral("<p>原样</p><script>x()</script>");
        storeMails({changed, same});
        EmailBoxForm form{WebViewDeps{}, m_stores};
        form.initInbox();
        QVERIFY(waitForCuts());
        // Delivers the page calls of the first two cuts now. Left in the queue, they would arrive
        // after the calls are cleared and be taken for results of the reload.
        QCoreApplication::processEvents();
        changed.content = QStringLiteral("<p>新</p><script>y()</script>");
        changed.version += 10;
        storeMails({changed});
        clearPageCalls(form.webView());
        emit m_world.signalHub->sigInBoxSyncEnd();
        QVERIFY(waitForCuts());
        QTRY_VERIFY_WITH_TIMEOUT(functionsOf(pageCalls(form.webView())).contains("updateBody"), 5000);
        // Replays the page calls in order, later values replacing earlier ones, so the map ends
        // with what the page shows. The changed mail is first listed without a body while it is
        // being cut and then filled by updateBody; the other has its body in the list already.
        QHash<QString, QString> shown;
        for (const PageCall& c : pageCalls(form.webView())) {
            if (c.function == QLatin1String("insertInboxList"))
                for (const QJsonValue& row : c.object().value("list").toArray())
                    shown.insert(row.toObject().value("uuid").toString(),
                                 row.toObject().value("content").toString());
            else if (c.function == QLatin1String("updateBody"))
                shown.insert(c.object().value("uuid").toString(), c.object().value("content").toString());
        }
        QCOMPARE(shown.value("chg1"), QStringLiteral("<p>新</p>"));
        QCOMPARE(shown.value("same1"), QStringLiteral("<p>原样</p>"));
    }

    // A reload asked while one runs, from a slot of a signal the reload sends, is done after
    // it: the box shows the mails stored last, not the rows the first reload had read.
    void reloadAskedDuringAReloadShowsTheNewestBox() {
        // The second reload is asked from inside the first: the unread signal is sent while a
        // reload runs, and the slot stores a newer mail and reports another synchronisation. The
        // form may neither lose that request nor let the older rows come out on top.
        storeMails({received("r1", 1)});
        EmailBoxForm form{WebViewDeps{}, m_stores};
        form.initInbox();
        bool asked = false;
        const QMetaObject::Connection during = connect(
            m_world.signalHub.get(), &Qv_PublicSignal::sigSetNavigateItemUnReadFlagVisible, this, [&] {
                // The second reload sends the same signal again. Without this guard each reload
                // would ask for another without end.
                if (asked)
                    return;
                asked = true;
                storeMails({received("n1", 50)});
                emit m_world.signalHub->sigInBoxSyncEnd();
            });
        clearPageCalls(form.webView());
        emit m_world.signalHub->sigInBoxSyncEnd();
        // The slot refers to local variables of this function, so it must be cut off before they
        // go out of scope. From here on the signal no longer reaches it.
        disconnect(during);
        QVERIFY(asked);
        const InboxMailPage& cache = form.mailCache(MailBoxReceive);
        QCOMPARE(cache.mails.size(), 2);
        QCOMPARE(cache.mails.first().id, QStringLiteral("n1"));
        // Overwritten by each list call, so it holds the rows sent last, which are the ones the
        // user sees.
        QJsonArray shown;
        for (const PageCall& c : pageCalls(form.webView()))
            if (c.function == QLatin1String("insertInboxList"))
                shown = c.object().value("list").toArray();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(0).toObject().value("uuid").toString(), QStringLiteral("n1"));
    }

    // What the page puts into the body frame as text: the cut unescaped, the cut itself when
    // nothing in it is escaped, nothing for markup or a reference the cutter does not write.
    void textOfACutIsItsShownText_data() {
        // Five escapes are understood: the angle brackets, the ampersand and the two quotes.
        // Markup, another reference such as the hard space, and an escape that breaks off before
        // its semicolon give a null string, which tells the caller to use the cut as HTML. An
        // empty cut gives null as well.
        QTest::addColumn<QString>("cut");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing escaped") << "plain words\n"
                                         << "plain words\n";
        QTest::newRow("every escape") << "&lt;a&gt; &amp; &quot;b&quot; &#39;c&#39;"
                                      << "<a> & \"b\" 'c'";
        QTest::newRow("escapes only") << "&lt;&lt;&lt;"
                                      << "<<<";
        QTest::newRow("escape at the end") << "x&amp;"
                                           << "x&";
        QTest::newRow("markup") << "<b>x</b>" << QString();
        QTest::newRow("another reference") << "a&nbsp;b" << QString();
        QTest::newRow("cut short") << "a&am" << QString();
        QTest::newRow("empty") << "" << QString();
    }
    // Null and not empty is the signal for "not text", and QCOMPARE treats the two as equal. That
    // is why isNull is compared separately.
    void textOfACutIsItsShownText() {
        QFETCH(QString, cut);
        QFETCH(QString, text);
        const QString got = textOfCut(cut);
        QCOMPARE(got, text);
        QCOMPARE(got.isNull(), text.isNull());
        if (!cut.contains(QLatin1Char('&')) && !text.isEmpty())
            QVERIFY(got.isSharedWith(cut)); // no second copy of a long plain body
    }

    // A cut without tags is kept as its text, and escaped it is the cut exactly; a cut with
    // markup stays HTML.
    void aCutWithoutTagsIsKeptAsText_data() {
        // An angle bracket not followed by a letter, slash or similar starts no tag in HTML, so
        // the row with brackets and quotes stays text. Tags that the cutter drops leave text
        // behind; a kept tag, a picture or an empty result is held as HTML.
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("asText");
        QTest::newRow("plain") << "plain words" << true;
        QTest::newRow("brackets and quotes") << "a<<'b'>\"c\"< " << true;
        QTest::newRow("line ends and controls") << QStringLiteral("a\r\nb\rc\u0001d\u007f") << true;
        QTest::newRow("references") << "&amp;&lt;&#x4e2d;&nbsp;x" << true;
        QTest::newRow("tags dropped, text left") << "<abbr>a</abbr><q>&lt;b</q>" << true;
        QTest::newRow("markup") << "<p>a<b>b</b></p>" << false;
        QTest::newRow("picture") << "<img src=\"https://e.com/p.png\">" << false;
        QTest::newRow("nothing left") << "<script>x()</script>" << false;
    }
    // Ties the ways to a cut together: made from a body or from an HTML cut already at hand, a
    // MailCut has to be equal, and its html and text must match what the plain functions return.
    void aCutWithoutTagsIsKeptAsText() {
        QFETCH(QString, body);
        QFETCH(bool, asText);
        const MailCut cut = MailCut::of(body);
        QCOMPARE(cut.isText(), asText);
        QCOMPARE(cut.html(), cutToMailHtml(body));
        QCOMPARE(cut.text(), textOfCut(cutToMailHtml(body)));
        QCOMPARE(MailCut::fromCut(cutToMailHtml(body)), cut);
        QCOMPARE(cut.hasPictures(), body.startsWith(QLatin1String("<img")));
    }

    // A cut longer than the pane's first part keeps that part and its rest packed: the pane
    // shows the same first part and, after "显示全部", the same rest as the whole cut prepared
    // would, and a reply gets the whole cut back. What it keeps is a small part of the cut: a
    // megabyte of "<" in markup, eight megabytes cut, was kept whole beside its rest's copies.
    void aLongCutKeepsItsRestPacked_data() {
        // The limit is a share of the body's own size in memory. For a megabyte of angle brackets,
        // 1048576 characters of two bytes, 0.1 allows about 210 kB, though the cut itself has four
        // characters for each bracket and takes 8 MiB. The hostile shapes pack less well and may
        // use as much as the body does.
        QTest::addColumn<QString>("body");
        QTest::addColumn<double>("most"); // kept, of the body's own UTF-16 bytes
        const int n = 1 << 20;
        QTest::newRow("angle brackets after markup")
            << "<p>qvfirst</p>" + QString(n, QLatin1Char('<')) << 0.1;
        QTest::newRow("angle brackets as text") << QString(n, QLatin1Char('<')) << 0.1;
        QTest::newRow("quotes and ampersands as text")
            << QStringLiteral("a<'b'&\"c\">").repeated(n / 10) << 0.1;
        // Each repetition opens a division and the single end tag stands at the very end, so this
        // body is also some 26000 levels deep (1048576 / 40 = 26214).
        QTest::newRow("a letter in markup")
            << QStringLiteral(
                   "<div><p>各位同事：<span style=\"color:#c00000\">请重点关注</span>接口联调。</p>")
                       .repeated(n / 40) +
                   "</div>"
            << 0.1;
        for (const char* name :
             {"crossed formatting", "tables", "formatting open at a table", "text fostered out of tables"})
            QTest::newRow(name) << hostileShape(name, 300 * 1024) << 1.0;
    }
    // Works out the expected parts the long way, from the whole cut, and compares them with what
    // the packed cut returns piece by piece. Text and HTML cuts are prepared by different
    // functions, so each comparison has two branches.
    void aLongCutKeepsItsRestPacked() {
        QFETCH(QString, body);
        QFETCH(double, most);
        bool asText = false;
        const QString whole = cutToMailHtmlOrText(body, &asText);
        const MailCut cut = MailCut::of(body);
        QCOMPARE(cut.isText(), asText);
        QCOMPARE(cut.size(), whole.size());
        QVERIFY(cut.held() == whole);
        QVERIFY(cut.html() == cutToMailHtml(body));
        QCOMPARE(cut.hasPictures(), whole.contains(QLatin1String("<img")));
        // The rest is prepared without a limit, so it comes out as one part with nothing left
        // over.
        constexpr int all = std::numeric_limits<int>::max();
        const LongBody::Parts parts =
            asText ? LongBody::prepareText(whole, MailBodyShelf::kShownChars)
                   : LongBody::prepare(whole, MailBodyShelf::kShownChars, LongBody::kRunChars,
                                       MailBodyShelf::kShownMarkup, MailBodyShelf::kShownTags);
        // Guards the test itself: a body whose cut fits into the first part would have no rest,
        // and the checks after this would say nothing about packing.
        QVERIFY(!parts.rest.isEmpty());
        QVERIFY(cut.hasRest());
        QVERIFY(cut.shown() == parts.shown);
        QVERIFY(cut.shownRest() == (asText ? LongBody::prepareText(parts.rest, all).shown
                                           : LongBody::prepare(parts.rest, all).shown));
        qInfo("a cut of %d code units keeps %lld bytes", int(whole.size()),
              static_cast<long long>(cut.keptBytes()));
        // Two bytes per UTF-16 code unit turn the length of the body into bytes, the unit in which
        // the kept size is given.
        QVERIFY2(cut.keptBytes() < most * body.size() * 2, qPrintable(QString::number(cut.keptBytes())));
        QCOMPARE(MailCut::fromCut(cutToMailHtml(body)), cut);
    }

    // A long cut kept as text goes back as the HTML its escaped cut was: "转为任务" from the page
    // and the list menu's quoting of a reply get the same body as before; markup goes as HTML.
    void shelvedCutsGoBackAsTheirHtml_data() {
        // Two bodies whose cuts are held as text and one held as HTML, long enough in each case
        // for the page to receive a key and not the body.
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("asText");
        QTest::newRow("brackets") << QString(40000, QLatin1Char('<')) << true;
        QTest::newRow("quotes and ampersands") << QStringLiteral("a<'b'&\"c\">").repeated(4000) << true;
        QTest::newRow("markup") << QStringLiteral("<p>长<b>信</b></p>").repeated(4000) << false;
    }
    // The page gives back only the key it was sent. The view has to find the cut on its shelf
    // under that key and pass it on as HTML, even when it is held as text. The new task's
    // description and the quoted reply both put something before the body, hence the comparison of
    // the end.
    void shelvedCutsGoBackAsTheirHtml() {
        QFETCH(QString, body);
        QFETCH(bool, asText);
        InboxMailInfo m = received("hand1", 1);
        m.content = body;
        storeMails({m});
        TaskWindows tasks;
        EmailBoxForm form{WebViewDeps{}, m_stores, &tasks.ops};
        form.initInbox();
        QVERIFY(waitForCuts());
        QTRY_VERIFY_WITH_TIMEOUT(functionsOf(pageCalls(form.webView())).contains("updateBody"), 5000);
        // The key reaches the page together with the finished cut, so it is taken from the
        // recorded call, as the page itself would take it.
        QString key;
        for (const PageCall& c : pageCalls(form.webView()))
            if (c.function == QLatin1String("updateBody"))
                key = c.object().value("body").toString();
        QVERIFY(!key.isEmpty());
        QCOMPARE(form.webView()->bodyShelf()->cutUnder(key).isText(), asText);
        const QString cut = cutToMailHtml(body);
        QVERIFY(form.webView()->notify(
            notifyText("transfer_task", QJsonObject{{"uuid", "hand1"}, {"title", "周报"}, {"body", key}})));
        QTRY_COMPARE_WITH_TIMEOUT(tasks.made.size(), 1, 10000);
        QVERIFY(tasks.made.first()->description.endsWith(cut));
        QVERIFY(EmailListMenu::replyCopy(m_stores, m).content.endsWith(cut));
    }

    // A long cut body reaches the page through its "mailbodies" object, never inside script
    // source: the list and the late body are small calls whatever the body's length, and the
    // page reads the cut (and, for a cut without tags, its text) from the object.
    void longBodiesReachThePageThroughTheShelf_data() {
        // Each row's body has several hundred thousand characters. "cutFirst" decides which way
        // the key travels: in the list's own row when the cut is ready, or in a later updateBody
        // when it is not.
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("cutFirst");
        QTest::addColumn<QString>("text"); // what mailbodies.text() gives: empty for markup
        const QString markup = QStringLiteral("<p>长<b>信</b></p>").repeated(40000);
        const QString brackets = QStringLiteral("a<'b'&\"c\">").repeated(40000);
        QTest::newRow("markup, cut before the list") << markup << true << QString();
        // The extra element makes this body differ from that of the row before. With id, version
        // and text all equal, the cut kept from there could serve, and nothing would be late.
        QTest::newRow("markup, cut after the list")
            << markup + QStringLiteral("<i>新</i>") << false << QString();
        QTest::newRow("text, cut after the list") << brackets << false << brackets;
    }
    // Checks both halves of the way: the calls to the page stay short, and the page's object
    // returns the prepared first part, the rest and the text under the key found in them.
    void longBodiesReachThePageThroughTheShelf() {
        QFETCH(QString, body);
        QFETCH(bool, cutFirst);
        QFETCH(QString, text);
        InboxMailInfo m = received("long1", 1);
        m.content = body;
        storeMails({m});
        if (cutFirst)
            cutBodiesNow({m});
        EmailBoxForm form{WebViewDeps{}, m_stores};
        form.initInbox();
        QVERIFY(waitForCuts());
        if (!cutFirst)
            QTRY_VERIFY_WITH_TIMEOUT(functionsOf(pageCalls(form.webView())).contains("updateBody"), 5000);
        QString key;
        for (const PageCall& c : pageCalls(form.webView())) {
            QVERIFY2(c.argument.size() < 8192, qPrintable(c.function + QString::number(c.argument.size())));
            // A late body is an object by itself, while the list keeps its rows in an array. For
            // calls that have neither, the missing list yields an empty object and the key is left
            // as it was.
            const QJsonObject o = c.function == QLatin1String("updateBody")
                                      ? c.object()
                                      : c.object().value("list").toArray().at(0).toObject();
            if (!o.value("body").toString().isEmpty())
                key = o.value("body").toString();
        }
        QVERIFY(!key.isEmpty());
        // Calls a function of the page's object with the key and returns the result as a string,
        // so a truth value reads "true". The key is encoded inside a JSON array and taken out by
        // index in the script, which quotes and escapes it correctly whatever characters it has.
        const auto read = [&](const char* function) {
            const QString arg =
                QString::fromUtf8(QJsonDocument(QJsonArray{key}).toJson(QJsonDocument::Compact));
            return form.webView()
                ->page()
                ->mainFrame()
                ->evaluateJavaScript(QStringLiteral("mailbodies.%1(%2[0])").arg(QLatin1String(function), arg))
                .toString();
        };
        // The first part with break points, and the rest after it.
        const LongBody::Parts parts =
            text.isEmpty()
                ? LongBody::prepare(cutToMailHtml(body), MailBodyShelf::kShownChars, LongBody::kRunChars,
                                    MailBodyShelf::kShownMarkup, MailBodyShelf::kShownTags)
                : LongBody::prepareText(text, MailBodyShelf::kShownChars);
        QCOMPARE(read("html"), parts.shown);
        QVERIFY(!parts.rest.isEmpty());
        QCOMPARE(read("hasRest"), QStringLiteral("true"));
        QVERIFY(!read("restHtml").isEmpty());
        QCOMPARE(read("text"), text);
        // One body occupies one place on the shelf, no matter how often the page has read it.
        QCOMPARE(form.webView()->bodyShelf()->count(), 1);
    }

    // Handing a long cut to the shown list costs the GUI thread little whatever its length: a
    // megabyte of "<" is a cut of four million characters.
    void handingALongCutToThePageCostsLittle() {
        InboxMailInfo m = received("long2", 1);
        m.content = QString(1 << 20, QLatin1Char('<'));
        storeMails({m});
        EmailBoxForm form{WebViewDeps{}, m_stores};
        form.initInbox();
        // The page must be loaded before the measurement, so that the call is carried out and its
        // recording can be checked right after.
        QVERIFY(QTest::qWaitFor([&] { return form.webView()->isLoaded(); }, 5000));
        QVERIFY(waitForCuts());
        QCoreApplication::processEvents();
        clearPageCalls(form.webView());
        // Cut here, outside the measured part. What is timed is the handing over alone.
        const MailCut cut = MailCut::of(m.content);
        const double start = threadCpuMs();
        // Called as the cutter's signal would call it. The id, the version and the hash of the
        // body say which text the cut belongs to.
        form.slotBodyCut(m.id, m.version, MailBodyCuts::bodyHash(m.content), cut);
        const double spent = threadCpuMs() - start;
        // CPU time of this thread is compared, so a busy machine that interrupts the test does not
        // use up the 60 ms.
        QVERIFY2(spent < 60, qPrintable(QStringLiteral("%1 ms").arg(spent)));
        QCOMPARE(functionsOf(pageCalls(form.webView())), QStringList{"updateBody"});
    }

    // Reply, forward, sending again and "转为任务" from a mail page cut the body on the worker:
    // with the worker kept waiting the request returns and no window comes, however long the
    // events run; once the worker goes on, the window comes and gets the cut. (Timing the GUI
    // thread against the cut failed under load: the request's own work on a long body is a
    // good part of a fast cut.)
    void pageAnswersCutOnTheWorker_data() {
        // The request names are those the page sends. The first three end in a compose window, the
        // last in a new-task window, so the test counts different windows for it.
        QTest::addColumn<QString>("name");
        QTest::newRow("reply") << "reply_email";
        QTest::newRow("forward") << "forword_email";
        QTest::newRow("sent again") << "edit_sended_email";
        QTest::newRow("task") << "transfer_task";
    }
    // The body is slow to cut and ends in a script. The script is what the cut must remove, so its
    // absence shows that the window got the cut and not the raw body.
    void pageAnswersCutOnTheWorker() {
        QFETCH(QString, name);
        const QString body =
            hostileShape("cells out of tables", 512 * 1024) + QStringLiteral("<script>x()</script>");
        const QString cut = cutToMailHtml(body);
        TaskWindows tasks;
        EmailWebview view{WebViewDeps{}, m_stores, &tasks.ops};
        const bool toTask = name == QLatin1String("transfer_task");
        const auto windows = [&] { return toTask ? tasks.made.size() : composeWindows().size(); };
        // Occupies the worker thread until release, so the order of events does not depend on the
        // speed of the machine: before the release no cut can finish.
        BusyWorker busy(MailBodyCuts::instance()->worker());
        QVERIFY(
            view.notify(notifyText(name, QJsonObject{{"uuid", "m1"}, {"title", "周报"}, {"content", body}})));
        QTest::qWait(300);
        QCOMPARE(windows(), 0);
        busy.release();
        QTRY_COMPARE_WITH_TIMEOUT(windows(), 1, 10000);
        if (toTask)
            QVERIFY(tasks.made.first()->description.endsWith(cut));
        else
            QVERIFY(!composeWindows().first()->bodyHtml().contains(QLatin1String("<script")));
    }

    // A mail shaped to make the cut slow leaves the GUI thread free when it arrives: the list goes
    // out with the mail marked "cutting" while the worker is kept waiting, and the cut comes once
    // the worker goes on. (The GUI thread's time against plain text of the same length was the
    // measure before; under a loaded test run one list's time varied by more than the cut's.)
    void hostileMailLeavesTheGuiThreadFree_data() {
        // The plain text of the same length goes through the same steps as the slow shape, since a
        // long body is left to the worker whatever it contains.
        QTest::addColumn<QString>("body");
        QTest::newRow("cells out of tables")
            << hostileShape("cells out of tables", 1 << 20); // the slowest cut
        QTest::newRow("plain text") << hostileShape("plain text", 1 << 20);
    }
    // The form is loaded before the mail is stored, so the list call examined is the one made for
    // its arrival and not the first load.
    void hostileMailLeavesTheGuiThreadFree() {
        QFETCH(QString, body);
        EmailBoxForm form{WebViewDeps{}, m_stores};
        QVERIFY(QTest::qWaitFor([&] { return form.webView()->isLoaded(); }, 5000));
        InboxMailInfo m = received(QStringLiteral("hostile"), 1, false);
        m.content = body;
        m_world.freshStores();
        storeMails({m});
        QSignalSpy ready(MailBodyCuts::instance(), &MailBodyCuts::sigCutReady);
        BusyWorker busy(MailBodyCuts::instance()->worker());
        clearPageCalls(form.webView());
        // Called directly in place of the signal that the synchronisation sends, so only this form
        // reacts.
        form.slotInBoxSyncEndUpdateList();
        QTest::qWait(200);
        bool listedCutting = false;
        for (const PageCall& c : pageCalls(form.webView()))
            if (c.function == QLatin1String("insertInboxList"))
                listedCutting = c.object().value("list").toArray().at(0).toObject().value("cutting").toBool();
        QVERIFY(listedCutting);
        QCOMPARE(ready.count(), 0);
        busy.release();
        // The cut may be counted between the release and this line. QSignalSpy's wait reports new
        // signals only, so the count is looked at first.
        QVERIFY(ready.count() > 0 || ready.wait(10000));
    }

    // Eight bodies of 2 MiB characters make 32 MiB as UTF-16 and still 16 MiB as plain bytes. With
    // a limit of 8 MiB of growth, a command that loaded them all to collect the ids would fail
    // either way.
    void emptyingTheDustbinReadsNoBodies() {
        QList<InboxMailInfo> bin;
        for (int i = 0; i < 8; ++i) {
            InboxMailInfo m = received(QStringLiteral("big%1").arg(i), i + 1);
            m.deleteState = 1;
            m.content = QString(2 * 1024 * 1024, QLatin1Char('x'));
            bin << m;
        }
        storeMails(bin);
        // Gives up the test's own copies of the bodies before the measurement begins, so the heap
        // that is watched starts without them.
        bin.clear();
        const HeapPeak peak;
        runMailBoxCommand(5);
        const qint64 grown = peak.grownKb();
        QVERIFY2(grown < 8 * 1024, qPrintable(QString::number(grown) + " kB"));
        QTRY_COMPARE_WITH_TIMEOUT(
            m_world.server.requestsTo(kMailApi + "v2/inbox/mail/change_status.json").size(), 1, 3000);
    }

    // With no mails in either box there is no question and no request. No BoxAnswerer is set up,
    // as no box is expected.
    void emptyingAnEmptyBoxAsksNothing() {
        runMailBoxCommand(5);
        runMailBoxCommand(6);
        QTest::qWait(200);
        QCOMPARE(m_world.server.requestsTo(kMailApi + "v2/inbox/mail/change_status.json").size(), 0);
    }

    // The server refuses with a result other than success and a message. The user must see both
    // which command failed and the server's own words, and the mail has to remain in the dustbin.
    void emptyingFailsWithTheServersMessage() {
        InboxMailInfo bin = received("b1", 4);
        bin.deleteState = 1;
        storeMails({bin});
        m_world.server.script(kMailApi + "v2/inbox/mail/change_status.json",
                              HttpTestReply::json("{\"result\":4,\"msg\":\"稍后再试\"}"));
        BoxAnswerer boxes;
        runMailBoxCommand(5);
        QTRY_VERIFY_WITH_TIMEOUT(!boxes.seen().isEmpty(), 5000);
        QVERIFY(boxes.seen().first().contains(QStringLiteral("清空垃圾箱")));
        QVERIFY(boxes.seen().first().contains(QStringLiteral("稍后再试")));
        InboxMailPage page;
        m_world.inbox->getMailPage(page, MailBoxRubbish, 1, 50, 0);
        QCOMPARE(page.mails.size(), 1);
    }

    // ---- the menu and quoting ----

    void menuEntriesPerBox_data() {
        // The box decides the entries. The sent box has an edit entry where the others have a
        // reply; the dustbin and the deleted box offer recovery where the others offer the spam
        // mark; drafts have two entries and no groups. The tab name is matched with its case, so
        // "Receive" gives an empty menu, just like a missing name.
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("receive") << "receive" << QStringList{"删除", "—", "回复",           "全部回复",
                                                             "转发", "—", "标记为垃圾邮件", "转为任务"};
        QTest::newRow("send") << "send" << QStringList{"删除", "—", "编辑",           "全部回复",
                                                       "转发", "—", "标记为垃圾邮件", "转为任务"};
        QTest::newRow("rubbish") << "rubbish" << QStringList{"彻底删除", "—", "回复", "全部回复",
                                                             "转发",     "—", "恢复", "转为任务"};
        QTest::newRow("delete") << "delete" << QStringList{"删除", "—", "回复", "全部回复",
                                                           "转发", "—", "恢复", "转为任务"};
        QTest::newRow("drafts") << "drafts" << QStringList{"删除", "编辑"};
        QTest::newRow("other case") << "Receive" << QStringList{};
        QTest::newRow("missing") << "" << QStringList{};
    }
    // The menu is compared as a whole with its separators, so a new entry or a changed order shows
    // up here.
    void menuEntriesPerBox() {
        QFETCH(QString, tab);
        QFETCH(QStringList, entries);
        QMenu menu;
        EmailListMenu(m_stores).addMenuByTab({{"curTab", tab}, {"uuid", "m1"}, {"email_rel_uuid", "m1"}},
                                             &menu);
        QCOMPARE(menuTexts(&menu), entries);
    }

    // State is the value expected in the store and serverType what the server is told. The two do
    // not map one to one: deleting from the dustbin for good and deleting from the deleted box
    // send the same type but leave states 2 and 3.
    void menuStateChanges_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("serverType");
        QTest::newRow("receive delete") << "receive"
                                        << "删除" << 2 << "delMail";
        QTest::newRow("send delete") << "send"
                                     << "删除" << 2 << "delMail";
        QTest::newRow("rubbish delete for good") << "rubbish"
                                                 << "彻底删除" << 2 << "completeDelMail";
        QTest::newRow("deleted box delete") << "delete"
                                            << "删除" << 3 << "completeDelMail";
        QTest::newRow("spam") << "receive"
                              << "标记为垃圾邮件" << 1 << "rubMail";
        QTest::newRow("recover") << "rubbish"
                                 << "恢复" << 0 << "recover";
    }
    // Unlike the pane's operations, the menu changes the store at once: the state and the single
    // reload are checked right after the trigger, before any answer of the server can have been
    // handled.
    void menuStateChanges() {
        QFETCH(QString, tab);
        QFETCH(QString, entry);
        QFETCH(int, state);
        QFETCH(QString, serverType);
        InboxMailInfo m = received("m1", 1);
        m.deleteState = 1;
        storeMails({m});
        QSignalSpy reload(m_world.signalHub.get(), &Qv_PublicSignal::sigInBoxSyncEnd);
        QMenu menu;
        // The EmailListMenu object is a temporary and gone when the entry is triggered. The
        // actions in the menu therefore have to carry all they need themselves.
        EmailListMenu(m_stores).addMenuByTab({{"curTab", tab}, {"uuid", "m1"}, {"email_rel_uuid", "m1"}},
                                             &menu);
        actionNamed(&menu, entry)->trigger();
        InboxMailInfo after;
        QVERIFY(m_world.inbox->getMailById("m1", after));
        QCOMPARE(after.deleteState, state);
        QCOMPARE(reload.size(), 1);
        QVERIFY(m_world.server.waitForRequests(1, 3000));
        // Without a matching request this gives an empty one and the type is then not found, so
        // the test fails with a message instead of reading past the end of the list.
        const HttpTestRequest req =
            m_world.server.requestsTo(kMailApi + "v2/inbox/mail/change_status.json").value(0);
        bool typeSeen = false;
        for (const auto& p : req.form + req.query)
            typeSeen = typeSeen || (p.first == "type" && p.second == serverType);
        QVERIFY2(typeSeen, qPrintable(QString::fromUtf8(req.body)));
    }

    // Drafts are removed from the local store when the entry is triggered. The short pause leaves
    // time for a request to go out, of which there must be none, to any path.
    void draftMenuDeletesLocally() {
        MailDraft d;
        d.id = "d1";
        QVERIFY(m_world.drafts->saveDraft(d));
        QMenu menu;
        EmailListMenu(m_stores).addMenuByTab({{"curTab", "drafts"}, {"uuid", "d1"}}, &menu);
        actionNamed(&menu, "删除")->trigger();
        QCOMPARE(m_world.drafts->getDraftCount(), 0);
        QTest::qWait(50);
        QCOMPARE(m_world.server.requestCount(), 0);
    }

    // "转为任务" from the page (the row's own JSON, as the page sends it) and from each box's menu
    // reaches the new-task window with the mail's subject, content and files in order.
    void mailBecomesATask_data() {
        // The page sends the contents of its row, while a menu knows only the id and reads the
        // mail from the store. Both ways must end in the same window contents, with files and
        // without.
        QTest::addColumn<QString>("way"); // "page", or the box whose menu is used
        QTest::addColumn<int>("files");
        QTest::newRow("page, two files") << "page" << 2;
        QTest::newRow("page, no file") << "page" << 0;
        QTest::newRow("received box") << "receive" << 2;
        QTest::newRow("sent box") << "send" << 2;
        QTest::newRow("dustbin, no file") << "rubbish" << 0;
        QTest::newRow("deleted box") << "delete" << 2;
    }
    // The title contains markup on purpose. The task's subject is the title as it stands, while in
    // the description, which is HTML, it is escaped and put before the body with a line break
    // between.
    void mailBecomesATask() {
        QFETCH(QString, way);
        QFETCH(int, files);
        InboxMailInfo m = received("m1", 1);
        m.title = QStringLiteral("<b>周报</b>");
        m.content = QStringLiteral("<p>进度</p>");
        for (int i = 0; i < files; ++i)
            m.files << mailFile(QStringLiteral("f%1").arg(i + 1), 1000 + i);
        storeMails({m});
        TaskWindows tasks;
        EmailWebview view{WebViewDeps{}, m_stores, &tasks.ops}; // its cut comes while it lives
        if (way == QLatin1String("page")) {
            // The row's JSON carries a body only once the cut is there; without this step the page
            // would send an empty content on.
            cutBodiesNow({m});
            const QJsonObject row = EmailBoxForm::mailJson(m_stores, m, 0);
            QVERIFY(view.notify(notifyText("transfer_task", QJsonObject{{"title", row.value("title")},
                                                                        {"content", row.value("content")},
                                                                        {"files", row.value("files")}})));
        } else {
            QMenu menu;
            EmailListMenu(m_stores, EmailListMenu::PicturesShown(), &tasks.ops)
                .addMenuByTab({{"curTab", way}, {"uuid", "m1"}, {"email_rel_uuid", "m1"}}, &menu);
            actionNamed(&menu, QStringLiteral("转为任务"))->trigger();
        }
        QTRY_COMPARE_WITH_TIMEOUT(tasks.made.size(), 1, 5000);
        TaskWindowRecorder* w = tasks.made.first();
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->subject, m.title);
        QCOMPARE(w->description, QStringLiteral("&lt;b&gt;周报&lt;/b&gt;<br><p>进度</p>"));
        QStringList seen;
        // One line per file joins id, name, size, remote path and local path, so one comparison
        // covers the values and the order. Nothing follows "local=", because the files lie on the
        // server.
        for (const AttachItemInfo& a : w->attachments)
            seen << QStringLiteral("%1 %2 %3 %4 local=%5")
                        .arg(a.id, a.name)
                        .arg(a.fileSize)
                        .arg(a.path, a.localPath);
        QStringList expected;
        // The first argument fills the number in the id, the name and the address at once. The
        // second is the size: the first file gives f1, f1.txt and 1000.
        for (int i = 0; i < files; ++i)
            expected << QStringLiteral("f%1 f%1.txt %2 http://files/f%1 local=").arg(i + 1).arg(1000 + i);
        QCOMPARE(seen, expected);
    }

    // The task editor fetches a body's pictures at once: it gets the cut body, and the pictures
    // only when the user chose "显示图片" for that mail.
    void taskBodyKeepsPicturesOnlyWhenShown_data() {
        // Two ways lead to a task, and each is tried with and without the user's choice to show
        // pictures. The choice affects the pictures alone: the script and the click handler are
        // gone in all four rows.
        QTest::addColumn<QString>("way"); // "page", or "menu" for the list's right-click menu
        QTest::addColumn<bool>("shown");
        QTest::newRow("page") << "page" << false;
        QTest::newRow("page, pictures shown") << "page" << true;
        QTest::newRow("menu") << "menu" << false;
        QTest::newRow("menu, pictures shown") << "menu" << true;
    }
    // The choice is made on the view and kept there per mail id, so the transfer request and the
    // right-click menu must both name m1 for it to count.
    void taskBodyKeepsPicturesOnlyWhenShown() {
        QFETCH(QString, way);
        QFETCH(bool, shown);
        InboxMailInfo m = received("m1", 1);
        m.content =
            QStringLiteral("<p onclick=\"x()\">进度<img src=\"http://h/p.png\"></p><script>bad()</script>");
        storeMails({m});
        TaskWindows tasks;
        EmailWebview view{WebViewDeps{}, m_stores, &tasks.ops};
        // The menu is built but not run, so notify returns and the test can trigger an entry of
        // lastMenu itself.
        view.setMenuRunning(false);
        if (shown)
            QVERIFY(view.notify(notifyText("show_mail_images", QJsonObject{{"uuid", "m1"}})));
        if (way == QLatin1String("page")) {
            QVERIFY(view.notify(notifyText(
                "transfer_task", QJsonObject{{"uuid", "m1"}, {"title", m.title}, {"content", m.content}})));
        } else {
            QVERIFY(view.notify(QString::fromUtf8(
                QJsonDocument(QJsonObject{{"apiName", "right_menu_general"},
                                          {"params", QJsonArray{QJsonObject{{"type", "rightClickEmailList"},
                                                                            {"curTab", "receive"},
                                                                            {"uuid", "m1"},
                                                                            {"email_rel_uuid", "m1"}}}}})
                    .toJson(QJsonDocument::Compact))));
            QVERIFY(view.lastMenu());
            actionNamed(view.lastMenu(), QStringLiteral("转为任务"))->trigger();
        }
        QTRY_COMPARE_WITH_TIMEOUT(tasks.made.size(), 1, 5000);
        const QString expected =
            shown ? QStringLiteral("<p>进度<img src=\"http://h/p.png\"></p>") : QStringLiteral("<p>进度</p>");
        // The description starts with the title and a line break. Taking what follows the first
        // break leaves the body alone for the comparison.
        QCOMPARE(tasks.made.first()->description.section(QStringLiteral("<br>"), 1), expected);
    }

    // The menu's answers open the compose window with their copy of the mail: recipients,
    // subject and the quoted original (the sent box's "编辑" opens the mail itself again).
    void menuAnswersOpenTheirCopy_data() {
        // A reply goes to the sender alone. A reply to all adds the To and copy recipients but not
        // the user and not the blind copies. Forwarding and editing take over To, copy and blind
        // copy as they were and leave the sender out. Editing is the one answer without a quoted
        // header.
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QStringList>("to");
        QTest::addColumn<QStringList>("copy");
        QTest::addColumn<QStringList>("bcc");
        QTest::addColumn<bool>("quoted");
        const QString zw = QStringLiteral("zhangwei@quorvane.com");
        const QString wf = QStringLiteral("wangfang@quorvane.com");
        const QString me = QStringLiteral("me@quorvane.com");
        const QString out = QStringLiteral("k@out.com");
        const QString hidden = QStringLiteral("hide@out.com");
        QTest::newRow("reply: the sender only")
            << "receive"
            << "回复"
            << "回复：周报" << QStringList{zw} << QStringList() << QStringList() << true;
        QTest::newRow("reply all: sender and the others, not me, no blind copy")
            << "receive"
            << "全部回复"
            << "回复：周报" << QStringList{zw, wf} << QStringList{out} << QStringList() << true;
        QTest::newRow("forward: every recipient as it was")
            << "receive"
            << "转发"
            << "转发：周报" << QStringList{me, wf} << QStringList{out} << QStringList{hidden} << true;
        QTest::newRow("dustbin reply")
            << "rubbish"
            << "回复"
            << "回复：周报" << QStringList{zw} << QStringList() << QStringList() << true;
        QTest::newRow("deleted box forward")
            << "delete"
            << "转发"
            << "转发：周报" << QStringList{me, wf} << QStringList{out} << QStringList{hidden} << true;
        QTest::newRow("sent box edit: the mail itself")
            << "send"
            << "编辑"
            << "周报" << QStringList{me, wf} << QStringList{out} << QStringList{hidden} << false;
    }
    // The window is looked for right after the trigger without waiting, so the menu opens it
    // within the call, unlike the page's requests, whose body is cut on the worker first.
    void menuAnswersOpenTheirCopy() {
        QFETCH(QString, tab);
        QFETCH(QString, entry);
        QFETCH(QString, subject);
        QFETCH(QStringList, to);
        QFETCH(QStringList, copy);
        QFETCH(QStringList, bcc);
        QFETCH(bool, quoted);
        InboxMailInfo m = received("m1", 1);
        m.title = QStringLiteral("周报");
        m.content = QStringLiteral("<p>本周进度</p><script>x()</script>");
        m.receiveDate = QDateTime(QDate(2016, 3, 5), QTime(14, 7, 9));
        m.contacts = {mailAddress("zhangwei@quorvane.com", "FROM"), mailAddress("me@quorvane.com", "TO"),
                      mailAddress("wangfang@quorvane.com", "TO"), mailAddress("k@out.com", "COPY"),
                      mailAddress("hide@out.com", "BCC")};
        // Puts the mail into the box whose menu is opened: 1 for the dustbin, 2 for the deleted
        // box, 0 for the others.
        m.deleteState = tab == QLatin1String("rubbish") ? 1 : tab == QLatin1String("delete") ? 2 : 0;
        m.isSent = tab == QLatin1String("send");
        storeMails({m});
        QMenu menu;
        EmailListMenu(m_stores).addMenuByTab({{"curTab", tab}, {"uuid", "m1"}, {"email_rel_uuid", "m1"}},
                                             &menu);
        actionNamed(&menu, entry)->trigger();
        const QList<CreateNewMailWid*> open = composeWindows();
        QCOMPARE(open.size(), 1);
        CreateNewMailWid* w = open.first();
        QCOMPARE(w->findChild<QLineEdit*>("m_pThemeEdit")->text(), subject);
        QCOMPARE(addressesIn(w->toBox()), to);
        QCOMPARE(addressesIn(w->copyBox()), copy);
        QCOMPARE(addressesIn(w->bccBox()), bcc);
        QVERIFY(!w->isFromDraft());
        // Quoted or not, the body in the editor must keep the paragraph and lose the script.
        const QString body = w->bodyHtml();
        QVERIFY2(body.contains(QStringLiteral("<p>本周进度</p>")), qPrintable(body));
        QVERIFY(!body.contains("script"));
        QCOMPARE(body.contains(QStringLiteral("原始邮件")), quoted);
        if (quoted) {
            QVERIFY(body.startsWith("<br"));
            QVERIFY(body.contains(QStringLiteral("张伟&lt;zhangwei@quorvane.com&gt;")));
            // In the quoted header the month has no leading zero, while the day and the time do.
            // The fixed receiving time makes that visible.
            QVERIFY(body.contains(QStringLiteral("2016-3-05 14:07:09")));
            QVERIFY(body.indexOf(QStringLiteral("原始邮件")) < body.indexOf(QStringLiteral("本周进度")));
        }
    }

    // The menu passes on only the id. The draft is read from the store, so an id that is no longer
    // there opens nothing. Recipient type 1 goes to the To box and type 2 to the copy box.
    void draftMenuEditOpensTheStoredDraft() {
        MailDraft d;
        d.id = "d1";
        d.title = QStringLiteral("未写完");
        d.content = QStringLiteral("<p>草稿正文</p>");
        d.users << MailDraftUser{"u2", "wangfang@quorvane.com", 1} << MailDraftUser{"", "k@out.com", 2};
        QVERIFY(m_world.drafts->saveDraft(d));
        QMenu unknown;
        EmailListMenu(m_stores).addMenuByTab({{"curTab", "drafts"}, {"uuid", "gone"}}, &unknown);
        actionNamed(&unknown, QStringLiteral("编辑"))->trigger();
        QCOMPARE(composeWindows().size(), 0);
        QMenu menu;
        EmailListMenu(m_stores).addMenuByTab({{"curTab", "drafts"}, {"uuid", "d1"}}, &menu);
        actionNamed(&menu, QStringLiteral("编辑"))->trigger();
        const QList<CreateNewMailWid*> open = composeWindows();
        QCOMPARE(open.size(), 1);
        CreateNewMailWid* w = open.first();
        QVERIFY(w->isFromDraft());
        QCOMPARE(w->draftId(), QStringLiteral("d1"));
        QCOMPARE(w->findChild<QLineEdit*>("m_pThemeEdit")->text(), QStringLiteral("未写完"));
        QCOMPARE(addressesIn(w->toBox()), QStringList{"wangfang@quorvane.com"});
        QCOMPARE(addressesIn(w->copyBox()), QStringList{"k@out.com"});
        QVERIFY(w->bodyHtml().contains(QStringLiteral("<p>草稿正文</p>")));
    }

    // Compares the quoted header character by character, styles included, so a change to its
    // layout has to be made here as well. Recipients show a name and an address, with the part
    // before the @ as the name if no contact is known. The blind copy does not appear, nor does
    // the contact whose type is written in small letters.
    void quotedHeaderGolden() {
        InboxMailInfo m;
        m.title = QStringLiteral("周报");
        m.content = QStringLiteral("<p>正文</p>");
        m.receiveDate = QDateTime(QDate(2016, 3, 5), QTime(14, 7, 9));
        m.contacts << mailAddress("zhangwei@quorvane.com", "FROM")
                   << mailAddress("wangfang@quorvane.com", "TO") << mailAddress("nobody@out.com", "TO")
                   << mailAddress("hide@out.com", "BCC") << mailAddress("low@out.com", "to");
        const QString expected = QStringLiteral(
            "<div style=\"font-size: 12px;font-family: Arial Narrow;padding:2px 0 2px 0; color:#686767;\">"
            "------------------&nbsp;原始邮件&nbsp;------------------</div><div "
            "style=\"font-size:12px;background:#f9f9f9;"
            "padding:8px; margin:30px 0;\"><div style=\" padding:4px 0px;\"><span "
            "style=\"color:#383838;\">发件人：</span>"
            "<a class=\"qv_email\" "
            "qv_email_addr=\"zhangwei@quorvane.com\">张伟&lt;zhangwei@quorvane.com&gt;</a></div>"
            "<div style=\" padding:4px 0px; color:#686767;\"><span "
            "style=\"color:#383838;\">发送时间：</span>2016-3-05 14:07:09"
            "</div><div style=\" padding:4px 0px; line-height:20px;\"><span "
            "style=\"color:#383838;\">收件人：</span> "
            "<a class=\"qv_email\" "
            "qv_email_addr=\"\">王芳&lt;wangfang@quorvane.com&gt;;&nbsp;&nbsp;nobody&lt;nobody@out.com&gt;;"
            "&nbsp;&nbsp;</a></div><div style=\" padding:4px 0px; line-height:20px;\"><span "
            "style=\"color:#383838;\">抄送人：</span> "
            "<a class=\"qv_email\" qv_email_addr=\"\"></div><div style=\" padding:4px 0px;\"><span "
            "style=\"color:#383838;\">主题："
            "</span>周报</div></div><p>正文</p>");
        QCOMPARE(EmailListMenu::makeQuotedContent(m_stores, m), expected);
    }

    // Values from four sources go into the header's HTML: a contact's nick name, an address, the
    // title and the body. Each carries a piece that would break out of its place if it were
    // inserted as it is. The first three must be escaped and the body must be cut.
    void quotedHeaderEscapesValues() {
        QVERIFY(m_world.contacts->syncContacts(
            {externalContact("x9", QStringLiteral("\"><script>x()</script>"), "evil@out.com")}));
        InboxMailInfo m;
        m.title = QStringLiteral("</div><img src=x onerror=y>");
        m.content = QStringLiteral("<p onclick=\"z()\">a</p><script>w()</script>");
        m.contacts << mailAddress("evil@out.com\"><b>", "FROM") << mailAddress("evil@out.com", "TO");
        const QString q = EmailListMenu::makeQuotedContent(m_stores, m);
        QVERIFY(!q.contains("<script"));
        QVERIFY(!q.contains("<img"));
        QVERIFY(!q.contains("onclick"));
        QVERIFY(!q.contains("\"><b>"));
        QVERIFY(q.contains("&lt;/div&gt;"));
    }

    // The mail has two senders, the user both as recipient and as copy, and a type in small
    // letters. A reply uses the last sender. A reply to all makes To recipients of both, in their
    // places in the list, drops the user and the blind copy, and passes the contact with the
    // unknown type on unchanged.
    void replyRecipients() {
        InboxMailInfo m;
        m.contacts << mailAddress("first@x.com", "FROM") << mailAddress("me@quorvane.com", "TO")
                   << mailAddress("b@x.com", "TO") << mailAddress("me@quorvane.com", "COPY")
                   << mailAddress("c@x.com", "COPY") << mailAddress("d@x.com", "BCC")
                   << mailAddress("last@x.com", "FROM") << mailAddress("low@x.com", "to");
        const InboxMailInfo reply = EmailListMenu::replyCopy(m_stores, m);
        QCOMPARE(reply.contacts.size(), 1);
        QCOMPARE(reply.contacts.first().contact, QStringLiteral("last@x.com"));
        QCOMPARE(reply.contacts.first().type, QStringLiteral("TO"));
        QStringList all;
        for (const InboxContactInfo& c : EmailListMenu::replyAllCopy(m_stores, m).contacts)
            all << c.type + " " + c.contact;
        QCOMPARE(all, (QStringList{"TO first@x.com", "TO b@x.com", "COPY c@x.com", "TO last@x.com",
                                   "to low@x.com"}));
        InboxMailInfo none;
        // Without a sender there is still one contact, with an empty address, so code that takes
        // the first recipient of a reply finds an entry.
        QCOMPARE(EmailListMenu::replyCopy(m_stores, none).contacts.first().contact, QString());
    }

    // ---- the detail window ----

    void detailTabsAndTitles() {
        // With one tab the window bears the title of that mail, with several a general one.
        // Opening a mail that already has a tab selects that tab and leaves the count at 2. The
        // last step shows that lastTabClosed comes with the last tab and not with the one before.
        storeMails({received("r1", 1), received("r2", 2)});
        EMailDetailSubPage win(WebViewDeps{}, m_stores, nullptr);
        QSignalSpy closed(&win, &EMailDetailSubPage::lastTabClosed);
        win.addEmailTab("r1", QStringLiteral("第一"));
        QCOMPARE(win.windowTitle(), QStringLiteral("第一"));
        win.addEmailTab("r2", QStringLiteral("第二"));
        QCOMPARE(win.windowTitle(), QStringLiteral("阔文邮件详细信息"));
        win.addEmailTab("r1", QStringLiteral("别的"));
        QCOMPARE(win.tabCount(), 2);
        QCOMPARE(win.tabs()->currentIndex(), 0);
        win.closeTab(0);
        QCOMPARE(win.windowTitle(), QStringLiteral("第二"));
        QCOMPARE(closed.size(), 0);
        win.show();
        win.closeTab(0);
        QCOMPARE(closed.size(), 1);
    }

    // The page is told to show its loading mark, then to hide it, and last gets the mail. Three
    // calls in all are waited for, since the page loads in its own time. The address of the page
    // names the user in its query.
    void detailPageCallOrder() {
        storeMails({received("r1", 1)});
        EMailDetailSubPage win(WebViewDeps{}, m_stores, nullptr);
        win.addEmailTab("r1", "t");
        EMailDetailPageItem* page = win.pageOf("r1");
        QTRY_VERIFY_WITH_TIMEOUT(functionsOf(pageCalls(page)).size() == 3, 5000);
        const QList<PageCall> calls = pageCalls(page);
        QCOMPARE(functionsOf(calls), (QStringList{"getLoading", "getLoading", "showEmailDetail"}));
        QCOMPARE(calls.at(0).argument, QStringLiteral("1"));
        QCOMPARE(calls.at(1).argument, QStringLiteral("0"));
        QCOMPARE(calls.at(2).object().value("uuid").toString(), QStringLiteral("r1"));
        const QUrl url(EMailDetailPageItem::pageUrl());
        QVERIFY(url.query().contains("userID=me"));
        QVERIFY(!url.query().contains("tok"));
    }

    // A large body is cut in pieces on several threads where its top level allows it: what comes
    // out is what one cut of the whole gives, here the cut of one block repeated.
    void largeBodyCutsAsItsBlocks_data() {
        // The block is what gets repeated; head and tail stand around all the repetitions. The
        // last two columns are what is left of them after the cut: an opened division is kept and
        // closed at the end, a comment or a script leaves nothing.
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("block");
        QTest::addColumn<QString>("tail");
        QTest::addColumn<QString>("keptHead");
        QTest::addColumn<QString>("keptTail");
        const QString tables =
            QStringLiteral("<p>进度 &amp; \"风险\" a<b>b</b></p><table border=1 onclick=x()><tr>"
                           "<td style=\"text-align:right;background:url(x)\">1%</td></tr></table>"
                           "<img src=\"http://h/p.png\"><a href=\"javascript:x()\">l</a><br/>\n");
        QTest::newRow("tables and paragraphs") << "" << tables << ""
                                               << ""
                                               << "";
        QTest::newRow("inside one element") << "<div>" << tables << ""
                                            << "<div>"
                                            << "</div>";
        // The comment inside the block has tags in it. A place to divide the body must not be
        // looked for there, or a piece would begin in the middle of the comment.
        QTest::newRow("comments") << "<!-- c -->"
                                  << QStringLiteral("<!--") + QStringLiteral("<b>y</b>").repeated(20) +
                                         QStringLiteral("-->") + tables
                                  << ""
                                  << ""
                                  << "";
        QTest::newRow("scripts") << ""
                                 << QStringLiteral("<script></i>") + QStringLiteral("<b>x</b>").repeated(20) +
                                        QStringLiteral("</script>") + tables
                                 << "<script>alert(1)</script>"
                                 << ""
                                 << "";
        // The bracket inside the quoted attribute does not end the tag, so a search for plain
        // brackets would divide the body at the wrong place.
        QTest::newRow("quoted brackets") << "" << QStringLiteral("<p title=\"a>b\">t</p>") + tables << ""
                                         << ""
                                         << "";
        // HTML ignores the closing slash on an element that can have content, so the text after it
        // is still inside the span until its end tag.
        QTest::newRow("non-void self-closed") << "" << QStringLiteral("<span/>s</span>") + tables << ""
                                              << ""
                                              << "";
    }

    void largeBodyCutsAsItsBlocks() {
        QFETCH(QString, head);
        QFETCH(QString, block);
        QFETCH(QString, tail);
        QFETCH(QString, keptHead);
        QFETCH(QString, keptTail);
        // Makes the body about three times the size that counts as large: 786432 characters
        // divided by the block's length, so a block of 250 would be repeated 3145 times.
        const int times = 3 * kLargeBodyChars / block.size();
        // The comparison holds only for a block that is complete in itself. One that left an
        // element open would be cut differently alone than in a row of its copies.
        const QString one = cutToMailHtml(block);
        QVERIFY(!one.contains("script") && !one.contains("onclick") && !one.contains("url("));
        QCOMPARE(cutToMailHtml(head + block.repeated(times) + tail),
                 keptHead + one.repeated(times) + keptTail);
    }

    // Mail is rarely valid HTML: what follows the parser's errors is kept, and read again the cut
    // is what it was.
    void textAfterParseErrorsIsKept_data() {
        // Malformed bodies: end tags without a start, a table inside a paragraph, elements closed
        // in the wrong order and an attribute whose quote is never closed.
        QTest::addColumn<QString>("body");
        QTest::newRow("stray ends, a table in a paragraph, crossed tags")
            << QStringLiteral("<p>a</x></y><p><table><tr><td>表格</td></tr></table><b><i>交叉</b></i><div "
                              "title=\"x>尾部</div>");
        QTest::newRow("text, entities, then a table in a paragraph") << QStringLiteral(
            "份\tHI&lt;+/}<p>京z&quot;亏/亠o<table><tbody><tr><td>Ll|:kmailto:a@bg互&amp;<p>亨#亨Y享\t亏E"
            "亃8`u亢http://127.0.0.1/p.pngb</p></td></tr></tbody></table></p>");
    }
    void textAfterParseErrorsIsKept() {
        QFETCH(QString, body);
        const QString cut = cutToMailHtml(body);
        // Each row has a character from its own text that must survive; one of the two is enough,
        // as the rows share this check.
        QVERIFY2(cut.contains(QStringLiteral("表格")) || cut.contains(QStringLiteral("亨")), qPrintable(cut));
        // Cutting has to be stable: a body that was cut before, for instance in a mail that is
        // answered, must not change when it is cut again.
        QCOMPARE(cutToMailHtml(cut), cut);
    }

    // The paragraph has 8 characters and is repeated 32768 times, which gives exactly the 262144
    // that count as large; the script takes the body over that. The order of page calls must be
    // the same as for a short mail.
    void largeDetailIsCutOnThePool() {
        InboxMailInfo big = received("big", 1);
        big.content = QStringLiteral("<p>x</p>").repeated(kLargeBodyChars / 8) + "<script>bad()</script>";
        storeMails({big});
        EMailDetailSubPage win(WebViewDeps{}, m_stores, nullptr);
        win.addEmailTab("big", "t");
        EMailDetailPageItem* page = win.pageOf("big");
        QTRY_VERIFY_WITH_TIMEOUT(functionsOf(pageCalls(page)).size() == 3, 5000);
        const QList<PageCall> calls = pageCalls(page);
        QCOMPARE(functionsOf(calls), (QStringList{"getLoading", "getLoading", "showEmailDetail"}));
        // The long body goes onto the page's shelf; the page gets its key.
        QVERIFY(calls.at(2).argument.size() < 4096);
        QVERIFY(!calls.at(2).object().contains("content"));
        const QString content =
            page->bodyShelf()->cutUnder(calls.at(2).object().value("body").toString()).html();
        QVERIFY(content.startsWith("<p>x</p>"));
        QVERIFY(!content.contains("script"));
    }

    // Two remembered settings steer the closing: whether to ask at all, and whether all tabs close
    // or the current one. Closing all announces it by lastTabClosed and leaves the three tabs in
    // the window; closing the current tab leaves two and announces nothing.
    void closePrompts_data() {
        QTest::addColumn<bool>("noPrompt");
        QTest::addColumn<bool>("closeAll");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("tabsLeft");
        QTest::addColumn<int>("lastClosed");
        QTest::newRow("remembered: current tab") << true << false << "" << 2 << 0;
        QTest::newRow("remembered: all tabs") << true << true << "" << 3 << 1;
        QTest::newRow("asked, all pre-selected, confirmed") << false << true << "确定" << 3 << 1;
        QTest::newRow("asked, cancelled") << false << true << "取消" << 3 << 0;
    }
    void closePrompts() {
        QFETCH(bool, noPrompt);
        QFETCH(bool, closeAll);
        QFETCH(QString, answer);
        QFETCH(int, tabsLeft);
        QFETCH(int, lastClosed);
        storeMails({received("r1", 1), received("r2", 2), received("r3", 3)});
        {
            // The braces matter: the settings object writes its file when it is destroyed, and the
            // window has to find the values there when it is closed.
            QSettings settings(userFilePath(1), QSettings::IniFormat);
            settings.setValue("isNotPromptOnCloseTask", noPrompt);
            settings.setValue("isCloseAllOnCloseTask", closeAll);
        }
        // Set up before the close, during which the question is asked. In the remembered rows the
        // answer is empty and no box may appear.
        BoxAnswerer boxes(answer);
        EMailDetailSubPage win(WebViewDeps{}, m_stores, nullptr);
        QSignalSpy closed(&win, &EMailDetailSubPage::lastTabClosed);
        for (const char* id : {"r1", "r2", "r3"})
            win.addEmailTab(id, id);
        win.show();
        win.close();
        QCOMPARE(closed.size(), lastClosed);
        QCOMPARE(win.tabCount(), tabsLeft);
        QCOMPARE(boxes.seen().size(), noPrompt ? 0 : 1);
    }

    // The request to close comes from a page inside the window. The tab of the page that sent it
    // must go, and the other must stay.
    void closeWinClosesOnlyItsTab() {
        storeMails({received("r1", 1), received("r2", 2)});
        EMailDetailSubPage win(WebViewDeps{}, m_stores, nullptr);
        win.addEmailTab("r1", "a");
        win.addEmailTab("r2", "b");
        QVERIFY(win.pageOf("r1")->notify(notifyText("close_win", QJsonObject{})));
        QCOMPARE(win.tabCount(), 1);
        QVERIFY(win.pageOf("r2"));
    }

    // The controller keeps one detail window for all mails: opening r1 twice and then r2 gives two
    // tabs in it. After the last tab closes, the window is destroyed by the event loop and the
    // controller forgets it, so the next mail opens a new one.
    void controllerDetailWindow() {
        storeMails({received("r1", 1), received("r2", 2)});
        EmailCtrlModel* ctrl = EmailCtrlModel::instance();
        ctrl->openMailDetail("r1", "a");
        QPointer<EMailDetailSubPage> win = ctrl->detailWin();
        QVERIFY(win);
        ctrl->openMailDetail("r1", "a");
        ctrl->openMailDetail("r2", "b");
        QCOMPARE(win->tabCount(), 2);
        win->closeTab(0);
        win->closeTab(0);
        QTRY_VERIFY(!win);
        QVERIFY(!ctrl->detailWin());
        ctrl->openMailDetail("r2", "b");
        QVERIFY(ctrl->detailWin());
        // Leaves the controller without a window, as other tests that use the same instance expect
        // to start.
        ctrl->detailWin()->closeTab(0);
        QTRY_VERIFY(!ctrl->detailWin());
    }

    // Goes in through the classes of the workplace that other parts call: the mail page must be an
    // EmailBoxForm, command 1 must mark the stored mails as read at once and reload, and a push
    // message must open the detail window.
    void neighboursGetTheMailClient() {
        FakeSessionSyncs syncs;
        WorkplacePushOps push(syncs);
        FakeContactPersons people;
        WorkplaceMainPagesOps pages(WebViewDeps{}, people, m_stores, nullptr, syncs);
        // The page is made without a parent, so the unique_ptr owns it and deletes it at the end
        // of the test.
        std::unique_ptr<QWidget> page(pages.makeMailPage(nullptr));
        QVERIFY(qobject_cast<EmailBoxForm*>(page.get()));
        storeMails({received("r1", 1, false)});
        QSignalSpy reload(m_world.signalHub.get(), &Qv_PublicSignal::sigInBoxSyncEnd);
        runMailBoxCommand(1);
        InboxMailPage after;
        m_world.inbox->getMailPage(after, MailBoxReceive, 1, 50, 0);
        QCOMPARE(after.unreadCount, 0);
        QVERIFY(!reload.isEmpty());
        push.openMailDetail("r1", "t");
        QVERIFY(EmailCtrlModel::instance()->detailWin());
        EmailCtrlModel::instance()->detailWin()->closeTab(0);
        QTRY_VERIFY(!EmailCtrlModel::instance()->detailWin());
    }

    // A source with another scheme than the supported ones is named in the message; for inline
    // data the check covers the beginning only. A file that does not exist gives another message,
    // as its scheme is accepted and the reading fails.
    void imageSourcesOutsideTheRules_data() {
        QTest::addColumn<QString>("src");
        QTest::addColumn<QString>("message");
        QTest::newRow("ftp") << "ftp://h/x.png" << QStringLiteral("资源路径解析失败：ftp://h/x.png");
        QTest::newRow("data") << "data:image/png;base64,AAAA" << QStringLiteral("资源路径解析失败：");
        QTest::newRow("missing file") << "file:///nowhere/x.png" << QStringLiteral("无法保存图片文件");
    }
    void imageSourcesOutsideTheRules() {
        QFETCH(QString, src);
        QFETCH(QString, message);
        BoxAnswerer boxes;
        EmailWebview view{WebViewDeps{}, m_stores};
        // The box is expected as soon as the call returns, so these sources are turned down
        // without a request to a server.
        view.copyImage(src);
        QCOMPARE(boxes.seen().size(), 1);
        QVERIFY2(boxes.seen().first().contains(message), qPrintable(boxes.seen().first()));
    }

    // "复制图片" reads the picture into memory: a body larger than a chat picture may be, told by
    // its length or by what arrives, is given up.
    void copiedPictureIsBounded_data() {
        // Two large rows, because the size can be noticed in two ways: from the announced length
        // before the body is read, or by counting what arrives when no length is announced.
        QTest::addColumn<bool>("withLength");
        QTest::addColumn<int>("megabytes");
        QTest::addColumn<bool>("copied");
        QTest::newRow("large, with its length") << true << 21 << false;
        QTest::newRow("large, without a length") << false << 21 << false;
        QTest::newRow("small") << true << 0 << true;
    }
    void copiedPictureIsBounded() {
        QFETCH(bool, withLength);
        QFETCH(int, megabytes);
        QFETCH(bool, copied);
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        HttpTestReply reply;
        // The zeros come after a complete PNG. The picture at the start is the one that the small
        // row copies, so the large rows are given up for their size and not for a picture that
        // cannot be read.
        reply.body = png + QByteArray(megabytes * 1024 * 1024, '\0');
        reply.headers = {{"Content-Type", "image/png"}};
        reply.withoutLength = !withLength;
        m_world.server.script("/p.png", reply);
        // Emptied first, so that an image found later can come from this copy alone, and an empty
        // clipboard shows that nothing was copied.
        QApplication::clipboard()->clear();
        BoxAnswerer boxes;
        EmailWebview view{WebViewDeps{}, m_stores};
        view.copyImage(QStringLiteral("http://%1/p.png").arg(m_world.server.hostAndPort()));
        if (copied) {
            QTRY_VERIFY_WITH_TIMEOUT(!QApplication::clipboard()->image().isNull(), 5000);
            QCOMPARE(boxes.count(), 0);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(boxes.count(), 1, 10000);
            QVERIFY2(boxes.lastHas(QStringLiteral("图片太大")), qPrintable(boxes.seen().first()));
            QVERIFY(QApplication::clipboard()->image().isNull());
        }
    }

    // An item of the array adds entries according to its type, and one of an unknown type adds
    // none. With an empty array the view still builds a menu, without entries, so lastMenu is not
    // null.
    void menuOfAnImageAndASelection() {
        EmailWebview view{WebViewDeps{}, m_stores};
        view.setMenuRunning(false);
        QVERIFY(view.notify(
            notifyText("right_menu_general",
                       QJsonArray{QJsonObject{{"type", "rightClickImg"}, {"currentSrc", "https://h/a.png"}},
                                  QJsonObject{{"type", "other"}}})));
        QCOMPARE(menuTexts(view.lastMenu()), (QStringList{"另存为", "复制图片"}));
        QVERIFY(view.notify(notifyText("right_menu_general", QJsonArray{})));
        QVERIFY(view.lastMenu()->actions().isEmpty());
    }

    // The part after the last slash or backslash is kept, so a name sent with a mail cannot choose
    // a folder: "../../x" becomes "x". If that leaves nothing, or one of the two dot names that
    // stand for folders, a general name for an attachment is used.
    void savedNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("saved");
        QTest::newRow("up the tree") << "../../x"
                                     << "x";
        QTest::newRow("backslash") << "a\\b"
                                   << "b";
        QTest::newRow("dot dot") << ".."
                                 << "附件";
        QTest::newRow("dot") << "."
                             << "附件";
        QTest::newRow("empty") << ""
                               << "附件";
        QTest::newRow("plain") << QStringLiteral("报告.pdf") << QStringLiteral("报告.pdf");
    }
    void savedNames() {
        QFETCH(QString, name);
        QFETCH(QString, saved);
        QCOMPARE(EmailWebview::safeFileName(name), saved);
    }
};

// Provides main with an application object that can show widgets. The included moc file is needed
// because classes with Q_OBJECT are defined in this source file and not in a header.
QTEST_MAIN(tst_MailClientPages)
#include "tst_MailClientPages.moc"
