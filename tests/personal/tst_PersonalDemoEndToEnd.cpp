// The whole client signed in as lina against the local demo service on a real X server: her
// own profile window and 张伟's card; in her chat with 张伟 the screenshot button freezes the
// screen, a drag over a test window's pattern and OK put one picture equal to that region into
// the editor, and it reaches 张伟; Ctrl+Alt+A (xdotool) does the same; a password change
// after which the account signs in with the new password. Pictures go to
// build/screenshots/personal/.
#include <QEventLoop>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

#include "app/SessionValues.h"
#include "im/chatmgr/MsgChatManager.h"
#include "im/chatwin/MsgCarrierForm.h"
#include "im/chatwin/MsgChatEntry.h"
#include "im/chatwin/page/MsgChatBaseControl.h"
#include "im/chatwin/page/MsgEditorWidget.h"
#include "im/chatwin/page/MsgTextEdit.h"
#include "mainwindow/MainWindow.h"
#include "pages/AlonePageManager.h"
#include "personal/ModifyUserPwdWidget.h"
#include "personal/OtherPersonInformation.h"
#include "personal/PersonalInformation.h"
#include "personal/PersonalInformationForm.h"
#include "tests/support/ModalBoxAnswerer.h"
#include "tests/support/http/HttpTestServer.h"
#include "tests/support/localservice/DemoClient.h"
#include "tests/support/localservice/DemoScriptedPeer.h"
#include "tests/support/localservice/LocalDemoService.h"
#include "tests/support/msg/ZulTestServer.h"
#include "tests/tools/ToolsTestKit.h"
#include "tools/PresidentWishes.h"
#include "tools/ScreenshotService.h"
#include "tools/ScreenshotWidget.h"
#include "tools/SelectRect.h"
#include "tools/Widget_PresidentWishes.h"
#include "workplace/Workplace.h"
#include "zul/ZulMsgManager.h"

namespace {
// Paints four flat quadrants at a fixed place on the screen. Having no frame, its geometry() is
// exactly the painted area, so a region dragged over it can be compared pixel for pixel with
// pattern().
class PatternWindow : public QWidget {
public:
    PatternWindow() {
        setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        // 160 by 100 pixels, split by pattern() into quadrants of 80 by 50; a new size here needs
        // new rectangles there.
        setGeometry(700, 420, 160, 100);
    }
    // Serves both as what paintEvent() draws and as the expected picture, so the two cannot drift
    // apart. The four colours differ, so a shifted, mirrored or turned capture does not compare
    // equal.
    QImage pattern() const {
        // A new QImage holds undefined pixels; the four fills below cover the whole 160 by 100, so
        // none is left over.
        QImage img(size(), QImage::Format_RGB32);
        QPainter p(&img);
        p.fillRect(0, 0, 80, 50, QColor(220, 40, 40));
        p.fillRect(80, 0, 80, 50, QColor(40, 180, 60));
        p.fillRect(0, 50, 80, 50, QColor(40, 60, 200));
        p.fillRect(80, 50, 80, 50, QColor(240, 200, 30));
        return img;
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, pattern()); }
};

// Delivers the event straight to the widget and returns after it was handled. p is in the widget's
// own coordinates; b is the button that caused the event, bs the buttons held after it.
void e2eMouse(QWidget* w, QEvent::Type type, const QPoint& p, Qt::MouseButton b, Qt::MouseButtons bs) {
    QMouseEvent ev(type, QPointF(p), QPointF(w->mapToGlobal(p)), QPointF(w->mapToGlobal(p)), b, bs,
                   Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

// Finds the first visible top-level window of type T, or null. Callers poll it, because windows
// may open some time after the call that asks for them.
template <typename T> T* topLevel() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w))
            if (t->isVisible())
                return t;
    return nullptr;
}
} // namespace

// All tests share one service and one signed-in client and run in the order of declaration. The
// password change stands last because it alters the account the others were signed in with.
class tst_PersonalDemoEndToEnd : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Declared before m_workplace, so the service is destroyed after the client that talks to it,
    // and m_dir, which holds its files, after both.
    LocalDemoService m_service;
    ModalBoxAnswerer m_boxes; // a box of the chat manager would hold the run
    std::unique_ptr<Workplace> m_workplace;
    // Borrowed from m_workplace, not owned; null until initTestCase() has built the client.
    MainWindow* m_main = nullptr;
    // Stays in place for the whole run, so its texts can include those of earlier tests; the tests
    // therefore look for one message with contains() and do not compare the list.
    std::unique_ptr<FakeDialogPrompts> m_prompts;
    QString m_lina;
    QString m_zhangwei;

    // Asks the chat manager for the chat, then waits until its page is the current one and has
    // loaded. Returns null after 15 seconds, so callers check the result first.
    MsgChatBaseControl* openChat(const QString& id) {
        MsgChatManager::instance()->recvShowUserChatWinSig(USER_CHAT_WIDGET, id);
        MsgChatBaseControl* page = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                // The whole chain is looked up again on each poll, and every link may still be
                // null. The id is compared as well, since the current entry can belong to another
                // chat.
                auto* form = qobject_cast<MsgCarrierForm*>(MsgChatManager::instance()->carrierWidget());
                MsgChatEntry* e = form ? form->currentEntry() : nullptr;
                page = e ? qobject_cast<MsgChatBaseControl*>(e->page.data()) : nullptr;
                return page && page->chatObjId() == id && page->isContentLoaded();
            },
            15000);
        return shown ? page : nullptr;
    }

    // Signs in over HTTP as a fresh client would; the server's answer code.
    int signIn(const QString& account, const QString& password) {
        // A manager of its own shares no cookies or connections with the running client, so the
        // answer depends on the account and password alone.
        QNetworkAccessManager net;
        QNetworkRequest req(
            QUrl(m_service.http()->baseUrl() + QStringLiteral("/qtask/proxy/user/login.json")));
        req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
        QUrlQuery form;
        form.addQueryItem(QStringLiteral("identify"), account);
        form.addQueryItem(QStringLiteral("password"), password);
        QNetworkReply* reply = net.post(req, form.toString(QUrl::FullyEncoded).toUtf8());
        // The reply can only finish while an event loop runs; quit is connected before exec(), so
        // the signal is not missed.
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        // -99 stands for a reply that is not JSON or has no numeric result, which keeps it apart
        // from 0, the code of a successful sign-in.
        const int result =
            QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("result")).toInt(-99);
        reply->deleteLater();
        return result;
    }

    // Drags over the pattern in the running tool and confirms; the tool ends.
    void selectPatternAndConfirm(ScreenshotWidget* tool, const PatternWindow& pattern, const QString& shot) {
        // A failed check in this helper returns from the helper only, so the callers ask
        // currentTestFailed() before they go on.
        QCOMPARE(tool->shotState(), int(ScreenshotWidget::Choosing));
        const QPoint from = tool->mapFromGlobal(pattern.geometry().topLeft());
        // QRect::bottomRight() is the last pixel inside: 700 + 160 - 1 = 859 and 420 + 100 - 1 =
        // 519. Adding one to each gives (860, 520), so the drag spans the full 160 by 100.
        const QPoint to = tool->mapFromGlobal(pattern.geometry().bottomRight() + QPoint(1, 1));
        SelectRect* layer = tool->selectRect();
        e2eMouse(layer, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // A move is caused by no button while the left one stays held. The stop halfway makes this
        // a drag with an intermediate step instead of one jump.
        e2eMouse(layer, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        e2eMouse(layer, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        e2eMouse(layer, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        // Checked before confirming, so a selection that is off by a pixel fails here and not
        // later as an unexplained difference between pictures.
        QCOMPARE(tool->selection().size(), pattern.size());
        QVERIFY(saveShot(tool, "personal", shot));
        // OK ends the tool, so its picture is taken before this and the pointer is not used after
        // it. Waiting for current() to become null lets the next capture start from a clean state.
        tool->slotOkbtnClick();
        QTRY_VERIFY(!ScreenshotService::current());
    }

    // The editor holds exactly one picture, equal to the pattern; sent, the picture the service
    // keeps for 张伟 is that pattern too.
    void onePatternPictureReachesZhangwei(MsgChatBaseControl* page, const PatternWindow& pattern) {
        MsgTextEdit* edit = page->editor()->textEdit();
        const QRegularExpression img(QStringLiteral("<img src=\"([^\"]+)\""));
        QStringList sources;
        // Refills sources from the editor's present HTML on each call; without the clear, repeated
        // polling would count the same picture several times.
        const auto pictures = [&] {
            sources.clear();
            auto it = img.globalMatch(edit->toHtml());
            while (it.hasNext())
                sources << it.next().captured(1);
            return sources.size();
        };
        QTRY_COMPARE(pictures(), 1);
        // The src may be a file URL or a plain path; QImage loads from a path, so a URL is
        // converted first.
        QImage pasted(QUrl(sources.first()).isLocalFile() ? QUrl(sources.first()).toLocalFile()
                                                          : sources.first());
        QVERIFY(!pasted.isNull());
        // QImage comparison also looks at the pixel format, and a loaded file may come in another
        // one, so both sides are brought to RGB32.
        QCOMPARE(pasted.convertToFormat(QImage::Format_RGB32), pattern.pattern());
        // Taken before sending, so that only messages added later are searched. In the second
        // capture test the picture sent by the first is already in the list.
        const int before = m_service.msg()->chats().size();
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        QString wire;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const QList<ZulTestServer::Chat> chats = m_service.msg()->chats();
                // Messages from other senders and those without a file link are passed over, so
                // only lina's own picture message ends the wait.
                for (int i = before; i < chats.size(); ++i)
                    if (chats.at(i).from == m_lina &&
                        QString::fromUtf8(chats.at(i).content).contains(QStringLiteral("/demo/files/")))
                        wire = QString::fromUtf8(chats.at(i).content);
                return !wire.isEmpty();
            }(),
            15000);
        // The message must carry the link of the uploaded file, not the path on lina's disk, which
        // means nothing to the receiver.
        QVERIFY(!wire.contains(sources.first()));
        // The match stops at a quote, backslash, space or angle bracket, so the link comes out
        // whole from plain text, HTML or escaped JSON: /demo/files/a.png\" gives
        // /demo/files/a.png.
        const QRegularExpressionMatch file =
            QRegularExpression(QStringLiteral("/demo/files/[^\"\\\\ <>]+")).match(wire);
        QVERIFY2(file.hasMatch(), qPrintable(wire));
        QNetworkAccessManager net;
        // The file is fetched with 张伟's token, not lina's, which shows that the receiver can open
        // it.
        const QString token = m_service.tokenFor(*m_service.findByAccount(QStringLiteral("zhangwei")));
        QNetworkReply* reply = net.get(QNetworkRequest(
            QUrl(m_service.http()->baseUrl() + file.captured(0) + QStringLiteral("?token=") + token)));
        // No event loop runs between get() and this line, so the spy is in place before finished
        // can be emitted.
        QSignalSpy done(reply, &QNetworkReply::finished);
        QVERIFY(done.wait(5000));
        const QImage kept = QImage::fromData(reply->readAll());
        reply->deleteLater();
        QVERIFY(!kept.isNull());
        QCOMPARE(kept.convertToFormat(QImage::Format_RGB32), pattern.pattern());
    }

private slots:
    void initTestCase() {
        m_service.scriptedPeer()->setActive(true);
        QVERIFY(m_service.start(m_dir.filePath(QStringLiteral("service"))));
        // Done before the Workplace is built, so that the client starts with the settings of this
        // service.
        demoUseService(m_service.settingsPath());
        m_lina = m_service.findByAccount(QStringLiteral("lina"))->uuid;
        m_zhangwei = m_service.findByAccount(QStringLiteral("zhangwei"))->uuid;
        // The tests close windows as they go; without this, closing the last visible one would
        // quit the application in the middle of the run.
        qApp->setQuitOnLastWindowClosed(false);
        m_prompts = std::make_unique<FakeDialogPrompts>();
        m_workplace = std::make_unique<Workplace>();
        m_main = &m_workplace->mainWindow();
        QString missing;
        QVERIFY2(demoChatSignIn(*m_main, QStringLiteral("lina"), &missing), qPrintable(missing));
    }
    // Also runs when initTestCase() failed, hence the null check. The wait lets work queued by the
    // quit run before the windows are destroyed, and the borrowed pointer is cleared before its
    // owner goes.
    void cleanupTestCase() {
        if (m_main)
            m_main->on_MainQuit();
        QTest::qWait(200);
        m_main = nullptr;
        m_workplace.reset();
        m_prompts.reset();
    }

    void ownProfileAndColleagueCard() {
        AlonePageManager* pages = AlonePageManager::instance();
        QVERIFY(pages);
        pages->showProinfoPage();
        PersonalInformation* info = nullptr;
        // The assignment inside the condition keeps the window found by the last poll. The same
        // form is used wherever a test waits for a window.
        QTRY_VERIFY((info = topLevel<PersonalInformation>()));
        QTRY_COMPARE(info->form().m_pLoginNameLabel->text(), QStringLiteral("lina"));
        QCOMPARE(info->form().m_pNmaeLabel->text(), QStringLiteral("李娜"));
        QTest::qWait(200);
        QVERIFY(saveShot(info, "personal", QStringLiteral("demo_personal_information")));
        pages->showOtherPersonInfo(m_zhangwei);
        OtherPersonInformation* card = nullptr;
        QTRY_VERIFY((card = topLevel<OtherPersonInformation>()));
        QTRY_COMPARE(card->form().m_pNameLabel->text(), QStringLiteral("张伟"));
        QTRY_COMPARE(card->form().m_pPermissionsPBtn->text(), QStringLiteral("查看权限"));
        QTest::qWait(200);
        QVERIFY(saveShot(card, "personal", QStringLiteral("demo_colleague_card")));
        // Only the card is closed; the profile window stays open, and
        // passwordChangeThenSignInWithIt() asks for it again.
        card->close();
    }

    void screenshotButtonPutsTheRegionIntoTheChat() {
        MsgChatBaseControl* page = openChat(m_zhangwei);
        QVERIFY(page);
        PatternWindow pattern;
        pattern.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pattern));
        pattern.raise();
        // The tool captures what the screen shows at the click, so the raised pattern needs time
        // to be really drawn there.
        QTest::qWait(300);
        page->handleScreenshotBtnClicked();
        ScreenshotWidget* tool = ScreenshotService::current();
        QVERIFY(tool);
        QTRY_VERIFY(tool->isVisible());
        selectPatternAndConfirm(tool, pattern, QStringLiteral("demo_screenshot_selected"));
        if (QTest::currentTestFailed())
            return;
        // The window is no longer needed on the screen; the object still supplies the expected
        // picture, which pattern() draws anew from its size.
        pattern.hide();
        onePatternPictureReachesZhangwei(page, pattern);
    }

    // The hot key, pressed as a user would (xdotool), captures into the open chat the same way.
    void hotKeyPutsTheRegionIntoTheChat() {
        const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xdotool.isEmpty())
            QSKIP("xdotool is not installed");
        // A tool left from the test before would satisfy the wait below without the hot key having
        // done anything.
        QVERIFY(!ScreenshotService::current());
        MsgChatBaseControl* page = openChat(m_zhangwei);
        QVERIFY(page);
        // The helper expects exactly one picture in the editor, so anything left there would spoil
        // the count.
        page->editor()->textEdit()->clear();
        PatternWindow pattern;
        pattern.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pattern));
        pattern.raise();
        // Showing the pattern window can take the activation away; the chat is made active again
        // before the keys are pressed.
        page->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page->window()));
        QTest::qWait(300);
        // Blocks until xdotool has exited. The key press comes back through the X server and is
        // handled only when the wait below runs the event loop.
        QProcess::execute(xdotool, {QStringLiteral("key"), QStringLiteral("ctrl+alt+a")});
        QTRY_VERIFY_WITH_TIMEOUT(ScreenshotService::current() && ScreenshotService::current()->isVisible(),
                                 5000);
        ScreenshotWidget* tool = ScreenshotService::current();
        QVERIFY(saveShot(tool, "personal", QStringLiteral("demo_screenshot_hotkey")));
        selectPatternAndConfirm(tool, pattern, QStringLiteral("demo_screenshot_hotkey_selected"));
        if (QTest::currentTestFailed())
            return;

        pattern.hide();
        onePatternPictureReachesZhangwei(page, pattern);
    }

    void cultureWishIsFetchedAndPublished() {
        auto controller = std::make_unique<PresidentWishes>();
        QSignalSpy finished(controller.get(), &PresidentWishes::sig_finished);
        // window() stays null until the controller has its window ready, so it serves as the sign
        // that the fetch is over.
        QTRY_VERIFY_WITH_TIMEOUT(controller->window(), 10000);
        Widget_PresidentWishes* w = controller->window();
        QVERIFY(!w->form().pw_pwcontent_textEdit->toPlainText().isEmpty());
        // A text other than the built-in default shows that the wish came from the service.
        QVERIFY(w->form().pw_pwcontent_textEdit->toPlainText() != PresidentWishes::defaultContent());
        QVERIFY(saveShot(w, "personal", QStringLiteral("demo_culture_wish")));
        w->form().pw_pwcontent_textEdit->setPlainText(QStringLiteral("专注客户，协同共进"));
        w->form().pw_submit_pushButton->click();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        QVERIFY(!m_prompts->texts().contains(QStringLiteral("修改文化寄语错误")));
        // A second controller fetches the wish afresh, so the comparison below tests what the
        // service stored and not what the first window still held.
        auto again = std::make_unique<PresidentWishes>();
        QTRY_VERIFY_WITH_TIMEOUT(again->window(), 10000);
        QCOMPARE(again->window()->form().pw_pwcontent_textEdit->toPlainText(),
                 QStringLiteral("专注客户，协同共进"));
        again->window()->close();
    }

    void passwordChangeThenSignInWithIt() {
        AlonePageManager::instance()->showProinfoPage();
        PersonalInformation* info = nullptr;
        QTRY_VERIFY((info = topLevel<PersonalInformation>()));
        info->on_m_pModifyLoginPassedPBtn_clicked();
        // The dialog is deleted after a successful change. The QPointer then turns null, which is
        // the sign waited for below; a plain pointer would dangle.
        QPointer<ModifyUserPwdWidget> dialog = info->passwordDialog();
        QVERIFY(dialog);
        dialog->form().m_pOldPwdLEdit->setText(QStringLiteral("Demo@2026"));
        dialog->form().m_pNewPwdLEdit->setText(QStringLiteral("Lina_2027"));
        dialog->form().m_pAgainNewPwdLEdit->setText(QStringLiteral("Lina_2027"));
        dialog->form().m_pOkPBtn->click();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog, 10000);
        QVERIFY(m_prompts->texts().contains(QStringLiteral("密码修改成功")));
        // The session's copy of the password has to follow the change as well.
        QCOMPARE(getUserPassword(), QStringLiteral("Lina_2027"));
        // Signing in from outside the client proves the change on the service: the new password
        // gives 0 and the old one any other code.
        QCOMPARE(signIn(QStringLiteral("lina"), QStringLiteral("Lina_2027")), 0);
        QVERIFY(signIn(QStringLiteral("lina"), QStringLiteral("Demo@2026")) != 0);
        info->close();
    }
};

QTEST_MAIN(tst_PersonalDemoEndToEnd)
#include "tst_PersonalDemoEndToEnd.moc"
