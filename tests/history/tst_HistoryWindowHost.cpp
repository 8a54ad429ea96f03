// One history window at a time: the first request loads its conversation once the page is ready,
// a later one switches at once, a closed window is forgotten, and a double-clicked conversation
// goes to the chat window.
#include <QtTest>

#include "app/SessionValues.h"
#include "im/history/HistoryWindowHost.h"
#include "im/history/Message_manager.h"
#include "tests/login/LoginTestEnv.h"

#include <QTemporaryDir>

class TestHistoryWindowHost : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void oneWindowAtATime() {
        pointClientAt(m_dir.path(), "127.0.0.1:1");
        setApiUserId("me");
        setUserId("me");
        HistoryWindowHost& host = HistoryWindowHost::instance();
        QStringList chats;
        host.openChat = [&](UserChatWidgetType type, const QString& id) {
            chats << QString("%1 %2").arg(type).arg(id);
        };

        host.showMessageManager("zw", USER_CHAT_WIDGET);
        QPointer<Message_manager> first = host.window();
        QVERIFY(first);
        QVERIFY(first->chatObjectId().isEmpty() || first->chatObjectId() == "zw");
        QTRY_COMPARE_WITH_TIMEOUT(first->chatObjectId(), QString("zw"), 10000);

        host.showMessageManager("g1", GROUP_CHAT_WIDGET);
        QCOMPARE(host.window(), first.data());
        QCOMPARE(first->chatObjectId(), QString("g1"));

        emit first->showChatWindow(GROUP_CHAT_WIDGET, "g1");
        QCOMPARE(chats, QStringList{"20001 g1"});

        first->close();
        QVERIFY(!host.window());
        QTRY_VERIFY(first.isNull());
        host.showMessageManager("wf", USER_CHAT_WIDGET);
        QVERIFY(host.window());
        QTRY_COMPARE_WITH_TIMEOUT(host.window()->chatObjectId(), QString("wf"), 10000);
        host.closeMessagemanager();
        host.openChat = nullptr;
    }
};

QTEST_MAIN(TestHistoryWindowHost)
#include "tst_HistoryWindowHost.moc"
