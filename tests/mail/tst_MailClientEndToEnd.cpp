// Under an X server, against the local demo service in its own process: lina opens her mail box,
// reads a mail with an attachment (the unread count goes down, the saved file equals the served
// one) and writes to wangfang with an attachment; wangfang's client, in a second process
// (mail_e2e_peer), gets the "新邮件" notice and opens the mail and its file in the detail window.
// A mail to two closed recipients and a third still typed goes to all three by one press on
// 发送, and so does a draft of a closed recipient and a typed one, from 草稿箱. Then what lina
// does stays done on the service: 删除 and 恢复 in the reading pane, and the emptying of a box
// from the navigation's mail menu after its question. Last, a synchronisation that a stalled
// server held up gives up, and the next one runs.

#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include "api/ApiUrls.h"
#include "app/InstallSettings.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "mail/actions/MailActionSupport.h"
#include "mail/client/CreateNewMailWid.h"
#include "mail/client/EmailCtrlModel.h"
#include "mail/storage/DBInbox.h"
#include "mail/storage/DBMailDraft.h"
#include "pages/FunctionTreeWidget.h"
#include "session/UserSession.h"
#include "storage/DBManager.h"
#include "sync/SyncInBoxManager.h"
#include "task/selectors/ES_EmployeeSelect.h"
#include "task/selectors/MailAddrEdit.h"
#include "task/selectors/MailAddrEditBox.h"
#include "tests/mail/MailEndToEnd.h"
#include "tests/support/FakePagePrompts.h"
#include "tests/support/ModalBoxAnswerer.h"
#include "tests/support/TestStores.h"
#include "tests/support/http/HttpTestServer.h"
#include "tests/support/localservice/DemoMailApi.h"
#include "tests/support/localservice/DemoServiceProcess.h"
#include "ui/frame/FlowLayout.h"
#include "web/KindEditorView.h"
#include "web/WebOrigin.h"
#include "workplace/Workplace.h"

namespace {

struct Peer {
    QProcess process;
    QStringList lines;
    QByteArray buffer;
    bool waitLine(const QString& start, int ms) {
        return demoWaitFor(
                   [&] {
                       demoReadLines(process, buffer, lines);
                       for (const QString& l : lines)
                           if (l.startsWith(start) || l.startsWith(QLatin1String("FAILED")))
                               return true;
                       return false;
                   },
                   ms) &&
               !lines.filter(start).isEmpty();
    }
    QString line(const QString& start) const { return lines.filter(start).value(0); }
};

QByteArray fetch(const QString& url) {
    QNetworkAccessManager nam;
    QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(url)));
    demoWaitFor([reply] { return reply->isFinished(); }, 10000);
    const QByteArray data = reply->readAll();
    delete reply;
    return data;
}

// Lina's mails as the service holds them now, whatever the client has stored.
QMap<QString, InboxMailInfo> serverMails() {
    const QByteArray reply =
        fetch(apiUrls().inboxMailSync + appendCommonQuery() + QStringLiteral("&client_version=-1&limit=200"));
    return SyncInBoxManager::parseInboxReply(reply).mails;
}

int serverDeleteState(const QString& id) { return serverMails().value(id, InboxMailInfo()).deleteState; }

int storedDeleteState(const QString& id) {
    InboxMailInfo m;
    if (!DBManager::instance()->inboxDb()->getMailById(id, m))
        return -1;
    return m.deleteState;
}

// A synchronisation run from its start to its end, stored.
bool syncToTheEnd(int ms) {
    SyncInBoxManager* sync = UserSession::current()->mailSync();
    if (!demoWaitFor([sync] { return !sync->isSyncNow(); }, ms))
        return false;
    sync->syncInBox();
    return demoWaitFor([sync] { return !sync->isSyncNow() && sync->waitForJobs(0); }, ms);
}

// Clicks the reading pane's button captioned `text`; false while the pane shows none.
QString clickPaneButton(const QString& text) {
    return QStringLiteral(
               "(function(){var b=[].slice.call(document.querySelectorAll('#pane .actions button'))"
               ".filter(function(x){return x.textContent==='%1';})[0];"
               "if(!b)return false;b.click();return true;})()")
        .arg(text);
}

QString rowShown(const QString& id) {
    return QStringLiteral("document.querySelector('.row[data-id=\"%1\"]')!==null").arg(id);
}

// Right-clicks the mail entry of the navigation, as the user does, and clicks `caption` in the
// menu that opens; false when there is no such entry or menu.
bool chooseInMailMenu(const QString& caption) {
    FunctionTreeWidget* tree = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* t = qobject_cast<FunctionTreeWidget*>(w);
            t && t->isVisible() && t->indexOfType(CheckEmailBox).isValid())
            tree = t;
    if (!tree)
        return false;
    const QModelIndex index = tree->indexOfType(CheckEmailBox);
    tree->scrollTo(index);
    const QPoint at = tree->visualRect(index).center();
    QString triggered;
    // A loaded X server may drop the menu's focus, and the Return with it: the menu then closes
    // having chosen nothing, and is opened again. A wrong entry chosen is never retried.
    for (int attempt = 0; attempt < 3 && triggered.isEmpty(); ++attempt) {
        if (attempt > 0)
            QTest::qWait(200);
        QTimer pick;
        pick.setInterval(20);
        QObject::connect(&pick, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            pick.stop();
            QObject::connect(menu, &QMenu::triggered, &pick,
                             [&](QAction* a) { triggered = a->text().trimmed(); });
            for (QAction* a : menu->actions())
                if (a->text().trimmed() == caption) {
                    // By the keyboard: the entries' places may still change while the menu is polished.
                    menu->setActiveAction(a);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            menu->close();
        });
        pick.start();
        // The pointer away from where the menu opens: a menu that appears under it takes the entry
        // under the pointer as its active one, and the Return below would choose that one.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            QCursor::setPos(screen->geometry().bottomRight() - QPoint(2, 2));
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
        QApplication::sendEvent(tree->viewport(), &event);
    }
    if (triggered != caption)
        qWarning("the mail menu chose \"%s\" for \"%s\"", qPrintable(triggered), qPrintable(caption));
    return triggered == caption;
}

// The TO addresses, sorted, of the sent mail of this subject as the service holds it, once it
// holds it; empty when it does not within 10 s.
QStringList sentTo(const QString& subject) {
    InboxMailInfo sent;
    demoWaitFor(
        [&] {
            for (const InboxMailInfo& m : serverMails())
                if (m.title == subject && m.isSent)
                    sent = m;
            return !sent.id.isEmpty();
        },
        10000);
    QStringList to;
    for (const InboxContactInfo& c : sent.contacts)
        if (c.type == QLatin1String("TO"))
            to << c.contact;
    to.sort();
    return to;
}

// A new-mail window of the session's mail windows, its editor loaded; null when none came.
QPointer<CreateNewMailWid> openNewMail() {
    EmailCtrlModel::instance()->openCreateNewMailWidTo({});
    QPointer<CreateNewMailWid> w;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<CreateNewMailWid*>(top); c && c->isVisible())
            w = c;
    if (!w || !demoWaitFor([w] { return w && w->editor()->isLoaded(); }, 20000))
        return nullptr;
    return w;
}

} // namespace

class tst_MailClientEndToEnd : public QObject {
    Q_OBJECT
    TestStores m_stores;
    QTemporaryDir m_dir;
    DemoServiceProcess m_service;
    Peer m_peer;
    std::unique_ptr<Workplace> m_workplace;
    MainWindow* m_main = nullptr;

private slots:
    void initTestCase() {
        // The pages and the editor lie beside the program, in the build's bin folder.
        WebOrigin::setProgramDirForTest(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/"));
        const QString settings = m_service.start(m_dir.path());
        QVERIFY2(!settings.isEmpty(), qPrintable(m_service.error()));
        demoUseService(settings);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QV_E2E_SETTINGS"), settings);
        // A home of its own: the two clients must not share remembered accounts and user folders.
        QDir(m_dir.path()).mkpath(QStringLiteral("peer-home"));
        env.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("peer-home")));
        m_peer.process.setProcessEnvironment(env);
        m_peer.process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_peer.process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/mail_e2e_peer"),
                             QStringList());
        QVERIFY2(m_peer.waitLine("SIGNED", 40000), qPrintable(m_peer.lines.join('/')));
        m_workplace = std::make_unique<Workplace>();
        m_main = &m_workplace->mainWindow();
        QVERIFY(demoSignIn(*m_main, QStringLiteral("lina"), 30000));
        QCOMPARE(getUserEmail(), QStringLiteral("lina@") + DemoMailApi::mailDomain());
    }
    void cleanupTestCase() {
        m_peer.process.closeWriteChannel();
        m_peer.process.waitForFinished(5000);
        if (m_peer.process.state() != QProcess::NotRunning)
            m_peer.process.kill();
        if (m_main)
            m_main->on_MainQuit();
    }

    void linaReadsAMailWithAFile() {
        EmailBoxForm* box = m_main->findChild<EmailBoxForm*>();
        QVERIFY(box);
        QVERIFY(demoWaitFor(
            [box] {
                return box->webView()->isLoaded() &&
                       e2eRun(box->webView(), "document.querySelectorAll('.row').length").toInt() > 0;
            },
            20000));
        InboxMailPage page;
        QVERIFY(
            DBManager::instance()->inboxDb()->getMailPage(page, MailBoxReceive, MailNewestFirst, 1000, 0));
        const int unreadBefore = page.unreadCount;
        InboxMailInfo chosen;
        for (const InboxMailInfo& m : page.mails)
            if (!m.files.isEmpty() && (!m.isRead || chosen.id.isEmpty()))
                if (chosen.id.isEmpty() || chosen.isRead)
                    chosen = m;
        QVERIFY2(!chosen.id.isEmpty(), "no received mail with a file in the demo");
        QVERIFY2(!chosen.isRead, "no unread received mail with a file in the demo");
        e2eRun(box->webView(), QStringLiteral("emailList.choose('%1')").arg(chosen.id));
        QVERIFY(demoWaitFor(
            [&] {
                InboxMailPage now;
                DBManager::instance()->inboxDb()->getMailPage(now, MailBoxReceive, MailNewestFirst, 1, 0);
                return now.unreadCount == unreadBefore - 1;
            },
            5000));
        QVERIFY(demoWaitFor([box] { return !e2eFrameText(box->webView()).isEmpty(); }, 10000));

        const QString target =
            m_dir.filePath(QStringLiteral("saved-") + EmailWebview::safeFileName(chosen.files.first().name));
        FakePagePrompts prompts;
        prompts.saveAnswer = target;
        e2eRun(box->webView(), QStringLiteral("document.querySelector('.file a').click()"));
        const QByteArray served =
            QCryptographicHash::hash(fetch(chosen.files.first().url), QCryptographicHash::Sha1).toHex();
        QVERIFY(!served.isEmpty());
        QVERIFY(demoWaitFor([&] { return e2eSha1(target) == served; }, 20000));
    }

    void linaWritesToWangfang() {
        const QString subject = QStringLiteral("端到端%1").arg(QDateTime::currentMSecsSinceEpoch());
        const QString file = m_dir.filePath(QStringLiteral("给王芳.txt"));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("mail attachment from lina\n").repeated(50));
        }
        EmailCtrlModel::instance()->openCreateNewMailWidTo(
            {QStringLiteral("wangfang@") + DemoMailApi::mailDomain()});
        QPointer<CreateNewMailWid> w;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<CreateNewMailWid*>(top))
                w = c;
        QVERIFY(w);
        QVERIFY(demoWaitFor([w] { return w && w->editor()->isLoaded(); }, 20000));
        w->findChild<QLineEdit*>("m_pThemeEdit")->setText(subject);
        w->editor()->setHtml(QStringLiteral("<p>E2E-BODY 你好</p>"));
        w->slotUploadFile({QUrl::fromLocalFile(file)});
        QVERIFY(w->uploadWindow());
        w->findChild<QPushButton*>("cnmw_sendMailPb")->click();
        QVERIFY(demoWaitFor([w] { return !w; }, 30000));
        // Accepted: the window's draft is gone, not kept as failed.
        QList<MailDraft> drafts;
        DBManager::instance()->mailDraftDb()->getDraftPage(drafts, 1, 50, 0);
        for (const MailDraft& d : drafts)
            QVERIFY2(d.title != subject, "the mail was not accepted");
        m_peer.process.write(
            QStringLiteral("EXPECT %1 %2\n").arg(subject, QString::fromLatin1(e2eSha1(file))).toUtf8());
        QVERIFY2(m_peer.waitLine("OPENED", 60000), qPrintable(m_peer.lines.join('/')));
        QVERIFY2(m_peer.lines.contains(QStringLiteral("NOTICE")), qPrintable(m_peer.lines.join('/')));
        QVERIFY2(m_peer.waitLine("SAVED", 40000), qPrintable(m_peer.lines.join('/')));
        QCOMPARE(m_peer.line("SAVED"), QStringLiteral("SAVED ") + QString::fromLatin1(e2eSha1(file)));
    }

    // Two addresses typed into the field, the people selector opened and confirmed on them, and
    // the mail reaches both: lina herself and wangfang in the peer.
    void linaWritesToTwoTypedAddresses() {
        const QString subject = QStringLiteral("两个收件人%1").arg(QDateTime::currentMSecsSinceEpoch());
        const QPointer<CreateNewMailWid> w = openNewMail();
        QVERIFY(w);
        const QString lina = QStringLiteral("lina@") + DemoMailApi::mailDomain();
        const QString wangfang = QStringLiteral("wangfang@") + DemoMailApi::mailDomain();
        auto* edit = qobject_cast<MailAddrEdit*>(w->toBox()->flowLayout()->itemAt(0)->widget());
        QVERIFY(edit);
        edit->insert(lina + QLatin1Char(';'));
        edit = qobject_cast<MailAddrEdit*>(
            w->toBox()->flowLayout()->itemAt(w->toBox()->flowLayout()->count() - 1)->widget());
        QVERIFY(edit);
        edit->insert(wangfang + QLatin1Char(';'));
        QStringList typed;
        w->toBox()->getValidMailAddrs(typed);
        QCOMPARE(typed, (QStringList{lina, wangfang}));
        w->findChild<QPushButton*>("pushButton_AddRecvBeg")->click();
        ES_EmployeeSelect* select = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* e = qobject_cast<ES_EmployeeSelect*>(top); e && e->isVisible())
                select = e;
        QVERIFY(select);
        select->findChild<QPushButton*>("es_makeSurePb")->click();
        QStringList kept;
        w->toBox()->getValidMailAddrs(kept);
        QCOMPARE(kept, (QStringList{lina, wangfang}));
        w->findChild<QLineEdit*>("m_pThemeEdit")->setText(subject);
        w->editor()->setHtml(QStringLiteral("<p>E2E-BODY 两个收件人</p>")); // the peer looks for the marker
        w->findChild<QPushButton*>("cnmw_sendMailPb")->click();
        QVERIFY(demoWaitFor([w] { return !w; }, 30000));
        // Wangfang's client finds the mail by its subject and opens it; there is no file to save.
        m_peer.lines.clear(); // the answers of an earlier test
        m_peer.process.write(QStringLiteral("EXPECT %1 none\n").arg(subject).toUtf8());
        QVERIFY2(m_peer.waitLine("OPENED", 60000), qPrintable(m_peer.lines.join('/')));
        QVERIFY2(m_peer.lines.filter("FAILED").isEmpty(), qPrintable(m_peer.lines.join('/')));
        QVERIFY(demoWaitFor(
            [&] {
                InboxMailPage page;
                DBManager::instance()->inboxDb()->getMailPage(page, MailBoxReceive, MailNewestFirst, 50, 0);
                for (const InboxMailInfo& m : page.mails)
                    if (m.title == subject)
                        return true;
                return false;
            },
            30000));
    }

    // Two recipients closed with ";" and a third typed after them, and one press on 发送 (by
    // xdotool, as a hand presses): the mail goes to all three, lina herself among them.
    void linaWritesToTwoTokensAndOneTypedAddress() {
        const QString subject = QStringLiteral("三个收件人%1").arg(QDateTime::currentMSecsSinceEpoch());
        const QPointer<CreateNewMailWid> w = openNewMail();
        QVERIFY(w);
        const QString lina = QStringLiteral("lina@") + DemoMailApi::mailDomain();
        const QString wangfang = QStringLiteral("wangfang@") + DemoMailApi::mailDomain();
        const QString zhangwei = QStringLiteral("zhangwei@") + DemoMailApi::mailDomain();
        w->findChild<QLineEdit*>("m_pThemeEdit")->setText(subject);
        w->editor()->setHtml(QStringLiteral("<p>E2E-BODY 三个收件人</p>")); // the peer looks for the marker
        const auto lastEdit = [&w] {
            FlowLayout* flow = w->toBox()->flowLayout();
            return qobject_cast<MailAddrEdit*>(flow->itemAt(flow->count() - 1)->widget());
        };
        lastEdit()->insert(wangfang + QLatin1Char(';'));
        lastEdit()->insert(zhangwei + QLatin1Char(';'));
        lastEdit()->setFocus(Qt::OtherFocusReason);
        lastEdit()->insert(lina);
        QStringList closed;
        w->toBox()->getValidMailAddrs(closed);
        QCOMPARE(closed, (QStringList{wangfang, zhangwei}));
        auto* send = w->findChild<QPushButton*>("cnmw_sendMailPb");
        const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xdotool.isEmpty()) {
            QTest::mouseClick(send, Qt::LeftButton);
        } else {
            w->raise();
            w->activateWindow();
            QTest::qWait(200);
            const QPoint at = send->mapToGlobal(send->rect().center());
            QCOMPARE(QProcess::execute(
                         xdotool, {QStringLiteral("mousemove"), QString::number(at.x()),
                                   QString::number(at.y()), QStringLiteral("sleep"), QStringLiteral("0.1"),
                                   QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("sleep"),
                                   QStringLiteral("0.15"), QStringLiteral("mouseup"), QStringLiteral("1")}),
                     0);
        }
        QVERIFY(demoWaitFor([w] { return !w; }, 30000));
        // The service addressed it to the three and delivered it to each of them.
        QCOMPARE(sentTo(subject), (QStringList{lina, wangfang, zhangwei}));
        m_peer.lines.clear();
        m_peer.process.write(QStringLiteral("EXPECT %1 none\n").arg(subject).toUtf8());
        QVERIFY2(m_peer.waitLine("OPENED", 60000), qPrintable(m_peer.lines.join('/')));
        QVERIFY(demoWaitFor(
            [&] {
                syncToTheEnd(10000);
                InboxMailPage page;
                DBManager::instance()->inboxDb()->getMailPage(page, MailBoxReceive, MailNewestFirst, 50, 0);
                for (const InboxMailInfo& m : page.mails)
                    if (m.title == subject)
                        return true;
                return false;
            },
            30000));
    }

    // A recipient closed with ";" and a second one typed after it, then 存为草稿: 草稿箱 lists the
    // draft with both, and its 编辑 and 发送 send the mail to both.
    void linaSavesATypedRecipientInHerDraft() {
        const QString subject = QStringLiteral("草稿收件人%1").arg(QDateTime::currentMSecsSinceEpoch());
        QPointer<CreateNewMailWid> w = openNewMail();
        QVERIFY(w);
        const QString wangfang = QStringLiteral("wangfang@") + DemoMailApi::mailDomain();
        const QString zhangwei = QStringLiteral("zhangwei@") + DemoMailApi::mailDomain();
        w->findChild<QLineEdit*>("m_pThemeEdit")->setText(subject);
        w->editor()->setHtml(QStringLiteral("<p>E2E-BODY 草稿</p>"));
        const auto lastEdit = [&w] {
            FlowLayout* flow = w->toBox()->flowLayout();
            return qobject_cast<MailAddrEdit*>(flow->itemAt(flow->count() - 1)->widget());
        };
        lastEdit()->insert(wangfang + QLatin1Char(';'));
        lastEdit()->setFocus(Qt::OtherFocusReason);
        lastEdit()->insert(zhangwei);
        w->findChild<QPushButton*>("pushButton_SaveToDraft")->click();
        MailDraft saved;
        QList<MailDraft> drafts;
        QVERIFY(DBManager::instance()->mailDraftDb()->getDraftPage(drafts, 1, 50, 0));
        for (const MailDraft& d : qAsConst(drafts))
            if (d.title == subject)
                saved = d;
        QVERIFY(!saved.id.isEmpty());
        QStringList to;
        for (const MailDraftUser& u : qAsConst(saved.users))
            if (u.type == 1)
                to << u.contact;
        QCOMPARE(to, (QStringList{wangfang, zhangwei}));
        w->close(); // nothing changed since the save: no question
        QTRY_VERIFY_WITH_TIMEOUT(!w, 5000);

        // 草稿箱 shows it with both; 编辑 opens it with both.
        EmailBoxForm* box = m_main->findChild<EmailBoxForm*>();
        QVERIFY(box);
        e2eRun(box->webView(), QStringLiteral("document.querySelector('.tab[data-table=drafts]').click()"));
        const QString row = QStringLiteral("document.querySelector('.row[data-id=\"%1\"]')").arg(saved.id);
        QVERIFY(demoWaitFor(
            [&] { return e2eRun(box->webView(), row + QStringLiteral(" !== null")).toBool(); }, 10000));
        const QString who =
            e2eRun(box->webView(), row + QStringLiteral(".querySelector('.who').textContent")).toString();
        QVERIFY2(who.contains(QStringLiteral("wangfang")) && who.contains(QStringLiteral("zhangwei")),
                 qPrintable(who));
        e2eRun(box->webView(), row + QStringLiteral(".onclick()"));
        // The pane offers 编辑 once the draft's body is cut.
        const QString edit =
            QStringLiteral("Array.prototype.filter.call(document.querySelectorAll('#pane button'), "
                           "function (b) { return b.textContent === '编辑'; })");
        QVERIFY(demoWaitFor(
            [&] { return e2eRun(box->webView(), edit + QStringLiteral(".length")).toInt() == 1; }, 10000));
        e2eRun(box->webView(), edit + QStringLiteral("[0].onclick()"));
        QVERIFY(demoWaitFor(
            [&w] {
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (auto* c = qobject_cast<CreateNewMailWid*>(top);
                        c && c->isVisible() && c->isFromDraft())
                        w = c;
                return w && w->editor()->isLoaded();
            },
            20000));
        QStringList shown;
        w->toBox()->getValidMailAddrs(shown);
        QCOMPARE(shown, (QStringList{wangfang, zhangwei}));
        w->findChild<QPushButton*>("cnmw_sendMailPb")->click();
        QVERIFY(demoWaitFor([w] { return !w; }, 30000));
        QCOMPARE(sentTo(subject), (QStringList{wangfang, zhangwei}));
    }

    // 删除 in the reading pane is the service's too: it holds the mail in the deleted box, and a
    // synchronisation afterwards leaves it there, out of the received list. 恢复 in the deleted
    // box brings it back the same way.
    void paneDeleteAndRestoreReachTheService() {
        EmailBoxForm* box = m_main->findChild<EmailBoxForm*>();
        QVERIFY(box);
        QWebView* view = box->webView();
        e2eRun(view, "emailList.selectTab('receive')");
        InboxMailPage page;
        QVERIFY(DBManager::instance()->inboxDb()->getMailPage(page, MailBoxReceive, MailNewestFirst, 50, 0));
        QVERIFY(!page.mails.isEmpty());
        const QString id = page.mails.first().id;
        QCOMPARE(serverDeleteState(id), 0);
        QVERIFY(demoWaitFor([&] { return e2eRun(view, rowShown(id)).toBool(); }, 10000));
        e2eRun(view, QStringLiteral("emailList.choose('%1')").arg(id));
        QVERIFY(demoWaitFor([&] { return e2eRun(view, clickPaneButton(QStringLiteral("删除"))).toBool(); },
                            10000));
        QVERIFY(demoWaitFor([&] { return serverDeleteState(id) == 2; }, 10000));
        QVERIFY(demoWaitFor([&] { return storedDeleteState(id) == 2; }, 10000));
        QVERIFY(syncToTheEnd(20000));
        QCOMPARE(storedDeleteState(id), 2);
        QVERIFY(demoWaitFor([&] { return !e2eRun(view, rowShown(id)).toBool(); }, 10000));

        e2eRun(view, "emailList.selectTab('delete')");
        QVERIFY(demoWaitFor([&] { return e2eRun(view, rowShown(id)).toBool(); }, 10000));
        e2eRun(view, QStringLiteral("emailList.choose('%1')").arg(id));
        QVERIFY(demoWaitFor([&] { return e2eRun(view, clickPaneButton(QStringLiteral("恢复"))).toBool(); },
                            10000));
        QVERIFY(demoWaitFor([&] { return serverDeleteState(id) == 0; }, 10000));
        QVERIFY(demoWaitFor([&] { return storedDeleteState(id) == 0; }, 10000));
        QVERIFY(syncToTheEnd(20000));
        QCOMPARE(storedDeleteState(id), 0);
        e2eRun(view, "emailList.selectTab('receive')");
        QVERIFY(demoWaitFor([&] { return e2eRun(view, rowShown(id)).toBool(); }, 10000));
    }

    // "清空草稿箱" and "清空已删除", chosen in the navigation's mail menu, ask first with the box
    // and its count. Declined, nothing changes, here or on the service, even after a
    // synchronisation; accepted, the box is emptied (the deleted box on the service for good).
    void emptyingABoxAsksFirst_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("boxName");
        QTest::newRow("drafts") << "清空草稿箱"
                                << "草稿箱";
        QTest::newRow("deleted box") << "清空已删除"
                                     << "已删除";
    }
    void emptyingABoxAsksFirst() {
        QFETCH(QString, entry);
        QFETCH(QString, boxName);
        const bool drafts = boxName == QStringLiteral("草稿箱");
        DBMailDraft* draftDb = DBManager::instance()->mailDraftDb();
        if (drafts)
            for (const char* title : {"未写完的一封", "未写完的另一封"}) {
                MailDraft d;
                d.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
                d.title = QString::fromUtf8(title);
                QVERIFY(draftDb->saveDraft(d));
            }
        QStringList ids;
        QVERIFY(DBManager::instance()->inboxDb()->getMailIds(ids, MailBoxDelete));
        QVERIFY2(!ids.isEmpty(), "no mail in the demo's deleted box");
        const auto serverStates = [&ids] {
            const QMap<QString, InboxMailInfo> mails = serverMails();
            QVector<int> states;
            for (const QString& id : ids)
                states << mails.value(id, InboxMailInfo()).deleteState;
            return states;
        };
        const QVector<int> deletedBefore = serverStates();
        QCOMPARE(deletedBefore, QVector<int>(ids.size(), 2));
        const int count = drafts ? draftDb->getDraftCount() : ids.size();
        QVERIFY(count > 0);
        const QString question = QStringLiteral("“%1”中的 %2 封邮件").arg(boxName).arg(count);
        {
            ModalBoxAnswerer no(QStringLiteral("取消"));
            QVERIFY2(chooseInMailMenu(entry), "no such entry in the mail menu");
            QVERIFY(demoWaitFor([&] { return no.count() == 1; }, 5000));
            QVERIFY2(no.lastHas(question), qPrintable(no.seen().join('/')));
        }
        QVERIFY(syncToTheEnd(20000));
        if (drafts)
            QCOMPARE(draftDb->getDraftCount(), count);
        QCOMPARE(serverStates(), deletedBefore);
        QStringList kept;
        QVERIFY(DBManager::instance()->inboxDb()->getMailIds(kept, MailBoxDelete));
        QCOMPARE(kept.size(), ids.size());
        {
            ModalBoxAnswerer yes(QStringLiteral("确定"));
            QVERIFY(chooseInMailMenu(entry));
            QVERIFY(demoWaitFor([&] { return yes.count() == 1; }, 5000));
            QVERIFY2(yes.lastHas(question), qPrintable(yes.seen().join('/')));
        }
        if (drafts) {
            QVERIFY(demoWaitFor([&] { return draftDb->getDraftCount() == 0; }, 10000));
            // The other boxes are not the drafts' to empty.
            QVERIFY(syncToTheEnd(20000));
            QCOMPARE(serverStates(), deletedBefore);
            return;
        }
        QVERIFY(demoWaitFor([&] { return serverStates() == QVector<int>(ids.size(), 3); }, 10000));
        QVERIFY(syncToTheEnd(20000));
        QStringList left;
        QVERIFY(DBManager::instance()->inboxDb()->getMailIds(left, MailBoxDelete));
        for (const QString& id : ids)
            QVERIFY2(!left.contains(id), qPrintable(id));
    }

    // A synchronisation whose server takes the request and never answers gives up after the
    // time-out (shortened here from its 30 s), and the next one runs: it brings what changed on
    // the service in the meantime.
    void stalledSyncGivesUpAndTheNextRuns() {
        HttpTestServer silent;
        QVERIFY(silent.start());
        HttpTestReply stalled = HttpTestReply::json("{}");
        stalled.stallAfter = 0;
        silent.script(QStringLiteral("/qtask/api/inbox/mail/sync.json"), stalled);
        const QString demoSettings = InstallSettings::filePath();
        const QString silentSettings = m_dir.filePath(QStringLiteral("silent.ini"));
        QFile::remove(silentSettings);
        QVERIFY(QFile::copy(demoSettings, silentSettings));
        {
            QSettings s(silentSettings, QSettings::IniFormat);
            s.setValue(QStringLiteral("server/apiHost"), silent.hostAndPort());
        }
        setMailTimeoutForTests(2000);
        auto restore = qScopeGuard([demoSettings] {
            setMailTimeoutForTests(0);
            InstallSettings::setFilePath(demoSettings);
            initApiUrls();
        });
        SyncInBoxManager* sync = UserSession::current()->mailSync();
        QVERIFY(demoWaitFor([sync] { return !sync->isSyncNow(); }, 20000));
        InstallSettings::setFilePath(silentSettings);
        initApiUrls();
        QElapsedTimer stall;
        stall.start();
        sync->syncInBox();
        QVERIFY(demoWaitFor(
            [&] { return !silent.requestsTo(QStringLiteral("/qtask/api/inbox/mail/sync.json")).isEmpty(); },
            5000));
        // Only the stalled request goes to the silent server.
        InstallSettings::setFilePath(demoSettings);
        initApiUrls();
        QVERIFY(sync->isSyncNow());
        QVERIFY(demoWaitFor([&] { return !sync->isSyncNow(); }, 10000));
        QVERIFY2(stall.elapsed() >= 1500, qPrintable(QString::number(stall.elapsed())));

        // Meanwhile a received mail went to the dustbin on the service, by another client.
        InboxMailPage page;
        QVERIFY(DBManager::instance()->inboxDb()->getMailPage(page, MailBoxReceive, MailNewestFirst, 50, 0));
        QVERIFY(!page.mails.isEmpty());
        const QString id = page.mails.first().id;
        QNetworkAccessManager nam;
        QNetworkRequest req(QUrl(apiUrls().taskApiUrl + QStringLiteral("v2/inbox/mail/change_status.json") +
                                 appendCommonQuery()));
        req.setHeader(QNetworkRequest::ContentTypeHeader, kMailFormContentType);
        const QByteArray form = "type=rubMail&mail_id=" + QUrl::toPercentEncoding(mailIdArray({id}));
        QNetworkReply* moved = nam.post(req, form);
        QVERIFY(demoWaitFor([moved] { return moved->isFinished(); }, 10000));
        moved->deleteLater();
        QVERIFY(demoWaitFor([&] { return serverDeleteState(id) == 1; }, 5000));
        QCOMPARE(storedDeleteState(id), 0);
        QVERIFY(syncToTheEnd(20000));
        QVERIFY(demoWaitFor([&] { return storedDeleteState(id) == 1; }, 10000));
    }
};

QTEST_MAIN(tst_MailClientEndToEnd)
#include "tst_MailClientEndToEnd.moc"
