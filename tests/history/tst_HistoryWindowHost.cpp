// One history window at a time: the first request loads its conversation once the page is ready,
// a later one switches at once, a closed window is forgotten, and a double-clicked conversation
// goes to the chat window through the contacts hub. The windows it makes delete through the
// program's history services.
#include <QtTest>

#include "app/MediaCache.h"
#include "app/SessionValues.h"
#include "im/chatview/MsgContentWebView.h"
#include "im/chatview/MsgScriptNotifyManager.h"
#include "im/history/HistoryWindowHost.h"
#include "im/history/Message_manager.h"
#include "im/history/Message_show.h"
#include "tests/contacts/HubFixture.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/FakeHistoryOps.h"
#include "tests/support/FakePictureDownloads.h"
#include "tests/support/TestStores.h"

#include <QTemporaryDir>

#include <memory>

class TestHistoryWindowHost : public QObject {
    Q_OBJECT
    // The stores the code under test reads, held as the program's sign-in holds them.
    TestStores m_stores;
    QTemporaryDir m_dir;

private slots:
    void oneWindowAtATime() {
        HubFixture hub;
        Im_UserListManager* contacts = hub.make();
        pointClientAt(m_dir.path(), "127.0.0.1:1");
        setApiUserId("me");
        setUserId("me");
        qRegisterMetaType<UserChatWidgetType>("UserChatWidgetType");
        QSignalSpy chats(contacts, &Im_UserListManager::sigChatTo);
        FakeHistoryOps ops;
        FakePictureDownloads pictures;
        auto host = std::make_unique<HistoryWindowHost>(
            ChatViewContext{WebViewDeps{}, hub.names, pictures.queue, m_stores}, &ops);
        QCOMPARE(HistoryWindowHost::instance(), host.get());

        host->showMessageManager("zw", USER_CHAT_WIDGET);
        QPointer<Message_manager> first = host->window();
        QVERIFY(first);
        QVERIFY(first->chatObjectId().isEmpty() || first->chatObjectId() == "zw");
        QTRY_COMPARE_WITH_TIMEOUT(first->chatObjectId(), QString("zw"), 10000);
        // Its transcript fetches a picture through the downloads the host was given.
        const QString picture = QStringLiteral("http://127.0.0.1:1/history/p.png");
        QFile::remove(imageCachePath(picture));
        first->page()->view()->jsObject()->imageDoubleClick(picture);
        QCOMPARE(pictures.requests.size(), 1);
        QCOMPARE(pictures.requests.first().url, picture);
        pictures.requests.first().done(false);

        host->showMessageManager("g1", GROUP_CHAT_WIDGET);
        QCOMPARE(host->window(), first.data());
        QCOMPARE(first->chatObjectId(), QString("g1"));

        emit first->showChatWindow(GROUP_CHAT_WIDGET, "g1");
        QCOMPARE(chats.count(), 1);
        QCOMPARE(chats.at(0).at(0).value<UserChatWidgetType>(), GROUP_CHAT_WIDGET);
        QCOMPARE(chats.at(0).at(1).toString(), QString("g1"));
        first->getMessLogOperate(MoDelete);
        QCOMPARE(ops.deletions, QStringList{"g1 20001"});

        first->close();
        QVERIFY(!host->window());
        QTRY_VERIFY(first.isNull());
        host->showMessageManager("wf", USER_CHAT_WIDGET);
        QVERIFY(host->window());
        QTRY_COMPARE_WITH_TIMEOUT(host->window()->chatObjectId(), QString("wf"), 10000);
        // The window goes with its host.
        QPointer<Message_manager> last = host->window();
        host.reset();
        QVERIFY(!HistoryWindowHost::instance());
        QTRY_VERIFY(last.isNull());
    }
};

QTEST_MAIN(TestHistoryWindowHost)
#include "tst_HistoryWindowHost.moc"
