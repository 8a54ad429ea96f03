// lina on the local demo service with the real task pages and the program's task sync: her
// lists beside T101 with its children and comments in the detail pane, T101 in the tab window, a
// comment, a new end date, T113 moved under T110 and new members reaching the service and coming
// back by synchronisation, "刷新", T137 without sub-tasks and its PDF plan, the parts of a task
// for two principals, a task deleted on the web leaving the pane at F5, the edit lock, the
// diagram over the demo dates and the search for "预算". Every window, the turnover hand-over
// too, is photographed into build/screenshots/taskpages/.

#include <QElapsedTimer>
#include <QTreeView>
#include <QWebFrame>
#include <QWebPage>

#include "api/ApiUrls.h"
#include "api/MyHttp.h"
#include "diagram/DragDropModel.h"
#include "diagram/TreeItem.h"
#include "login/ActUserGetAllMgr.h"
#include "pages/AlonePageManager.h"
#include "pages/WorkHtmlJSMaker.h"
#include "sync/SyncManager.h"
#include "task/actions/ActTaskGetDetail.h"
#include "task/actions/ActTaskNew.h"
#include "task/dialogs/CreateNewTaskEx.h"
#include "task/dialogs/ParentTaskSearchDialog.h"
#include "task/pages/SeparationMgrWebView.h"
#include "task/pages/SeparationMgrWidget.h"
#include "task/pages/TaskApplyModify.h"
#include "task/pages/TaskChangeParentTask.h"
#include "task/pages/TaskChangePlanEndDate.h"
#include "task/pages/TaskDetailPageItem.h"
#include "task/pages/TaskDetailSubPage.h"
#include "task/pages/TaskModifyTaskMems.h"
#include "task/pages/TaskMorePersonList.h"
#include "task/pages/TaskWorkForm.h"
#include "task/pages/TaskWorkSearchPage.h"
#include "task/pages/customSplitter.h"
#include "task/pages/diagram/QuorTargetWidget.h"
#include "task/pages/diagram/QuorWidget.h"
#include "task/selectors/ES_EmployeeSelect.h"
#include "task/store/DBTask.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/FakeContactPersons.h"
#include "tests/support/FakePageServices.h"
#include "tests/support/FakeSessionSyncs.h"
#include "tests/support/LookCheck.h"
#include "tests/support/TestStores.h"
#include "tests/support/localservice/DemoTaskApi.h"
#include "tests/support/localservice/LocalDemoService.h"
#include "tests/task/pages/TaskPagesTestEnv.h"

namespace {
void shoot(QWidget* w, const char* name) { QVERIFY2(saveTaskPageShot(w, name), name); }

// The shown window as a person reads it: no text cut off, every picture control drawn.
void looksRight(QWidget* w, const QStringList& pictures = {}) {
    const QStringList clipped = lookcheck::clippedTexts(w);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
    const QStringList blank = lookcheck::blankPictures(w, pictures);
    QVERIFY2(blank.isEmpty(), qPrintable(QStringLiteral("blank: ") + blank.join(QLatin1String(", "))));
}

QString pageText(QWebView* view) {
    return view->page()
        ->mainFrame()
        ->evaluateJavaScript(QStringLiteral("document.body.innerText"))
        .toString();
}

// What the main window wires around the task sync: a page's request starts it through the
// standalone windows' manager, and each step that wrote the store tells the task views which
// tasks changed. Undone, with the managers, when the test ends, before the signal hub goes.
struct TaskSyncWiring {
    SyncManager sync;
    // The session's syncs the task page is given.
    FakeSessionSyncs syncs;
    FakePageServices services;
    AlonePageManager pages{&services};

    explicit TaskSyncWiring(UserStoreSource& stores) : sync(stores) {
        syncs.tasks = &sync;
        services.taskSync = [this](bool comments, bool unread) { sync.startSync(comments, unread); };
        sync.setSyncFinishCallback([](ESyncType type, QStringList& ids) {
            Qv_PublicSignal* hub = Qv_PublicSignal::instance();
            if (!hub || ids.isEmpty() || type > ESyncType_TaskUnRead)
                return;
            if (type == ESyncType_Task || type == ESyncType_Comment)
                emit hub->sigRefreshTask(TaskUpdateType(int(type)), ids);
            else if (type == ESyncType_TaskDel)
                emit hub->sigCloseTask(ids);
            emit hub->sigRefreshTaskListForSync();
        });
    }
};

bool syncIdle(const SyncManager& sync) { return sync.isTaskSyncIdle() && sync.isCommentSyncIdle(); }

// One synchronisation of the tasks through the program's manager.
void syncTasks(SyncManager& sync) {
    sync.startSync(false, false);
    QTRY_VERIFY_WITH_TIMEOUT(syncIdle(sync), 10000);
}

// The show ids of the detail pane's child rows, sorted.
QStringList childRows(QWebView* view) {
    QStringList ids = view->page()
                          ->mainFrame()
                          ->evaluateJavaScript(QStringLiteral(
                              "Array.prototype.map.call(byId('children').children, "
                              "function (d) { return d.textContent.split(' ')[0]; }).join(',')"))
                          .toString()
                          .split(QLatin1Char(','), Qt::SkipEmptyParts);
    ids.sort();
    return ids;
}

// The headings the detail pane shows, in their order, each without its count ("评论（3）" is
// "评论").
QStringList shownHeadings(QWebView* view) {
    return view->page()
        ->mainFrame()
        ->evaluateJavaScript(
            QStringLiteral("Array.prototype.filter.call(document.querySelectorAll('#detail h3'), "
                           "function (h) { return h.offsetParent !== null; })"
                           ".map(function (h) { return h.textContent.split('（')[0]; }).join('|')"))
        .toString()
        .split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

QString shownId(QWebView* view) {
    return view->page()
        ->mainFrame()
        ->evaluateJavaScript(QStringLiteral("byId('showId').textContent"))
        .toString();
}

// The text of the task's newest comment in the store.
QString lastStoredComment(const QString& taskId) {
    QMap<QString, TaskLastCmmtInfo> last;
    DBManager::instance()->taskDb()->getLastCmmtByTaskId({taskId}, last);
    return last.value(taskId).content;
}

TaskDetailInfo serverDetail(UserStoreSource& stores, const QString& id) {
    TaskSeen<ActTaskGetDetailRsp> seen;
    ActTaskGetDetail q(stores);
    q.startAsync(id, 1, &TaskSeen<ActTaskGetDetailRsp>::take, &seen);
    QElapsedTimer t;
    t.start();
    while (seen.calls == 0 && t.elapsed() < 5000)
        QTest::qWait(10);
    return seen.last.detail;
}
} // namespace

class tst_TaskPagesEndToEnd : public QObject {
    Q_OBJECT
    TestStores m_stores;
    // The page views hand their requests to a real bridge, as in the workplace.
    WorkHtmlJSMaker m_dispatchers;
private slots:
    void linaWorksWithTheTaskPages();
};

void tst_TaskPagesEndToEnd::linaWorksWithTheTaskPages() {
    QTemporaryDir dir;
    LocalDemoService service;
    QVERIFY(service.start(dir.path()));
    pointClientAt(dir.path(), service.http()->hostAndPort());
    WebOrigin::setProgramDirForTest(QStringLiteral(QV_BUILD_DIR "/bin"));
    TaskQueryAction::setTimeoutForTests(5000);
    Qv_PublicSignal hub;
    registerHubMetaTypes();
    FakeContactPersons people; // everybody known locally, without a superior
    people.everyoneKnown = true;

    MyHttp login;
    QSignalSpy loggedIn(&login, &MyHttp::finished);
    login.postForm(apiUrls().userLogin, {qMakePair(QStringLiteral("identify"), QStringLiteral("lina")),
                                         qMakePair(QStringLiteral("password"), QStringLiteral("Demo@2026"))});
    QVERIFY(loggedIn.wait(5000));
    const QJsonObject session = QJsonDocument::fromJson(login.readAll()).object();
    const QString me = session.value("user").toObject().value("uuid").toString();
    setApiToken(session.value("token").toString());
    setUserId(me);
    setApiUserId(me);
    setUserName(QStringLiteral("李娜"));
    setCompanyId(session.value("comp").toObject().value("uuid").toString());
    setApiCompanyId(getCompanyId());
    setViewedUserId(me);
    TaskSyncWiring wiring{m_stores};

    // Her lists beside T101 with its children and comments: the page brings the store up to date
    // (tasks, comments, unread marks) and shows the first task of a list before T101 is asked for.
    TaskWorkForm form(WebViewDeps{&m_dispatchers}, people, m_stores, &wiring.syncs);
    form.resize(1280, 800);
    form.show();
    form.initTaskPage();
    QTRY_VERIFY_WITH_TIMEOUT(pageText(form.listPage()).contains(QStringLiteral("年度预算编制")), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!service.http()->requestsTo("/qtask/api/comment/sync.json").isEmpty() &&
                                 syncIdle(wiring.sync),
                             15000);
    QCOMPARE(lastStoredComment(QStringLiteral("t-0001")), QStringLiteral("这里的时间点需要再确认一下。"));
    QVERIFY(form.previewTask(QStringLiteral("t-0001")));
    TaskDetailPageItem* pane = form.detailPage();
    const QStringList t101Children{"T111", "T112", "T113"};
    QTRY_COMPARE_WITH_TIMEOUT(childRows(pane), t101Children, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(pageText(pane).contains(QStringLiteral("初稿已上传，请大家看看。")), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(pane->pendingQueryCount(), 0, 5000);
    QCOMPARE(shownId(pane), QStringLiteral("T101"));
    QVERIFY(pageText(pane).contains(QStringLiteral("评论（3）")));
    QVERIFY(form.splitter()->widget(0)->width() >= 300); // the lists are shown beside the pane
    shoot(&form, "task-work-page");
    QCOMPARE(childRows(pane), t101Children); // nothing arrived while the picture was taken
    QCOMPARE(shownId(pane), QStringLiteral("T101"));

    // "刷新" on the list page synchronises the store again.
    const int syncsBefore = service.http()->requestsTo("/qtask/api/task/sync.json").size();
    form.listPage()->page()->mainFrame()->evaluateJavaScript(QStringLiteral("byId('refresh').click();"));
    QTRY_VERIFY_WITH_TIMEOUT(service.http()->requestsTo("/qtask/api/task/sync.json").size() > syncsBefore,
                             5000);
    QTRY_VERIFY_WITH_TIMEOUT(syncIdle(wiring.sync), 10000);

    // T137 has no sub-tasks: the tree the service answers holds only the task itself, which is
    // no child of its own. Its plan, a PDF, opens from the pane: the page asks for the file,
    // which the service serves.
    {
        AlonePageManager& pages = wiring.pages;
        QStringList opened;
        connect(&hub, &Qv_PublicSignal::sigAttachFileOperate, &pages,
                [&opened](QString, QString url, QString, QString name, qulonglong, int operation,
                          FileDownFromModule) {
                    opened << QString::number(operation) + QLatin1Char('|') + name + QLatin1Char('|') + url;
                });
        QVERIFY(form.previewTask(QStringLiteral("t-0037")));
        QTRY_COMPARE_WITH_TIMEOUT(shownId(pane), QStringLiteral("T137"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(
            !service.http()->requestsTo("/qtask/api/task/get_parent_and_child/t-0037.json").isEmpty(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(pane->pendingQueryCount(), 0, 10000);
        // Its sub-task heading is not shown: there is nothing under it.
        QCOMPARE(childRows(pane), QStringList());
        QVERIFY2(!shownHeadings(pane).contains(QStringLiteral("子任务")),
                 qPrintable(shownHeadings(pane).join(QLatin1Char(','))));
        pane->page()->mainFrame()->evaluateJavaScript(
            QStringLiteral("Array.prototype.forEach.call(byId('files').children, function (a) { if "
                           "(a.textContent.indexOf('.pdf') > 0) a.onclick(); });"));
        QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, 5000);
        const QStringList parts = opened.first().split(QLatin1Char('|'));
        QCOMPARE(parts.value(0), QStringLiteral("2")); // fetched, then opened
        QVERIFY2(parts.value(1).endsWith(QStringLiteral(".pdf")), qPrintable(opened.first()));
        MyHttp fetch;
        QSignalSpy fetched(&fetch, &MyHttp::finished);
        ParamList common; // as the download of the file asks
        appendCommonParams(common);
        fetch.getForm(parts.value(2), common);
        QVERIFY(fetched.wait(5000));
        const QByteArray pdf = fetch.readAll();
        QVERIFY2(pdf.startsWith("%PDF-"),
                 qPrintable(parts.value(2) + QLatin1Char(' ') + QString::fromUtf8(pdf.left(200))));
        shoot(&form, "task-without-sub-tasks");
    }

    // A task for 王芳 and 张伟: each principal's part is a sub-task of it; a part lists the other
    // part under a title of its own, never itself, and no part as its own sub-task.
    {
        TaskCreateRecord record;
        record.name = QStringLiteral("两人负责的任务");
        record.managerIds = {QStringLiteral("u-0003"), QStringLiteral("u-0001")};
        record.subTasks.insert(QStringLiteral("u-0003"), SubTaskRecord{QStringLiteral("王芳的部分"), {}, {}});
        record.subTasks.insert(QStringLiteral("u-0001"), SubTaskRecord{QStringLiteral("张伟的部分"), {}, {}});
        TaskSeen<ActTaskNewRsp> created;
        ActTaskNew create(m_stores);
        create.setTaskData(record, &TaskSeen<ActTaskNewRsp>::take, &created);
        QVERIFY(create.start());
        QTRY_COMPARE_WITH_TIMEOUT(created.calls, 1, 5000);
        QVERIFY2(created.last.isSucced, qPrintable(created.last.msg));
        syncTasks(wiring.sync);
        QList<ActTaskListItem> parts;
        QVERIFY(DBManager::instance()->taskDb()->getTaskChildList(created.last.task.uuid, parts));
        QCOMPARE(parts.size(), 2);
        const auto childTitle = [pane] {
            return pane->page()
                ->mainFrame()
                ->evaluateJavaScript(QStringLiteral("byId('childSection').querySelector('h3').textContent"))
                .toString();
        };
        const auto show = [&](const QString& id, const QString& showId) {
            QVERIFY(form.previewTask(id));
            QTRY_COMPARE_WITH_TIMEOUT(shownId(pane), showId, 10000);
            QTRY_COMPARE_WITH_TIMEOUT(pane->pendingQueryCount(), 0, 10000);
        };
        show(created.last.task.uuid, created.last.task.showId);
        QTRY_COMPARE_WITH_TIMEOUT(childRows(pane), (QStringList{parts.at(0).showId, parts.at(1).showId}),
                                  5000);
        QCOMPARE(childTitle(), QStringLiteral("子任务"));
        for (int i = 0; i < 2; ++i) {
            show(parts.at(i).uuid, parts.at(i).showId);
            QTRY_COMPARE_WITH_TIMEOUT(childRows(pane), QStringList{parts.at(1 - i).showId}, 5000);
            QCOMPARE(childTitle(), QStringLiteral("所属任务的其他子任务"));
        }

        // After a part, each task's page shows its own headings: a sub-task heading only over
        // its rows, never the part's left over.
        const QStringList plain{"任务描述", "时间线", "任务树", "变动历史", "评论"};
        const QStringList withChildren{"任务描述", "时间线", "子任务", "任务树", "变动历史", "评论"};
        const struct {
            const char* id;
            const char* showId;
            QStringList headings;
        } pages[] = {{"t-0011", "T111", plain}, {"t-0006", "T106", plain}, {"t-0001", "T101", withChildren}};
        for (const auto& p : pages) {
            show(QLatin1String(p.id), QLatin1String(p.showId));
            QTest::qWait(100); // anything still on its way to the page lands
            QVERIFY2(shownHeadings(pane) == p.headings,
                     qPrintable(QLatin1String(p.showId) + QLatin1String(": ") +
                                shownHeadings(pane).join(QLatin1Char(','))));
        }
        QCOMPARE(childRows(pane), t101Children);
    }

    // A task deleted on the web leaves the pane at the next F5.
    {
        QString gone;
        for (int n = 3; n <= 40 && gone.isEmpty(); ++n) {
            const QString id = QStringLiteral("t-%1").arg(n, 4, 10, QLatin1Char('0'));
            TaskDetailInfo t;
            if (n != 10 && n != 13 && n != 37 &&
                DBManager::instance()->taskDb()->getTaskDetailByTaskId(id, t))
                gone = id;
        }
        QVERIFY(!gone.isEmpty());
        QVERIFY(form.previewTask(gone));
        QTRY_COMPARE_WITH_TIMEOUT(pane->pendingQueryCount(), 0, 10000);
        DemoTaskApi* onService = service.findChild<DemoTaskApi*>();
        QVERIFY(onService && onService->deleteTask(gone));
        const int before = service.http()->requestsTo("/qtask/api/task/sync_deleted.json").size();
        QTest::keyClick(pane, Qt::Key_F5);
        QTRY_VERIFY_WITH_TIMEOUT(
            service.http()->requestsTo("/qtask/api/task/sync_deleted.json").size() > before, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(pane->taskId(), QString(), 10000);
        QCOMPARE(pane->page()
                     ->mainFrame()
                     ->evaluateJavaScript(QStringLiteral("byId('nodata').style.display"))
                     .toString(),
                 QStringLiteral("block"));
        QTRY_VERIFY_WITH_TIMEOUT(syncIdle(wiring.sync), 10000);
    }

    // The tab window with the same task; a comment goes to the service.
    TaskDetailSubPage tabs(WebViewDeps{&m_dispatchers}, people, m_stores, nullptr);
    tabs.resize(1000, 700);
    tabs.show();
    tabs.openTaskTab(QStringLiteral("t-0001"), QStringLiteral("年度预算编制"));
    tabs.openTaskTab(QStringLiteral("t-0002"), QStringLiteral("官网改版上线"));
    TaskDetailPageItem* page = tabs.pageAt(0);
    tabs.tabWidget()->setCurrentIndex(0);
    QTRY_VERIFY_WITH_TIMEOUT(pageText(page).contains(QStringLiteral("T112")), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(pageText(page).contains(QStringLiteral("这里的时间点需要再确认一下。")), 5000);
    page->page()->mainFrame()->evaluateJavaScript(
        QStringLiteral("byId('editor').innerHTML='好的<b>马上做</b><a "
                       "href=\"javascript:alert(1)\">看这里</a>'; byId('send').click();"));
    const int commentSyncs = service.http()->requestsTo("/qtask/api/comment/sync.json").size();
    QTRY_VERIFY_WITH_TIMEOUT(!service.http()->requestsTo("/qtask/api/comment.json").isEmpty(), 5000);
    // The service's answer starts the comment sync, which stores the comment and tells the page.
    QTRY_VERIFY_WITH_TIMEOUT(lastStoredComment(QStringLiteral("t-0001")).contains(QStringLiteral("马上做")),
                             10000);
    QTRY_VERIFY_WITH_TIMEOUT(pageText(page).contains(QStringLiteral("马上做")), 15000);
    QVERIFY(service.http()->requestsTo("/qtask/api/comment/sync.json").size() > commentSyncs);
    const QString commentsHtml = page->page()
                                     ->mainFrame()
                                     ->evaluateJavaScript(QStringLiteral("byId('comments').innerHTML"))
                                     .toString();
    QVERIFY2(!commentsHtml.contains(QStringLiteral("javascript")) &&
                 commentsHtml.contains(QStringLiteral("看这里")),
             qPrintable(commentsHtml));
    shoot(&tabs, "task-tab-window");
    looksRight(&tabs);
    {
        // The tabs are the sheet's rounded light-blue ones, not the grey default.
        QTabBar* bar = tabs.tabWidget()->tabBar();
        // 200 x 23 of text room, 2 px of padding above and below, a 1 px edge.
        QCOMPARE(bar->tabRect(1).size(), QSize(200 + 2, 23 + 2 * 2 + 2));
        const QImage strip = bar->grab().toImage();
        QCOMPARE(strip.pixelColor(bar->tabRect(1).center() + QPoint(-60, 0)),
                 QColor(QStringLiteral("#e1edf3")));
    }

    // The diagram over the demo dates: T101 over T111 to T113.
    {
        QuorWidget diagram(m_stores, &wiring.syncs);
        diagram.resize(1280, 800);
        diagram.show();
        diagram.initLoad();
        QTRY_VERIFY_WITH_TIMEOUT(!diagram.isLoading(), 10000);
        const QModelIndex t101 = diagram.model()->modelIndexByUuid(QStringLiteral("t-0001"));
        QVERIFY(t101.isValid());
        QStringList kids;
        for (TreeItem* c : diagram.model()->getTreeItem(t101)->children())
            kids << c->showid();
        kids.sort();
        QCOMPARE(kids, (QStringList{"T111", "T112", "T113"}));
        shoot(&diagram, "task-diagram");
        looksRight(&diagram, {"m_retractAll", "m_moreOperPb", "m_sliderZoomOutPb", "m_sliderZoomInPb",
                              "m_rotateSliderUndoPb", "m_sortMethodButton", "m_timeRangeLabel"});
        // The outline's chosen row is one colour from its left edge on, branch column included.
        QTreeView* outline = diagram.outline();
        const QModelIndex first = outline->model()->index(0, 0);
        QVERIFY(first.isValid());
        outline->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect);
        QTest::qWait(20);
        const QRect row = outline->visualRect(first);
        QVERIFY(row.left() > 4);
        const QImage rows = outline->viewport()->grab().toImage();
        for (int x : {1, row.left() / 2, row.left() + 4})
            QCOMPARE(rows.pixelColor(x, row.center().y()), QColor(QStringLiteral("#B9DDCB")));
    }

    // A new end date, T113 under T110 and new members, each on the service and back by sync.
    const TaskDetailInfo before = serverDetail(m_stores, QStringLiteral("t-0001"));
    {
        TaskChangePlanEndDate dates(QStringLiteral("t-0001"), double(before.planEndDate.toMSecsSinceEpoch()),
                                    &wiring.syncs);
        dates.show();
        shoot(&dates, "change-end-date");
        looksRight(&dates);
        QSignalSpy closed(&dates, &TaskChangePlanEndDate::closeChangePlanEndDateWin);
        dates.okBtnClicked();
        QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, 5000);
    }
    {
        TaskChangeParentTask parent(QStringLiteral("t-0013"), QStringLiteral("t-0001"), m_stores,
                                    &wiring.syncs);
        QTRY_VERIFY(parent.dialog() != nullptr);
        shoot(parent.dialog(), "change-parent");
        QSignalSpy ended(&parent, &TaskChangeParentTask::sigChangeParentTaskEnd);
        parent.slotSetParentTask(QStringLiteral("t-0010"), QStringLiteral("T110"), ETaskType(0), QString());
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 5000);
    }
    {
        TaskModifyTaskMems members(QStringLiteral("t-0001"), m_stores, &wiring.syncs);
        QTRY_VERIFY_WITH_TIMEOUT(!members.selectors().isEmpty(), 5000);
        shoot(members.selectors().first(), "change-members");
        QSignalSpy ended(&members, &TaskModifyTaskMems::sigCloseTaskModifyMems);
        QList<ES_EmployeeDataStr> chosen;
        ES_EmployeeDataStr e;
        e.id = QStringLiteral("u-0004");
        chosen << e;
        members.slotGetEmployeeChosen(chosen);
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 5000);
    }
    syncTasks(wiring.sync);
    TaskDetailInfo stored;
    QVERIFY(DBManager::instance()->taskDb()->getTaskDetailByTaskId(QStringLiteral("t-0001"), stored));
    QVERIFY(stored.planEndDate > before.planEndDate);
    QCOMPARE(stored.partners.keys(), QStringList{"u-0004"});
    QVERIFY(DBManager::instance()->taskDb()->getTaskDetailByTaskId(QStringLiteral("t-0013"), stored));
    QCOMPARE(stored.parentUuid, QStringLiteral("t-0010"));

    // The edit lock opens the modify window; closing it gives the lock back.
    {
        TaskApplyModify modify(QStringLiteral("t-0002"), WebViewDeps{&m_dispatchers}, m_stores,
                               &wiring.syncs);
        QTRY_VERIFY_WITH_TIMEOUT(modify.modifyWindow() != nullptr, 5000);
        shoot(modify.modifyWindow(), "modify-under-lock");
        QSignalSpy ended(&modify, &TaskApplyModify::sigCloseTaskModify);
        modify.modifyWindow()->close();
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(
            service.http()->requestsTo("/qtask/api/task/give_up_modify_lock/t-0002.json").size(), 1, 5000);
    }

    // "预算" finds T101 in the search window.
    TaskWorkSearchPage search(WebViewDeps{&m_dispatchers}, people, m_stores);
    search.resize(1150, 700);
    search.show();
    search.startSearch(QStringLiteral("预算"));
    QTRY_VERIFY_WITH_TIMEOUT(pageText(search.webView()).contains(QStringLiteral("T101")), 15000);
    shoot(&search, "task-search");

    // The creation page of a template and the person picker.
    QuorTargetWidget creation(TARGET_PROJECT_PLAN, m_stores);
    creation.resize(1000, 700);
    creation.show();
    creation.loadTemplate();
    shoot(&creation, "task-creation");
    looksRight(&creation);
    {
        // The round blue submit button of the creation page.
        QWidget* submit = creation.findChild<QWidget*>(QStringLiteral("ftw_submitpb"));
        QVERIFY(submit);
        const QImage img = submit->grab().toImage();
        QCOMPARE(img.pixelColor(img.width() / 2, 3), QColor(QStringLiteral("#0aa8e3")));
    }
    TaskMorePersonList picker(nullptr);
    picker.show();
    shoot(&picker, "person-picker");
    looksRight(&picker, {"searchLabel", "tmp_returnLabel"});
    SeparationMgrWidget turnover(WebViewDeps{&m_dispatchers}, nullptr);
    turnover.resize(1000, 700);
    turnover.show();
    QTRY_VERIFY_WITH_TIMEOUT(!pageText(turnover.webView()).trimmed().isEmpty(), 15000);
    // The tasks wangfang is responsible for, each with its hand-over button.
    turnover.webView()->page()->mainFrame()->evaluateJavaScript(
        QStringLiteral("byId('user').value = 'u-0003'; byId('load').click();"));
    QTRY_VERIFY_WITH_TIMEOUT(
        turnover.webView()
                ->page()
                ->mainFrame()
                ->evaluateJavaScript(QStringLiteral("byId('list').querySelectorAll('button').length"))
                .toInt() > 0,
        5000);
    shoot(&turnover, "turnover-hand-over");
    WebOrigin::setProgramDirForTest(QString());
}

QTEST_MAIN(tst_TaskPagesEndToEnd)
#include "tst_TaskPagesEndToEnd.moc"
