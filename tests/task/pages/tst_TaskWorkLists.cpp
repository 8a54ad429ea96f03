// The five lists of the task work page: kept items on a tab switch, the sizes a refresh asks
// for, results for a user no longer viewed, read marks with the ids the server adds, another
// user's zero counts, sort keys, and a page deleted while its loads still run.

#include <QElapsedTimer>
#include <QFrame>
#include <QPointer>
#include <QPushButton>

#include "pages/AlonePageManager.h"
#include "pages/WorkHtmlJS.h"
#include "pages/WorkHtmlJSMaker.h"
#include "task/dialogs/CreateNewTaskEx.h"
#include "task/dialogs/TaskTemplateBridge.h"
#include "task/pages/TaskDetailPageItem.h"
#include "task/pages/TaskTabItemGetList.h"
#include "task/pages/TaskWorkForm.h"
#include "task/pages/diagram/QuorTargetWidget.h"
#include "tests/support/FakeContactPersons.h"
#include "tests/support/LookCheck.h"
#include "tests/task/pages/ShippedTaskPage.h"
#include "tests/task/pages/TaskPagesTestEnv.h"

#include <QUrlQuery>

namespace {
const QString kListPath = QStringLiteral("/qtask/api/v2/task/list.json");

QString sentValue(const HttpTestRequest& r, const char* name) {
    const QString v = r.formValue(QLatin1String(name));
    return v.isEmpty() ? r.queryValue(QLatin1String(name)) : v;
}

bool idle(const TaskWorkForm& f) {
    for (int k = 0; k < TaskWorkForm::kKinds; ++k)
        if (f.isLoading(k))
            return false;
    return true;
}

// The page on fake pages with the lists of `vuid`, loaded.
bool showLists(TaskWorkForm& form, FakePage& list, FakePage& detail, const QString& vuid) {
    list.attach(form.listPage());
    detail.attach(form.detailPage());
    form.slotViewOtherTask(vuid);
    QElapsedTimer t;
    t.start();
    while (!idle(form) && t.elapsed() < 5000)
        QTest::qWait(10);
    return idle(form);
}
} // namespace

class tst_TaskWorkLists : public QObject {
    Q_OBJECT
    // The page views hand their requests to a real bridge, as in the workplace.
    WorkHtmlJSMaker m_dispatchers;
    std::unique_ptr<TaskPagesEnv> m_env;
    FakeContactPersons m_people;

private slots:
    void initTestCase() { m_env = std::make_unique<TaskPagesEnv>(); }
    void cleanupTestCase() { m_env.reset(); }
    void init() { m_env->reset(); }

    void tabSwitchShowsKeptItems() {
        TaskDetailInfo followed = TaskPagesEnv::task("f1", "u-x");
        followed.followers.insert("u-me", "我");
        QVERIFY(m_env->add(TaskPagesEnv::task("a1")) && m_env->add(TaskPagesEnv::task("a2")) &&
                m_env->add(followed));
        TaskWorkForm form(WebViewDeps{&m_dispatchers}, m_people, m_env->stores(), nullptr);
        FakePage list, detail;
        list.attach(form.listPage());
        detail.attach(form.detailPage());
        form.slotViewOtherTask("u-me"); // the own lists, from the start
        QTRY_VERIFY(idle(form));
        QCOMPARE(form.taskList(TASK_LIST_CHARGE_BY_ME).size(), 2);
        QCOMPARE(form.focusTaskId(TASK_LIST_CHARGE_BY_ME),
                 form.taskList(TASK_LIST_CHARGE_BY_ME).first().uuid);
        QCOMPARE(form.detailPage()->taskId(), form.focusTaskId(TASK_LIST_CHARGE_BY_ME));

        list.answers.insert("getFocusScroll(0,1)", QStringLiteral(R"({"focus":"a2","scroll":120})"));
        list.clear();
        form.slotTaskTabTryToSelect("attention");
        QCOMPARE(form.currentListType(), int(TASK_LIST_FOLLOW_BY_ME));
        QCOMPARE(form.scrollPos(TASK_LIST_CHARGE_BY_ME), 120);
        QVERIFY(idle(form)); // shown from what was kept, no load
        const QJsonObject shown = list.last("getList").object();
        QCOMPARE(shown.value("cur_tab").toString(), QStringLiteral("attention"));
        QCOMPARE(shown.value("tasks").toArray().at(0).toObject().value("id").toString(),
                 QStringLiteral("f1"));
        list.answers.insert("getFocusScroll(0,1)", QStringLiteral(R"({"focus":"f1","scroll":7})"));
        form.slotTaskTabTryToSelect("responsible");
        QCOMPARE(list.last("setFocusScroll").object().value("scroll").toInt(), 120);
        form.slotTaskTabTryToSelect("nonsense");
        QCOMPARE(form.currentListType(), int(TASK_LIST_CHARGE_BY_ME));
    }

    void refreshAsksForWhatIsLoaded_data() {
        QTest::addColumn<int>("loaded");
        QTest::addColumn<int>("asked");
        QTest::newRow("120 loaded") << 120 << 120;
        QTest::newRow("10 loaded") << 10 << 50;
    }
    void refreshAsksForWhatIsLoaded() {
        QFETCH(int, loaded);
        QFETCH(int, asked);
        m_env->server.respond(kListPath, [loaded](const HttpTestRequest& req) {
            const bool charge = sentValue(req, "type") == QLatin1String("chargeByMe");
            return TaskPagesEnv::listReply(sentValue(req, "type"), charge ? loaded : 0,
                                           charge ? loaded + 5 : 0);
        });
        TaskWorkForm form(WebViewDeps{&m_dispatchers}, m_people, m_env->stores(), nullptr);
        FakePage list, detail;
        list.attach(form.listPage());
        detail.attach(form.detailPage());
        form.slotViewOtherTask("u-other");
        QTRY_VERIFY(idle(form));
        QCOMPARE(form.taskList(TASK_LIST_CHARGE_BY_ME).size(), loaded);
        QCOMPARE(list.last("updateTaskNum").object().value("responsible").toInt(), loaded + 5);
        m_env->server.clear();
        m_env->server.respond(kListPath,
                              [](const HttpTestRequest&) { return TaskPagesEnv::listReply("x", 0, 0); });
        form.slotRefreshTaskListForOther();
        QTRY_COMPARE(m_env->server.requestsTo(kListPath).size(), 5);
        QTRY_VERIFY(idle(form));
        QString end;
        for (const HttpTestRequest& r : m_env->server.requestsTo(kListPath))
            if (sentValue(r, "type") == QLatin1String("chargeByMe"))
                end = sentValue(r, "end");
        QCOMPARE(end, QString::number(asked));
        // Refreshing the own lists does not answer for another user's.
        m_env->server.clear();
        form.slotRefreshTaskListForSync();
        QTest::qWait(50);
        QVERIFY(m_env->server.requestsTo(kListPath).isEmpty());
    }

    void resultForAnotherUserIsDropped() {
        HttpTestReply slow = TaskPagesEnv::listReply("old", 3, 3);
        slow.delayMs = 300;
        m_env->server.script(kListPath, slow);
        TaskWorkForm form(WebViewDeps{&m_dispatchers}, m_people, m_env->stores(), nullptr);
        FakePage list, detail;
        list.attach(form.listPage());
        detail.attach(form.detailPage());
        form.slotViewOtherTask("u-a");
        QTRY_COMPARE(m_env->server.requestsTo(kListPath).size(), 5);
        form.slotViewOtherTask("u-b"); // the loads of u-a still run and are kept
        QCOMPARE(form.viewedUserId(), QStringLiteral("u-b"));
        QTRY_VERIFY_WITH_TIMEOUT(idle(form), 5000);
        for (int k = 0; k < TaskWorkForm::kKinds; ++k)
            QVERIFY(form.taskList(k).isEmpty());
        QCOMPARE(list.count("getList"), 0);
    }

    void readMarkClearsTheIdsTheServerAdds() {
        for (const char* id : {"r1", "r2", "r3"})
            QVERIFY(m_env->add(TaskPagesEnv::task(QString::fromLatin1(id))));
        QVERIFY(m_env->markNew({"r1", "r2", "r3"}));
        m_env->server.script("/qtask/api/task/read/r1.json",
                             HttpTestReply::json(R"({"result":0,"res":["r2","r3"]})"));
        TaskWorkForm form(WebViewDeps{&m_dispatchers}, m_people, m_env->stores(), nullptr);
        FakePage list, detail;
        list.attach(form.listPage());
        detail.attach(form.detailPage());
        form.slotViewOtherTask("u-me");
        QTRY_VERIFY(idle(form));
        QCOMPARE(list.last("updateUnReadNumBatch").object().value("responsible").toInt(), 3);
        for (const ActTaskListItem& i : form.taskList(TASK_LIST_CHARGE_BY_ME))
            QVERIFY(i.newStatus);
        list.clear();
        emit m_env->hub->sigTaskReaded({"r1"});
        QTRY_COMPARE(list.count("setTaskRead"), 3);
        QCOMPARE(list.last("updateUnReadNumBatch").object().value("responsible").toInt(), 0);
        for (const ActTaskListItem& i : form.taskList(TASK_LIST_CHARGE_BY_ME))
            QVERIFY(!i.newStatus);
        int n = -1;
        QVERIFY(m_env->store->getTaskNumOfCmmtNew(TASK_LIST_CHARGE_BY_ME, n));
        QCOMPARE(n, 0);
        QCOMPARE(form.pendingRequestCount(), 0);
    }

    void anotherUsersListsShowZerosAndSendNoReadMarks() {
        QVERIFY(m_env->add(TaskPagesEnv::task("z1")));
        QVERIFY(m_env->markNew({"z1"}));
        m_env->server.respond(kListPath,
                              [](const HttpTestRequest&) { return TaskPagesEnv::listReply("o", 1, 1); });
        TaskWorkForm form(WebViewDeps{&m_dispatchers}, m_people, m_env->stores(), nullptr);
        FakePage list, detail;
        list.attach(form.listPage());
        detail.attach(form.detailPage());
        QSignalSpy unread(m_env->hub.get(), &Qv_PublicSignal::sigTaskUnreadNumUpdated);
        form.slotViewOtherTask("u-other");
        const QJsonObject zeros = list.callsOf("updateUnReadNumBatch").first().object();
        for (const char* key : {"responsible", "attention", "notice", "finish", "submit"})
            QCOMPARE(zeros.value(key).toInt(-1), 0);
        QCOMPARE(unread.last().at(0).toInt(), 0);
        QTRY_VERIFY(idle(form));
        m_env->server.clear();
        emit m_env->hub->sigTaskReaded({"z1"});
        form.slotReadAllBtnClick();
        QTest::qWait(100);
        QVERIFY(m_env->server.requestsTo("/qtask/api/task/read/z1.json").isEmpty());
        QVERIFY(m_env->server.requestsTo("/qtask/api/v2/task/read_batch.json").isEmpty());
        QCOMPARE(form.pendingRequestCount(), 0);
    }

    void sortKeys_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("sort");
        QTest::addColumn<QString>("sorter");
        QTest::newRow("start date, server's own order") << "StartDateDesc" << 13 << "{}";
        QTest::newRow("letter case differs") << "startdatedesc" << 1 << "";
        QTest::newRow("principal") << "ManagerInc" << 10 << R"({"column":"manager_name","direction":"asc"})";
    }
    void sortKeys() {
        QFETCH(QString, key);
        QFETCH(int, sort);
        QFETCH(QString, sorter);
        m_env->server.respond(kListPath,
                              [](const HttpTestRequest&) { return TaskPagesEnv::listReply("s", 0, 0); });
        TaskWorkForm form(WebViewDeps{&m_dispatchers}, m_people, m_env->stores(), nullptr);
        FakePage list, detail;
        list.attach(form.listPage());
        detail.attach(form.detailPage());
        form.slotViewOtherTask("u-other");
        QTRY_VERIFY(idle(form));
        m_env->server.clear();
        form.slotSortTaskList(key);
        QCOMPARE(form.sortType(), sort);
        if (sorter.isEmpty()) {
            QTest::qWait(50);
            QVERIFY(m_env->server.requestsTo(kListPath).isEmpty());
            return;
        }
        QTRY_COMPARE(m_env->server.requestsTo(kListPath).size(), 5);
        QTRY_VERIFY(idle(form));
        const QString sent = m_env->server.requestsTo(kListPath).first().queryValue("sorters");
        QVERIFY2(sent.contains(sorter == "{}" ? QString("{}") : sorter), qPrintable(sent));
    }

    // The work area's commands reach the page's own actions.
    void workAreaCommandsReachThePage() {
        m_env->server.respond(kListPath,
                              [](const HttpTestRequest&) { return TaskPagesEnv::listReply("s", 0, 0); });
        TaskWorkForm form(WebViewDeps{&m_dispatchers}, m_people, m_env->stores(), nullptr);
        FakePage list, detail;
        list.attach(form.listPage());
        detail.attach(form.detailPage());
        WorkTaskPage& page = form;
        QSignalSpy newTask(&form, &TaskWorkForm::newTaskAsked);
        page.runCommand(WorkTaskPage::Command::ViewOther, "u-other");
        QCOMPARE(form.viewedUserId(), QStringLiteral("u-other"));
        QTRY_VERIFY(idle(form));
        page.runCommand(WorkTaskPage::Command::Sort, "ManagerInc");
        QCOMPARE(form.sortType(), 10);
        QTRY_VERIFY(idle(form));
        page.runCommand(WorkTaskPage::Command::FocusPreviewed, "t-9");
        QCOMPARE(form.focusTaskId(form.currentListType()), QStringLiteral("t-9"));
        page.runCommand(WorkTaskPage::Command::NewTask, QString());
        QCOMPARE(newTask.count(), 1);
        QCOMPARE(newTask.first().at(0).toInt(), 0);
    }

    // A list the server refuses, or a request that cannot start, reports an empty list, queued,
    // so that the owner releases its loader as after any answer.
    void refusedListsReportEmpty_data() {
        QTest::addColumn<QString>("reply"); // empty: the request cannot start
        QTest::addColumn<int>("count");
        QTest::newRow("refused by the server") << R"({"result":-1,"msg":"无权查看"})" << 20;
        QTest::newRow("not JSON") << "<html>" << 20;
        QTest::newRow("cannot start") << "" << 0;
    }
    void refusedListsReportEmpty() {
        QFETCH(QString, reply);
        QFETCH(int, count);
        if (!reply.isEmpty())
            m_env->server.script(kListPath, HttpTestReply::json(reply.toUtf8()));
        TaskTabItemGetList loader(m_env->stores());
        QSignalSpy ended(&loader, &TaskTabItemGetList::sigSubordinateTaskListEnd);
        loader.startAsync(QStringLiteral("u-other"), 2, 0, 0, count, 3);
        QCOMPARE(ended.size(), 0); // never inside the start
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(ended.first().at(0).toString(), QStringLiteral("u-other"));
        QCOMPARE(ended.first().at(1).toInt(), 2);
        QCOMPARE(ended.first().at(2).toInt(), 3);
        QVERIFY(ended.first().at(3).value<QList<ActTaskListItem>>().isEmpty());
        QCOMPARE(ended.first().at(4).toInt(), 0);
        QCOMPARE(m_env->server.requestsTo(kListPath).size(), reply.isEmpty() ? 0 : 1);
    }

    // "刷新" on the list page reloads the lists like F5.
    void refreshButtonReloadsTheLists() {
        m_env->server.respond(kListPath,
                              [](const HttpTestRequest&) { return TaskPagesEnv::listReply("r", 1, 1); });
        TaskWorkForm form(WebViewDeps{&m_dispatchers}, m_people, m_env->stores(), nullptr);
        FakePage list, detail;
        QVERIFY(showLists(form, list, detail, "u-other"));
        m_env->server.clear();
        m_env->server.respond(kListPath,
                              [](const HttpTestRequest&) { return TaskPagesEnv::listReply("r", 1, 1); });
        QVERIFY(form.listPage()->htmlJs()->notify(
            QStringLiteral(R"({"apiName":"refresh_page","type":"task","params":{}})")));
        QTRY_COMPARE(m_env->server.requestsTo(kListPath).size(), 5);
        QTRY_VERIFY(idle(form));
    }

    // A task the synchronisation removed leaves the detail pane, and no list keeps it focused.
    void removedTaskLeavesTheDetailPane() {
        QVERIFY(m_env->add(TaskPagesEnv::task("g1")) && m_env->add(TaskPagesEnv::task("g2")));
        TaskWorkForm form(WebViewDeps{&m_dispatchers}, m_people, m_env->stores(), nullptr);
        FakePage list, detail;
        QVERIFY(showLists(form, list, detail, "u-me"));
        const QString shown = form.detailPage()->taskId();
        QVERIFY(!shown.isEmpty());
        const QString other = shown == "g1" ? "g2" : "g1";
        emit m_env->hub->sigCloseTask({other});
        QCOMPARE(form.detailPage()->taskId(), shown);
        detail.clear();
        emit m_env->hub->sigCloseTask({"x", shown});
        QCOMPARE(form.detailPage()->taskId(), QString());
        QCOMPARE(detail.count("showNoDataInfo"), 1);
        QCOMPARE(form.focusTaskId(TASK_LIST_CHARGE_BY_ME), QString());
    }

    // The template window's kinds: the plain ones open the full task window, the diagram
    // templates the creation page with their kind, the others nothing.
    void templateKinds_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("taskWindows");
        QTest::addColumn<int>("diagramType"); // -1: no creation page
        for (int t : {0, 1, 2})
            QTest::addRow("kind %d", t) << t << 1 << -1;
        for (int t : {3, 5, 6})
            QTest::addRow("diagram %d", t) << t << 0 << t;
        for (int t : {4, 7})
            QTest::addRow("nothing for %d", t) << t << 0 << -1;
    }
    void templateKinds() {
        QFETCH(int, type);
        QFETCH(int, taskWindows);
        QFETCH(int, diagramType);
        AlonePageManager manager;
        StandaloneWindowRegistry& makers = manager.windows();
        int made = 0;
        QList<int> diagrams;
        QList<QPointer<QWidget>> windows;
        makers.setMaker(
            StandaloneWindowKind::NewTask, [&](const StandaloneWindowRequest&) -> StandaloneWindow* {
                ++made; // the manager disposes of it
                return new CreateNewTaskEx(0, QString(), QString(), QString(), QString(),
                                           WebViewDeps{&m_dispatchers}, m_env->stores(), nullptr, nullptr);
            });
        makers.setMaker(StandaloneWindowKind::TaskTargets,
                        [&](const StandaloneWindowRequest& r) -> StandaloneWindow* {
                            diagrams << r.number;
                            auto* w = new QuorTargetWidget(QUOR_TARGET_TYPE(r.number), m_env->stores());
                            windows << w;
                            return w;
                        });
        TaskWorkForm form(WebViewDeps{&m_dispatchers}, m_people, m_env->stores(), nullptr);
        connect(&form, &TaskWorkForm::newTaskAsked, &manager, &AlonePageManager::showCreateNewTask);
        connect(&form, &TaskWorkForm::taskTargetsAsked, &manager, &AlonePageManager::showQuorTargetWidget);
        form.slotTemplateSelected(QUOR_TARGET_TYPE(type));
        QCOMPARE(made, taskWindows);
        QCOMPARE(diagrams, diagramType < 0 ? QList<int>{} : QList<int>{diagramType});
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        QTest::qWait(0);
    }

    // The template button stands in the page's own row, inside the page and clear of its edges,
    // its caption whole.
    void templateButtonInThePagesRow() {
        TaskWorkForm form(WebViewDeps{&m_dispatchers}, m_people, m_env->stores(), nullptr);
        form.resize(900, 600);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QPushButton* button = form.templateButton();
        auto* row = form.findChild<QFrame*>(QStringLiteral("taskButtonRow"));
        QVERIFY(row);
        QCOMPARE(button->parentWidget(), row);
        QCOMPARE(row->geometry().top(), 0);
        QCOMPARE(row->width(), form.width());
        const QRect inRow = button->geometry();
        QVERIFY(inRow.top() >= 4 && inRow.bottom() <= row->height() - 5);
        QVERIFY(inRow.right() <= row->width() - 9);
        const QStringList clipped = lookcheck::clippedTexts(row);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
        // Drawn as the list's toolbar buttons: white with a grey edge.
        const QImage face = button->grab().toImage();
        QCOMPARE(face.pixelColor(face.width() / 2, 0), QColor(0xb2, 0xb2, 0xb2));
        QCOMPARE(face.pixelColor(3, face.height() / 2), QColor(Qt::white));
        QVERIFY(saveTaskPageShot(row, "task-button-row"));
    }

    // The page's button opens the template window; its choice reaches the page.
    void templateButtonOpensTheTemplateWindow() {
        TaskWorkForm form(WebViewDeps{&m_dispatchers}, m_people, m_env->stores(), nullptr);
        form.show();
        QTest::mouseClick(form.templateButton(), Qt::LeftButton);
        TaskTemplateBridge* bridge = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<TaskTemplateBridge*>(w); b && b->isVisible())
                bridge = b;
        QVERIFY(bridge);
        QPointer<TaskTemplateBridge> guard(bridge);
        AlonePageManager manager;
        connect(&form, &TaskWorkForm::taskTargetsAsked, &manager, &AlonePageManager::showQuorTargetWidget);
        QList<int> diagrams;
        QPointer<QuorTargetWidget> opened;
        manager.windows().setMaker(
            StandaloneWindowKind::TaskTargets, [&](const StandaloneWindowRequest& r) -> StandaloneWindow* {
                diagrams << r.number;
                opened = new QuorTargetWidget(QUOR_TARGET_TYPE(r.number), m_env->stores());
                return opened.data();
            });
        bridge->slotTemplateSelected(TARGET_PROJECT_PLAN);
        QCOMPARE(diagrams, QList<int>{TARGET_PROJECT_PLAN});
        QTRY_VERIFY(guard.isNull()); // closed, and deleted with it
        delete opened.data();
    }

    // The shipped list page asks for the sub-tasks of a multi-person task and for the newest
    // operation of a task, and shows what comes back under the task.
    void shippedListAsksForSubTasksAndOperations() {
        ShippedTaskPage page;
        QVERIFY(page.load(TaskPageList));
        const QJsonArray tasks{
            QJsonObject{{"id", "M"}, {"name", "多人任务"}, {"groupType", 3}, {"commentNew", true}},
            QJsonObject{{"id", "S"}, {"name", "单人任务"}, {"groupType", 0}}};
        page.call("getList", {{"cur_tab", "responsible"}, {"type", "load"}, {"total", 2}, {"tasks", tasks}});
        QCOMPARE(page.eval("byId('task-S').querySelectorAll('a').length").toInt(), 1);
        QCOMPARE(page.eval("byId('task-M').querySelectorAll('a').length").toInt(), 2);
        page.eval("byId('task-M').querySelectorAll('a')[1].click()");
        QJsonArray asked = page.takeAsked();
        QCOMPARE(asked.size(), 1); // not also a preview of the task
        QCOMPARE(asked.at(0).toObject().value("apiName").toString(), QStringLiteral("get_task_children"));
        QCOMPARE(asked.at(0).toObject().value("params").toObject().value("id").toString(),
                 QStringLiteral("M"));
        page.call("insertTaskChildren",
                  {{"taskId", "M"},
                   {"list",
                    QJsonArray{QJsonObject{{"id", "M-1"}, {"name", "王芳的部分"}, {"status", "RUNNING"}}}}});
        QVERIFY(page.eval("byId('task-M').textContent").toString().contains(QStringLiteral("王芳的部分")));

        page.eval("byId('task-M').querySelectorAll('a')[0].click()");
        asked = page.takeAsked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.at(0).toObject().value("apiName").toString(), QStringLiteral("getTaskOperate"));
        const QJsonObject p = asked.at(0).toObject().value("params").toObject();
        QCOMPARE(p.value("taskid").toString(), QStringLiteral("M"));
        QCOMPARE(p.value("page").toString(), QStringLiteral("list"));
        QCOMPARE(p.value("redPoint").toString(), QStringLiteral("visible"));
        const QString box = p.value("box").toString();
        QVERIFY(!box.isEmpty());
        page.call("getOperate", {{"page", "list"},
                                 {"redPoint", "visible"},
                                 {"box", box},
                                 {"lastOperate", QJsonObject{{"content", "改了计划"},
                                                             {"contentName", "王芳"},
                                                             {"createDate", "2026-12-01 10:00"}}},
                                 {"task", QJsonObject{{"id", "M"}, {"status", "RUNNING"}}}});
        QVERIFY(
            page.eval("byId('task-M').textContent").toString().contains(QStringLiteral("王芳：改了计划")));
        QVERIFY(page.eval("byId('task-M').textContent").toString().contains(QStringLiteral("王芳的部分")));
    }

    void deletedWhileLoadsRun() {
        for (int i = 0; i < 30; ++i)
            QVERIFY(m_env->add(TaskPagesEnv::task(QStringLiteral("d%1").arg(i))));
        HttpTestReply slow = TaskPagesEnv::listReply("late", 2, 2);
        slow.delayMs = 200;
        m_env->server.script(kListPath, slow);
        m_env->server.script("/qtask/api/task/detail/nope.json", slow);
        for (const char* vuid : {"u-me", "u-other"}) {
            auto* form = new TaskWorkForm(WebViewDeps{&m_dispatchers}, m_people, m_env->stores(), nullptr);
            FakePage list, detail;
            list.attach(form->listPage());
            detail.attach(form->detailPage());
            form->slotViewOtherTask(QString::fromLatin1(vuid));
            form->slotViewTaskById("nope");
            QVERIFY(!idle(*form));
            delete form;
        }
        QTest::qWait(500); // the pool jobs and the late server answers arrive into nothing
    }
};

QTEST_MAIN(tst_TaskWorkLists)
#include "tst_TaskWorkLists.moc"
