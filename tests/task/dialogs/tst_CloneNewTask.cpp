// Cloning a stored task into a prefilled new-task window: the setters it fills, the parent's
// own kind, and what happens when the task or its parent cannot be read.
#include <QtTest>

#include <QTemporaryDir>

#include "task/dialogs/CloneNewTask.h"
#include "task/dialogs/CreateNewTaskEx.h"
#include "task/dialogs/CreateNewTaskTool.h"
#include "task/selectors/UserListEditBox.h"
#include "tests/support/TestStores.h"
#include "tests/task/TaskActionTestEnv.h"
#include "tests/task/dialogs/TaskDialogsTestKit.h"
#include "web/WebOrigin.h"

namespace {
// The name is built from the id, so c1 gives the title and subject the tests look for. An empty
// parent means a top-level task. Kind and parent are what vary between the stored tasks; the other
// fields are the same for all.
TaskDetailInfo storedTask(const QString& id, const QString& parent, int groupType) {
    TaskDetailInfo t;
    t.uuid = id;
    t.showId = QStringLiteral("T-") + id;
    t.name = QStringLiteral("复制的") + id;
    t.detail = QStringLiteral("<p>说明</p>");
    t.summary = QStringLiteral("说明");
    t.groupType = groupType;
    t.status = QStringLiteral("RUNNING");
    t.parentUuid = parent;
    t.creatorId = QStringLiteral("u-me");
    t.managerId = QStringLiteral("u-me");
    t.priority = 3;
    t.version = 1;
    return t;
}
} // namespace

// initTestCase signs in, stores four tasks and scripts refusals for two ids that are not stored.
// Each test then starts a CloneNewTask through clone(), which returns once there is a window or
// winClosed has come. A readable task ends in a filled CreateNewTaskEx; an unreadable task or
// parent ends in a message box and no window.
class tst_CloneNewTask : public QObject {
    Q_OBJECT
    TestStores m_stores;
    QTemporaryDir m_dir;
    HttpTestServer m_server;
    // Set by the sign-in and not deleted here.
    DBTask* m_store = nullptr;

    // Keeps a clone together with the spy on its end. Members are destroyed in reverse order, so
    // the spy goes before the clone it watches. Through operator-> a test writes c->window() for
    // the clone, and c.ended for the spy.
    struct CloneRun {
        std::unique_ptr<CloneNewTask> clone;
        std::unique_ptr<QSignalSpy> ended;
        CloneNewTask* operator->() const { return clone.get(); }
    };

    // Runs a clone to its window or its end.
    CloneRun clone(const QString& id, int groupType) {
        CloneRun run;
        run.clone = std::make_unique<CloneNewTask>(id, groupType, WebViewDeps{}, m_stores, nullptr);
        // The spy can attach only once the object exists, so it sees the ends told after the
        // constructor.
        run.ended = std::make_unique<QSignalSpy>(run.clone.get(), &CloneNewTask::winClosed);
        // QTRY_VERIFY leaves with a plain return when it fails, which a function returning
        // CloneRun doesn't allow; the void lambda takes that return. After a timeout the run is
        // still handed back, and the test goes on to its own checks.
        [&] { QTRY_VERIFY(run->window() || !run.ended->isEmpty()); }();
        return run;
    }

private slots:
    void initTestCase() {
        WebOrigin::setProgramDirForTest(QStringLiteral(QV_BUILD_DIR "/bin"));
        QVERIFY(m_server.start());
        m_store = signInForTaskTests(m_dir.path(), m_server);
        QVERIFY(m_store);
        // Parent and child have different kinds, 3 and 4, so a mix-up of the two shows in
        // parentTaskType().
        TaskDetailInfo parent = storedTask(QStringLiteral("p1"), QString(), 3);
        TaskDetailInfo child = storedTask(QStringLiteral("c1"), QStringLiteral("p1"), 4);
        child.cronExpression = QStringLiteral("0 0 9 ? * 2-6");
        // Nine hours in milliseconds, 32400000, the span from 9:00 to 18:00.
        child.lifecycle = 9 * 3600000;
        child.planStartDate = QDateTime(QDate(2026, 3, 2), QTime(9, 0));
        child.planEndDate = QDateTime(QDate(2099, 12, 31), QTime(18, 0));
        child.partners.insert(QStringLiteral("u-2"), QStringLiteral("王芳"));
        TaskAttachInfo file;
        file.uuid = QStringLiteral("f-1");
        file.name = QStringLiteral("方案.docx");
        file.size = 2048;
        file.url = QStringLiteral("http://files/f-1");
        child.attachments << file;
        // Stored itself, but its parent p-gone is not, so the parent has to be asked from the
        // server, which refuses it below.
        TaskDetailInfo orphan = storedTask(QStringLiteral("o1"), QStringLiteral("p-gone"), 0);
        TaskDetailInfo alone = storedTask(QStringLiteral("a1"), QString(), 3);
        QHash<QString, TaskDetailInfo> all{
            {parent.uuid, parent}, {child.uuid, child}, {orphan.uuid, orphan}, {alone.uuid, alone}};
        QVERIFY(m_store->syncTask(all, nullptr, false));
        m_server.script(QStringLiteral("/qtask/api/task/detail/p-gone.json"),
                        HttpTestReply::json(R"({"result":-1,"msg":"任务不存在或已删除"})"));
        m_server.script(QStringLiteral("/qtask/api/task/detail/nothing.json"),
                        HttpTestReply::json(R"({"result":-1,"msg":"任务不存在或已删除"})"));
    }

    void fillsTheWindowFromTheTask() {
        auto c = clone(QStringLiteral("c1"), 4);
        CreateNewTaskEx* w = c->window();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->mode(), 0);
        QCOMPARE(w->windowTitle(), QStringLiteral("新建任务：复制的c1"));
        QCOMPARE(w->subject(), QStringLiteral("复制的c1"));
        QCOMPARE(w->summary(), QStringLiteral("说明"));
        QCOMPARE(w->parentTaskId(), QStringLiteral("p1"));
        QCOMPARE(w->parentTaskType(), 3); // the parent's kind, not the clone's
        QCOMPARE(w->tool()->priority(), 3);
        QVERIFY(w->tool()->timing().hasCycle);
        QCOMPARE(w->tool()->timing().cronExpression, QStringLiteral("0 0 9 ? * 2-6"));
        QCOMPARE(w->tool()->timing().startTime, QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        QVERIFY(!w->tool()->timing().isNotice);
        QCOMPARE(w->tool()->attachments().size(), 1);
        QCOMPARE(w->tool()->attachments().first().id, QStringLiteral("f-1"));
        QCOMPARE(w->tool()->attachments().first().fileSize, qint64(2048));
        QCOMPARE(w->tool()->attachments().first().path, QStringLiteral("http://files/f-1"));
        // This server isn't cleared between tests, so zero holds only while this test runs before
        // any that sends a request. Qt Test runs the slots in the order they are declared.
        QCOMPARE(m_server.requestCount(), 0); // both from the store
    }

    // Compares with the count taken at the start, so it doesn't depend on what earlier tests sent.
    void withoutParentNoParentIsAsked() {
        const int before = m_server.requestCount();
        auto c = clone(QStringLiteral("a1"), 3);
        QVERIFY(c->window());
        QVERIFY(c->window()->parentTaskId().isEmpty());
        // The task's own kind is 3; without a parent the parent kind stays 0 and isn't filled from
        // the clone.
        QCOMPARE(c->window()->parentTaskType(), 0); // not a sub-task of anything
        QVERIFY(c->window()->tool()->attachments().isEmpty());
        QCOMPARE(m_server.requestCount(), before);
    }

    void everyCloseEndsTheClone() {
        auto c = clone(QStringLiteral("a1"), 0);
        // The window deletes itself after closing, so it is watched through a QPointer. winClosed
        // comes during close(), before the deletion.
        const QPointer<CreateNewTaskEx> w(c->window());
        w->close();
        QCOMPARE(c.ended->count(), 1);
        QTRY_VERIFY(w.isNull()); // deleted through the event loop
    }

    // o1 is read from the store and fails at its parent; nothing is not stored, so it fails at the
    // task itself. Both must end in the same way.
    void unreadableTasksEndWithABox_data() {
        QTest::addColumn<QString>("taskId");
        QTest::newRow("its parent is gone") << "o1";
        QTest::newRow("the task is gone") << "nothing";
    }
    void unreadableTasksEndWithABox() {
        QFETCH(QString, taskId);
        // Must exist before the clone starts: the failure raises a modal box, which would
        // otherwise wait for a click.
        ModalBoxAnswerer boxes;
        auto c = clone(taskId, 0);
        QTRY_COMPARE(c.ended->count(), 1);
        QVERIFY(!c->window());
        QCOMPARE(boxes.count(), 1);
        // The text joins the dialog's own words with the msg the server sent.
        QVERIFY(boxes.lastHas(QStringLiteral("任务信息获取失败！任务不存在或已删除")));
        QVERIFY(boxes.lastHas(QStringLiteral("提示：")));
    }
};

QTEST_MAIN(tst_CloneNewTask)
#include "tst_CloneNewTask.moc"
