// Two whole clients side by side on the local demo service, as a newcomer tries them: lina here,
// zhangwei in a second process (chat_e2e_peer), the service started as the demo program starts
// it, with its stand-in for zhangwei on. Once zhangwei has signed in himself and out again, what
// lina sends him waits for his next sign-in, unread and unanswered; her open page follows his
// reading at once, in private and in the group of three; a message she forwards to a conversation
// not opened yet is acknowledged there like any other.
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "im/chatmgr/MsgChatManager.h"
#include "im/chatview/MsgContentWebView.h"
#include "im/chatwin/page/MsgChatBaseControl.h"
#include "im/chatwin/page/MsgContentWidget.h"
#include "im/chatwin/page/MsgEditorWidget.h"
#include "im/chatwin/page/MsgTextEdit.h"
#include "im/store/DBChatRecord.h"
#include "mainwindow/MainWindow.h"
#include "storage/DBManager.h"
#include "tests/chatwin/DemoChatKit.h"
#include "tests/chatwin/DemoPeerProcess.h"
#include "tests/support/ModalBoxAnswerer.h"
#include "tests/support/localservice/DemoChatApi.h"
#include "tests/support/localservice/DemoClient.h"
#include "tests/support/localservice/DemoScriptedPeer.h"
#include "tests/support/localservice/LocalDemoService.h"
#include "tests/support/msg/ZulTestServer.h"
#include "transfer/FileTransferCellWidget.h"
#include "transfer/FileTransferManager.h"
#include "transfer/FileTransferTypes.h"
#include "transfer/OnlineP2pFileTransfer.h"
#include "workplace/Workplace.h"
#include "zul/ZulCommands.h"

#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWebElement>
#include <QWebFrame>
#include <QtTest>

namespace {

// The read mark drawn under the own message of `page` whose body contains `text`, as the user
// sees it; "" when there is none (still sending, or no such message).
QString markOf(MsgChatBaseControl* page, const QString& sender, const QString& text) {
    const QList<MsgInformation> own = demoDrawn(page, sender, text);
    if (own.size() != 1 || own.first().isSending)
        return QString();
    return demoBlock(page, own.first().msgId)
        .findFirst(QStringLiteral("span.unread_num"))
        .toPlainText()
        .trimmed();
}

void sendTyped(MsgChatBaseControl* page, const QString& text) {
    MsgTextEdit* edit = page->editor()->textEdit();
    edit->setFocus();
    QInputMethodEvent typed;
    typed.setCommitString(text);
    QCoreApplication::sendEvent(edit, &typed);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

class tst_ChatWinDemoPeers : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    LocalDemoService m_service;
    ModalBoxAnswerer m_boxes;
    DemoPeerProcess m_peer;
    std::unique_ptr<Workplace> m_workplace;
    MainWindow* m_main = nullptr;
    QString m_lina;
    QString m_zhangwei;
    QString m_file;
    // When the service last heard a read mark.
    QElapsedTimer m_sinceRead;
    // Since the start; the read marks the service heard.
    QElapsedTimer m_clock;
    QStringList m_reads;

    QString peerHome() const { return m_dir.filePath(QStringLiteral("zhangwei-home")); }
    int chatsBy(const QString& from) const {
        int n = 0;
        for (const ZulTestServer::Chat& c : m_service.msg()->chats())
            n += c.from == from;
        return n;
    }
    // Waits until the read mark of lina's message `text` on `page` says `mark`; how long after
    // the service heard the last read mark it did, or -1.
    qint64 markShownAfterRead(MsgChatBaseControl* page, const QString& text, const QString& mark) {
        // The reader's client may take long to open the conversation on a loaded host; the bound
        // is on what follows the service hearing the read, not on that.
        if (!demoWaitFor([&] { return m_sinceRead.isValid(); }, 30000))
            return -1;
        if (!demoWaitFor([&] { return markOf(page, m_lina, text) == mark; }, 5000))
            return -1;
        return m_sinceRead.isValid() ? m_sinceRead.elapsed() : -1;
    }

    // A failed bound says what the service heard: reader, conversation, version, when.
    QString afterRead(qint64 after) const {
        return QStringLiteral("%1 ms; reads heard: %2").arg(after).arg(m_reads.join(QLatin1String(", ")));
    }

private slots:
    void initTestCase() {
        // As the demo program runs it.
        m_service.scriptedPeer()->setActive(true);
        m_service.scriptedPeer()->setReplyDelay(50);
        m_service.scriptedPeer()->setGroupInterval(0);
        QVERIFY(m_service.start(m_dir.filePath(QStringLiteral("service"))));
        connect(m_service.msg(), &ZulTestServer::frameReceived, this, [this](quint32 command) {
            if (command != ZulCmd::EIMMessageReadedReq)
                return;
            const ZulTestServer::Received r = m_service.msg()->receivedOf(command).last();
            m_reads << QStringLiteral("%1:%2@%3 at %4 ms")
                           .arg(r.userId, r.record.value(QStringLiteral("contact_id")).toString(),
                                r.record.value(QStringLiteral("version")).toString())
                           .arg(m_clock.elapsed());
            m_sinceRead.start();
        });
        m_clock.start();
        demoUseService(m_service.settingsPath());
        m_lina = m_service.findByAccount(QStringLiteral("lina"))->uuid;
        m_zhangwei = m_service.findByAccount(QStringLiteral("zhangwei"))->uuid;
        QVERIFY(QDir().mkpath(peerHome()));
        m_peer.start(m_service.settingsPath(), peerHome());
        QCOMPARE(m_peer.take(QStringLiteral("SIGNED"), 60000), QStringLiteral("SIGNED"));

        qApp->setQuitOnLastWindowClosed(false);
        m_workplace = std::make_unique<Workplace>();
        m_main = &m_workplace->mainWindow();
        QString missing;
        QVERIFY2(demoChatSignIn(*m_main, QStringLiteral("lina"), &missing), qPrintable(missing));
        m_file = m_dir.filePath(QStringLiteral("季度计划.txt"));
        QFile f(m_file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(40 * 1024, 'q'));
    }
    void cleanupTestCase() {
        m_peer.stop();
        if (m_main)
            m_main->on_MainQuit();
        QTest::qWait(200);
        m_main = nullptr;
        m_workplace.reset();
    }

    // zhangwei signs out; lina sends him a file and a text. Nobody takes or reads them in his
    // name; at his next sign-in his row counts both, the file is offered, and her open page shows
    // 已读 as soon as he has read them.
    void whatComesWhileHeIsSignedOutWaitsForHim() {
        // He reads what waits for him, then signs out.
        m_peer.tell(QStringLiteral("OPEN %1 %2").arg(USER_CHAT_WIDGET).arg(m_lina));
        QVERIFY(m_peer.take(QStringLiteral("OPENED"), 30000).startsWith(QStringLiteral("OPENED")));
        m_peer.tell(QStringLiteral("ROW %1 %2 0").arg(USER_CHAT_WIDGET).arg(m_lina));
        QCOMPARE(m_peer.take(QStringLiteral("ROW"), 15000), QStringLiteral("ROW 0"));
        m_peer.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!m_service.msg()->onlineUsers().contains(m_zhangwei), 10000);
        const int hisBefore = chatsBy(m_zhangwei);
        MsgChatBaseControl* page = demoOpenChat(USER_CHAT_WIDGET, m_zhangwei, 15000);
        QVERIFY(page);

        // The page's file button sends online; nobody takes it, so she sends it offline.
        emit Qv_PublicSignal::instance()->sigSendFiles(m_zhangwei, m_file, FT_OBJECT_USER);
        QPushButton* toOffline = nullptr;
        QVERIFY(demoWaitFor(
            [&] {
                for (OnlineP2pFileTransfer* t : FileTransferManager::instance()->onlineById())
                    if (t->cell())
                        toOffline = t->cell()->findChild<QPushButton*>(QStringLiteral("tfmodel_pushButton"));
                return toOffline != nullptr;
            },
            10000));
        toOffline->click();
        const QString name = QFileInfo(m_file).fileName();
        QVERIFY(demoWaitFor([&] { return markOf(page, m_lina, name) == QStringLiteral("未读"); }, 20000));
        sendTyped(page, QStringLiteral("张总，计划发您了，回来看一下"));
        QVERIFY(demoWaitFor(
            [&] { return markOf(page, m_lina, QStringLiteral("回来看一下")) == QStringLiteral("未读"); },
            10000));
        QTest::qWait(500); // the stand-in answered within 50 ms
        QCOMPARE(chatsBy(m_zhangwei), hisBefore);
        QCOMPARE(markOf(page, m_lina, name), QStringLiteral("未读"));

        m_peer.start(m_service.settingsPath(), peerHome());
        QCOMPARE(m_peer.take(QStringLiteral("SIGNED"), 60000), QStringLiteral("SIGNED"));
        m_peer.tell(QStringLiteral("ROW %1 %2 2").arg(USER_CHAT_WIDGET).arg(m_lina));
        QCOMPARE(m_peer.take(QStringLiteral("ROW"), 15000), QStringLiteral("ROW 2"));
        // He reads what his client holds when he opens: her text first has to be there.
        m_peer.tell(QStringLiteral("LAST %1 %2 回来看一下").arg(USER_CHAT_WIDGET).arg(m_lina));
        const QString last = m_peer.take(QStringLiteral("LAST"), 20000);
        QVERIFY2(last.contains(QStringLiteral("回来看一下")), qPrintable(last));
        m_sinceRead.invalidate();
        m_peer.tell(QStringLiteral("OPEN %1 %2 %3").arg(USER_CHAT_WIDGET).arg(m_lina, name));
        const qint64 after = markShownAfterRead(page, QStringLiteral("回来看一下"), QStringLiteral("已读"));
        QVERIFY2(after >= 0 && after < 1000, qPrintable(afterRead(after)));
        const QString opened = m_peer.take(QStringLiteral("OPENED"), 30000);
        QVERIFY2(opened.section(QLatin1Char(' '), 1).split(QLatin1Char('|')).contains(name),
                 qPrintable(opened));
        QCOMPARE(markOf(page, m_lina, name), QStringLiteral("已读"));
        QCOMPARE(chatsBy(m_zhangwei), hisBefore);
    }

    // Forwarded to conversations whose pages were not opened yet: each is acknowledged there and
    // shows its read mark, and her own voice shows no "not played" dot.
    void forwardToAConversationNotOpenedYet_data() {
        QTest::addColumn<int>("recordType");
        QTest::addColumn<int>("targetType");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("mark");
        QTest::newRow("voice to wangfang")
            << int(MSG_VOICE) << int(USER_CHAT_WIDGET) << QStringLiteral("u-0003") << QStringLiteral("未读");
        QTest::newRow("text to liuyang")
            << int(MSG_TEXT) << int(USER_CHAT_WIDGET) << QStringLiteral("u-0004") << QStringLiteral("未读");
        QTest::newRow("offline file to the group") << int(MSG_TRANSFER) << int(GROUP_CHAT_WIDGET)
                                                   << DemoChatApi::groupId() << QStringLiteral("2人未读");
    }
    void forwardToAConversationNotOpenedYet() {
        QFETCH(int, recordType);
        QFETCH(int, targetType);
        QFETCH(QString, target);
        QFETCH(QString, mark);
        // A message of her chat with zhangwei, older ones fetched as she scrolls up for them.
        MsgChatBaseControl* chat = demoOpenChat(USER_CHAT_WIDGET, m_zhangwei, 15000);
        QVERIFY(chat);
        MsgInformation source;
        const auto found = [&] {
            for (const MsgInformation& m : chat->contentWidget()->records())
                if (int(m.msgType) == recordType && !m.isSending)
                    source = m;
            return !source.msgId.isEmpty();
        };
        QVERIFY(demoLoadOlderUntil(chat, found));
        DBChatRecord* store = DBManager::instance()->chatRecordDb();
        MsgChatManager::instance()->forwardMsg(source.msgId, USER_CHAT_WIDGET, targetType, target);
        // Acknowledged and stored so, then its conversation is opened.
        const int kind = targetType == USER_CHAT_WIDGET ? 1 : 2;
        QVERIFY(demoWaitFor(
            [&] {
                QList<MsgSendInfo> there;
                store->getRecordsBeforeVersion(kind, target, QString(), 0, 3, there);
                for (const MsgSendInfo& r : qAsConst(there))
                    if (r.senderId == m_lina && r.body == source.body && r.isSendSucc)
                        return true;
                return false;
            },
            10000));
        MsgChatBaseControl* page = demoOpenChat(targetType, target, 15000);
        QVERIFY(page);
        QVERIFY2(demoWaitFor([&] { return markOf(page, m_lina, source.body) == mark; }, 5000),
                 qPrintable(markOf(page, m_lina, source.body)));
        if (recordType == MSG_VOICE) {
            const QString id = demoDrawn(page, m_lina, source.body).first().msgId;
            const QWebElement dot = demoBlock(page, id).findFirst(QStringLiteral(".sound_readed_img"));
            QVERIFY(!dot.isNull());
            QCOMPARE(dot.styleProperty(QStringLiteral("display"), QWebElement::ComputedStyle),
                     QStringLiteral("none"));
        }
    }

    // In the group of three her message is unread by two, by one once zhangwei has read it, by
    // nobody once wangfang has too; the page follows her message when she sends it.
    void groupReadMarksCountDown() {
        MsgChatBaseControl* page = demoOpenChat(GROUP_CHAT_WIDGET, DemoChatApi::groupId(), 15000);
        QVERIFY(page);
        const QString text = QStringLiteral("演示环境今天下午更新，大家留意");
        sendTyped(page, text);
        QVERIFY(demoWaitFor([&] { return markOf(page, m_lina, text) == QStringLiteral("2人未读"); }, 10000));
        QVERIFY(demoInView(page, demoDrawn(page, m_lina, text).first().msgId));
        // Opened before her message reached his client, his page reads what came before it; what
        // comes after stays unread for him while his window is not the active one, rightly.
        m_peer.tell(QStringLiteral("LAST %1 %2 %3").arg(GROUP_CHAT_WIDGET).arg(DemoChatApi::groupId(), text));
        const QString last = m_peer.take(QStringLiteral("LAST"), 20000);
        QVERIFY2(last.contains(text), qPrintable(last));
        m_sinceRead.invalidate();
        m_peer.tell(QStringLiteral("OPEN %1 %2").arg(GROUP_CHAT_WIDGET).arg(DemoChatApi::groupId()));
        qint64 after = markShownAfterRead(page, text, QStringLiteral("1人未读"));
        QVERIFY2(after >= 0 && after < 1000, qPrintable(afterRead(after)));
        QVERIFY(m_peer.take(QStringLiteral("OPENED"), 30000).startsWith(QStringLiteral("OPENED")));
        const QString wangfang = m_service.findByAccount(QStringLiteral("wangfang"))->uuid;
        m_service.msg()->readAs(wangfang, DemoChatApi::groupId(), GROUP_CHAT_WIDGET,
                                m_service.msg()->chats().last().version);
        m_sinceRead.start();
        after = markShownAfterRead(page, text, QStringLiteral("全部已读"));
        QVERIFY2(after >= 0 && after < 1000, qPrintable(afterRead(after)));
    }
};

QTEST_MAIN(tst_ChatWinDemoPeers)
#include "tst_ChatWinDemoPeers.moc"
