// The compose window: its ways of opening, separate delivery, the draft and the request it
// builds, Ctrl+Return, the close decisions with their stored drafts, the large-attachment block
// and the server's answers, with the real editor page and the HTTP test server.

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "api/ApiUrls.h"
#include "mail/client/CreateNewMailWid.h"
#include "pages/WorkHtmlJSMaker.h"
#include "task/selectors/ES_EmployeeSelect.h"
#include "task/selectors/MailAddrEditBox.h"
#include "tests/mail/MailClientTestEnv.h"
#include "tests/support/TestStores.h"
#include "ui/frame/FlowLayout.h"
#include "ui/frame/TimingMessageBox.h"
#include "web/KindEditorView.h"

namespace {

// Used both to script the server's answer and to count what arrived, so the checks for zero
// requests look at the same address as the checks for one.
const QString kSend = QStringLiteral("/qtask/api/inbox/send_service.json");

// Timed boxes show themselves and hand nothing back to the caller, so they are found by walking
// the top-level widgets. Hidden ones are passed over: a box that has already gone does not count
// as shown.
QStringList timedTexts() {
    QStringList out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<TimingMessageBox*>(w))
            if (t->isVisible())
                out << t->text();
    return out;
}

// Runs after each test, so that a message from one data row cannot satisfy the text check of the
// next. close() deletes at most by a posted event, so the pointers in the copied list stay good
// during the loop.
void dropTimedBoxes() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TimingMessageBox*>(w))
            w->close();
}

// Turns the out parameter into a return value, so that a row's contents can stand directly in a
// QCOMPARE.
QStringList valid(MailAddrEditBox* box) {
    QStringList out;
    box->getValidMailAddrs(out);
    return out;
}

// "to:a@x.cn" for each address part of a sent mail, in order.
QStringList recipientsOf(const HttpTestRequest& req) {
    QStringList out;
    // Each address travels as a part of its own, so two recipients give two entries. Parts with
    // other names are left out, and the order is that of the request.
    for (const HttpTestPart& p : req.parts)
        if (p.name == QLatin1String("to") || p.name == QLatin1String("copy") ||
            p.name == QLatin1String("bcc"))
            out << p.name + QLatin1Char(':') + QString::fromUtf8(p.bytes());
    return out;
}

// The lookup goes by object name and the result is used at once: renaming the field in the form
// would make findChild return null here, and the test would crash instead of failing.
QString subjectOf(CreateNewMailWid* w) { return w->findChild<QLineEdit*>("m_pThemeEdit")->text(); }
// Returns null for a name that does not exist or belongs to another widget type, so the strings in
// the tests must follow the form's object names.
QPushButton* button(CreateNewMailWid* w, const char* name) { return w->findChild<QPushButton*>(name); }

// A received mail with one contact of each kind, so that a test can tell which row each one ends
// up in, and with two files for the attachment count.
InboxMailInfo mailWith(const QString& title, int toEveryone) {
    InboxMailInfo m;
    m.id = "m1";
    m.title = title;
    // The script element is there to be dropped: replyForwardSubjects demands that the paragraph
    // text arrives in the editor and the script does not.
    m.content = QStringLiteral("<p>原文</p><script>x()</script>");
    m.isToEveryone = toEveryone;
    m.contacts << mailAddress("zhangwei@quorvane.com", "FROM") << mailAddress("a@x.com", "TO")
               << mailAddress("c@x.com", "COPY") << mailAddress("b@x.com", "BCC");
    m.files << mailFile("f1") << mailFile("f2");
    return m;
}

// Every value is fixed, because largeAttachmentGolden compares the HTML made from it with a
// literal text. 1536 bytes is one and a half times 1024 and shows as "1K", the fraction being cut.
AttachItemInfo largeFile(const QString& name) {
    AttachItemInfo a;
    a.id = "big-1";
    a.name = name;
    a.fileSize = 1536;
    a.path = "http://files/big-1";
    // A local time. The tests take the expected milliseconds from this same value, so they hold in
    // any time zone, while the readable form stays "2016-03-05 14:07:09".
    a.time = QDateTime(QDate(2016, 3, 5), QTime(14, 7, 9));
    return a;
}

} // namespace

// Each test opens its own window against fresh stores and an emptied server, drives it by its
// buttons and fields, then checks the widgets, the stored draft or the requests received. Windows
// are held in one of two ways: by unique_ptr where the test ends their life, by QPointer where
// closing or sending is to delete them.
class tst_MailCompose : public QObject {
    Q_OBJECT
    // The stores the code under test reads, held as the program's sign-in holds them.
    TestStores m_stores;
    // The page views hand their requests to a real bridge, as in the workplace.
    WorkHtmlJSMaker m_dispatchers;

    // Must stay below m_stores and m_dispatchers: members are built in the order of declaration,
    // and this one is handed both. It is also destroyed before them.
    MailClientWorld m_world{m_stores, WebViewDeps{&m_dispatchers}};

    // A window whose editor page has loaded.
    CreateNewMailWid* window() {
        // The caller owns the window, which has no parent.
        auto* w = new CreateNewMailWid(WebViewDeps{&m_dispatchers}, m_stores, nullptr);
        // Without this a close() would delete the window behind the back of a unique_ptr. Tests
        // that watch the window disappear switch the attribute on again and hold a QPointer.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        // The page loads asynchronously, and the tests read and fill the mail body right after
        // this call. On a timeout there is only a warning and the window is still returned, so a
        // failing body check later may have its cause here.
        if (!QTest::qWaitFor([w] { return w->editor()->isLoaded(); }, 10000))
            qWarning("editor page did not load");
        return w;
    }

private slots:
    void initTestCase() {
        // Two of one family name, one of them known by a short id of her own; one without address.
        using namespace OrgTestData;
        PersonInfo chen = person("u3", QStringLiteral("陈静"));
        chen.simpleId = QStringLiteral("1003");
        chen.fEmail = QStringLiteral("chenjing@quorvane.com");
        PersonInfo ming = person("u4", QStringLiteral("陈明"));
        ming.fEmail = QStringLiteral("chenming@quorvane.com");
        m_world.colleagues = {chen, ming, person("u5", QStringLiteral("刘洋"))};
        QVERIFY(m_world.start(false));
        WebOrigin::setProgramDirForTest(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/"));
        QVERIFY(QFile::exists(KindEditorView::pageUrl().mid(7)));
    }
    void cleanupTestCase() { m_world.stop(); }
    // Qt Test calls this before each test function and again before each data row. That is what
    // lets the rows look for a draft, or count exactly one request, without seeing what an earlier
    // row left.
    void init() {
        MailClientWorld::signIn();
        m_world.freshStores();
        m_world.server.clear();
        m_world.answerMailRequests();
    }
    // Also called when the test failed and returned early, so boxes left open then are closed too.
    void cleanup() { dropTimedBoxes(); }

    // Modes 1 and 2 put their prefix before the title unless it is there already; modes 3 and 0
    // take the title as it is; an unknown mode leaves the subject empty. "Re: " is not taken for
    // the reply prefix, so "Re: 周报" becomes "回复：Re: 周报". The last column says whether the body
    // begins with a line break, room to write above the quoted mail.
    void replyForwardSubjects_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<bool>("breaks");
        QTest::newRow("reply") << 1 << "周报"
                               << "回复：周报" << true;
        QTest::newRow("reply to a reply") << 1 << "回复：周报"
                                          << "回复：周报" << true;
        QTest::newRow("other prefix") << 1 << "Re: 周报"
                                      << "回复：Re: 周报" << true;
        QTest::newRow("forward") << 2 << "周报"
                                 << "转发：周报" << true;
        QTest::newRow("forward again") << 2 << "转发：周报"
                                       << "转发：周报" << true;
        QTest::newRow("again") << 3 << "周报"
                               << "周报" << false;
        QTest::newRow("mode 0") << 0 << "周报"
                                << "周报" << false;
        QTest::newRow("unknown mode") << 9 << "周报"
                                      << "" << false;
    }
    void replyForwardSubjects() {
        QFETCH(int, mode);
        QFETCH(QString, title);
        QFETCH(QString, subject);
        QFETCH(bool, breaks);
        std::unique_ptr<CreateNewMailWid> w(window());
        w->initFromMail(mode, mailWith(title, 0));
        QCOMPARE(subjectOf(w.get()), subject);
        const QString body = w->bodyHtml();
        QVERIFY(!body.contains("script"));
        // For the unknown mode nothing is asked about the original text; the row's empty subject
        // and missing line break are what count.
        if (mode != 9)
            QVERIFY2(body.contains(QStringLiteral("原文")), qPrintable(body));
        QCOMPARE(body.startsWith("<br"), breaks);
        QVERIFY(!w->draftId().isEmpty());
        // QUuid's default text form carries braces; the id of a new draft must come without them.
        QVERIFY(!w->draftId().contains('{'));
    }

    // The first mail has isToEveryone 1 and opens in separate delivery with the copy row shut,
    // although it has a copy contact. The second has 0 and, as a forward, opens the copy and blind
    // copy rows with their contacts.
    void recipientsFromMail() {
        std::unique_ptr<CreateNewMailWid> w(window());
        w->initFromMail(1, mailWith("t", 1));
        QCOMPARE(valid(w->toBox()), QStringList{"a@x.com"});
        QVERIFY(w->isSeparateDelivery());
        QVERIFY(!w->isShowCopy());
        QVERIFY(button(w.get(), "m_pSeparateDeliveryPBtn")->isChecked());
        // The button names what the next click does, so with separate delivery on it offers to
        // cancel it.
        QCOMPARE(button(w.get(), "m_pSeparateDeliveryPBtn")->text(), QStringLiteral("取消分别发送"));

        std::unique_ptr<CreateNewMailWid> n(window());
        n->initFromMail(2, mailWith("t", 0));
        QCOMPARE(valid(n->copyBox()), QStringList{"c@x.com"});
        QCOMPARE(valid(n->bccBox()), QStringList{"b@x.com"});
        QVERIFY(n->isShowCopy() && n->isShowBcc() && !n->isSeparateDelivery());
        QCOMPARE(button(n.get(), "cnmw_addAttachmentPb")->text(), QStringLiteral("共2个普通附件"));
        QCOMPARE(n->attachList().size(), 2);
        // The files of the original are counted and listed straight from the mail; no upload
        // window is made for them.
        QVERIFY(!n->uploadWindow());
        QVERIFY(n->findChild<QWidget*>("m_pCopyToFrame")->isVisible());
    }

    // The draft brings its own id, which the window must keep so that saving changes the stored
    // draft and does not add a second one.
    void fromDraft() {
        MailDraft d;
        d.id = "d1";
        d.title = QStringLiteral("草稿");
        d.content = "<p>x</p>";
        // The number is the kind of user, as draftAndRequest shows: 1 to, 0 the sender, 2 copy, 3
        // blind copy. The sender is stored with the draft but must not appear in a recipient row,
        // hence the single address expected in the to row.
        d.users << MailDraftUser{"", "a@x.com", 1} << MailDraftUser{"me", "me@quorvane.com", 0}
                << MailDraftUser{"", "c@x.com", 2};
        MailDraftFile big;
        big.name = "b.zip";
        big.id = "b1";
        // Large attachments have a list of their own and their own button text; they do not count
        // among the ordinary files.
        d.bigFiles << big;
        std::unique_ptr<CreateNewMailWid> w(window());
        w->initFromDraft(d);
        QVERIFY(w->isFromDraft());
        QCOMPARE(w->draftId(), QStringLiteral("d1"));
        QCOMPARE(w->windowTitle(), QStringLiteral("草稿邮件"));
        QCOMPARE(button(w.get(), "pushButton_SaveToDraft")->text(), QStringLiteral("保存修改"));
        QCOMPARE(valid(w->toBox()), QStringList{"a@x.com"});
        QCOMPARE(valid(w->copyBox()), QStringList{"c@x.com"});
        QCOMPARE(button(w.get(), "m_pAddLargeAttachPBtn")->text(), QStringLiteral("共1个超大附件"));
    }

    // Switching separate delivery on moves the copy addresses into the to row, and switching it
    // off moves them back, so the window has to remember where each came from. Here a, c1 and c2
    // stand together, c1 is removed meanwhile, and the way back gives a in the to row and c2 alone
    // in the copy row.
    void separateDeliverySplitsBack() {
        std::unique_ptr<CreateNewMailWid> w(window());
        w->initNewMail({"a@x.com"});
        button(w.get(), "m_pShowCopyToPBtn")->click();
        w->copyBox()->setMailAddrs({"c1@x.com", "c2@x.com"});
        button(w.get(), "m_pSeparateDeliveryPBtn")->click();
        QCOMPARE(valid(w->toBox()), (QStringList{"a@x.com", "c1@x.com", "c2@x.com"}));
        QVERIFY(!w->findChild<QWidget*>("m_pCopyToFrame")->isVisible());
        // The label ends in a blank, and the comparison is exact.
        QCOMPARE(button(w.get(), "pushButton_AddRecvBeg")->text(), QStringLiteral("分别发送 "));
        // Removed while the rows are merged: an address deleted by the user must not return from
        // the remembered copy list.
        w->toBox()->removeAddrsByMail({"c1@x.com"});
        button(w.get(), "m_pSeparateDeliveryPBtn")->click();
        QCOMPARE(valid(w->copyBox()), QStringList{"c2@x.com"});
        QCOMPARE(valid(w->toBox()), QStringList{"a@x.com"});
        QVERIFY(w->findChild<QWidget*>("m_pCopyToFrame")->isVisible());
    }

    // Typed addresses carry no id; the people selector opened from the field hands each back.
    void typedAddressesSurviveThePeopleSelector() {
        std::unique_ptr<CreateNewMailWid> w(window());
        w->toBox()->setMailAddrs({"a@x.cn", "b@y.cn"});
        QCOMPARE(valid(w->toBox()), (QStringList{"a@x.cn", "b@y.cn"}));
        button(w.get(), "pushButton_AddRecvBeg")->click();
        ES_EmployeeSelect* select = nullptr;
        // The button hands back no pointer, so the selector is searched among the top-level
        // windows. The visibility check passes over one that is closed but not yet deleted.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<ES_EmployeeSelect*>(top); s && s->isVisible())
                select = s;
        QVERIFY(select);
        // Becomes null when the selector is deleted, which is how the test sees that the window
        // cleans up after it.
        QPointer<ES_EmployeeSelect> alive(select);
        // Confirmed without any change to the selection: addresses that belong to no employee must
        // come through this untouched.
        select->findChild<QPushButton*>("es_makeSurePb")->click();
        QCOMPARE(valid(w->toBox()), (QStringList{"a@x.cn", "b@y.cn"}));
        QTRY_VERIFY(!alive); // the window disposes of the selector
        QCOMPARE(w->buildRequest().toList, (QStringList{"a@x.cn", "b@y.cn"}));
    }

    // The draft and the request treat a closed row differently. The draft keeps what is in the
    // copy and blind copy boxes even when their rows are not shown, so nothing written is lost;
    // the request takes only rows that are open, so no mail goes to an address the user cannot
    // see.
    void draftAndRequest() {
        std::unique_ptr<CreateNewMailWid> w(window());
        w->initNewMail({"a@x.com"});
        w->findChild<QLineEdit*>("m_pThemeEdit")->setText("T");
        w->copyBox()->setMailAddrs({"c@x.com"});
        w->bccBox()->setMailAddrs({"b@x.com"});
        MailDraft d = w->buildDraft(0);
        QStringList users;
        for (const MailDraftUser& u : d.users)
            users << QString::number(u.type) + " " + u.contact;
        // The order is part of the check: to, then the sender, then copy and blind copy.
        QCOMPARE(users, (QStringList{"1 a@x.com", "0 me@quorvane.com", "2 c@x.com", "3 b@x.com"}));
        ActEMailSendMailReq r = w->buildRequest();
        QCOMPARE(r.toList, QStringList{"a@x.com"});
        QVERIFY(r.copyList.isEmpty()); // the copy row is closed
        QVERIFY(r.bccList.isEmpty());
        button(w.get(), "m_pShowCopyToPBtn")->click();
        r = w->buildRequest();
        QCOMPARE(r.copyList, QStringList{"c@x.com"});
        button(w.get(), "m_pSeparateDeliveryPBtn")->click();
        r = w->buildRequest();
        QVERIFY(r.toList.isEmpty());
        QCOMPARE(r.toEveryoneList, (QStringList{"a@x.com", "c@x.com"}));
        // The argument ends up in the draft's type; sendOutcomes finds 1 there while a mail is on
        // its way and 2 after a refusal.
        d = w->buildDraft(2);
        QCOMPARE(d.isToEveryone, 1);
        QCOMPARE(d.type, 2);
        QCOMPARE(d.users.size(), 3);
    }

    // The keypad's Enter and the main Return key are different codes in Qt, and only Return with
    // Ctrl sends. The missing subject is deliberate: the question it raises proves that the send
    // was started, and the answer "返回编辑" ends it before anything goes out.
    void ctrlReturnSends() {
        // Must exist before the box opens, since the box holds up the call that raised it until a
        // button is pressed.
        BoxAnswerer boxes(QStringLiteral("返回编辑"));
        std::unique_ptr<CreateNewMailWid> w(window());
        w->initNewMail({"a@x.com"});
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::ControlModifier);
        QApplication::sendEvent(w.get(), &enter);
        // Gives a box opened by the wrong key time to appear; checked at once, the list could be
        // empty merely because it was too early.
        QTest::qWait(150);
        QVERIFY(boxes.seen().isEmpty());
        QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
        QApplication::sendEvent(w.get(), &ret);
        QCOMPARE(boxes.seen().size(), 1);
        QVERIFY(boxes.seen().first().contains(QStringLiteral("您尚未填写邮件主题，继续发送？")));
        // Going back to editing leaves no send under way and the window open.
        QVERIFY(!w->sendAction());
        QVERIFY(w->isVisible());
    }

    // Text that is no address does not count as a recipient. The send is refused with a timed box,
    // which needs no answer, so no BoxAnswerer is set up.
    void noRecipientNoSend() {
        std::unique_ptr<CreateNewMailWid> w(window());
        w->initNewMail({"not an address"});
        QVERIFY(!w->sendMail());
        QVERIFY(timedTexts().contains(QStringLiteral("请填写正确的邮箱号码")));
    }

    // Text typed into a row the mail goes to and not closed with a separator: addresses go with
    // the mail, and so does the address of the one colleague a name or short id names; anything
    // else stops the send with the address prompt and stays to be corrected.
    void typedRecipientsAreSentOrRefused_data() {
        // "sent" lists the address parts the server must receive, in order. An empty list marks a
        // row in which the send must be refused.
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("to, closed") << "to"
                                    << "c@z.cn;" << QStringList{"to:a@x.com", "to:c@z.cn"};
        QTest::newRow("to, pending") << "to"
                                     << "c@z.cn" << QStringList{"to:a@x.com", "to:c@z.cn"};
        QTest::newRow("copy, pending") << "copy"
                                       << "c@z.cn" << QStringList{"to:a@x.com", "copy:c@z.cn"};
        QTest::newRow("blind copy, pending") << "bcc"
                                             << "c@z.cn" << QStringList{"to:a@x.com", "bcc:c@z.cn"};
        // Blanks alone are as good as an empty field: they neither stop the send nor add a
        // recipient.
        QTest::newRow("to, blanks") << "to"
                                    << "   " << QStringList{"to:a@x.com"};
        QTest::newRow("to, invalid") << "to"
                                     << "c@z" << QStringList{};
        QTest::newRow("copy, a colleague's name")
            << "copy"
            << "陈静" << QStringList{"to:a@x.com", "copy:chenjing@quorvane.com"};
        QTest::newRow("to, a short id") << "to"
                                        << "1003" << QStringList{"to:a@x.com", "to:chenjing@quorvane.com"};
        // The full-width semicolon separates entries just as the plain one does.
        QTest::newRow("to, a name and an address")
            << "to"
            << "陈静；c@z.cn" << QStringList{"to:a@x.com", "to:chenjing@quorvane.com", "to:c@z.cn"};
        QTest::newRow("to, a name of two") << "to"
                                           << "陈" << QStringList{};
        QTest::newRow("to, a name of nobody") << "to"
                                              << "赵六" << QStringList{};
        QTest::newRow("to, a colleague without address") << "to"
                                                         << "刘洋" << QStringList{};
        // One entry that cannot be resolved stops the whole mail, though "陈静" by itself would be
        // accepted. Nothing goes to part of the recipients.
        QTest::newRow("bcc, a name and an invalid text") << "bcc"
                                                         << "陈静;c@z" << QStringList{};
    }
    void typedRecipientsAreSentOrRefused() {
        QFETCH(QString, row);
        QFETCH(QString, typed);
        QFETCH(QStringList, sent);
        // After an accepted send the window closes and deletes itself; the QPointer turning null
        // is the sign that the server's answer has been handled.
        QPointer<CreateNewMailWid> w = window();
        w->setAttribute(Qt::WA_DeleteOnClose, true);
        w->initNewMail({"a@x.com"});
        w->findChild<QLineEdit*>("m_pThemeEdit")->setText(QStringLiteral("你好"));
        MailAddrEditBox* box = w->toBox();
        if (row == "copy") {
            button(w.data(), "m_pShowCopyToPBtn")->click();
            box = w->copyBox();
        } else if (row == "bcc") {
            button(w.data(), "m_pShowBCCPBtn")->click();
            box = w->bccBox();
        }
        // The addresses already accepted stand in the flow layout as items of their own, with the
        // input field after them, so the last item is the one to type into.
        auto* edit =
            qobject_cast<QLineEdit*>(box->flowLayout()->itemAt(box->flowLayout()->count() - 1)->widget());
        QVERIFY(edit);
        edit->insert(typed);
        // click() does not move the focus to the button, so the pending text is not finished by
        // the field losing focus: the send itself has to take it up.
        button(w.data(), "cnmw_sendMailPb")->click();
        if (sent.isEmpty()) {
            QVERIFY(timedTexts().contains(QStringLiteral("请填写正确的邮箱号码")));
            QVERIFY(w->isVisible());
            QVERIFY(!w->sendAction());
            // The field must hold the text exactly as typed, including a part that would have been
            // resolved, such as the name in "陈静;c@z".
            QCOMPARE(edit->text(), typed);
            // A request sent by mistake would arrive later, so the count of zero means something
            // only after a wait.
            QTest::qWait(100);
            QCOMPARE(m_world.server.requestsTo(kSend).size(), 0);
            // A refused send leaves the window open and a QPointer does not own it, so it is
            // deleted by hand.
            delete w.data();
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(!w, 5000);
        const QList<HttpTestRequest> requests = m_world.server.requestsTo(kSend);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(recipientsOf(requests.first()), sent);
    }

    // A recipient alone is not worth a question or a draft; a subject is. "answer" is the text of
    // the button to press, and "questions" is the number of boxes expected: of the three answers
    // "取消" alone keeps the window, and "是" alone keeps a draft.
    void closeDecisions_data() {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("draftKept");
        QTest::addColumn<int>("questions");
        QTest::newRow("recipients only") << ""
                                         << "" << true << false << 0;
        QTest::newRow("written, no") << "T"
                                     << "否" << true << false << 1;
        QTest::newRow("written, cancel") << "T"
                                         << "取消" << false << false << 1;
        QTest::newRow("written, yes") << "T"
                                      << "是" << true << true << 1;
    }
    void closeDecisions() {
        QFETCH(QString, subject);
        QFETCH(QString, answer);
        QFETCH(bool, closed);
        QFETCH(bool, draftKept);
        QFETCH(int, questions);
        BoxAnswerer boxes(answer);
        QPointer<CreateNewMailWid> w = window();
        w->setAttribute(Qt::WA_DeleteOnClose, true);
        w->initNewMail({"a@x.com"});
        w->findChild<QLineEdit*>("m_pThemeEdit")->setText(subject);
        // Read now, because the window may be gone by the time the store is asked.
        const QString id = w->draftId();
        w->close();
        if (closed)
            QTRY_VERIFY_WITH_TIMEOUT(!w, 2000);
        // Gives a window that should have stayed the chance to be deleted by a posted event, so
        // that the next check would notice it.
        QTest::qWait(50);
        QCOMPARE(!w, closed);
        QCOMPARE(boxes.seen().size(), questions);
        MailDraft stored;
        m_world.drafts->getDraftById(stored, id);
        // When nothing is found under the id, stored keeps its empty id and the comparison is
        // false. One line so covers both outcomes.
        QCOMPARE(stored.id == id, draftKept);
        if (draftKept)
            QVERIFY(timedTexts().contains(QStringLiteral("保存成功")));
        // Only the cancelled close leaves something to delete; for the other rows the pointer is
        // null, and deleting null does nothing.
        delete w.data();
    }

    // The window decides by comparing what it would store with what the store holds. After a save
    // of its own draft the two agree; a changed subject makes them differ, and the close then
    // asks. The answer "取消" must leave the window open.
    void draftWindowAsksOnlyWhenChanged() {
        MailDraft d;
        d.id = "d1";
        d.title = "T";
        d.users << MailDraftUser{"", "a@x.com", 1} << MailDraftUser{"me", "me@quorvane.com", 0};
        QVERIFY(m_world.drafts->saveDraft(d));
        BoxAnswerer boxes(QStringLiteral("取消"));
        std::unique_ptr<CreateNewMailWid> w(window());
        w->initFromDraft(d);
        // The body reaches the editor page asynchronously; reading it too early could give a
        // reference without it.
        QTest::qWait(200);
        // The editor gives its own HTML for an empty body; what the window would store is the
        // reference.
        MailDraft saved = w->buildDraft(0);
        QVERIFY(m_world.drafts->saveDraft(saved));
        QVERIFY(w->isDraftUnchanged());
        w->findChild<QLineEdit*>("m_pThemeEdit")->setText("T2");
        QVERIFY(!w->isDraftUnchanged());
        w->close();
        QCOMPARE(boxes.seen().size(), 1);
        QVERIFY(boxes.seen().first().contains(QStringLiteral("是否保存修改？")));
        QVERIFY(w->isVisible());
    }

    // What is typed in a row and not closed with a separator stays in the draft, by the save
    // button or by the save of the close: addresses as tokens, other text as typed; the draft
    // opened again shows it so, and counts as unchanged.
    void draftKeepsWhatIsTyped_data() {
        // Two ways of saving, one result. If each part of the pending text is an address, they
        // become tokens; otherwise the text is kept whole as one entry and returns to the input
        // field.
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byClosing");
        QTest::addColumn<QStringList>("users");  // the draft's, "type contact", the sender left out
        QTest::addColumn<QStringList>("tokens"); // of the row, after the save and when opened again
        QTest::addColumn<QString>("left");       // in the row's last field, the same
        QTest::newRow("to, an address") << "to"
                                        << "c@z.cn" << false << QStringList{"1 a@x.com", "1 c@z.cn"}
                                        << QStringList{"a@x.com", "c@z.cn"} << "";
        QTest::newRow("to, an address, closing") << "to"
                                                 << "c@z.cn" << true << QStringList{"1 a@x.com", "1 c@z.cn"}
                                                 << QStringList{"a@x.com", "c@z.cn"} << "";
        QTest::newRow("copy, two addresses")
            << "copy"
            << "c@z.cn d@w.cn" << false << QStringList{"1 a@x.com", "2 c@z.cn", "2 d@w.cn"}
            << QStringList{"c@z.cn", "d@w.cn"} << "";
        // Unlike a send, a save does not replace the name by the colleague's address: "陈静" is
        // stored as the contact itself and shown again as typed.
        QTest::newRow("copy, a name")
            << "copy"
            << "陈静" << false << QStringList{"1 a@x.com", "2 陈静"} << QStringList{} << "陈静";
        QTest::newRow("bcc, an address and a word, closing")
            << "bcc"
            << "c@z.cn;bad" << true << QStringList{"1 a@x.com", "3 c@z.cn;bad"} << QStringList{}
            << "c@z.cn;bad";
        QTest::newRow("to, blanks") << "to"
                                    << "   " << false << QStringList{"1 a@x.com"} << QStringList{"a@x.com"}
                                    << "";
    }
    // First the text is typed and saved, then the stored draft is read, then a second window is
    // opened from it. The second window must show the same tokens and the same remaining text as
    // the first did after the save.
    void draftKeepsWhatIsTyped() {
        QFETCH(QString, row);
        QFETCH(QString, typed);
        QFETCH(bool, byClosing);
        QFETCH(QStringList, users);
        QFETCH(QStringList, tokens);
        QFETCH(QString, left);
        // Takes the window as an argument because it serves both the first window and the one
        // opened again.
        const auto boxOf = [&row](CreateNewMailWid* w) {
            return row == "copy" ? w->copyBox() : row == "bcc" ? w->bccBox() : w->toBox();
        };
        // Looked up afresh at each use: tokens added by the save shift the position of the last
        // item, so a kept index would be wrong.
        const auto lastField = [](MailAddrEditBox* box) {
            return qobject_cast<QLineEdit*>(
                box->flowLayout()->itemAt(box->flowLayout()->count() - 1)->widget());
        };
        // Answers the question of the close with yes, so that closing goes through the save.
        BoxAnswerer boxes(QStringLiteral("是"));
        QPointer<CreateNewMailWid> w = window();
        w->setAttribute(Qt::WA_DeleteOnClose, true);
        w->initNewMail({"a@x.com"});
        w->findChild<QLineEdit*>("m_pThemeEdit")->setText(QStringLiteral("草稿"));
        if (row == "copy")
            button(w.data(), "m_pShowCopyToPBtn")->click();
        else if (row == "bcc")
            button(w.data(), "m_pShowBCCPBtn")->click();
        QLineEdit* edit = lastField(boxOf(w.data()));
        QVERIFY(edit);
        edit->insert(typed);
        const QString id = w->draftId();
        if (byClosing) {
            w->close();
            QTRY_VERIFY_WITH_TIMEOUT(!w, 2000);
        } else {
            button(w.data(), "pushButton_SaveToDraft")->click();
            // Can be checked on this way only, since after a close the window no longer exists.
            // For the closing rows the reopened window below makes the same check.
            QCOMPARE(valid(boxOf(w.data())), tokens);
            QCOMPARE(lastField(boxOf(w.data()))->text(), left);
            delete w.data();
        }
        MailDraft stored;
        m_world.drafts->getDraftById(stored, id);
        QCOMPARE(stored.id, id);
        QStringList got;
        // The sender, type 0, is in each stored draft and would only repeat itself in the expected
        // lists.
        for (const MailDraftUser& u : qAsConst(stored.users))
            if (u.type != 0)
                got << QString::number(u.type) + QLatin1Char(' ') + u.contact;
        QCOMPARE(got, users);

        std::unique_ptr<CreateNewMailWid> again(window());
        again->initFromDraft(stored);
        QCOMPARE(valid(boxOf(again.get())), tokens);
        QCOMPARE(lastField(boxOf(again.get()))->text(), left);
        // The editor gives its own HTML for the body: the window's draft is the reference.
        QVERIFY(m_world.drafts->saveDraft(again->buildDraft(0)));
        QVERIFY(again->isDraftUnchanged());
    }

    void failedSaveKeepsWindow() {
        // A store whose file cannot be written: the close must not say "保存成功".
        QDir(m_world.dir.path()).mkpath("blocked.db");
        // A directory now stands where the database file should be, so it cannot be opened and
        // each save fails.
        DBMailDraft broken(m_world.dir.filePath("blocked.db"), "pw");
        // Declared after broken and therefore ended first, so the scope never outlasts the store
        // it points to.
        ScopedMailStore<DBMailDraft> scope(&broken);
        BoxAnswerer boxes(QStringLiteral("是"));
        QPointer<CreateNewMailWid> w = window();
        w->setAttribute(Qt::WA_DeleteOnClose, true);
        // No recipient is given: the subject by itself is enough to bring up the question whether
        // to save.
        w->initNewMail();
        w->findChild<QLineEdit*>("m_pThemeEdit")->setText("T");
        w->close();
        // WA_DeleteOnClose deletes through a posted event. It is delivered here by force;
        // otherwise the window would still exist at the next line even if the close had been
        // accepted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w);
        QVERIFY(!timedTexts().contains(QStringLiteral("保存成功")));
        QVERIFY(boxes.seen().join("").contains(QStringLiteral("草稿保存失败")));
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        delete w.data();
    }

    // Compares the block as a whole, character for character, because it is sent inside the mail
    // and has to be readable elsewhere. Any change to a style, an attribute or the order of the
    // elements must be made here as well.
    void largeAttachmentGolden() {
        const AttachItemInfo a = largeFile(QStringLiteral("报告.docx"));
        const QString base = getApiBaseUrl(0);
        // The text goes into the link as Base64, so the order of the keys, the lack of blanks and
        // the types all matter: expiretime is a string of milliseconds, filesize a plain number.
        const QString json =
            QStringLiteral(
                "{\"expiretime\":\"%1\",\"fileid\":\"big-1\",\"filename\":\"报告.docx\",\"filesize\":1536}")
                .arg(a.time.toMSecsSinceEpoch());
        // Turned into UTF-8 before Base64 because the file name is Chinese. The same link appears
        // three times in the block: on the icon, on the name and on "下载".
        const QString link = base + "qtask/face/modules/email_bigfile_download/index.html?file=" +
                             QString::fromLatin1(json.toUtf8().toBase64());
        const QString icon = base + "qtask/face/modules/email_bigfile_download/images/doc.png";
        // The expiry time is written here in readable form, while the link carries it in
        // milliseconds.
        const QString expected =
            "<div class=\"quorim\"><div class=\"divBigAttach\" "
            "style=\"margin-bottom:15px;font-family:verdana,Arial,Helvetica,"
            "sans-serif;background:#dee8f2;padding-bottom:4px;padding-top:4px;padding-left:4px;clear:both;"
            "margin-top:10px;"
            "padding-right:4px;\"><div "
            "style=\"font-size:14px;padding-bottom:8px;padding-top:4px;padding-left:8px;line-height:16px;"
            "padding-right:8px;\"><b>从阔文<span style=\"border-bottom-width: 1px; border-bottom-style: "
            "dashed; border-bottom-color: "
            "rgb(204, 204, 204); z-index: 1; position: static;\" t=\"7\" onclick=\"return false;\" "
            "data=\"me@quorvane.com\">"
            "me@quorvane.com</span>邮箱发来的超大附件</b></div><div "
            "style=\"background:#fff;padding-bottom:4px;padding-top:4px;"
            "padding-left:4px;padding-right:4px;\">"
            "<div "
            "style=\"height:36px;padding-bottom:6px;padding-top:6px;padding-left:4px;clear:both;padding-"
            "right:4px;\">"
            "<div style=\"float:left;width:36px;\"><a href=\"" +
            link +
            "\" target=\"_blank\"><div class=\"bigFileIcon icon_docx\" "
            "border=\"0\" style=\"background:url(" +
            icon +
            ") no-repeat;width:36px;height:36px;\"></div></a></div><div>"
            "<div "
            "style=\"font-size:12px;padding-bottom:0px;padding-top:0px;padding-left:0px;line-height:14px;"
            "padding-right:0px;\">"
            "<a style=\"color:#000;text-decoration:none;\" href=\"" +
            link +
            "\" target=\"_blank\" download=\"http://files/big-1\" "
            "fileid=\"big-1\" filename=\"报告.docx\" filesize=\"1536\" expiretime=\"2016-03-05 "
            "14:07:09\">报告.docx</a>"
            "<span style=\"color:#bbb;\">(1K,<span style=\"border-bottom:1px dashed #ccc;\" "
            "t=\"5\">2016-03-05 14:07:09</span>"
            "到期)</span></div><div "
            "style=\"font-size:12px;padding-bottom:4px;padding-top:4px;padding-left:0px;line-height:14px;"
            "padding-right:0px;\"><a href=\"" +
            link +
            "\" target=\"_blank\">下载</a></div></div></div>"
            "</div></div></div>";
        QCOMPARE(CreateNewMailWid::largeAttachHtml({a}), expected);
    }

    // Looks at single properties of the block that the literal comparison does not reach: the
    // empty list, a name with markup in it and a name with placeholders.
    void largeAttachmentBlock() {
        // No files must give no text at all, not an empty frame in the mail.
        QCOMPARE(CreateNewMailWid::largeAttachHtml({}), QString());
        // The quote would end the attribute the name stands in, and the tag would become an
        // element of the mail. Both have to come out escaped, as the check on filename below
        // spells out.
        const QString html = CreateNewMailWid::largeAttachHtml(
            {largeFile(QStringLiteral("报告\"><script>x()</script>.docx"))});
        QVERIFY(html.startsWith("<div class=\"quorim\"><div class=\"divBigAttach\""));
        QVERIFY(html.contains("data=\"me@quorvane.com\">me@quorvane.com</span>邮箱发来的超大附件"));
        QVERIFY(html.endsWith("</div></div></div>"));
        QVERIFY(!html.contains("<script>"));
        QVERIFY(html.contains("filename=\"报告&quot;&gt;&lt;script&gt;x()&lt;/script&gt;.docx\""));
        QVERIFY(html.contains(
            "(1K,<span style=\"border-bottom:1px dashed #ccc;\" t=\"5\">2016-03-05 14:07:09</span>到期)"));
        // The picture is chosen by kind of file, docx giving doc.png, while the class name keeps
        // the extension itself.
        QVERIFY(html.contains("email_bigfile_download/images/doc.png"));
        QVERIFY(html.contains("class=\"bigFileIcon icon_docx\""));
        // 16 is the length of "index.html?file=", so the position is that of the first Base64
        // character; the text then runs to the quote that ends the href.
        const int at = html.indexOf("index.html?file=") + 16;
        const QString b64 = html.mid(at, html.indexOf('"', at) - at);
        const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromBase64(b64.toLatin1())).object();
        QCOMPARE(o.value("fileid").toString(), QStringLiteral("big-1"));
        // Compared as a string, since toString() on a JSON number would give an empty text.
        QCOMPARE(o.value("expiretime").toString(), QString::number(largeFile("x").time.toMSecsSinceEpoch()));
        // A name holding a placeholder stays as it is.
        QVERIFY(CreateNewMailWid::largeAttachHtml({largeFile("%2%5.txt")}).contains("filename=\"%2%5.txt\""));
    }

    // The values stand at the borders between units. The result is cut, not rounded: 1048575 is
    // one byte short of 1024 times 1024 and shows as "1023K", the next byte makes it "1M".
    void sizesAndIcons_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("text");
        QTest::newRow("1023") << qint64(1023) << "1023B";
        QTest::newRow("1024") << qint64(1024) << "1K";
        QTest::newRow("1048575") << qint64(1048575) << "1023K";
        QTest::newRow("1048576") << qint64(1048576) << "1M";
        QTest::newRow("1073741824") << qint64(1073741824) << "1G";
    }
    void sizesAndIcons() {
        QFETCH(qint64, size);
        QFETCH(QString, text);
        QCOMPARE(CreateNewMailWid::fileSizeText(size), text);
        // The icon checks do not depend on the row. Upper case must find the same picture as lower
        // case, and an empty or unknown extension falls back to qita.png.
        QCOMPARE(CreateNewMailWid::fileIconName("DOCX"), QStringLiteral("doc.png"));
        QCOMPARE(CreateNewMailWid::fileIconName(""), QStringLiteral("qita.png"));
        QCOMPARE(CreateNewMailWid::fileIconName("odt"), QStringLiteral("qita.png"));
    }

    // The server answers both rows properly and differs only in "result": 0 accepts the mail, and
    // the 5 of the second row refuses it.
    void sendOutcomes_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("draftKept");
        QTest::addColumn<QString>("box");
        QTest::newRow("accepted") << "{\"result\":0,\"msg\":\"ok\"}" << false << "";
        QTest::newRow("refused") << "{\"result\":5,\"msg\":\"no\"}" << true << "邮件发送失败！";
    }
    // Follows the draft through a send. It is stored with type 1 before the answer is in; an
    // accepted mail removes it, a refused one leaves it with type 2 and its subject, so the user's
    // text is not lost.
    void sendOutcomes() {
        QFETCH(QString, reply);
        QFETCH(bool, draftKept);
        QFETCH(QString, box);
        m_world.server.script(kSend, HttpTestReply::json(reply.toUtf8()));
        BoxAnswerer boxes(QStringLiteral("确定"));
        QPointer<CreateNewMailWid> w = window();
        w->setAttribute(Qt::WA_DeleteOnClose, true);
        w->initNewMail({"wangfang@quorvane.com"});
        w->findChild<QLineEdit*>("m_pThemeEdit")->setText(QStringLiteral("你好"));
        const QString id = w->draftId();
        QSignalSpy reload(m_world.signalHub.get(), &Qv_PublicSignal::sigInBoxSyncEnd);
        button(w.data(), "cnmw_sendMailPb")->click();
        // From here to the QTRY the test runs no event loop, so these checks see the state between
        // the click and the server's answer: window hidden, reload signal given once, draft
        // already stored.
        QVERIFY(!w->isVisible());
        QCOMPARE(reload.size(), 1);
        MailDraft sending;
        m_world.drafts->getDraftById(sending, id);
        QCOMPARE(sending.type, 1);
        // The hidden window lives on until the answer has been handled, and is then deleted in
        // both cases.
        QTRY_VERIFY_WITH_TIMEOUT(!w, 5000);
        MailDraft after;
        m_world.drafts->getDraftById(after, id);
        QCOMPARE(after.id == id, draftKept);
        if (draftKept) {
            QCOMPARE(after.type, 2);
            QCOMPARE(after.title, QStringLiteral("你好"));
            QVERIFY(boxes.seen().join("").contains(box));
        }
        const QList<HttpTestRequest> sent = m_world.server.requestsTo(kSend);
        // A refusal must not lead to a second attempt: the server sees one request in either row.
        QCOMPARE(sent.size(), 1);
        QVERIFY(sent.first().body.contains("wangfang@quorvane.com"));
    }

    void attachmentRefusedBeforeSending_data() {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty file") << true << QStringLiteral("附件大小超过限制");
        QTest::newRow("unreadable file") << false << QStringLiteral("附件中的文件打开失败");
    }
    // The files are looked at before anything is stored or sent. The attachment comes in through a
    // draft, which lets the test name a path without going through a file dialog.
    void attachmentRefusedBeforeSending() {
        QFETCH(bool, exists);
        QFETCH(QString, message);
        const QString path = m_world.dir.filePath(exists ? "empty.txt" : "missing.txt");
        // Opening for writing is enough to create the file with no bytes in it; in the other row
        // the path is left without a file, so opening it fails.
        if (exists) {
            QFile empty(path);
            QVERIFY(empty.open(QIODevice::WriteOnly));
        }
        MailDraft d;
        d.id = "d9";
        d.title = "T";
        d.users << MailDraftUser{"", "a@x.com", 1};
        MailDraftFile f;
        f.name = QFileInfo(path).fileName();
        f.path = path;
        f.size = 0;
        d.files << f;
        BoxAnswerer boxes;
        std::unique_ptr<CreateNewMailWid> w(window());
        w->initFromDraft(d);
        QVERIFY(!w->sendMail());
        QVERIFY2(boxes.seen().join("").contains(message), qPrintable(boxes.seen().join("/")));
        QVERIFY(!w->sendAction());
        MailDraft stored;
        m_world.drafts->getDraftById(stored, "d9");
        QVERIFY(stored.id.isEmpty()); // nothing saved
        // Leaves time for a wrongly sent request to arrive before the count is taken.
        QTest::qWait(100);
        QCOMPARE(m_world.server.requestsTo(kSend).size(), 0);
    }
};

// Supplies main() with the application object the widgets need. The .moc include after it is
// required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(tst_MailCompose)
#include "tst_MailCompose.moc"
