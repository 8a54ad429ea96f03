// lina on the local demo service writes tasks in the task window: with 王芳 and 张伟 as principals
// and their own lines, a copy to 刘洋, "本周五" and the top priority; a weekly task for 张伟; a
// copy of T101; and T101 changed under its edit lock. Each comes back by the synchronisation.
// 刘洋 typed as a copy-to person and not picked still is one; a task without description changed
// by its end alone keeps its name. The chat menu's "转任务" opens the new-task window filled from
// the message.
#include <QtTest>

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QWebFrame>

#include "app/SessionValues.h"
#include "im/actions/ActIMSyncPrivateAllMsg.h"
#include "im/chatview/HttpPictureDownloads.h"
#include "im/chatview/MsgContentMenu.h"
#include "im/chatview/MsgContentWebView.h"
#include "im/chatview/MsgImageDownloadQueue.h"
#include "im/store/DBChatRecord.h"
#include "pages/AlonePageManager.h"
#include "pages/WorkHtmlJSMaker.h"
#include "storage/DBManager.h"
#include "sync/SyncManager.h"
#include "task/actions/ActTaskGetLockDetail.h"
#include "task/dialogs/CloneNewTask.h"
#include "task/dialogs/CreateNewTaskEx.h"
#include "task/dialogs/CreateNewTaskTool.h"
#include "task/dialogs/CreateTaskResultInfo.h"
#include "task/dialogs/CycleRule.h"
#include "task/dialogs/MgrThemeItem.h"
#include "task/dialogs/Set_task_finish_time.h"
#include "task/dialogs/TaskClock.h"
#include "task/dialogs/TaskCycleMethod.h"
#include "task/selectors/UserList.h"
#include "task/selectors/UserListEditBox.h"
#include "task/store/DBTask.h"
#include "tests/contacts/HubFixture.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/FakeDirectoryLookup.h"
#include "tests/support/FakeSessionSyncs.h"
#include "tests/support/TestStores.h"
#include "tests/support/http/HttpTestServer.h"
#include "tests/support/localservice/LocalDemoService.h"
#include "tests/support/msg/ZulTestServer.h"
#include "tests/task/dialogs/TaskDialogsTestKit.h"
#include "tests/task/dialogs/TaskEditorWait.h"
#include "ui/frame/FlowLayout.h"
#include "web/KindEditorView.h"
#include "web/WebOrigin.h"
#include "workplace/StandaloneWindowMakers.h"
#include "workplace/WorkplaceChatMenuOps.h"

#include <algorithm>

namespace {
// These must equal the ids under which the demo service keeps its people: they are sent as
// principals and copy-to persons, and compared with what the synchronisation brings back.
const QString kLina = QStringLiteral("u-0002");
const QString kZhang = QStringLiteral("u-0001");
const QString kWang = QStringLiteral("u-0003");
const QString kLiu = QStringLiteral("u-0004");
// A Wednesday: "本周五" is 4 December 18:00.
const QDateTime kDemoNow(QDate(2026, 12, 2), QTime(10, 0));

// Writes the description as the user would; the subject follows.
bool describe(CreateNewTaskEx& w, const QString& html, const QString& subject) {
    // The editor is a web page that loads on its own time, so text is set only once it is ready.
    // False means that it did not get ready or that the subject did not follow in time.
    if (!taskEditorReady(w.editor()))
        return false;
    w.editor()->setHtml(html);
    // The subject is taken from the first paragraph after the editor reports the change, hence the
    // polling. "<p>周会纪要</p>" must give "周会纪要" within five seconds.
    return QTest::qWaitFor([&] { return w.subject() == subject; }, 5000);
}

// Gives the first task window on the screen, or null if there is none, so a caller can poll it
// until the window opens. Hidden task windows are passed over.
CreateNewTaskEx* visibleTaskWindow() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<CreateNewTaskEx*>(top); w && w->isVisible())
            return w;
    return nullptr;
}

// Collects the responses of a chat sync. The action calls a plain function with an untyped
// pointer, so take() is static and casts the pointer back; the object must outlive the action that
// holds it.
struct ChatSync {
    QList<ActIMSyncPrivateAllMsgRsp> got;
    static void take(const ActIMSyncPrivateAllMsgRsp& rsp, void* self) {
        static_cast<ChatSync*>(self)->got << rsp;
    }
};
} // namespace

class tst_TaskDialogsDemo : public QObject {
    Q_OBJECT
    TestStores m_stores;
    // The page views hand their requests to a real bridge, as in the workplace.
    WorkHtmlJSMaker m_dispatchers;
    // Holds both the client's files and the service's data. It is declared before the service, so
    // the directory is removed only after the service is gone.
    QTemporaryDir m_dir;
    LocalDemoService m_service;
    // Created in initTestCase() and not with the test object, because the client must first be
    // pointed at the running service.
    std::unique_ptr<HubFixture> m_hub;
    std::unique_ptr<Qv_PublicSignal> m_signals;
    // The signed-in user's task sync; it ends before the hub does.
    SyncManager m_sync{m_stores};
    // The session's syncs the task windows are given.
    FakeSessionSyncs m_syncs{&m_sync};
    // Borrowed from DBManager, not owned. It is null until initTestCase() has set the session
    // values.
    DBTask* m_store = nullptr;
    // Grows by one entry for each creation result and is never cleared, so a submit is recognised
    // by the growth of the list and not by its content.
    QList<CreateTaskResultInfo> m_created;

    // The task the next submit of `w` creates, once the synchronisation brought it.
    QString submitAndWait(CreateNewTaskEx& w) {
        // Taken before the click, so results of earlier tests do not count. With two entries
        // already there, the wait ends when a third arrives and the window has gone.
        const int before = m_created.size();
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("pushButton_submit")), Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return m_created.size() > before && !w.isVisible(); }, 10000))
            return QString();
        // Submits are made one at a time, so the last entry belongs to this one.
        const QString id = m_created.last().taskId;
        // An empty id stands for any failure: no result, a window that stayed open, or a task sync
        // still busy after ten seconds. Callers therefore check isEmpty() first.
        return QTest::qWaitFor([&] { return m_sync.isTaskSyncIdle(); }, 10000) ? id : QString();
    }

    // Polls for up to ten seconds until the task is in the local store and passes the test. The
    // predicate should name the state being waited for, since a task stored earlier satisfies mere
    // existence at once.
    bool syncedBack(const QString& id, const std::function<bool(const TaskDetailInfo&)>& test) {
        return QTest::qWaitFor(
            [&] {
                // A new sync is started in each round, because an earlier one may have run before
                // the service had the change.
                m_sync.startSync(false, false);
                TaskDetailInfo t;
                return m_store->getTaskDetailByTaskId(id, t) && test(t);
            },
            10000);
    }

private slots:
    // Goes from the outside in: the service starts, the client is pointed at its ports, the people
    // are written, the session values are set, the store is fetched, and the first sync runs last
    // because it depends on them all.
    void initTestCase() {
        WebOrigin::setProgramDirForTest(QStringLiteral(QV_BUILD_DIR "/bin"));
        QVERIFY(m_service.start(m_dir.filePath(QStringLiteral("service"))));
        pointClientAt(m_dir.path(), m_service.http()->hostAndPort(), m_service.msg()->host(),
                      m_service.msgPort());
        m_hub = std::make_unique<HubFixture>();
        m_signals = std::make_unique<Qv_PublicSignal>();
        using namespace OrgTestData;
        QList<PersonInfo> persons;
        QList<DeptMemInfo> mems;
        // The people come from the service itself, so their ids here and there agree. They are all
        // put into one department.
        for (const DemoPerson& p : m_service.people()) {
            persons << person(p.uuid, p.nickName);
            mems << mem(p.uuid, QStringLiteral("d-0001"));
        }
        QVERIFY(m_hub->write(
            batch({dept("d-0001", LocalDemoService::companyId(), QStringLiteral("总经办"))}, persons, mems)));
        m_hub->loaded();
        // lina signs in without the login window: her token comes straight from the service, and
        // the session values are set by hand.
        const DemoPerson* lina = m_service.findByAccount(QStringLiteral("lina"));
        QVERIFY(lina);
        setApiToken(m_service.tokenFor(*lina));
        setApiUserId(kLina);
        setUserId(kLina);
        setViewedUserId(kLina);
        setCompanyId(LocalDemoService::companyId());
        setApiCompanyId(LocalDemoService::companyId());
        m_store = DBManager::instance()->taskDb();
        QVERIFY(m_store);
        // Copies each result into m_created, which submitAndWait() watches. It must be connected
        // before the first submit.
        connect(m_signals.get(), &Qv_PublicSignal::sigCreateNewTaskRes, this,
                [this](CreateTaskResultInfo& info) { m_created << info; });
        // Her tasks first, as after sign-in.
        QVERIFY(syncedBack(QStringLiteral("t-0001"), [](const TaskDetailInfo&) { return true; }));
    }

    // Follows one submit into three tasks: a parent with groupType 3, and one child with groupType
    // 4 for each principal. The children take over the parent's end and join its subject to their
    // own line.
    void twoPrincipalsWithTheirLines() {
        // Valid for this test alone. It makes the "本周五" button yield the same Friday on any day
        // the test runs.
        TaskClock::Override clock(kDemoNow);
        CreateNewTaskEx w(0, QString(), QString(), QString(), QString(), WebViewDeps{&m_dispatchers},
                          m_stores, &m_syncs, nullptr);
        w.show();
        QVERIFY(describe(w, QStringLiteral("<p>新品发布会筹备</p><p>下周三前完成各项准备</p>"),
                         QStringLiteral("新品发布会筹备")));
        w.tool()->managerBox()->addUserIds({kWang, kZhang});
        QCOMPARE(w.subTaskLines().size(), 2);
        w.subTaskLines()
            .at(0)
            ->findChild<QLineEdit*>(QStringLiteral("lineEdit"))
            ->setText(QStringLiteral("场地布置"));
        w.subTaskLines()
            .at(1)
            ->findChild<QLineEdit*>(QStringLiteral("lineEdit"))
            ->setText(QStringLiteral("嘉宾邀请"));
        w.tool()->memberBox()->addUserIds({kLiu});
        w.tool()->button("thisWeek_btn")->click();
        // The menu entry is picked by position, and index 3 must come back as priority 3.
        w.tool()->button("pushButton_Priority")->menu()->actions().at(3)->trigger();
        const QString id = submitAndWait(w);
        QVERIFY(!id.isEmpty());

        const QDateTime friday(QDate(2026, 12, 4), QTime(18, 0));
        // Waiting for groupType 3 and not just for the id makes sure that the checks below read
        // the task as the service holds it.
        QVERIFY(syncedBack(id, [](const TaskDetailInfo& t) { return t.groupType == 3; }));
        TaskDetailInfo main;
        QVERIFY(m_store->getTaskDetailByTaskId(id, main));
        QCOMPARE(main.name, QStringLiteral("新品发布会筹备"));
        QCOMPARE(main.groupType, 3);
        QCOMPARE(main.priority, 3);
        QCOMPARE(main.planEndDate, friday);
        QVERIFY(main.partners.contains(kLiu));
        QVERIFY(!main.partners.contains(kWang)); // principals stay principals
        // Her list of the tasks she gave out, as the task page's loader reads it, shows it.
        TaskListPage given;
        QVERIFY(m_store->getTaskMainList(TASK_LIST_SUBMIT_BY_ME, 50, 0, 0, &given));
        QVERIFY(std::any_of(given.list.cbegin(), given.list.cend(),
                            [&](const ActTaskListItem& i) { return i.uuid == id; }));
        QList<ActTaskListItem> children;
        // The children may arrive in a later round than the parent, so they are polled for on
        // their own.
        QVERIFY(QTest::qWaitFor(
            [&] {
                // Emptied in each round, so that a count of two comes from a single read.
                children.clear();
                m_sync.startSync(false, false);
                return m_store->getTaskChildList(id, children) && children.size() == 2;
            },
            10000));
        QStringList lines;
        for (const ActTaskListItem& c : children) {
            // Joining name and principal checks that each line went to the right person, for
            // example "新品发布会筹备——嘉宾邀请@u-0001".
            lines << c.name + QLatin1Char('@') + c.managerId;
            QCOMPARE(c.groupType, 4);
            QCOMPARE(c.planEndDate, friday);
        }
        // Makes the comparison independent of the order in which the store returns the children.
        // By character code "嘉" sorts before "场", so the second line typed is the first one
        // expected.
        lines.sort();
        QCOMPARE(lines, (QStringList{QStringLiteral("新品发布会筹备——嘉宾邀请@") + kZhang,
                                     QStringLiteral("新品发布会筹备——场地布置@") + kWang}));
    }

    // The rule is chosen in the dialog, stored as a cron expression plus a lifecycle, and turned
    // back into words after the sync. The words must be the same at both ends.
    void aWeeklyTaskComesBackWithItsRule() {
        TaskClock::Override clock(kDemoNow);
        CreateNewTaskEx w(0, QString(), QString(), QString(), QString(), WebViewDeps{&m_dispatchers},
                          m_stores, &m_syncs, nullptr);
        w.show();
        QVERIFY(describe(w, QStringLiteral("<p>周会纪要</p>"), QStringLiteral("周会纪要")));
        w.tool()->managerBox()->addUserIds({kZhang});
        w.tool()->button("pushButton_repeat")->click();
        // The click on the repeat button hands nothing back, so the open dialog is looked for
        // among the top-level windows.
        Set_task_finish_time* d = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<Set_task_finish_time*>(top); s && s->isVisible())
                d = s;
        QVERIFY(d);
        d->cycleMethod()->buttonAt(2)->click();
        // Only Wednesday is clicked, yet the rule names Monday too: Monday is already ticked when
        // the weekly page opens.
        named<QCheckBox>(d, "wednesday_checkBox")->click();
        named<QPushButton>(d, "stft_confirm_btn")->click();
        QCOMPARE(w.tool()->periodLabelText(), QStringLiteral("每周一三9:00-18:00"));
        const QString id = submitAndWait(w);
        QVERIFY(!id.isEmpty());
        QVERIFY(syncedBack(id, [](const TaskDetailInfo& t) { return t.groupType == 1; }));
        TaskDetailInfo t;
        QVERIFY(m_store->getTaskDetailByTaskId(id, t));
        // Weekdays count from Sunday as 1, so "2,4" is Monday and Wednesday, at 9:00. The
        // lifecycle of 9 hours is 32400000 milliseconds and leads to the end at 18:00.
        QCOMPARE(t.cronExpression, QStringLiteral("0 0 9 ? * 2,4"));
        QCOMPARE(t.lifecycle, qint64(9 * 3600000));
        QString words;
        // Builds the words from the stored values alone, so a rule that lost something on its way
        // would read differently from the label checked above.
        QVERIFY(describeCronExpression(t.cronExpression, words, t.lifecycle));
        QCOMPARE(words, QStringLiteral("每周一三9:00-18:00"));
        QCOMPARE(t.managerId, kZhang);
    }

    // Expects T101 under its first name. Qt Test runs the slots in the order they are declared, so
    // this must stay ahead of t101ChangedUnderItsLock(), which renames that task.
    void aCopyOfT101() {
        CloneNewTask clone(QStringLiteral("t-0001"), 3, WebViewDeps{&m_dispatchers}, m_stores, &m_syncs);
        // The window is not there as soon as the object is built, so it is waited for.
        QTRY_VERIFY(clone.window());
        CreateNewTaskEx* w = clone.window();
        QCOMPARE(w->windowTitle(), QStringLiteral("新建任务：年度预算编制"));
        QVERIFY(taskEditorReady(w->editor()));
        // The copied description can reach the editor after the editor is ready. Submitting before
        // that could send the copy without it.
        QTRY_VERIFY(w->editor()->getHtml().contains(QStringLiteral("请按计划推进")));
        const QString id = submitAndWait(*w);
        QVERIFY(!id.isEmpty());
        // Original and copy bear the same name, so only a different id shows that a new task was
        // made.
        QVERIFY(id != QStringLiteral("t-0001"));
        QVERIFY(
            syncedBack(id, [](const TaskDetailInfo& t) { return t.name == QStringLiteral("年度预算编制"); }));
        TaskDetailInfo copy;
        QVERIFY(m_store->getTaskDetailByTaskId(id, copy));
        QCOMPARE(copy.priority, 3);
        QCOMPARE(copy.managerId, kLina);
    }

    // Fetches the task together with its lock key, fills a window in modify mode from that
    // response, changes the text and submits. The task must keep its kind and priority.
    void t101ChangedUnderItsLock() {
        // Receives the lock response. It is copied, so it can be read after the callback has
        // returned, and the counter goes up after the copy, so a count of 1 means that rsp is
        // filled.
        struct Locked {
            int calls = 0;
            ActTaskGetLockDetailRsp rsp;
            static void take(ActTaskGetLockDetailRsp* r, void* self) {
                static_cast<Locked*>(self)->rsp = *r;
                ++static_cast<Locked*>(self)->calls;
            }
        } locked;
        ActTaskGetLockDetail lock(m_stores);
        QVERIFY(lock.startAsync(QStringLiteral("t-0001"), &Locked::take, &locked));
        QTRY_COMPARE(locked.calls, 1);
        QVERIFY2(locked.rsp.isSucced, qPrintable(locked.rsp.msg));
        // A reference into the stored response, not a copy, so `locked` has to stay unchanged
        // while the window is being filled.
        const TaskDetailInfo& t = locked.rsp.task;
        CreateNewTaskEx w(1, t.uuid, t.showId, t.status, locked.rsp.lockKey, WebViewDeps{&m_dispatchers},
                          m_stores, &m_syncs, nullptr);
        // Set up before the submit, so that the closing cannot be missed.
        QSignalSpy closed(&w, &CreateNewTaskEx::winClosed);
        w.setDescription(t.detail);
        w.setSummary(t.summary);
        w.show();
        w.setFollowers(t.followers);
        w.setTaskKind(t.groupType);
        w.setSubject(t.name);
        w.setPriority(t.priority);
        // The task's own times and rule are handed back as they came, so that submitting does not
        // change them.
        w.setTaskTime(t.planStartDate, t.planEndDate, t.cronExpression, t.lifecycle, 0, 2);
        w.setManagers({t.managerId});
        w.setMembers(t.partners.keys());
        w.setWindowTitleText(QStringLiteral("修改任务：") + t.name);
        w.setOperationName(QStringLiteral("修改任务："));
        // Replaces the text filled in above. The subject set from the task gives way to the new
        // first paragraph.
        QVERIFY(describe(w, QStringLiteral("<p>年度预算编制（修订）</p><p>预算上调一成</p>"),
                         QStringLiteral("年度预算编制（修订）")));
        // submitAndWait() is not used because it waits for a creation result; for a change, the
        // closing of the window is the sign that it is done.
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("pushButton_submit")), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 10000);
        // Closing after a successful change must not look like a cancelled one, so no request to
        // give up the lock may have reached the service.
        QVERIFY(m_service.http()
                    ->requestsTo(QStringLiteral("/qtask/api/task/give_up_modify_lock/t-0001.json"))
                    .isEmpty());
        QVERIFY(syncedBack(QStringLiteral("t-0001"), [](const TaskDetailInfo& x) {
            return x.name == QStringLiteral("年度预算编制（修订）");
        }));
        TaskDetailInfo changed;
        QVERIFY(m_store->getTaskDetailByTaskId(QStringLiteral("t-0001"), changed));
        QCOMPARE(changed.groupType, 3);
        QCOMPARE(changed.priority, t.priority);
    }

    // 刘洋 typed into 添加抄送人 and not picked from the list (it was closed with Escape) is a
    // copy-to person of the task on the service.
    void aTypedCopyToReachesThatPerson() {
        CreateNewTaskEx w(0, QString(), QString(), QString(), QString(), WebViewDeps{&m_dispatchers},
                          m_stores, &m_syncs, nullptr);
        w.show();
        QVERIFY(describe(w, QStringLiteral("<p>渠道周报汇总</p>"), QStringLiteral("渠道周报汇总")));
        UserListEditBox* copyTo = w.tool()->memberBox();
        // With no person added yet, the first item of the flow layout is the input field itself.
        auto* edit = qobject_cast<QLineEdit*>(copyTo->flowLayout()->itemAt(0)->widget());
        QVERIFY(edit);
        edit->insert(QStringLiteral("刘洋"));
        // The key goes to the suggestion list, which closes without a person being picked. The
        // typed name is then all that the submit has to go on.
        QTest::keyClick(copyTo->suggestionList(), Qt::Key_Escape);
        QVERIFY(!copyTo->suggestionList()->isVisible());
        const QString id = submitAndWait(w);
        QVERIFY(!id.isEmpty());
        // The service must hold the id of 刘洋, so the typed name has to be resolved to a person.
        QVERIFY(syncedBack(id, [](const TaskDetailInfo& t) { return t.partners.contains(kLiu); }));
    }

    // A task whose description is empty, changed in 修改任务 by its end alone: the editor opens
    // with the subject as its first line and the task keeps its name.
    void modifyingOnlyTheEndKeepsTheSubject() {
        TaskClock::Override clock(kDemoNow);
        QString id;
        {
            // The inner block destroys the creating window before the modify window is opened, so
            // the two never exist together.
            CreateNewTaskEx w(0, QString(), QString(), QString(), QString(), WebViewDeps{&m_dispatchers},
                              m_stores, &m_syncs, nullptr);
            w.show();
            QVERIFY(taskEditorReady(w.editor()));
            // Sets the subject directly and leaves the editor alone, which gives a task with a
            // name and no description.
            w.setSubject(QStringLiteral("无说明的任务"));
            id = submitAndWait(w);
        }
        QVERIFY(!id.isEmpty());
        QVERIFY(syncedBack(id, [](const TaskDetailInfo&) { return true; }));
        struct Locked {
            int calls = 0;
            ActTaskGetLockDetailRsp rsp;
            static void take(ActTaskGetLockDetailRsp* r, void* self) {
                static_cast<Locked*>(self)->rsp = *r;
                ++static_cast<Locked*>(self)->calls;
            }
        } locked;
        ActTaskGetLockDetail lock(m_stores);
        QVERIFY(lock.startAsync(id, &Locked::take, &locked));
        QTRY_COMPARE(locked.calls, 1);
        QVERIFY2(locked.rsp.isSucced, qPrintable(locked.rsp.msg));
        const TaskDetailInfo& t = locked.rsp.task;
        // Guards the premise: if the description already held the name, finding it in the editor
        // below would prove nothing.
        QVERIFY(!t.detail.contains(QStringLiteral("无说明的任务")));
        // As the modify opener fills the window.
        CreateNewTaskEx w(1, t.uuid, t.showId, t.status, locked.rsp.lockKey, WebViewDeps{&m_dispatchers},
                          m_stores, &m_syncs, nullptr);
        QSignalSpy closed(&w, &CreateNewTaskEx::winClosed);
        w.setDescription(t.detail);
        w.setSummary(t.summary);
        w.show();
        w.setFollowers(t.followers);
        w.setTaskKind(t.groupType);
        w.setSubject(t.name);
        w.setPriority(t.priority);
        w.setTaskTime(t.planStartDate, t.planEndDate, t.cronExpression, t.lifecycle, 0, 2);
        w.setManagers({t.managerId});
        w.setMembers(t.partners.keys());
        w.setWindowTitleText(QStringLiteral("修改任务：") + t.name);
        w.setOperationName(QStringLiteral("修改任务："));
        QVERIFY(taskEditorReady(w.editor()));
        // The editor must hold the subject and nothing else. Trimming drops line ends that the
        // editor may add around the text.
        QTRY_VERIFY(w.editor()->getPlainText().trimmed() == QStringLiteral("无说明的任务"));
        // The single change made here. On the fixed Wednesday it moves the end to Friday 4
        // December 18:00.
        w.tool()->button("thisWeek_btn")->click();
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("pushButton_submit")), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 10000);
        const QDateTime friday(QDate(2026, 12, 4), QTime(18, 0));
        // The task has been in the store since its creation, so the wait is for the new end and
        // not for the id.
        QVERIFY(syncedBack(id, [&](const TaskDetailInfo& x) { return x.planEndDate == friday; }));
        TaskDetailInfo changed;
        QVERIFY(m_store->getTaskDetailByTaskId(id, changed));
        QCOMPARE(changed.name, QStringLiteral("无说明的任务"));
    }

    // Takes a real message from the service through the local store and the chat view to the menu
    // entry, then checks that the window's subject and text come from that message.
    void theChatMenuOpensTheWindowFilled() {
        FakeDirectoryLookup names;
        AlonePageManager pages;
        HttpPictureDownloads http;
        MsgImageDownloadQueue pictures(http);
        // Registers the real window makers with the page manager, so that the menu entry can open
        // a task window as it does in the program.
        registerStandaloneWindowMakers(pages.windows(), WebViewDeps{&m_dispatchers}, names, pictures, nullptr,
                                       m_syncs, m_stores);
        // The program's own steps of the message menu.
        WorkplaceChatMenuOps menuOps(m_stores);
        // Declared before the action, so that it is still alive whenever the action reports.
        ChatSync sync;
        ActIMSyncPrivateAllMsg act;
        act.setParam({kLina, 0, 1}, &ChatSync::take, &sync);
        act.start();
        QTRY_VERIFY_WITH_TIMEOUT(!sync.got.isEmpty(), 5000);
        QVERIFY(sync.got.first().success);
        DBChatRecord* chats = DBManager::instance()->chatRecordDb();
        QList<ActRecordInfo> fresh;
        // The menu is later given the id of a message and not its text, so the records must be in
        // the store first.
        QVERIFY(chats->updateRecordForSync(sync.got.first().records, 1, fresh));
        ActRecordInfo text;
        // Looks for a message of type 1 with text and no picture. There is no early exit, so the
        // last match wins; with no match the id stays empty and the check below fails.
        for (const ActRecordInfo& r : sync.got.first().records)
            if (r.recordType == 1 && !r.body.isEmpty() && !r.body.contains(QStringLiteral("<img")))
                text = r;
        QVERIFY(!text.id.isEmpty());

        MsgContentWebView view({WebViewDeps{}, names, pictures, m_stores, &menuOps});
        QSignalSpy loaded(&view, &MsgContentWebView::sigMsgContentWebLoaded);
        // The page may have loaded before the spy was connected. Asking isLoaded() first avoids
        // waiting for a signal that has already been sent.
        QVERIFY(view.isLoaded() || loaded.wait(10000));
        // The first call tells the menu which message was hit and the second opens it for that
        // message, so they must come in this order before the actions are read.
        view.contentMenu()->slotRightClickedOnMsg(text.id, MSG_TEXT, text.chatObjectId, USER_CHAT_WIDGET);
        view.contentMenu()->slotRightClicked();
        QAction* toTask = nullptr;
        for (QAction* a : view.contentMenu()->menu()->actions())
            if (a->text() == QStringLiteral("转任务"))
                toTask = a;
        QVERIFY(toTask);
        toTask->trigger();
        CreateNewTaskEx* w = nullptr;
        // The assignment sits inside the polled condition, so w holds the window as soon as one is
        // visible.
        QTRY_VERIFY((w = visibleTaskWindow()) != nullptr);
        QVERIFY(w->windowTitle().startsWith(QStringLiteral("新建任务：")));
        // Needed for the next check: every string contains the empty string, so an empty subject
        // would pass it.
        QVERIFY(!w->subject().isEmpty());
        QVERIFY(text.body.contains(w->subject()));
        QVERIFY(taskEditorReady(w->editor()));
        QTRY_VERIFY(w->editor()->getHtml().contains(w->subject()));
        w->close();
    }
};

// Supplies main() and runs the slots in the order of declaration, which the tests on T101 rely on.
QTEST_MAIN(tst_TaskDialogsDemo)
#include "tst_TaskDialogsDemo.moc"
