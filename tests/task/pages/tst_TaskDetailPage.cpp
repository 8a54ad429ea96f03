// The detail page against a fake page and a store, with the HTTP test server behind the queries
// that ask it: what a full load of each kind of task sends, the parts a refresh reloads, which
// pushed change reloads what, requests asked twice while the first runs, the modification view,
// a page or view deleted while its queries and builders still run, and the child list of a task
// shown before that answers after the switch.

#include "login/ActUserGetAllMgr.h"
#include "pages/WorkHtmlJSMaker.h"
#include "task/pages/TaskDetailPageItem.h"
#include "tests/support/FakeContactPersons.h"
#include "tests/task/pages/ShippedTaskPage.h"
#include "tests/task/pages/TaskPagesTestEnv.h"

namespace {
// The refresh parts that the page calls show: 1 information, 2 comments, 3 children, 4 tree
// status asked, 5 history status asked.
QString partsOf(const FakePage& page) {
    // Parts come in call order and repeat if a function is called twice, so the result checks
    // order and number as well as kind. Calls outside these, such as getLoading, are passed over.
    QStringList parts;
    for (const PageCall& c : page.calls) {
        if (c.function == "updateTaskInfo")
            parts << "1";
        else if (c.function == "updateCommentList")
            parts << "2";
        else if (c.function == "updateMultiTask" || c.function == "updateRecycle")
            parts << "3";
        else if (c.function == "getTaskTreeStatus")
            parts << "4";
        else if (c.function == "getTaskHistoryStatus")
            parts << "5";
    }
    return parts.join(',');
}
} // namespace

class tst_TaskDetailPage : public QObject {
    Q_OBJECT
    // The page views hand their requests to a real bridge, as in the workplace.
    WorkHtmlJSMaker m_dispatchers;
    std::unique_ptr<TaskPagesEnv> m_env;
    // Everybody is known locally and has no superior: the superiors' lookups answer at once.
    FakeContactPersons m_people;

    // P (kind 3) holds C (the kind given) and S; C holds K1.
    void seed(int currentType, int commentTimes = 0) {
        // P has kind 3 in each test; the kind under test is C's. A non-zero commentTimes counts
        // comments that are not stored, which makes the page ask the server for them. A QVERIFY
        // that fails here returns from seed() alone: the test is marked failed, but its body goes
        // on.
        TaskDetailInfo p = TaskPagesEnv::task("P");
        p.groupType = 3;
        TaskDetailInfo c = TaskPagesEnv::task("C");
        c.groupType = currentType;
        c.parentUuid = "P";
        c.commentTimes = commentTimes;
        TaskDetailInfo s = TaskPagesEnv::task("S");
        s.parentUuid = "P";
        TaskDetailInfo k = TaskPagesEnv::task("K1");
        k.parentUuid = "C";
        QVERIFY(m_env->add(p) && m_env->add(c) && m_env->add(s) && m_env->add(k));
    }

private slots:
    void initTestCase() {
        m_env = std::make_unique<TaskPagesEnv>();
        m_people.everyoneKnown = true;
    }
    void cleanupTestCase() { m_env.reset(); }
    // Runs before each test row. Setting the viewed user again matters because
    // childListOfTheTaskShownBefore() switches to another user and would, on failing early, leave
    // that in place.
    void init() {
        m_env->reset();
        setViewedUserId("u-me");
    }

    void fullLoadByKind_data() {
        // Kinds 1, 3 and 6 list the task's own children and announce a title; kind 4 lists its
        // parent's children and announces none; 0 and 2 show no children. The list goes to
        // updateRecycle for 1 and 6, to updateMultiTask for 3 and 4.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("childFunction");
        QTest::addColumn<QString>("childrenOf");
        QTest::addColumn<bool>("retitled");
        QTest::newRow("1 recycle") << 1 << "updateRecycle"
                                   << "C" << true;
        QTest::newRow("2 none") << 2 << ""
                                << "" << false;
        QTest::newRow("3 multi") << 3 << "updateMultiTask"
                                 << "C" << true;
        QTest::newRow("4 the parent's") << 4 << "updateMultiTask"
                                        << "P" << false;
        QTest::newRow("6 recycle") << 6 << "updateRecycle"
                                   << "C" << true;
        QTest::newRow("0 none") << 0 << ""
                                << "" << false;
    }
    void fullLoadByKind() {
        QFETCH(int, kind);
        QFETCH(QString, childFunction);
        QFETCH(QString, childrenOf);
        QFETCH(bool, retitled);
        seed(kind);
        TaskDetailPageItem page(WebViewDeps{&m_dispatchers}, m_people, m_env->stores());
        FakePage fake;
        fake.attach(&page);
        QSignalSpy titles(&page, &TaskDetailPageItem::sigChangeMultiTaskTitle);
        page.showTask("C");
        // The load brackets itself with getLoading 1 and 0, so a last argument of 0 means the main
        // part has ended. The children may still be on their way, hence the second wait below.
        QTRY_COMPARE(fake.last("getLoading").argument, QStringLiteral("0"));
        QCOMPARE(fake.calls.first().function, QStringLiteral("reloadPage"));
        QCOMPARE(fake.callsOf("getLoading").first().argument, QStringLiteral("1"));
        QCOMPARE(fake.last("updateTaskInfo").object().value("task").toObject().value("id").toString(),
                 QStringLiteral("C"));
        QCOMPARE(fake.count("updateTimeLine"), 1);
        QCOMPARE(fake.last("updateCommentList").object().value("type").toString(), QStringLiteral("change"));
        QCOMPARE(page.taskType(), kind);
        QCOMPARE(page.relatedTaskId(), QStringLiteral("P"));
        QCOMPARE(titles.size(), retitled ? 1 : 0);
        if (childFunction.isEmpty()) {
            QCOMPARE(fake.count("updateMultiTask") + fake.count("updateRecycle"), 0);
        } else {
            QTRY_COMPARE(fake.count(childFunction), 1);
            const QJsonObject children = fake.last(childFunction).object();
            QCOMPARE(children.value("type").toString(), QStringLiteral("load"));
            QStringList ids;
            for (const QJsonValue& v : children.value("list").toArray())
                ids << v.toObject().value("id").toString();
            // For kind 4 the list is that of P and includes C itself beside its sibling S; K1, a
            // child of C, must not appear.
            const QStringList expected = childrenOf == "C" ? QStringList{"K1"} : QStringList{"C", "S"};
            QCOMPARE(ids, expected);
        }
        // The tree and the history are asked only when the page shows them (it does not).
        QCOMPARE(fake.count("getTaskTreeStatus"), 1);
        // The fake page is given no answer to getTaskTreeStatus here, which counts as not shown;
        // refreshParts() sets the answer 1 and then does expect the tree to be fetched.
        QVERIFY(m_env->server.requestsTo("/qtask/api/task/get_parent_and_child/C.json").isEmpty());
        QTRY_COMPARE(page.pendingQueryCount(), 0);
    }

    void emptyIdShowsNoData() {
        TaskDetailPageItem page(WebViewDeps{&m_dispatchers}, m_people, m_env->stores());
        FakePage fake;
        fake.attach(&page);
        page.showTask(QString());
        // The whole list of calls is compared: an empty id neither reloads the page nor opens the
        // loading state.
        QCOMPARE(fake.functions(), QStringList{"showNoDataInfo"});
        QCOMPARE(page.taskType(), int(TaskDetailPageItem::kUnknownType));
    }

    void failedFullLoad() {
        m_env->server.script("/qtask/api/task/detail/gone.json",
                             HttpTestReply::json(R"({"result":-1,"msg":"没有"})"));
        TaskDetailPageItem page(WebViewDeps{&m_dispatchers}, m_people, m_env->stores());
        FakePage fake;
        fake.attach(&page);
        page.showTask("gone");
        QTRY_COMPARE(fake.count("showPage"), 1);
        const QJsonObject shown = fake.last("showPage").object();
        // The page receives a real boolean, not the server's number, and the message is the
        // server's text with the client's own text behind it.
        QVERIFY(shown.value("result").isBool());
        QCOMPARE(shown.value("msg").toString(), QStringLiteral("没有此 任务 数据库中未找到"));
        // The loading state must end on failure too, or the page would stay in it.
        QCOMPARE(fake.last("getLoading").argument, QStringLiteral("0"));
        QCOMPARE(page.pendingQueryCount(), 0);
    }

    void refreshParts() {
        seed(3);
        // Needed once the page answers 1 to the status questions further down; the check of part 4
        // before that expects the question alone.
        m_env->server.script(
            "/qtask/api/task/get_parent_and_child/C.json",
            HttpTestReply::json(taskJson(QJsonObject{{"result", 0}, {"list", QJsonArray{serverTask("C")}}})));
        m_env->server.script(
            "/qtask/api/log/list_by_res.json",
            HttpTestReply::json(
                R"({"result":0,"log":[{"uuid":"h1","subject_id":"C","creator_id":"u-me","content":"改","create_date":1700000000000}]})"));
        TaskDetailPageItem page(WebViewDeps{&m_dispatchers}, m_people, m_env->stores());
        FakePage fake;
        fake.attach(&page);
        page.showTask("C");
        QTRY_COMPARE(page.pendingQueryCount(), 0);
        QSignalSpy titles(&page, &TaskDetailPageItem::sigChangeMultiTaskTitle);
        fake.clear();
        page.refreshPart(0); // everything again, on the page as it is
        QTRY_COMPARE(page.pendingQueryCount(), 0);
        QCOMPARE(partsOf(fake), QStringLiteral("1,2,3,4,5"));
        QCOMPARE(fake.count("reloadPage"), 0);
        QCOMPARE(fake.callsOf("getLoading").first().argument, QStringLiteral("1"));
        QCOMPARE(fake.last("getLoading").argument, QStringLiteral("0"));
        QCOMPARE(fake.last("updateCommentList").object().value("type").toString(), QStringLiteral("change"));
        QCOMPARE(fake.last("updateMultiTask").object().value("type").toString(), QStringLiteral("load"));
        QCOMPARE(titles.size(), 1);
        fake.clear();
        // Parts 1 and 2 are checked without waiting: with the data in the store, their page calls
        // are made before refreshPart() returns. Part 3 is waited for.
        page.refreshPart(1);
        QCOMPARE(partsOf(fake), QStringLiteral("1"));
        fake.clear();
        page.refreshPart(2);
        QCOMPARE(partsOf(fake), QStringLiteral("2"));
        fake.clear();
        // A partial reload marks its list refresh, while the full one above used load, so the page
        // can tell the two apart.
        page.refreshPart(3);
        QTRY_COMPARE(fake.last("updateMultiTask").object().value("type").toString(),
                     QStringLiteral("refresh"));
        fake.clear();
        page.refreshPart(4); // the page shows no tree
        QCOMPARE(fake.functions(), QStringList{"getTaskTreeStatus"});
        fake.answers.insert("getTaskTreeStatus", 1);
        fake.answers.insert("getTaskHistoryStatus", 1);
        page.refreshPart(4);
        page.refreshPart(5);
        QTRY_COMPARE(fake.count("updateTaskTree"), 1);
        QTRY_COMPARE(fake.count("updateHistoryList"), 1);
        QCOMPARE(fake.last("updateHistoryList").object().value("logs").toArray().size(), 1);
        fake.clear();
        // A number outside 0 to 5 does nothing, not even a full reload.
        page.refreshPart(9);
        QVERIFY(fake.calls.isEmpty());
        // A tree asked for another task goes to getTaskChild with that task's id.
        m_env->server.script("/qtask/api/task/get_parent_and_child/K1.json",
                             HttpTestReply::json(R"({"result":0,"list":[]})"));
        // K1 is not the task shown, so its list must not replace the main tree through
        // updateTaskTree.
        page.slotGetTaskTree("K1");
        QTRY_COMPARE(fake.count("getTaskChild"), 1);
        QCOMPARE(fake.last("getTaskChild").object().value("taskid").toString(), QStringLiteral("K1"));
    }

    void pushedChanges_data() {
        // C is on show throughout. The expected parts are in the order of the page calls, and an
        // empty text means that the change reloads nothing.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("parts");
        QTest::newRow("current, data") << 3 << QStringList{"C"} << 0 << "1,4,5";
        // Kind 4 shows its parent's children, C among them, so a change of C also reloads the
        // list; with kind 3 the list holds C's own children.
        QTest::newRow("current of kind 4, data") << 4 << QStringList{"C"} << 0 << "1,4,5,3";
        QTest::newRow("current, comments") << 3 << QStringList{"C"} << 1 << "2";
        QTest::newRow("parent, data") << 3 << QStringList{"P"} << 0 << "1,4";
        QTest::newRow("parent, comments") << 3 << QStringList{"P"} << 1 << "";
        // Of the two kinds tried, kind 4 reacts to comments on its parent; the row above expects
        // nothing for kind 3.
        QTest::newRow("parent of kind 4, comments") << 4 << QStringList{"P"} << 1 << "2";
        QTest::newRow("child, data") << 3 << QStringList{"K1"} << 0 << "4,3";
        QTest::newRow("child, comments") << 3 << QStringList{"K1"} << 1 << "";
        QTest::newRow("sibling of kind 4") << 4 << QStringList{"S"} << 0 << "3";
        QTest::newRow("sibling of kind 3") << 3 << QStringList{"S"} << 0 << "";
        // Ids that mean nothing to the page, the empty one included, are passed over until one
        // matches.
        QTest::newRow("unknown, then child") << 3 << QStringList{"x", "", "K1"} << 0 << "4,3";
        // The first id that matches decides: P gives 1,4, and the history part, which C alone
        // would add, does not follow.
        QTest::newRow("parent before current") << 3 << QStringList{"P", "C"} << 0 << "1,4";
        // A type other than 0 and 1 is dropped even for the task on show.
        QTest::newRow("other update kind") << 3 << QStringList{"C"} << 7 << "";
    }
    void pushedChanges() {
        QFETCH(int, kind);
        QFETCH(QStringList, ids);
        QFETCH(int, type);
        QFETCH(QString, parts);
        seed(kind);
        TaskDetailPageItem page(WebViewDeps{&m_dispatchers}, m_people, m_env->stores());
        FakePage fake;
        fake.attach(&page);
        page.showTask("C");
        QTRY_COMPARE(page.pendingQueryCount(), 0);
        fake.clear();
        emit m_env->hub->sigRefreshTask(TaskUpdateType(type), ids);
        QTRY_COMPARE(page.pendingQueryCount(), 0);
        QCOMPARE(partsOf(fake), parts);
    }

    void repeatedRequestsWhileOneRuns() {
        seed(3, 3); // the store lacks the three comments: pages come from the server
        // The delay keeps the first request open while the second is made; with an instant answer
        // both could run and the counts would prove nothing.
        HttpTestReply comments = HttpTestReply::json(R"({"result":0,"total":3,"comment":[]})");
        comments.delayMs = 150;
        m_env->server.script("/qtask/api/comment/list.json", comments);
        HttpTestReply tree = HttpTestReply::json(R"({"result":0,"list":[]})");
        tree.delayMs = 150;
        m_env->server.script("/qtask/api/task/get_parent_and_child/C.json", tree);
        TaskDetailPageItem page(WebViewDeps{&m_dispatchers}, m_people, m_env->stores());
        FakePage fake;
        fake.attach(&page);
        // A message box would run its own event loop and hold the test, so this timer closes it
        // and keeps its title for the check at the end. It ticks in the box's loop too.
        QTimer boxes;
        QStringList boxTexts;
        connect(&boxes, &QTimer::timeout, [&boxTexts] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                boxTexts << w->windowTitle();
                w->close();
            }
        });
        boxes.start(10);
        page.showTask("C");
        QTRY_COMPARE_WITH_TIMEOUT(page.pendingQueryCount(), 0, 5000);
        // The first load has asked both paths already. Clearing drops those requests so that the
        // counts start at zero; the replies are then scripted again.
        m_env->server.clear();
        m_env->server.script("/qtask/api/comment/list.json", comments);
        m_env->server.script("/qtask/api/task/get_parent_and_child/C.json", tree);
        fake.clear();
        // Four calls, two requests: the scrolls ask for the same page, and the refresh and
        // slotGetTaskTree() ask for the same tree, as C is the task shown.
        page.slotTaskCommentScrollLoad("ignored", 1);
        page.slotTaskCommentScrollLoad("ignored", 1);
        page.slotRefreshTaskTree();
        page.slotGetTaskTree("C");
        QTRY_COMPARE_WITH_TIMEOUT(page.pendingQueryCount(), 0, 5000);
        QCOMPARE(m_env->server.requestsTo("/qtask/api/comment/list.json").size(), 1);
        QCOMPARE(m_env->server.requestsTo("/qtask/api/task/get_parent_and_child/C.json").size(), 1);
        const QJsonObject scrolled = fake.last("updateCommentList").object();
        QCOMPARE(scrolled.value("type").toString(), QStringLiteral("scroll"));
        // The task is the one shown, not the id passed with the scroll.
        QCOMPARE(scrolled.value("taskid").toString(), QStringLiteral("C"));
        QCOMPARE(fake.count("updateTaskTree"), 1);
        page.slotTaskCommentScrollLoad("ignored", 1); // accepted again once answered
        QTRY_COMPARE(m_env->server.requestsTo("/qtask/api/comment/list.json").size(), 2);
        QTRY_COMPARE(page.pendingQueryCount(), 0);
        QVERIFY2(boxTexts.isEmpty(), qPrintable(boxTexts.join('|')));
    }

    void modificationView() {
        // M names its modified copy through modifyTo: the view is asked for M but must show the
        // name of M2.
        TaskDetailInfo m = TaskPagesEnv::task("M");
        m.modifyTo = "M2";
        TaskDetailInfo copy = TaskPagesEnv::task("M2");
        copy.name = QStringLiteral("改后的名字");
        QVERIFY(m_env->add(m) && m_env->add(copy) && m_env->add(TaskPagesEnv::task("N")));
        TaskWorkWebview view(WebViewDeps{&m_dispatchers}, m_people, m_env->stores());
        FakePage fake;
        fake.attach(&view);
        view.slotViewTaskModifyDetail("M", "3", "", "detail");
        view.slotViewTaskModifyDetail("M", "3", "", "detail"); // dropped: the first still runs
        QTRY_COMPARE(fake.count("showModifyDetail"), 1);
        QTest::qWait(50);
        QCOMPARE(fake.count("showModifyDetail"), 1);
        const QJsonObject o =
            QJsonDocument::fromJson(fake.last("showModifyDetail").argument.toUtf8()).object();
        QCOMPARE(o.value("task").toObject().value("name").toString(), QStringLiteral("改后的名字"));
        // The version goes through as the text it was given, not as a number.
        QCOMPARE(o.value("version").toString(), QStringLiteral("3"));
        view.slotViewTaskModifyDetail("M", "3", "", "detail");
        QTRY_COMPARE(fake.count("showModifyDetail"), 2);
        QCOMPARE(view.pendingBuilderCount(), 0);
    }

    void questionsToAPageNotLoadedWaitForNothing() {
        // A question has its answer at once or never: kept for the load it would only pile up
        // (one a colleague whose photo arrived, thousands at a first sign-in).
        TaskWorkWebview view(WebViewDeps{&m_dispatchers}, m_people, m_env->stores());
        // The view has no page loaded and no fake attached. The call is kept in the queue, while
        // each question gets an invalid value at once and leaves nothing behind, so the queue
        // stays at one.
        view.callPage("getLoading", "1");
        for (const char* uid : {"u1", "u2", "u3"})
            QVERIFY(!view.evalPage(QStringLiteral("isMembers('%1');").arg(QLatin1String(uid))).isValid());
        QCOMPARE(view.queuedScripts().size(), 1);
    }

    void taskOperation_data() {
        QTest::addColumn<QString>("redPoint");
        QTest::addColumn<QString>("box");
        QTest::newRow("hidden") << "hidden"
                                << "b1";
        QTest::newRow("two parts") << "x"
                                   << "";
    }
    void taskOperation() {
        QFETCH(QString, redPoint);
        QFETCH(QString, box);
        QVERIFY(m_env->add(TaskPagesEnv::task("O")));
        TaskWorkWebview view(WebViewDeps{&m_dispatchers}, m_people, m_env->stores());
        FakePage fake;
        fake.attach(&view);
        // Asking for the operations also announces the task as read, once, in both rows.
        QSignalSpy read(m_env->hub.get(), &Qv_PublicSignal::sigTaskReaded);
        // Without a box the argument is the red point alone, x; with one it is hidden|b1. The slot
        // splits at the bar, and a missing second part comes back as an empty box.
        view.slotGetTaskOperation("O", "list", box.isEmpty() ? redPoint : redPoint + "|" + box);
        QTRY_COMPARE(fake.count("getOperate"), 1);
        const QJsonObject o = fake.last("getOperate").object();
        QCOMPARE(o.value("page").toString(), QStringLiteral("list"));
        QCOMPARE(o.value("redPoint").toString(), redPoint);
        QCOMPARE(o.value("box").toString(), box);
        QCOMPARE(o.value("lastOperate").toObject(), QJsonObject());
        QCOMPARE(read.size(), 1);
        QTRY_COMPARE(view.pendingBuilderCount(), 0);
    }

    void deletedWhileQueriesRun() {
        seed(3, 3);
        HttpTestReply slow = HttpTestReply::json(R"({"result":0,"list":[],"total":3,"comment":[],"log":[]})");
        slow.delayMs = 200;
        for (const char* path :
             {"/qtask/api/comment/list.json", "/qtask/api/task/get_parent_and_child/C.json",
              "/qtask/api/log/list_by_res.json", "/qtask/api/task/detail/late.json"})
            m_env->server.script(QString::fromLatin1(path), slow);
        auto* page = new TaskDetailPageItem(WebViewDeps{&m_dispatchers}, m_people, m_env->stores());
        FakePage fake;
        fake.attach(page);
        // Answering 1 makes the tree and history queries run as well, so the deletion meets more
        // kinds of query.
        fake.answers.insert("getTaskTreeStatus", 1);
        fake.answers.insert("getTaskHistoryStatus", 1);
        page->showTask("C");
        page->slotTaskCommentScrollLoad("", 3);
        auto* other = new TaskDetailPageItem(WebViewDeps{&m_dispatchers}, m_people, m_env->stores());
        FakePage fake2;
        fake2.attach(other);
        // This task is not stored, so its page waits in the detail query, while the page of C has
        // its task and waits for the lists around it.
        other->showTask("late");
        QVERIFY(page->pendingQueryCount() > 0 && other->pendingQueryCount() > 0);
        delete page;
        delete other;
        // Longer than the 200 ms delay, so the answers arrive after the pages are gone. The fakes
        // outlive the pages on the stack and would record a late call.
        QTest::qWait(500);
        // One comment list may have been shown before the deletion; a second would come from a
        // late answer.
        QCOMPARE(fake.count("updateCommentList") > 1, false);
        QCOMPARE(fake2.count("showPage"), 0);
    }

    // The view goes while its modification builder waits: for its queued second query, for
    // the modified copy from the server, or for the copy's new parent from the server. The
    // answers that follow reach nothing.
    void viewDeletedWhileItsModificationBuilderRuns_data() {
        QTest::addColumn<QString>("waitsFor"); // the server path it waits for; empty: its queued start
        QTest::newRow("queued start") << "";
        QTest::newRow("the copy") << "/qtask/api/task/detail/W2.json";
        QTest::newRow("the copy's parent") << "/qtask/api/task/detail/NP.json";
    }
    void viewDeletedWhileItsModificationBuilderRuns() {
        QFETCH(QString, waitsFor);
        TaskDetailInfo w = TaskPagesEnv::task("W");
        // W2 is stored only in the third row. In the second it is asked from the server; in the
        // first the view goes before W2 is asked for.
        w.modifyTo = "W2";
        QVERIFY(m_env->add(w));
        if (waitsFor.endsWith("NP.json")) {
            TaskDetailInfo copy = TaskPagesEnv::task("W2");
            copy.parentUuid = "NP"; // not stored: asked from the server
            QVERIFY(m_env->add(copy));
        }
        const QJsonObject copyJson = serverTask("W2");
        HttpTestReply slow = HttpTestReply::json(taskJson(QJsonObject{{"result", 0}, {"task", copyJson}}));
        slow.delayMs = 200;
        m_env->server.script("/qtask/api/task/detail/W2.json", slow);
        HttpTestReply parent =
            HttpTestReply::json(taskJson(QJsonObject{{"result", 0}, {"task", serverTask("NP")}}));
        parent.delayMs = 200;
        m_env->server.script("/qtask/api/task/detail/NP.json", parent);
        FakePage fake;
        QStringList boxes;
        QTimer boxCloser;
        connect(&boxCloser, &QTimer::timeout, [&boxes] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                boxes << box->windowTitle();
                box->close();
            }
        });
        boxCloser.start(10);
        auto* view = new TaskWorkWebview(WebViewDeps{&m_dispatchers}, m_people, m_env->stores());
        fake.attach(view);
        view->slotViewTaskModifyDetail("W", "2", "", "detail");
        // The builder is pending as soon as the slot returns, which is the state the first row
        // deletes it in: no event loop runs between here and the delete.
        QCOMPARE(view->pendingBuilderCount(), 1);
        // Waiting for the request to reach the server places the deletion inside the 200 ms before
        // its answer.
        if (!waitsFor.isEmpty())
            QTRY_COMPARE(m_env->server.requestsTo(waitsFor).size(), 1);
        delete view;
        QTest::qWait(400);
        QCOMPARE(fake.calls.size(), 0);
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('|')));
    }

    // The children of the task shown before come back only after another task is shown, while
    // that task is still loading: they never reach its pane, and its own list still does.
    void childListOfTheTaskShownBefore() {
        seed(3);
        TaskDetailInfo b = TaskPagesEnv::task("B");
        b.groupType = 3;
        QVERIFY(m_env->add(b));
        setViewedUserId("u-other"); // another user's view: the children come from the server
        // The list holds the task itself beside its child, and so does the one for B; the pane
        // must leave the task out.
        HttpTestReply late = HttpTestReply::json(taskJson(QJsonObject{
            {"result", 0},
            {"list", QJsonArray{serverTask("C"), serverTask("K1", "c1", {{"parent_uuid", "C"}})}}}));
        late.delayMs = 200;
        m_env->server.script("/qtask/api/task/get_parent_and_child/C.json", late);
        m_env->server.script(
            "/qtask/api/task/get_parent_and_child/B.json",
            HttpTestReply::json(taskJson(QJsonObject{
                {"result", 0},
                {"list", QJsonArray{serverTask("B"), serverTask("B1", "c1", {{"parent_uuid", "B"}})}}})));
        TaskDetailPageItem page(WebViewDeps{&m_dispatchers}, m_people, m_env->stores());
        FakePage fake;
        fake.attach(&page);
        page.showTask("C");
        // Switching before this request is out would leave no late answer to test.
        QTRY_COMPARE(m_env->server.requestsTo("/qtask/api/task/get_parent_and_child/C.json").size(), 1);
        QCOMPARE(fake.count("updateMultiTask"), 0);
        // The switch is handled from the event loop, as a click is, and B's load goes on
        // handling events until C's answer has been sent.
        bool nested = false;
        // The hook runs inside the page call. When B's load asks for the tree status, it spins a
        // loop for 500 ms, longer than the 200 ms delay on C's answer, so C's children arrive in
        // the middle of B's load. The nested flag lets this happen once, since page calls made in
        // the inner loop come back here.
        fake.during = [&](const QString& fn) {
            if (fn != "getTaskTreeStatus" || nested || page.taskId() != "B")
                return;
            nested = true;
            QEventLoop loop;
            QTimer::singleShot(500, &loop, &QEventLoop::quit);
            loop.exec();
        };
        QTimer::singleShot(0, &page, [&page] { page.showTask("B"); });
        QTRY_VERIFY(nested);
        QTRY_COMPARE(page.pendingQueryCount(), 0);
        fake.during = nullptr;
        QStringList shown;
        for (const PageCall& c : fake.callsOf("updateMultiTask")) {
            QStringList ids;
            for (const QJsonValue& v : c.object().value("list").toArray())
                ids << v.toObject().value("id").toString();
            shown << ids.join('+');
        }
        // One entry per updateMultiTask call, ids joined with a plus. K1 would show as a second
        // entry, B+B1 as a list holding the task itself.
        QCOMPARE(shown, QStringList{"B1"}); // not B itself, which the tree holds too
        setViewedUserId("u-me");
    }

    // The shipped page opens pictures in the picture viewer and hands every other file to the
    // bridge's attachment request, which opens it with the desktop's program.
    void shippedPageOpensFilesByKind_data() {
        // A picture is told by the extension in its name, upper case included, or by the type
        // field when the name has none: 现场.PNG has an empty type and 图 has jpeg.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("request");
        QTest::newRow("pdf") << "方案.pdf"
                             << "pdf"
                             << "get_attachment";
        QTest::newRow("word") << "纪要.docx"
                              << "docx"
                              << "get_attachment";
        QTest::newRow("picture by its name") << "现场.PNG"
                                             << ""
                                             << "view_source_image";
        QTest::newRow("picture by its type") << "图"
                                             << "jpeg"
                                             << "view_source_image";
    }
    void shippedPageOpensFilesByKind() {
        QFETCH(QString, name);
        QFETCH(QString, ext);
        QFETCH(QString, request);
        // Here the page's own script runs: the test calls its functions as the client would and
        // reads the requests it hands out.
        ShippedTaskPage page;
        QVERIFY(page.load(TaskPageDetail));
        const QString url = QStringLiteral("http://127.0.0.1:1/qtask/api/file/down/f1/x");
        const QJsonObject file{{"id", "f1"}, {"name", name}, {"ext", ext}, {"fileSize", 1234}, {"path", url}};
        page.call("updateTaskInfo",
                  {{"task", QJsonObject{{"id", "T"}, {"name", "任务"}, {"files", QJsonArray{file}}}}});
        // The file's entry is the first child of files; its handler is called directly, which
        // needs no mouse event or layout.
        page.eval("byId('files').firstChild.onclick()");
        const QJsonArray asked = page.takeAsked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.at(0).toObject().value("apiName").toString(), request);
        const QJsonObject p = asked.at(0).toObject().value("params").toObject();
        QCOMPARE(p.value("url").toString(), url);
        if (request == "get_attachment") {
            QCOMPARE(p.value("action").toString(), QStringLiteral("open"));
            QCOMPARE(p.value("filename").toString(), name);
            QCOMPARE(p.value("fileid").toString(), QStringLiteral("f1"));
            // The size was given as the number 1234 and is passed on as text.
            QCOMPARE(p.value("filesize").toString(), QStringLiteral("1234"));
        }
    }

    // A row of the shipped page's tree asks for the tree around its own task and shows it
    // beneath; the row of the task shown asks nothing.
    void shippedTreeRowAsksForItsTree() {
        ShippedTaskPage page;
        QVERIFY(page.load(TaskPageDetail));
        page.call("updateTaskInfo", {{"task", QJsonObject{{"id", "T"}, {"name", "本任务"}}}});
        auto row = [](const char* id, const char* name) { return QJsonObject{{"id", id}, {"name", name}}; };
        page.call("updateTaskTree",
                  {{"list", QJsonArray{row("P", "上级"), row("T", "本任务"), row("K", "下级")}}});
        // Discards what the page has asked for so far, so the next counts belong to the clicks.
        page.takeAsked();
        // Each row of the tree takes two children, the row and then the container for what opens
        // beneath it: P is at 0 and 1, T at 2 and 3, K at 4 and 5. This clicks T, the task shown.
        page.eval("byId('tree').children[2].onclick()");
        QCOMPARE(page.takeAsked().size(), 0);
        page.eval("byId('tree').children[4].onclick()");
        const QJsonArray asked = page.takeAsked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.at(0).toObject().value("apiName").toString(), QStringLiteral("get_task_tree"));
        QCOMPARE(asked.at(0).toObject().value("params").toObject().value("taskid").toString(),
                 QStringLiteral("K"));
        // The answer names its task, which ties it to the row it belongs under. K itself is in the
        // list, beside its child G.
        page.call("getTaskChild",
                  {{"taskid", "K"}, {"list", QJsonArray{row("K", "下级"), row("G", "孙任务")}}});
        QVERIFY(
            page.eval("byId('tree').children[5].textContent").toString().contains(QStringLiteral("孙任务")));
        // Index 1 lies under P: the answer must not open there too.
        QVERIFY(
            !page.eval("byId('tree').children[1].textContent").toString().contains(QStringLiteral("孙任务")));
    }
};

QTEST_MAIN(tst_TaskDetailPage)
#include "tst_TaskDetailPage.moc"
