// The chat history window pointed at the last requested conversation, and the deletion of all
// records of a conversation: question, one server request per conversation, and what each
// outcome leaves behind.
#include <QSignalSpy>
#include <QTest>

#include <functional>

#include "PageStubs.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "pages/AlonePageManager.h"

namespace {
// Objects released with deleteLater() go away when their DeferredDelete event is handled, and
// processEvents() alone may leave such events queued when no event loop is running. They are
// therefore sent explicitly first; processEvents() then delivers whatever the deletions have
// posted.
void flushHistoryDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}
} // namespace

// The history window is a stub that notes its calls as text. Both deletion services are replaced
// by lambdas, so a test decides when the server answers and what the local store returns.
class TestAlonePageHistory : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // The hub's signals carry types of the program such as UserChatMsgType, which must be
        // registered before a QSignalSpy can record them.
        registerHubMetaTypes();
        setUserId(QStringLiteral("me"));
    }

    // Values outside the known types are pinned as well, and they are not treated alike: 0 and
    // 10002 fall to 2, whereas 20003 and 30002, which lie above the group types, give 0.
    void chatTypeToSessionType_data() {
        QTest::addColumn<int>("chatType");
        QTest::addColumn<int>("sessionType");
        QTest::newRow("one-to-one") << 10001 << 1;
        QTest::newRow("group") << 20001 << 2;
        QTest::newRow("department") << 20002 << 2;
        QTest::newRow("application") << 30001 << 3;
        QTest::newRow("unknown above") << 20003 << 0;
        QTest::newRow("unknown far above") << 30002 << 0;
        QTest::newRow("unknown below") << 10002 << 2;
        QTest::newRow("zero") << 0 << 2;
    }
    void chatTypeToSessionType() {
        QFETCH(int, chatType);
        QFETCH(int, sessionType);
        QCOMPARE(AlonePageManager::sessionTypeFor(chatType), sessionType);
    }

    // A request made while the page is loading cannot be applied yet, so the manager has to
    // remember it. When a newer one arrives before the load, the newer one counts: B is shown, not
    // A.
    void historyShowsTheLastRequestOnceLoaded() {
        StubFactoryScope stubs;
        AlonePageManager manager(&stubs.services);
        StubFactoryScope::install(manager);
        manager.showMessageManager(QStringLiteral("A"), 10001);
        StubPageWindow* w = StubPageWindow::last(QStringLiteral("history"));
        QVERIFY(w->isVisible());
        QVERIFY(w->calls.isEmpty()); // its page is still loading
        manager.showMessageManager(QStringLiteral("B"), 20001);
        QCOMPARE(StubPageWindow::created().value(QStringLiteral("history")), 1);
        emit w->sigMsgContentWebLoaded(false);
        emit w->sigMsgContentWebLoaded(true);
        QCOMPARE(w->calls.last(), QStringLiteral("setChatObject(B,20001)"));
        // Loading again, as after a reload, sets the conversation again, so the remembered request
        // must not be used up by the first load.
        emit w->sigMsgContentWebLoaded(true);
        QCOMPARE(w->calls.count(QStringLiteral("setChatObject(B,20001)")), 3);
        // The window asks to be let go. After that the next request has to make a new one, hence 2
        // windows made in total.
        emit w->deleteMessageManagerSelf();
        flushHistoryDeletes();
        QCOMPARE(manager.heldCount(QStringLiteral("history")), 0);
        manager.showMessageManager(QStringLiteral("C"), 10001);
        QCOMPARE(StubPageWindow::created().value(QStringLiteral("history")), 2);
    }

    // A row gives the two results and what must follow: calls to the local store, the notice, and
    // whether the deletion is announced.
    void deletionOutcomes_data() {
        QTest::addColumn<QString>("resultId"); // the conversation the server result names
        QTest::addColumn<bool>("serverOk");
        QTest::addColumn<bool>("localOk");
        QTest::addColumn<int>("localCalls");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("announced");
        QTest::newRow("deleted") << "g1" << true << true << 1 << "" << true;
        // When the server refuses, the local records must stay, so the local store is not called
        // at all.
        QTest::newRow("server refused")
            << "g1" << false << true << 0 << "提示|永久删除云端消息记录失败，请重试。|关闭" << false;
        // The server has deleted the records but the local store has not, so the user gets a
        // notice and no success is announced.
        QTest::newRow("local store failed")
            << "g1" << true << false << 1 << "提示|删除本地消息记录失败，请重试。|关闭" << false;
        // An ok result with an empty conversation id cannot be matched to local records. It counts
        // as a failure with its own notice, and the local store is left alone.
        QTest::newRow("result names nothing")
            << "" << true << true << 0 << "提示|永久删除消息记录失败，请重试。|关闭" << false;
    }
    void deletionOutcomes() {
        QFETCH(QString, resultId);
        QFETCH(bool, serverOk);
        QFETCH(bool, localOk);
        QFETCH(int, localCalls);
        QFETCH(QString, notice);
        QFETCH(bool, announced);
        StubFactoryScope stubs;
        Qv_PublicSignal hub;
        stubs.prompts.confirmAnswer = true;
        // A reference, so that questions asked later show up in it.
        const QStringList& asked = stubs.prompts.confirms;
        QStringList sent;
        std::function<void(const PagesChatDeleteResult&)> answer;
        // Becomes null when the object is deleted, which shows later that the manager disposed of
        // the request it was handed.
        QPointer<QObject> request;
        // Stores the callback instead of calling it, which keeps the request pending until the
        // test answers. This makes it possible to ask a second time in between.
        stubs.services.serverDeletion = [&](const QString& user, const QString& id, int type,
                                            std::function<void(const PagesChatDeleteResult&)> done) {
            sent << QStringLiteral("%1,%2,%3").arg(user, id).arg(type);
            answer = done;
            request = new QObject;
            return request.data();
        };
        QStringList local;
        stubs.services.localDeletion = [&](int sessionType, const QString& id) {
            local << QStringLiteral("%1,%2").arg(sessionType).arg(id);
            return localOk;
        };
        AlonePageManager manager(&stubs.services);
        StubFactoryScope::install(manager);
        // Opens the window on the same conversation so that its reload after a deletion can be
        // seen.
        manager.showMessageManager(QStringLiteral("g1"), 20002);
        StubPageWindow* history = StubPageWindow::last(QStringLiteral("history"));
        QSignalSpy success(&manager, &AlonePageManager::sigDeleteChatRecordSuccess);
        QSignalSpy readed(&hub, &Qv_PublicSignal::sigChatObjMsgReaded);
        QSignalSpy lastMsg(&hub, &Qv_PublicSignal::sigUpdateSimpleChatMsg);

        manager.deleteAllChatRecords(QStringLiteral("g1"), 20002);
        manager.deleteAllChatRecords(QStringLiteral("g1"), 20002); // asked again, sends nothing
        // The question comes up both times, but while the first request is pending the second
        // confirmation sends nothing, so "sent" holds one entry.
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.at(0),
                 QStringLiteral("删除消息记录|删除后将无法找回。 确定永久删除所有消息记录吗？|确定|取消"));
        QCOMPARE(sent, QStringList{QStringLiteral("me,g1,20002")});

        // The chat type 20002 of the result becomes session type 2 for the local store, which is
        // why the local call reads "2,g1".
        PagesChatDeleteResult r;
        r.ok = serverOk;
        r.chatObjId = resultId;
        r.chatType = 20002;
        answer(r);
        flushHistoryDeletes();
        QCOMPARE(local.size(), localCalls);
        if (localCalls)
            QCOMPARE(local.at(0), QStringLiteral("2,g1"));
        QCOMPARE(stubs.notices.join(QLatin1Char(';')), notice);
        QCOMPARE(success.count(), announced ? 1 : 0);
        QCOMPARE(history->calls.count(QStringLiteral("reload")), announced ? 1 : 0);
        QCOMPARE(readed.count(), announced ? 1 : 0);
        QCOMPARE(lastMsg.count(), announced ? 1 : 0);
        // at(0) is valid only when something was announced. The preview of the last message is
        // reset to empty texts of type MSG_TEXT.
        if (announced) {
            QCOMPARE(success.at(0).at(0).toString(), QStringLiteral("g1"));
            QCOMPARE(lastMsg.at(0).at(2).toString(), QString());
            QCOMPARE(lastMsg.at(0).at(3).toString(), QString());
            QCOMPARE(lastMsg.at(0).at(4).value<UserChatMsgType>(), MSG_TEXT);
        }
        // Whatever the outcome, the conversation can be deleted again.
        QVERIFY(request.isNull());
        QCOMPARE(manager.heldCount(QStringLiteral("deletions")), 0);
        // Works because the pending entry has gone; had it stayed after a failure, this call would
        // send nothing and the count would remain 1.
        manager.deleteAllChatRecords(QStringLiteral("g1"), 20002);
        QCOMPARE(sent.size(), 2);
    }

    void cancelledQuestionSendsNothing() {
        StubFactoryScope stubs;
        int sent = 0;
        stubs.prompts.confirmAnswer = false;
        // The cast to QObject* gives the lambda the return type that the service expects; a bare
        // nullptr would not.
        stubs.services.serverDeletion = [&](const QString&, const QString&, int,
                                            std::function<void(const PagesChatDeleteResult&)>) {
            ++sent;
            return static_cast<QObject*>(nullptr);
        };
        AlonePageManager manager(&stubs.services);
        StubFactoryScope::install(manager);
        manager.deleteAllChatRecords(QStringLiteral("u2"), 10001);
        QCOMPARE(sent, 0);
    }
};

QTEST_MAIN(TestAlonePageHistory)
#include "tst_AlonePageHistory.moc"
