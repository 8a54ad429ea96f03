// Two clients on the local demo service under an X server: lina here, zhangwei in a second
// process (head_e2e_peer). lina plays a voice message of 张伟 that is not on her disk yet (it is
// fetched, then the player runs), in their chat and in its history window, and uploads a new head image from
// "设置头像": it becomes her picture in the title strip and in 个人信息, and 张伟's contact list shows it.
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebElement>
#include <QWebFrame>
#include <QtTest>

#include "app/AudioPlayManager.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "im/chatview/MsgContentWebView.h"
#include "im/chatwin/page/MsgChatBaseControl.h"
#include "im/chatwin/page/MsgContentWidget.h"
#include "im/history/HistoryWindowHost.h"
#include "im/history/Message_manager.h"
#include "im/history/Message_show.h"
#include "login/UserRecords.h"
#include "mainwindow/MainHead.h"
#include "mainwindow/MainWindow.h"
#include "pages/AlonePageManager.h"
#include "personal/PersonalInformation.h"
#include "personal/SetHeadImageWidget.h"
#include "tests/support/FakeDialogPrompts.h"
#include "tests/support/http/HttpTestServer.h"
#include "tests/support/localservice/DemoClient.h"
#include "tests/support/localservice/LocalDemoService.h"
#include "tests/tools/ToolsTestKit.h"
#include "tools/CropImageWidget.h"
#include "tools/HeadImageCache.h"
#include "ui/frame/RoundImageWidget.h"
#include "ui/frame/WinStyleTitleBarWidget.h"
#include "workplace/Workplace.h"

namespace {

// Talks to the second client over its standard streams, one message a line. lines keeps everything
// received so far; buffer is handed to each read along with it, so that output arriving in pieces
// is not lost.
struct HeadE2ePeer {
    QProcess process;
    QStringList lines;
    QByteArray buffer;
    // A line starting with FAILED ends the wait early, but the final filter still returns false,
    // so a broken peer is reported at once and not after the full time. Lines of earlier waits
    // count too, so each expected word has to be a new one.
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
};

// Gives the first visible window of type T or null; the tests poll it until the window is up.
template <typename T> T* shownTopLevel() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w))
            if (t->isVisible())
                return t;
    return nullptr;
}

// One flat colour, so that a single pixel is enough to recognise the uploaded picture after it was
// cropped, stored and loaded again.
const QColor kE2eNewHead(20, 160, 90);

} // namespace

// The tests share the service, the signed-in client and the peer process. Both voice tests go
// through clickVoiceAndHearIt(), which empties the sound folder, so the second one has to fetch
// its file again.
class tst_VoiceAndHeadEndToEnd : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Declared before the peer and the client, and so destroyed after them.
    LocalDemoService m_service;
    HeadE2ePeer m_peer;
    std::unique_ptr<Workplace> m_workplace;
    MainWindow* m_main = nullptr;
    QString m_lina;
    QString m_zhangwei;
    QString m_playerLog;

    // Downloads a file of the service with lina's token and waits up to 10 seconds. The reply is
    // deleted before its manager, a local here, goes out of scope.
    QByteArray fetch(const QString& url) {
        QNetworkAccessManager nam;
        const QString token = m_service.tokenFor(*m_service.findById(m_lina));
        QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(url + QStringLiteral("?token=") + token)));
        demoWaitFor([reply] { return reply->isFinished(); }, 10000);
        const QByteArray data = reply->readAll();
        delete reply;
        return data;
    }

    // Clicks the last voice icon of a transcript, as lina would, with an empty sound folder:
    // the file is fetched, then the player runs on the saved sound.
    void clickVoiceAndHearIt(MsgContentWebView* view) {
        // The transcript may still be loading, so the icons are looked up again on each poll until
        // at least one with a voice handler exists.
        QWebFrame* frame = view->page()->mainFrame();
        QList<QWebElement> icons;
        QTRY_VERIFY_WITH_TIMEOUT(
            !(icons = frame->findAllElements(QStringLiteral("img[onclick*='playVoiceMsg']")).toList())
                 .isEmpty(),
            10000);
        // With no saved sound left, the client cannot play from disk and must download.
        QDir(soundDir()).removeRecursively();
        QDir().mkpath(soundDir());
        // Without an old log, the one read further down can only come from this click.
        QFile::remove(m_playerLog);
        QWebElement icon = icons.last();
        // The spy exists before the click, so a start is counted however soon it comes.
        QSignalSpy started(AudioPlayManager::instance(), &AudioPlayManager::sigPlayStart);
        AudioPlayManager* player = AudioPlayManager::instance();
        // A failed download is told through the prompts: recorded here, it ends the wait at once.
        FakeDialogPrompts prompts;
        const auto playedOrTold = [&] { return !started.isEmpty() || !prompts.boxes.isEmpty(); };
        // A loaded machine can still be laying the transcript out when the icon's place is read,
        // so a click that neither starts a download nor the player is given again; one that did
        // is never repeated (a second click would stop the sound).
        for (int attempt = 0; attempt < 3 && !playedOrTold() && !player->isDownloading(); ++attempt) {
            // Aligns the icon with the lower edge of the view, so that its centre lies inside the
            // visible part and can be clicked.
            icon.evaluateJavaScript(QStringLiteral("this.scrollIntoView(false)"));
            QTest::qWait(200);
            // Where the icon is on the screen now, wherever the transcript scrolls.
            const QVariantList centre =
                icon
                    .evaluateJavaScript(QStringLiteral(
                        "var r = this.getBoundingClientRect(); [r.left + r.width / 2, r.top + r.height / 2]"))
                    .toList();
            // A failed script gives an empty list, and this check stops before its elements are
            // read.
            QCOMPARE(centre.size(), 2);
            const QPoint at(centre.at(0).toInt(), centre.at(1).toInt());
            // getBoundingClientRect() measures from the corner of the visible page area, which is
            // why the point can be used directly as a position in the view.
            QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
            QElapsedTimer clicked;
            clicked.start();
            // Each attempt has 3 seconds to show an effect; a running download is enough to leave
            // the loop, and its end is awaited below.
            while (!playedOrTold() && !player->isDownloading() && clicked.elapsed() < 3000)
                QTest::qWait(20);
        }
        QTRY_VERIFY_WITH_TIMEOUT(playedOrTold(), 15000);
        // Checked before the count, so a failed download is reported with its own text.
        QVERIFY2(prompts.boxes.isEmpty(), qPrintable(prompts.texts().join(QLatin1Char('|'))));
        // Exactly one start: a second would mean that a click was repeated although the first had
        // worked.
        QCOMPARE(started.count(), 1);
        QCOMPARE(started.first().at(0).toString(), m_zhangwei);
        // The player got the file the client saved in the sound folder: a sound, not a page.
        QFile log(m_playerLog);
        // The start signal can come before the player script has written its log, so the file is
        // waited for.
        QTRY_VERIFY(log.exists());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QStringList args = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
        // The log holds one argument a line and the third is the sound file. The size is tested
        // first, so a short log fails with its content printed.
        QVERIFY2(args.size() >= 3 && args.at(2).startsWith(soundDir()), qPrintable(args.join('|')));
        QFile voice(args.at(2));
        QVERIFY(voice.open(QIODevice::ReadOnly));
        // A WAV file begins with these four bytes, while an error page saved under the same name
        // would not.
        QCOMPARE(voice.read(4), QByteArray("RIFF"));
    }

private slots:
    void initTestCase() {
        QVERIFY(m_service.start(m_dir.filePath(QStringLiteral("service"))));
        m_lina = m_service.findByAccount(QStringLiteral("lina"))->uuid;
        m_zhangwei = m_service.findByAccount(QStringLiteral("zhangwei"))->uuid;
        const QString player = QFINDTESTDATA("../app/fake_player.sh");
        QVERIFY(!player.isEmpty());
        {
            // The scope closes the file before the client and the peer are given it, so both find
            // the player program stored.
            QSettings s(m_service.settingsPath(), QSettings::IniFormat);
            s.setValue(QStringLiteral("audio/playerProgram"), player);
        }
        m_playerLog = m_dir.filePath(QStringLiteral("player.log"));
        // A process inherits this one's environment, so the script started by the client learns
        // here where to write its log.
        qputenv("QV_FAKE_PLAYER_LOG", m_playerLog.toLocal8Bit());
        demoUseService(m_service.settingsPath());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QV_E2E_SETTINGS"), m_service.settingsPath());
        // A home of its own: the two clients must not share remembered accounts and user folders.
        QDir(m_dir.path()).mkpath(QStringLiteral("peer-home"));
        env.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("peer-home")));
        m_peer.process.setProcessEnvironment(env);
        // The peer's errors go to the test's own output, while its standard output stays free for
        // the lines waitLine() reads.
        m_peer.process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_peer.process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/head_e2e_peer"),
                             QStringList());
        // The peer is signed in before lina's client starts, so it is already running when the new
        // picture has to reach it.
        QVERIFY2(m_peer.waitLine(QStringLiteral("SIGNED"), 60000), qPrintable(m_peer.lines.join('/')));

        // Closing a dialog or the history window must not end the application while later tests
        // still need it.
        qApp->setQuitOnLastWindowClosed(false);
        m_workplace = std::make_unique<Workplace>();
        m_main = &m_workplace->mainWindow();
        QString missing;
        QVERIFY2(demoChatSignIn(*m_main, QStringLiteral("lina"), &missing), qPrintable(missing));
    }
    void cleanupTestCase() {
        // The peer sees the end of its input and can leave by itself; only if it is still running
        // after 5 seconds is it killed.
        m_peer.process.closeWriteChannel();
        m_peer.process.waitForFinished(5000);
        if (m_peer.process.state() != QProcess::NotRunning)
            m_peer.process.kill();
        // Null when initTestCase() stopped before the client was built, as this runs even then.
        if (m_main)
            m_main->on_MainQuit();
        QTest::qWait(200);
        m_main = nullptr;
        m_workplace.reset();
    }

    void voiceMessageOfTheChatIsFetchedAndPlays() {
        MsgChatBaseControl* page = demoOpenChat(USER_CHAT_WIDGET, m_zhangwei, 20000);
        QVERIFY(page);
        clickVoiceAndHearIt(page->contentWidget()->webView());
        // A check that fails in the helper returns from the helper only, so the test stops itself
        // here.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(saveShot(page->window(), "personal", QStringLiteral("demo_voice_played")));
    }

    void voiceMessageOfTheHistoryWindowIsFetchedAndPlays() {
        HistoryWindowHost::instance()->showMessageManager(m_zhangwei, USER_CHAT_WIDGET);
        Message_manager* history = nullptr;
        // The window can be up before it shows the right chat, so both are required; the first
        // half of the condition also guards the second against null.
        QTRY_VERIFY_WITH_TIMEOUT(
            (history = shownTopLevel<Message_manager>()) && history->chatObjectId() == m_zhangwei, 10000);
        clickVoiceAndHearIt(history->page()->view());
        history->close();
    }

    void uploadedHeadImageIsTheNewPictureForEveryone() {
        const QString picture = m_dir.filePath(QStringLiteral("new-head.png"));
        QImage img(160, 160, QImage::Format_RGB32);
        img.fill(kE2eNewHead);
        QVERIFY(img.save(picture));
        FakeDialogPrompts prompts;
        // Answers the file dialog opened by the upload button, so no real dialog holds up the run.
        prompts.openAnswer = picture;
        AlonePageManager::instance()->showSetHeadImgWidget();
        SetHeadImageWidget* dialog = nullptr;
        QTRY_VERIFY((dialog = shownTopLevel<SetHeadImageWidget>()));
        // The service's pictures must be in the list first, because the uploaded one is expected
        // as the last entry.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->images().isEmpty(), 10000);
        dialog->form().m_pLocalUploadPBtn->click();
        QTRY_VERIFY(dialog->cropWindow() && dialog->cropWindow()->isVisible());
        dialog->cropWindow()->form().okBtn->click();
        // The cropped picture joins the end of the list, marked as not from the server, and
        // becomes the selection. With five pictures already there it would have index 5.
        QTRY_VERIFY(!dialog->images().last().fromServer);
        QCOMPARE(dialog->selectedIndex(), dialog->images().size() - 1);
        // The dialog deletes itself once the upload has succeeded, and the QPointer turning null
        // is how the test learns of it.
        QPointer<SetHeadImageWidget> alive(dialog);
        dialog->form().m_pOkPBtn->click();
        QTRY_VERIFY_WITH_TIMEOUT(!alive, 15000);

        // Read after the dialog has gone, when the service has already taken the new address for
        // lina.
        const QString url = m_service.headUrl(m_lina);
        QVERIFY2(url.contains(QStringLiteral("/demo/icons/")), qPrintable(url));
        // A file that is missing or unreadable gives a null image and counts as not new; otherwise
        // the centre pixel decides.
        const auto looksNew = [](const QString& path) {
            const QImage shownImage(path);
            return !shownImage.isNull() && shownImage.pixelColor(shownImage.rect().center()) == kE2eNewHead;
        };
        auto* head = qobject_cast<MainHead*>(m_main->titleStrip()->head());
        QVERIFY(head);
        // The title strip and the profile window keep their pictures under different cache paths,
        // so each is checked against its own and then by colour.
        QTRY_COMPARE(head->photo()->imagePath(), UserRecords::iconCachePath(url));
        QVERIFY(looksNew(head->photo()->imagePath()));
        QVERIFY(saveShot(m_main->titleStrip(), "personal", QStringLiteral("demo_new_head_title_strip")));

        AlonePageManager::instance()->showProinfoPage();
        PersonalInformation* info = nullptr;
        QTRY_VERIFY((info = shownTopLevel<PersonalInformation>()));
        QTRY_COMPARE_WITH_TIMEOUT(info->headImage()->imagePath(), HeadImageCache::cachePath(url), 10000);
        QVERIFY(looksNew(info->headImage()->imagePath()));
        info->close();

        // The hash is made from the bytes the service hands out, not from new-head.png, since the
        // picture was cropped and saved again on its way.
        const QByteArray served = QCryptographicHash::hash(fetch(url), QCryptographicHash::Sha1).toHex();
        QVERIFY(!served.isEmpty());
        // One line with the word, lina's id and the SHA-1 in hex, parted by spaces; the newline
        // completes it. The peer answers SHOWN when its contact list has that picture.
        m_peer.process.write("EXPECT " + m_lina.toUtf8() + ' ' + served + '\n');
        QVERIFY2(m_peer.waitLine(QStringLiteral("SHOWN"), 40000), qPrintable(m_peer.lines.join('/')));
    }
};

QTEST_MAIN(tst_VoiceAndHeadEndToEnd)
#include "tst_VoiceAndHeadEndToEnd.moc"
