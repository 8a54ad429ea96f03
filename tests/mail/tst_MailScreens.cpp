// Screenshots of the mail client under an X server, into build/screenshots/mail/: the boxes,
// the reading pane, two detail tabs, the list menu, the compose window (new, reply, separate
// delivery), both address books, the contact editor and the close question.

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include "mail/client/CreateNewMailWid.h"
#include "mail/client/EMailDetailSubPage.h"
#include "mail/client/EmailAddContact.h"
#include "mail/client/EmailBoxForm.h"
#include "mail/client/EmailContactsWin.h"
#include "mail/client/EmailListMenu.h"
#include "mail/client/EmailWebview.h"
#include "pages/WorkHtmlJSMaker.h"
#include "tests/mail/MailClientTestEnv.h"
#include "tests/support/LookCheck.h"
#include "tests/support/TestStores.h"
#include "web/KindEditorView.h"

namespace {

bool shot(QWidget* w, const QString& name) {
    const QString dir = QStringLiteral(QV_BUILD_DIR "/screenshots/mail");
    QDir().mkpath(dir);
    if (!w->isVisible()) {
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            return false;
    }
    QTest::qWait(300);
    return w->grab().save(dir + QLatin1Char('/') + name) && lookcheck::looksFinished(w, name);
}

InboxMailInfo demoMail(const QString& id, int minute, const QString& from, const QString& title, bool read,
                       int files) {
    InboxMailInfo m = storedMail(id, minute + 1, minute);
    m.title = title;
    m.isRead = read;
    m.content = QStringLiteral(
        "<p>各位好：</p><p>本周进度如下，请查收附件。</p><table "
        "border=\"1\"><tr><td>模块</td><td>进度</td></tr>"
        "<tr><td>邮件</td><td>90%</td></tr></table><p><img src=\"https://example.invalid/chart.png\"></p>");
    m.contacts = {mailAddress(from, "FROM"), mailAddress("me@quorvane.com", "TO"),
                  mailAddress("wangfang@quorvane.com", "COPY")};
    for (int i = 0; i < files; ++i)
        m.files << mailFile(QStringLiteral("周报%1").arg(i + 1), 20480);
    return m;
}

} // namespace

class tst_MailScreens : public QObject {
    Q_OBJECT
    // The stores the code under test reads, held as the program's sign-in holds them.
    TestStores m_stores;
    // The page views hand their requests to a real bridge, as in the workplace.
    WorkHtmlJSMaker m_dispatchers;

    MailClientWorld m_world{m_stores, WebViewDeps{&m_dispatchers}};

private slots:
    void initTestCase() {
        QVERIFY(m_world.start(false));
        WebOrigin::setProgramDirForTest(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/"));
        QVERIFY(m_world.inbox->syncInBox(mailPage(
            {demoMail("s1", 50, "zhangwei@quorvane.com", QStringLiteral("本周工作周报"), false, 2),
             demoMail("s2", 40, "wangfang@quorvane.com", QStringLiteral("会议纪要：产品评审"), false, 0),
             demoMail("s3", 30, "k@out.com", QStringLiteral("合同草案"), true, 1)})));
        QVERIFY(m_world.contacts->syncContacts({externalContact("x1", QStringLiteral("客户"), "k@out.com")}));
        m_world.answerMailRequests();
    }
    void cleanupTestCase() { m_world.stop(); }

    void boxesAndPane() {
        EmailBoxForm form{WebViewDeps{&m_dispatchers}, m_stores};
        form.resize(1200, 760);
        form.initInbox();
        form.show();
        QTRY_VERIFY_WITH_TIMEOUT(form.webView()->isLoaded(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(e2eRows(form.webView()) == 3, 5000);
        QVERIFY(shot(&form, "boxes.png"));
        form.webView()->page()->mainFrame()->evaluateJavaScript("emailList.choose('s1')");
        QVERIFY(shot(&form, "reading-pane.png"));

        form.webView()->setMenuRunning(false);
        form.webView()->notify(
            "{\"apiName\":\"right_menu_general\",\"params\":[{\"type\":\"rightClickEmailList\","
            "\"curTab\":\"receive\",\"uuid\":\"s1\",\"email_rel_uuid\":\"s1\"}]}");
        QMenu* menu = form.webView()->lastMenu();
        QVERIFY(menu);
        menu->popup(form.mapToGlobal(QPoint(200, 150)));
        QVERIFY(shot(menu, "list-menu.png"));
        menu->hide();
    }

    void detailTabs() {
        EMailDetailSubPage win(WebViewDeps{&m_dispatchers}, m_stores, nullptr);
        win.resize(1000, 700);
        win.addEmailTab("s2", QStringLiteral("会议纪要：产品评审"));
        win.addEmailTab("s1", QStringLiteral("本周工作周报"));
        win.show();
        QTest::qWait(1500);
        QVERIFY(shot(&win, "detail-two-tabs.png"));
    }

    void composeWindows() {
        auto open = [](CreateNewMailWid* w) {
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            w->show();
            if (!QTest::qWaitFor([w] { return w->editor()->isLoaded(); }, 10000))
                qWarning("editor page did not load");
        };
        CreateNewMailWid fresh{WebViewDeps{&m_dispatchers}, m_stores};
        open(&fresh);
        fresh.initNewMail({"wangfang@quorvane.com"});
        QVERIFY(shot(&fresh, "compose-new.png"));

        CreateNewMailWid reply{WebViewDeps{&m_dispatchers}, m_stores};
        open(&reply);
        InboxMailInfo m;
        m_world.inbox->getMailById("s1", m);
        reply.initFromMail(1, EmailListMenu::replyCopy(m_stores, m));
        QTest::qWait(500);
        QVERIFY(shot(&reply, "compose-reply.png"));

        CreateNewMailWid separate{WebViewDeps{&m_dispatchers}, m_stores};
        open(&separate);
        separate.initNewMail({"wangfang@quorvane.com", "zhangwei@quorvane.com"});
        separate.findChild<QLineEdit*>("m_pThemeEdit")->setText(QStringLiteral("节日安排"));
        separate.findChild<QPushButton*>("m_pSeparateDeliveryPBtn")->click();
        QVERIFY(shot(&separate, "compose-separate-delivery.png"));

        // The close question, caught while it is open.
        separate.setAttribute(Qt::WA_DeleteOnClose, false);
        bool grabbed = false;
        QTimer::singleShot(400, [&grabbed] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                grabbed = shot(box, "close-question.png");
                box->close();
            }
        });
        separate.close();
        QVERIFY(grabbed);
    }

    void addressBooks() {
        EmailContactsWin manage(m_stores, nullptr, EmailContactsManageWin);
        QVERIFY(shot(&manage, "address-book-manage.png"));
        manage.on_internalContactButton_clicked();
        manage.orgTree()->expandAll();
        QVERIFY(shot(&manage, "address-book-organisation.png"));
        EmailContactsWin find(m_stores, nullptr, EmailContactsFindWin);
        find.on_internalContactButton_clicked();
        find.on_setSelectAttn("", "", "u2");
        QVERIFY(shot(&find, "address-book-find.png"));
        EmailAddContact editor(m_stores, nullptr, true);
        editor.setNameText(QStringLiteral("客户"));
        editor.setMailBoxText("k@out.com");
        QVERIFY(shot(&editor, "contact-editor.png"));
    }

    // A recipient typed as text that is no address (a draft's "验收小组") reads as that text
    // once; an address reads as its name with the address.
    void paneShowsTypedRecipientsOnce() {
        InboxMailInfo m = demoMail("s9", 60, "zhangwei@quorvane.com", QStringLiteral("验收安排"), true, 0);
        InboxContactInfo typed = mailAddress(QStringLiteral("验收小组"), "TO");
        typed.uuid.clear();
        m.contacts = {mailAddress("zhangwei@quorvane.com", "FROM"), typed,
                      mailAddress("wangfang@quorvane.com", "TO")};
        QVERIFY(m_world.inbox->syncInBox(mailPage({m})));
        EmailBoxForm form{WebViewDeps{&m_dispatchers}, m_stores};
        form.resize(1200, 760);
        form.initInbox();
        form.show();
        QTRY_VERIFY_WITH_TIMEOUT(form.webView()->isLoaded(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(e2eRows(form.webView()) == 4, 5000);
        form.webView()->page()->mainFrame()->evaluateJavaScript("emailList.choose('s9')");
        const QString to =
            form.webView()
                ->page()
                ->mainFrame()
                ->evaluateJavaScript(QStringLiteral(
                    "Array.prototype.filter.call(document.querySelectorAll('#pane .pane-line'), "
                    "function (l) { return l.textContent.indexOf('收件人：') === 0; })"
                    ".map(function (l) { return l.textContent; }).join('|')"))
                .toString();
        QCOMPARE(to, QStringLiteral("收件人：验收小组; 王芳<wangfang@quorvane.com>"));
    }

private:
    static int e2eRows(QWebView* v) {
        return v->page()->mainFrame()->evaluateJavaScript("document.querySelectorAll('.row').length").toInt();
    }
};

QTEST_MAIN(tst_MailScreens)
#include "tst_MailScreens.moc"
