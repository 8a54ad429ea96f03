// Two whole clients on the local demo service, as the chat benchmark runs them: lina in this
// process, wangfang in a second one (this program again, told by QV_TRANSFER_PEER). They send
// each other files online, directly and through the relay only, with progress; a cut send is
// offered again and continues; a file sent offline is saved from the transcript's link; and
// zhangwei, played by the service, takes a file and offers one back. Every received file must be
// the sent one.

#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "im/chatmgr/ChatManagerTransferOps.h"
#include "im/chatmgr/MsgChatManager.h"
#include "im/chatwin/MsgCarrierForm.h"
#include "im/chatwin/MsgChatEntry.h"
#include "im/chatwin/page/MsgChatBaseControl.h"
#include "im/chatwin/page/MsgContentWidget.h"
#include "im/chatwin/page/MsgEditorWidget.h"
#include "im/chatwin/page/MsgTextEdit.h"
#include "mainwindow/MainWindow.h"
#include "tests/support/FakeLoginPrompts.h"
#include "tests/support/FakePagePrompts.h"
#include "tests/support/ModalBoxAnswerer.h"
#include "tests/support/localservice/DemoClient.h"
#include "tests/support/localservice/DemoFileTransfer.h"
#include "tests/support/localservice/DemoServiceProcess.h"
#include "tests/support/localservice/LocalDemoService.h"
#include "tests/transfer/FakeFileTransferPrompts.h"
#include "tests/transfer/FakeTransferRowPrompts.h"
#include "transfer/FileTransferCellWidget.h"
#include "transfer/FileTransferManager.h"
#include "transfer/OnlineP2pFileTransfer.h"
#include "transfer/udp/UdpSession.h"
#include "transfer/udp/UdpTransport.h"
#include "workplace/Workplace.h"
#include "workplace/WorkplaceChatWindowOps.h"
#include "zul/ZulMsgManager.h"

#include <QCryptographicHash>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QWebFrame>
#include <QWebView>
#include <QtTest>

#include <cstdio>
#include <memory>
#include <random>

namespace {

// Reads the file through SHA-256 and returns the hex text. A file that cannot be opened gives a
// placeholder that no hex digest can equal. Neither result contains a space, which the peer's
// reports rely on, as they are split at spaces.
QByteArray digestOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result().toHex();
}

// Fills the file from a seeded generator, so the same size and seed give the same bytes on each
// run. Data goes out in chunks of 65536 bytes and the last write is cut to what is left: 700 *
// 1024 + 3 = 716803 bytes are ten full chunks and one of 61443.
bool writeRandom(const QString& path, qint64 size, unsigned seed) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    std::mt19937 r(seed);
    QByteArray chunk(65536, 0);
    for (qint64 done = 0; done < size; done += chunk.size()) {
        for (char& c : chunk)
            c = char(r());
        f.write(chunk.constData(), qMin<qint64>(chunk.size(), size - done));
    }
    return true;
}

// Signed in with the chat and the file transfers running.
bool signIn(MainWindow& main, const QString& account) {
    return demoSignIn(main, account, 30000, [] {
        // Both managers are checked for null before transport() is used, because this condition
        // can be asked before the sign-in has created them.
        return MsgChatManager::instance() && FileTransferManager::instance() &&
               FileTransferManager::instance()->transport()->isRunning();
    });
}

MsgChatBaseControl* openChat(int type, const QString& id) { return demoOpenChat(type, id, 20000, true); }

// Replaces the transfer manager within a running client, so that the next transfers start from
// fresh settings. The old manager is deleted before the ops object it may still use is replaced,
// and the static pointer keeps the new ops object alive after the return. Pointers taken from the
// old manager must not be used afterwards. startTransport() does not wait, so callers wait for
// isRunning() themselves.
void restartTransfers() {
    static std::unique_ptr<ChatManagerTransferOps> chats;
    delete FileTransferManager::instance();
    // The chat manager's stores are the sign-in's, which outlive the transfers.
    chats = std::make_unique<ChatManagerTransferOps>(MsgChatManager::instance()->stores());
    (new FileTransferManager(*chats, nullptr))->startTransport();
}

// The newest receive that waits for the user.
OnlineP2pFileTransfer* waitingReceive() {
    // An empty temporary path marks a receive that was not accepted yet, and a row is needed
    // because the callers click the button in it.
    FileTransferManager* m = FileTransferManager::instance();
    if (!m)
        return nullptr;
    OnlineP2pFileTransfer* found = nullptr;
    // There is no early exit: each match replaces the one before, so the last one in the
    // container's order is returned.
    for (OnlineP2pFileTransfer* t : m->onlineById())
        if (t->isReceiver() && t->tempPath().isEmpty() && t->cell())
            found = t;
    return found;
}

// Both clients answer every box and dialog themselves.
void quietPrompts(const QString& saveFolder) {
    // The fakes are static so that they stay in place after this function returns, for as long as
    // the process runs. Both clients call it before signing in, as a real box would wait for a
    // user who is not there.
    static FakeLoginPrompts loginPrompts;
    static FakeFileTransferPrompts transferPrompts;
    transferPrompts.echo = true;
    static FakeTransferRowPrompts rowPrompts;
    rowPrompts.echo = true;
    static FakePagePrompts pagePrompts;
    pagePrompts.saveIntoFolder = saveFolder;
}

// wangfang: signs in, then does what she is told on stdin and reports on stdout.
int peerMain() {
    // The second client is driven by a line protocol: commands come in on stdin, and replies and
    // events go out on stdout, each starting with a fixed word. Events are written whenever they
    // happen, so they can stand between a command and its reply, and the reader has to pick lines
    // by their prefix.
    Workplace workplace;
    MainWindow& main = workplace.mainWindow();
    const QString saveFolder = qEnvironmentVariable("QV_TRANSFER_PEER_SAVE");
    quietPrompts(saveFolder);
    if (!signIn(main, QStringLiteral("wangfang"))) {
        std::printf("FAILED sign-in\n");
        std::fflush(stdout);
        return 1;
    }
    // The flush is needed because stdout is a pipe here and would be buffered in large blocks. The
    // test would wait for a line that had never left this process.
    auto say = [](const QString& line) {
        std::printf("%s\n", line.toUtf8().constData());
        std::fflush(stdout);
    };
    say(QStringLiteral("SIGNED"));
    Qv_PublicSignal* hub = Qv_PublicSignal::instance();
    // The path comes last in each report because it may contain spaces: the reader takes
    // everything from that field on. Digest and path are filled in by one arg() call, so a percent
    // sign in the path is not taken for a placeholder.
    QObject::connect(
        hub, &Qv_PublicSignal::sigFileOnlineTransfer, [say](int stat, QString, QString path, QString) {
            say(QStringLiteral("ONLINE %1 %2 %3").arg(stat).arg(QString::fromLatin1(digestOf(path)), path));
        });
    QObject::connect(
        hub, &Qv_PublicSignal::sigFileOfflineTransfer,
        [say](int stat, QString, QString path, qulonglong, QString, QString, FileTransferObjectType) {
            say(QStringLiteral("OFFLINE %1 %2").arg(stat).arg(path));
        });
    QObject::connect(hub, &Qv_PublicSignal::sigAttachFileDownFinish,
                     [say](QString, QString, QString, QString real, int) {
                         say(QStringLiteral("SAVED %1 %2").arg(QString::fromLatin1(digestOf(real)), real));
                     });
    // Looks at the rows every 20 ms and reports a bar that is strictly between empty and full. It
    // then stops itself, so that the reports do not flood the pipe, and is started again by the
    // next ACCEPT.
    QTimer progress;
    progress.setInterval(20);
    QObject::connect(&progress, &QTimer::timeout, [&] {
        FileTransferManager* m = FileTransferManager::instance();
        if (!m)
            return;
        for (OnlineP2pFileTransfer* t : m->onlineById()) {
            QProgressBar* bar = t->cell() ? t->cell()->findChild<QProgressBar*>() : nullptr;
            if (bar && bar->value() > 0 && bar->value() < 10000) {
                say(QStringLiteral("PROGRESS %1").arg(bar->value()));
                progress.stop();
            }
        }
    });
    const auto input = demoReadStdinLines([&](const QString& line) {
        // The first word is the verb and the rest its arguments. For "SEND online ID /a/b c.png"
        // the verb is SEND, and rest has "online" as field 0, the ID as field 1 and "/a/b c.png"
        // from field 2 on, spaces included.
        const QString verb = line.section(QLatin1Char(' '), 0, 0);
        const QString rest = line.section(QLatin1Char(' '), 1);
        if (verb == QLatin1String("OPEN")) {
            say(openChat(rest.section(' ', 0, 0).toInt(), rest.section(' ', 1)) ? "READY" : "FAILED open");
        } else if (verb == QLatin1String("ACCEPT")) {
            OnlineP2pFileTransfer* t = nullptr;
            // The offer travels through the service and may arrive after the command, so the wait
            // keeps asking and stores the transfer it finds in t.
            demoWaitFor([&] { return (t = waitingReceive()) != nullptr; }, 20000);
            if (!t) {
                say(QStringLiteral("FAILED accept"));
                return;
            }
            progress.start();
            t->cell()->findChild<QPushButton*>(QStringLiteral("receive_pushButton"))->click();
            // The temporary path is read only after the click, since a waiting receive has none.
            // The test uses it to look at the partly received file.
            say(QStringLiteral("ACCEPTED %1").arg(t->tempPath()));
        } else if (verb == QLatin1String("SEND")) {
            const QString lina = rest.section(' ', 1, 1);
            const QString path = rest.section(' ', 2);
            if (rest.section(' ', 0, 0) == QLatin1String("online"))
                emit hub->sigSendFiles(lina, path, FT_OBJECT_USER);
            else
                emit hub->sigSendOfflineFiles(lina, path, FT_OBJECT_USER);
            say(QStringLiteral("SENT"));
        } else if (verb == QLatin1String("RESTART")) {
            restartTransfers();
            demoWaitFor([] { return FileTransferManager::instance()->transport()->isRunning(); }, 5000);
            say(QStringLiteral("RESTARTED"));
        } else if (verb == QLatin1String("LINK")) {
            // The offline file's link in the transcript, as a click would follow it.
            MsgChatBaseControl* page = demoChatPage();
            QWebView* view = page ? page->contentWidget()->findChild<QWebView*>() : nullptr;
            QVariant clicked;
            // The message may not be in the transcript yet, so the script runs again until it
            // finds a link. It clicks the last link that has a rel attribute and returns true,
            // which ends the wait. With no page or view the condition stays false and the wait
            // runs out.
            demoWaitFor(
                [&] {
                    clicked = view ? view->page()->mainFrame()->evaluateJavaScript(QStringLiteral(
                                         "(function(){var a=document.querySelectorAll('a[rel]');"
                                         "if(!a.length)return false;a[a.length-1].click();return true;})()"))
                                   : QVariant(false);
                    return clicked.toBool();
                },
                15000);
            say(clicked.toBool() ? "CLICKED" : "FAILED link");
        }
    });
    const int rc = QCoreApplication::exec();
    // The client signs off only after its event loop has ended, while the workplace that owns the
    // main window still exists.
    main.on_MainQuit();
    return rc;
}

// The test's end of the line protocol. Bytes that are not yet a whole line stay in buffer, and
// lines nobody asked for stay in lines, so a report can be taken later than it arrived. Prefixes
// such as "ONLINE 1 " end in a space to match the whole number.
struct Peer {
    QProcess process;
    QByteArray buffer;
    QStringList lines;

    void tell(const QString& line) { process.write((line + QLatin1Char('\n')).toUtf8()); }
    // The first unread line starting with `prefix`, waiting up to `ms`; "" when none came.
    QString take(const QString& prefix, int ms) { return demoTakeLine(process, buffer, lines, prefix, ms); }
};

// One sigFileOnlineTransfer report. In the tests below stat is 0 for a file sent whole, 1 for one
// received whole, 2 on the side that cancels and 4 on the other side. The starting -1 is none of
// these.
struct Outcome {
    int stat = -1;
    QString path;
};

// lina's chat window with its transfer panel, into build/screenshots/transfer/.
void shootChatWindow(const QString& name) {
    // The pictures are only for looking at: without a chat form nothing is saved, and no test
    // depends on the result.
    MsgCarrierForm* w = demoChatForm();
    if (!w)
        return;
    w->raise();
    QTest::qWait(150);
    const QString dir = QStringLiteral(QV_BUILD_DIR "/screenshots/transfer");
    QDir().mkpath(dir);
    w->grab().save(dir + QLatin1Char('/') + name);
}

} // namespace

// The tests share two signed-in clients and run in the order they are declared. Settings made by
// one test stay in force for the next, so a test that needs a certain rate or route has to set it,
// and the cut send puts the higher rate back at its end.
class tst_TransferDemoEndToEnd : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Members are destroyed in reverse order, so the temporary folder declared above is removed
    // last, after the service, the peer and the workplace that have files in it.
    DemoServiceProcess m_service;
    QString m_settings;
    LocalDemoService m_directory; // the demo people, not started
    Peer m_peer;
    std::unique_ptr<Workplace> m_workplace;
    MainWindow* m_main = nullptr;
    QString m_lina, m_wangfang, m_zhangwei;
    // Filled by the hub's signals in this process only. The peer's outcomes arrive as lines of
    // text through m_peer.
    QList<Outcome> m_online;
    QList<Outcome> m_offline;

    // Creates a file to send below out/, apart from the folders the clients save into. Each test
    // passes its own seed, so the contents differ and a mixed-up file cannot have the right
    // digest.
    QString source(const QString& name, qint64 size, unsigned seed) {
        const QString path = m_dir.filePath(QStringLiteral("out/") + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeRandom(path, size, seed);
        return path;
    }
    // Searches from the oldest outcome on and passes over those with another stat, so the order in
    // which outcomes arrive does not matter. When out is given, the match is moved from the list
    // into it.
    bool waitOnline(int stat, Outcome* out, int ms) {
        return demoWaitFor(
            [&] {
                for (int i = 0; i < m_online.size(); ++i)
                    if (m_online.at(i).stat == stat) {
                        if (out)
                            *out = m_online.takeAt(i);
                        return true;
                    }
                return false;
            },
            ms);
    }
    // Changes the settings file that both clients were given, then restarts the transfers on both
    // sides so that the new values are used. Any transfer still running in either client is lost,
    // so this is called only between transfers.
    void setTransferSettings(bool relayOnly, qulonglong maxRate) {
        QSettings s(m_settings, QSettings::IniFormat);
        s.setValue(QStringLiteral("transfer/relayOnly"), relayOnly);
        s.setValue(QStringLiteral("transfer/maxRate"), maxRate);
        // Written to disk before the restarts, because the peer is another process and can see the
        // values only through the file.
        s.sync();
        restartTransfers();
        m_peer.tell(QStringLiteral("RESTART"));
        QVERIFY(!m_peer.take(QStringLiteral("RESTARTED"), 10000).isEmpty());
        QVERIFY(demoWaitFor([] { return FileTransferManager::instance()->transport()->isRunning(); }, 5000));
        // Both registered again before the next offer.
        QTest::qWait(300);
    }

private slots:
    void initTestCase() {
        m_settings = m_service.start(m_dir.path());
        QVERIFY2(!m_settings.isEmpty(), qPrintable(m_service.error()));
        demoUseService(m_settings);
        // Checked here so that a service without a relay port fails at once, not later as a
        // timeout in the relay test.
        QVERIFY(QSettings(m_settings, QSettings::IniFormat).contains(QStringLiteral("transfer/relayPort")));
        // The ids are looked up in a directory that is never started. This works because the
        // running service knows the same people by the same ids.
        m_lina = m_directory.findByAccount(QStringLiteral("lina"))->uuid;
        m_wangfang = m_directory.findByAccount(QStringLiteral("wangfang"))->uuid;
        m_zhangwei = m_directory.findByAccount(QStringLiteral("zhangwei"))->uuid;
        const QString peerSave = m_dir.filePath(QStringLiteral("wangfang-saved"));
        QDir().mkpath(peerSave);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The variable does two jobs: its presence makes main() take the peer's role, and its
        // value is the settings file the peer is to use.
        env.insert(QStringLiteral("QV_TRANSFER_PEER"), m_settings);
        env.insert(QStringLiteral("QV_TRANSFER_PEER_SAVE"), peerSave);
        // Each client has a home of its own.
        const QString home = m_dir.filePath(QStringLiteral("wangfang-home"));
        QDir().mkpath(home);
        env.insert(QStringLiteral("HOME"), home);
        m_peer.process.setProcessEnvironment(env);
        // The peer's error output goes straight to the test's own, which leaves its stdout to the
        // line protocol and still shows its messages.
        m_peer.process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_peer.process.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(!m_peer.take(QStringLiteral("SIGNED"), 60000).startsWith(QLatin1String("FAILED")));

        // In place before the workplace is built and signed in, so no real box can open during
        // either step.
        quietPrompts(m_dir.filePath(QStringLiteral("lina-saved")));
        m_workplace = std::make_unique<Workplace>();
        // The chat window asks the program's transfers before it closes.
        QVERIFY(dynamic_cast<WorkplaceChatWindowOps*>(MsgChatManager::instance()->windowOps()));
        m_main = &m_workplace->mainWindow();
        QVERIFY(signIn(*m_main, QStringLiteral("lina")));
        Qv_PublicSignal* hub = Qv_PublicSignal::instance();
        connect(hub, &Qv_PublicSignal::sigFileOnlineTransfer, this,
                [this](int stat, QString, QString path, QString) {
                    m_online << Outcome{stat, path};
                });
        connect(
            hub, &Qv_PublicSignal::sigFileOfflineTransfer, this,
            [this](int stat, QString, QString path, qulonglong, QString, QString, FileTransferObjectType) {
                m_offline << Outcome{stat, path};
            });
        // Each side has the chat with the other open before the first file is sent. The later
        // tests look for the panel and the transcript link in these windows.
        QVERIFY(openChat(USER_CHAT_WIDGET, m_wangfang));
        m_peer.tell(QStringLiteral("OPEN %1 %2").arg(USER_CHAT_WIDGET).arg(m_lina));
        QCOMPARE(m_peer.take(QStringLiteral("READY"), 30000), QStringLiteral("READY"));
    }

    void cleanupTestCase() {
        // Closing the peer's stdin tells it that no more commands will come. It gets ten seconds
        // to finish while the service is still running, so it can sign off properly.
        m_peer.process.closeWriteChannel();
        m_peer.process.waitForFinished(10000);
        if (m_main)
            m_main->on_MainQuit();
        // The condition is never true, so this is a plain wait of 300 ms for what is still under
        // way after the quit.
        demoWaitFor([] { return false; }, 300);
        // The main window belongs to the workplace, so the pointer is cleared before the workplace
        // is destroyed. The service stops last, when no client in this process needs it.
        m_main = nullptr;
        m_workplace.reset();
        m_service.stop();
    }

    void linaSendsWangfangAFileDirectly() {
        // The extra 11 bytes keep the size off a round number, so a transfer that handles only
        // full blocks would lose the end of the file.
        const QString file = source(QStringLiteral("季度报告.pdf"), 3 * 1024 * 1024 + 11, 1);
        emit Qv_PublicSignal::instance()->sigSendFiles(m_wangfang, file, FT_OBJECT_USER);
        m_peer.tell(QStringLiteral("ACCEPT"));
        QVERIFY(m_peer.take(QStringLiteral("ACCEPTED"), 20000).startsWith(QLatin1String("ACCEPTED")));
        const QString done = m_peer.take(QStringLiteral("ONLINE 1 "), 60000);
        // The report reads "ONLINE 1 DIGEST PATH": field 2 is the digest of the file as wangfang
        // saved it, and everything from field 3 on is its path.
        QCOMPARE(done.section(' ', 2, 2), QString::fromLatin1(digestOf(file)));
        QCOMPARE(QFileInfo(done.section(' ', 3)).fileName(), QStringLiteral("季度报告.pdf"));
        Outcome sent;
        // lina's side reports the file she sent by its own path, which shows that the outcome
        // belongs to this transfer.
        QVERIFY(waitOnline(0, &sent, 10000));
        QCOMPARE(sent.path, file);
    }

    void wangfangSendsBackThroughTheRelayOnly() {
        setTransferSettings(true, 20971520);
        const QString file = source(QStringLiteral("设计稿.png"), 2 * 1024 * 1024 + 5, 2);
        m_peer.tell(QStringLiteral("SEND online %1 %2").arg(m_lina, file));
        QCOMPARE(m_peer.take(QStringLiteral("SENT"), 5000), QStringLiteral("SENT"));
        OnlineP2pFileTransfer* offer = nullptr;
        QVERIFY(demoWaitFor([&] { return (offer = waitingReceive()) != nullptr; }, 30000));
        shootChatWindow(QStringLiteral("panel-waiting-receive.png"));
        // The id is kept because the session is looked up by it below, without touching the offer
        // again.
        const int id = offer->id();
        offer->cell()->findChild<QPushButton*>(QStringLiteral("receive_pushButton"))->click();
        // The data comes from the relay's address.
        const UdpAddress relay = FileTransferManager::instance()->transport()->relayAddress();
        QVERIFY(demoWaitFor(
            [&] {
                // The session may not exist right after the click, so null means not yet. Once it
                // does, its peer address must be the relay's, which proves that the data does not
                // come from wangfang directly.
                std::shared_ptr<UdpSession> s =
                    FileTransferManager::instance()->transport()->sessionByFileId(id);
                return s && s->peerAddress() == relay;
            },
            20000));
        Outcome got;
        QVERIFY(waitOnline(1, &got, 60000));
        QCOMPARE(digestOf(got.path), digestOf(file));
        QVERIFY(m_peer.take(QStringLiteral("ONLINE 0 "), 10000).startsWith(QLatin1String("ONLINE 0")));
    }

    void aCutSendIsOfferedAgainAndContinues() {
        // The rate is a tenth of the 20971520 used otherwise, so that the 12 MiB file is still on
        // its way when it is cut.
        setTransferSettings(false, 2 * 1024 * 1024);
        const QString file = source(QStringLiteral("培训录像.mp4"), 12 * 1024 * 1024, 3);
        emit Qv_PublicSignal::instance()->sigSendFiles(m_wangfang, file, FT_OBJECT_USER);
        m_peer.tell(QStringLiteral("ACCEPT"));
        const QString temp = m_peer.take(QStringLiteral("ACCEPTED"), 20000).section(' ', 1);
        QVERIFY(!temp.isEmpty());
        QVERIFY(m_peer.take(QStringLiteral("PROGRESS"), 30000).startsWith(QLatin1String("PROGRESS")));
        // Lets more data arrive after the first progress report, so that the cut falls in the
        // middle of the file and the picture shows a send under way.
        QTest::qWait(1300);
        shootChatWindow(QStringLiteral("panel-send.png"));
        // lina cancels her send; wangfang keeps what she has.
        OnlineP2pFileTransfer* mine = FileTransferManager::instance()->onlineById().first();
        mine->cell()->findChild<QPushButton*>(QStringLiteral("cancel_pushButton"))->click();
        QVERIFY(m_peer.take(QStringLiteral("ONLINE 4 "), 20000).startsWith(QLatin1String("ONLINE 4")));
        QVERIFY(waitOnline(2, nullptr, 5000));
        // Gives the receiver time to finish writing what it had before the size is read.
        QTest::qWait(500);
        const qint64 kept = QFileInfo(temp).size();
        // Something must have been kept, but not all of it: with an empty or a complete file,
        // sending again would not show that a transfer can continue.
        QVERIFY2(kept > 0 && kept < 12 * 1024 * 1024,
                 qPrintable(QString::number(kept) + QLatin1Char(' ') + temp));

        emit Qv_PublicSignal::instance()->sigSendFiles(m_wangfang, file, FT_OBJECT_USER);
        m_peer.tell(QStringLiteral("ACCEPT"));
        // The same temporary path as before the cut shows that the kept part is taken up again.
        // The digest below covers the whole file, so it fails if the old and new parts do not join
        // exactly.
        QCOMPARE(m_peer.take(QStringLiteral("ACCEPTED"), 20000).section(' ', 1), temp);
        const QString done = m_peer.take(QStringLiteral("ONLINE 1 "), 90000);
        QCOMPARE(done.section(' ', 2, 2), QString::fromLatin1(digestOf(file)));
        QVERIFY(waitOnline(0, nullptr, 10000));
        setTransferSettings(false, 20971520);
    }

    void anOfflineFileIsSavedFromTheTranscriptLink() {
        const QString file = source(QStringLiteral("会议纪要.docx"), 700 * 1024 + 3, 4);
        emit Qv_PublicSignal::instance()->sigSendOfflineFiles(m_wangfang, file, FT_OBJECT_USER);
        // The upload has to be finished before wangfang is told to look for the link, as she can
        // only save what the service already holds.
        QVERIFY(demoWaitFor([&] { return !m_offline.isEmpty(); }, 30000));
        QCOMPARE(m_offline.first().stat, int(OFFLINE_UPLOADED));
        m_peer.tell(QStringLiteral("LINK"));
        QCOMPARE(m_peer.take(QStringLiteral("CLICKED"), 30000), QStringLiteral("CLICKED"));
        // The digest is taken from the file wangfang saved, so the upload, the link and the
        // download are all covered by one comparison.
        const QString saved = m_peer.take(QStringLiteral("SAVED"), 30000);
        QCOMPARE(saved.section(' ', 1, 1), QString::fromLatin1(digestOf(file)));
    }

    void zhangweiTakesAFileAndOffersOne() {
        MsgChatBaseControl* page = openChat(USER_CHAT_WIDGET, m_zhangwei);
        QVERIFY(page);
        const QString file = source(QStringLiteral("需求说明.txt"), 200 * 1024 + 1, 5);
        emit Qv_PublicSignal::instance()->sigSendFiles(m_zhangwei, file, FT_OBJECT_USER);
        QVERIFY(waitOnline(0, nullptr, 30000));
        // Reads the page's records anew on each call, so a reply that arrives while the test waits
        // is found.
        auto hasText = [page](const QString& text) {
            for (const MsgInformation& m : page->contentWidget()->records())
                if (m.body.contains(text))
                    return true;
            return false;
        };
        QVERIFY(demoWaitFor([&] { return hasText(QStringLiteral("收到文件「需求说明.txt」")); }, 20000));

        MsgTextEdit* edit = page->editor()->textEdit();
        edit->setFocus();
        // Chinese text cannot be typed with simulated key presses, so it is committed as an input
        // method would do it. The Return key that follows sends the message, and the service
        // answers it with an offer.
        QInputMethodEvent typed;
        typed.setCommitString(QStringLiteral("发个文件"));
        QCoreApplication::sendEvent(edit, &typed);
        QTest::keyClick(edit, Qt::Key_Return);
        OnlineP2pFileTransfer* offer = nullptr;
        QVERIFY(demoWaitFor([&] { return (offer = waitingReceive()) != nullptr; }, 30000));
        QCOMPARE(offer->fileName(), DemoFileTransfer::offeredName());
        offer->cell()->findChild<QPushButton*>(QStringLiteral("receive_pushButton"))->click();
        Outcome got;
        QVERIFY(waitOnline(1, &got, 30000));
        // This file has no source on the test's side to compare digests with, so its name and a
        // minimum size are checked instead.
        QCOMPARE(QFileInfo(got.path).fileName(), DemoFileTransfer::offeredName());
        QVERIFY(QFileInfo(got.path).size() > 100000);
    }
};

// Written out instead of QTEST_MAIN because the program has two roles. The peer's role is settled
// before the test object exists, so the second process never starts a service or a peer of its
// own.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Otherwise closing the last visible window would end the event loop, although the client
    // still has work to do without one.
    app.setQuitOnLastWindowClosed(false);
    ModalBoxAnswerer boxes; // a box of the chat manager would hold either client
    if (qEnvironmentVariableIsSet("QV_TRANSFER_PEER")) {
        demoUseService(qEnvironmentVariable("QV_TRANSFER_PEER"));
        return peerMain();
    }
    tst_TransferDemoEndToEnd test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_TransferDemoEndToEnd.moc"
