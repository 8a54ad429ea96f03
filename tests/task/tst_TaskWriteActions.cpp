/*
 * Checks the actions that create and change tasks by comparing the form each one posts, pair by
 * pair and in order, and by checking how replies are reported and stored. Creation and history
 * report through a callback, the other actions through a signal, so the tests use both kinds of
 * recorder. The server is cleared before every test and every data row, while the store filled at
 * sign-in lives on, which is why tasks expected to be absent have ids of their own. Further tests
 * cover time-outs, cancelling, and result codes that must also reach a program-wide signal object.
 */
#include "api/ApiUrls.h"
#include "app/Qv_PublicSignal.h"
#include "task/actions/ActTaskGetHistory.h"
#include "task/actions/ActTaskNew.h"
#include "task/actions/ActTaskUpdate.h"
#include "task/actions/ActTaskUpdateEndtime.h"
#include "task/actions/ActTaskUpdateManager.h"
#include "task/actions/ActTaskUpdateMember.h"
#include "task/actions/ActTaskUpdateParent.h"
#include "tests/support/TestStores.h"
#include "tests/task/TaskActionTestEnv.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
using Pairs = QList<QPair<QString, QString>>;
// Shared by all creates. Changes to an existing task carry its id in the path instead.
const QString kNewPath = QStringLiteral("/qtask/api/task.json");

// fromLatin1() is enough for the parameter names, which are plain ASCII. Values come in as
// QString, because many of them are Chinese.
QPair<QString, QString> p(const char* n, const QString& v) { return qMakePair(QString::fromLatin1(n), v); }

// The form after the common parameters.
Pairs ownPairs(const HttpTestRequest& req) {
    // Only the number of common parameters is used, so values that differ between two calls do no
    // harm. It relies on the actions putting the common parameters first in the form.
    ParamList common;
    appendCommonParams(common);
    return req.form.mid(common.size());
}

// The two times are 86,400,000 ms apart, which is one day.
const QDateTime kStart = QDateTime::fromMSecsSinceEpoch(1700000000000);
const QDateTime kEnd = QDateTime::fromMSecsSinceEpoch(1700086400000);
} // namespace
// Needed before these types can be used as test data columns, and must stand outside any
// namespace.
Q_DECLARE_METATYPE(Pairs)
Q_DECLARE_METATYPE(TaskCreateRecord)

class tst_TaskWriteActions : public QObject {
    Q_OBJECT
    TestStores m_stores;
    QTemporaryDir m_dir;
    HttpTestServer m_server;
    // Received from the sign-in helper. This class does not delete it.
    DBTask* m_store = nullptr;

    // Gives an empty request when nothing was sent to the path, so a comparison fails with a
    // message where last() on an empty list would be invalid.
    HttpTestRequest lastTo(const QString& path) {
        const QList<HttpTestRequest> r = m_server.requestsTo(path);
        return r.isEmpty() ? HttpTestRequest() : r.last();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_server.start());
        m_store = signInForTaskTests(m_dir.path(), m_server);
        QVERIFY(m_store);
    }
    // Qt Test runs this before each test function and again before each data row, so no script or
    // logged request carries over.
    void init() { m_server.clear(); }

    // The expected lists are compared in order. Order carries meaning here, because user_id
    // repeats and each one is followed by the user_type that belongs to it.
    void createForms_data() {
        QTest::addColumn<TaskCreateRecord>("record");
        QTest::addColumn<Pairs>("pairs");
        const QString s = QString::number(kStart.toMSecsSinceEpoch());
        const QString e = QString::number(kEnd.toMSecsSinceEpoch());
        TaskCreateRecord none;
        none.name = "写周报";
        none.lifecycle = 9; // no repeat rule: never sent
        // With no manager the group type is 0, and priority, status and show_id are sent although
        // the record does not set them.
        QTest::newRow("no principal") << none
                                      << Pairs{p("name", "写周报"), p("priority", "0"), p("group_type", "0"),
                                               p("status", "RUNNING"), p("show_id", "0")};
        // A copy of `none`, so it keeps the name and the lifecycle that is not sent. A parent of
        // type 3 turns the group type into 4.
        TaskCreateRecord underPlan = none;
        underPlan.parentId = "pp";
        underPlan.parentTaskType = 3;
        underPlan.planEndDate = kEnd;
        QTest::newRow("under a plan")
            << underPlan
            << Pairs{p("name", "写周报"),  p("parent_uuid", "pp"), p("priority", "0"), p("plan_end_date", e),
                     p("group_type", "4"), p("status", "RUNNING"), p("show_id", "0")};
        // Because a cron expression is set, lifecycle 30 is sent too. The partner comes before the
        // priority and the manager after the lifecycle, although the record sets the manager
        // first.
        TaskCreateRecord repeating;
        repeating.name = "晨会";
        repeating.managerIds = {"u-2"};
        repeating.partnerIds = {"u-3"};
        repeating.priority = 2;
        repeating.cronExpression = "0 0 9 * * ?";
        repeating.lifecycle = 30;
        repeating.planStartDate = kStart;
        QTest::newRow("one principal, repeating")
            << repeating
            << Pairs{p("name", "晨会"),    p("user_id", "u-3"),     p("user_type", "PARTNER"),
                     p("priority", "2"),   p("plan_start_date", s), p("cron_expression", "0 0 9 * * ?"),
                     p("lifecycle", "30"), p("user_id", "u-2"),     p("user_type", "MANAGER"),
                     p("group_type", "1"), p("status", "RUNNING"),  p("show_id", "0")};
        TaskCreateRecord two;
        two.name = "发布";
        two.managerIds = {"u-2", "u-3"};
        // Only u-3 has a sub-task. Its sub_name joins both names as "发布——测试" and its dates are
        // sent, while u-2 falls back to the task name "发布" and sends no dates.
        two.subTasks.insert("u-3", SubTaskRecord{"测试", kStart, kEnd});
        two.attachmentIds = {"f1"};
        two.tagNames = {"重要", "季度"};
        // Tags from the map follow those from the list, and only the value is sent: "客户" appears
        // in the form, the key "b" does not.
        two.tagMap.insert("b", "客户");
        // No partners are set in this record, yet both managers are sent a second time as PARTNER.
        // The group type for two managers is 3.
        QTest::newRow("two principals") << two
                                        << Pairs{p("name", "发布"),
                                                 p("priority", "0"),
                                                 p("user_id", "u-2"),
                                                 p("user_type", "MANAGER"),
                                                 p("sub_name", "发布"),
                                                 p("sub_detail", ""),
                                                 p("user_id", "u-3"),
                                                 p("user_type", "MANAGER"),
                                                 p("sub_name", "发布——测试"),
                                                 p("sub_plan_start_date", s),
                                                 p("sub_plan_end_date", e),
                                                 p("sub_detail", ""),
                                                 p("user_id", "u-2"),
                                                 p("user_type", "PARTNER"),
                                                 p("user_id", "u-3"),
                                                 p("user_type", "PARTNER"),
                                                 p("group_type", "3"),
                                                 p("res_id", "f1"),
                                                 p("res_rel_type", "attach_file"),
                                                 p("tag.name", "重要"),
                                                 p("tag.name", "季度"),
                                                 p("tag.name", "客户"),
                                                 p("status", "RUNNING"),
                                                 p("show_id", "0")};
        // A cron expression changes the group type for two managers from 3 to 5. The empty list
        // tells createForms() to check just that value.
        TaskCreateRecord twoRepeating = two;
        twoRepeating.cronExpression = "c";
        QTest::newRow("two principals, repeating") << twoRepeating << Pairs();
    }
    void createForms() {
        QFETCH(TaskCreateRecord, record);
        QFETCH(Pairs, pairs);
        // The server refuses each form, so no task is created and the rows can concentrate on what
        // was sent.
        m_server.script(kNewPath, HttpTestReply::json(R"({"result":-1,"msg":"稍后再试"})"));
        TaskSeen<ActTaskNewRsp> seen;
        ActTaskNew action(m_stores);
        action.setTaskData(record, &TaskSeen<ActTaskNewRsp>::take, &seen);
        QVERIFY(action.start());
        QTRY_COMPARE_WITH_TIMEOUT(seen.calls, 1, 5000);
        QVERIFY(!seen.last.isSucced);
        // The text given by the server is passed on in place of the action's own failure text.
        QCOMPARE(seen.last.msg, QStringLiteral("稍后再试"));
        const HttpTestRequest req = lastTo(kNewPath);
        QCOMPARE(req.method, QByteArray("POST"));
        QCOMPARE(req.headers.value("content-type"),
                 QByteArray("application/x-www-form-urlencoded;charset=utf-8"));
        if (pairs.isEmpty()) // only the kind is of interest
            QCOMPARE(req.formValue("group_type"), QStringLiteral("5"));
        else
            QCOMPARE(ownPairs(req), pairs);
    }

    void createdTaskIsStored() {
        // Result 0 together with a task is what makes a create succeed; createFailures() shows
        // that either one alone is not enough.
        m_server.script(kNewPath,
                        HttpTestReply::json(taskJson({{"result", 0}, {"task", serverTask("new-1")}})));
        TaskSeen<ActTaskNewRsp> seen;
        ActTaskNew action(m_stores);
        TaskCreateRecord r;
        r.name = "新任务";
        action.setTaskData(r, &TaskSeen<ActTaskNewRsp>::take, &seen);
        action.start();
        QTRY_COMPARE_WITH_TIMEOUT(seen.calls, 1, 5000);
        QVERIFY(seen.last.isSucced);
        QCOMPARE(seen.last.task.uuid, QStringLiteral("new-1"));
        QCOMPARE(seen.last.task.showId, QStringLiteral("T-new-1"));
        // The action stores the new task itself. By the time its report is seen, the task must be
        // found locally.
        QVERIFY(m_store->bTaskExistLocal("new-1"));
    }

    void createFailures_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("msg");
        QTest::newRow("no task") << "notask"
                                 << "新建任务失败！！！";
        QTest::newRow("not json") << "garbage"
                                  << "新建任务失败！！！";
        // This reply does carry a task, "nr", but no result code. It must be neither taken as
        // success nor stored.
        QTest::newRow("no result") << "noresult"
                                   << "新建任务失败！！！";
        QTest::newRow("down") << "down" << networkFailureText();
        QTest::newRow("stalled") << "stalled" << networkFailureText();
    }
    void createFailures() {
        QFETCH(QString, server);
        QFETCH(QString, msg);
        if (server == "notask")
            m_server.script(kNewPath, HttpTestReply::json(R"({"result":0})"));
        else if (server == "garbage")
            m_server.script(kNewPath, HttpTestReply::json("[1,2]"));
        else if (server == "noresult")
            m_server.script(kNewPath, HttpTestReply::json(taskJson({{"task", serverTask("nr")}})));
        else
            m_server.script(kNewPath, failingAnswer(server));
        TaskSeen<ActTaskNewRsp> seen;
        ActTaskNew action(m_stores);
        // The 1000 ms limit for the stalled row lies well inside the 5 s wait below.
        action.setTimeout(server == "stalled" ? 1000 : 0);
        // An empty record is sent all the same; the action does not refuse it before the request.
        action.setTaskData(TaskCreateRecord(), &TaskSeen<ActTaskNewRsp>::take, &seen);
        action.start();
        QTRY_COMPARE_WITH_TIMEOUT(seen.calls, 1, 5000);
        QVERIFY(!seen.last.isSucced);
        QCOMPARE(seen.last.msg, msg);
        // On failure the response carries no task, so a caller must check isSucced before using
        // it.
        QVERIFY(seen.last.task.uuid.isEmpty());
        QVERIFY(!m_store->bTaskExistLocal("nr"));
    }

    // Without a time-out of its own, a stalled server would hold the action busy for good.
    void stalledServerEndsEveryWrite_data() {
        QTest::addColumn<QString>("kind");
        // Each name serves both as the row's title and as the value that selects the action.
        for (const char* kind : {"create", "modify", "end", "manager", "members", "parent"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void stalledServerEndsEveryWrite() {
        QFETCH(QString, kind);
        // All six paths are scripted for every row, so whichever action the row picks meets a
        // stalled server.
        m_server.script(kNewPath, failingAnswer("stalled"));
        for (const char* path :
             {"task/w1.json", "task/change_plan_end_date/w1.json", "task/change_manager/w1.json",
              "task/update_member/w1.json", "task/change_parent/w1.json"})
            m_server.script("/qtask/api/" + QString::fromLatin1(path), failingAnswer("stalled"));
        // The short limit is set before the six actions are constructed and changed again right
        // after, so the test relies on each one taking its time-out at construction.
        TaskQueryAction::setTimeoutForTests(300);
        // `reports` and `msg` are declared before the actions. Locals are destroyed in reverse
        // order, so the lambdas, which hold references to them, cannot outlive them.
        int reports = 0;
        QString msg;
        TaskSeen<ActTaskNewRsp> created;
        ActTaskNew create(m_stores);
        ActTaskUpdate modify;
        ActTaskUpdateEndtime end;
        ActTaskUpdateManager manager;
        ActTaskUpdateMember members;
        ActTaskUpdateParent parent;
        TaskQueryAction::setTimeoutForTests(1000);
        connect(&modify, &ActTaskUpdate::sigGetHttpResult, this, [&](ActTaskUpdateRsp r) {
            ++reports;
            msg = r.msg;
        });
        connect(&end, &ActTaskUpdateEndtime::sigGetHttpResult, this, [&](ActTaskUpdateEndtimeRsp r) {
            ++reports;
            msg = r.msg;
        });
        connect(&manager, &ActTaskUpdateManager::sigGetHttpResult, this, [&](ActTaskUpdateManagerRsp r) {
            ++reports;
            msg = r.msg;
        });
        connect(&members, &ActTaskUpdateMember::sigGetHttpResult, this, [&](ActTaskUpdateMemberRsp r) {
            ++reports;
            msg = r.msg;
        });
        connect(&parent, &ActTaskUpdateParent::sigGetHttpResult, this, [&](ActTaskUpdateParentRsp r) {
            ++reports;
            msg = r.msg;
        });
        // Used by the "modify" row alone; just the id is set, since the form's content does not
        // matter here.
        TaskModifyRecord r;
        r.taskId = "w1";
        if (kind == "create") {
            create.setTaskData(TaskCreateRecord(), &TaskSeen<ActTaskNewRsp>::take, &created);
            create.start();
        } else if (kind == "modify") {
            modify.startRequest(r);
        } else if (kind == "end") {
            end.startRequest("w1", kEnd);
        } else if (kind == "manager") {
            manager.startRequest("w1", "u-3");
        } else if (kind == "members") {
            members.startRequest("w1", {"u-2"});
        } else {
            parent.startRequest("w1", QString());
        }
        // The create reports to its recorder and not to the shared counter, so its message is
        // copied into `msg` for the common check below.
        if (kind == "create") {
            QTRY_COMPARE_WITH_TIMEOUT(created.calls, 1, 3000);
            msg = created.last.msg;
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(reports, 1, 3000);
        }
        QCOMPARE(msg, networkFailureText());
    }

    void cancelledCreateIsSilent() {
        HttpTestReply slow = HttpTestReply::json(taskJson({{"result", 0}, {"task", serverTask("late")}}));
        // The delayed reply would be a valid success, so both a late callback and a late write to
        // the store would show.
        slow.delayMs = 300;
        m_server.script(kNewPath, slow);
        TaskSeen<ActTaskNewRsp> seen;
        ActTaskNew action(m_stores);
        action.setTaskData(TaskCreateRecord(), &TaskSeen<ActTaskNewRsp>::take, &seen);
        action.start();
        QVERIFY(m_server.waitForRequests(1, 2000));
        action.cancel();
        // 400 ms outlasts the 300 ms delay. Cancelling must stop the storing of "late" as well as
        // the report.
        QTest::qWait(400);
        QCOMPARE(seen.calls, 0);
        QVERIFY(!m_store->bTaskExistLocal("late"));
    }

    void modifyForm() {
        // The space in the id is deliberate: the script uses the decoded path, while the raw
        // request line must carry it as %20.
        const QString path = QStringLiteral("/qtask/api/task/m 1.json");
        m_server.script(path, HttpTestReply::json(R"({"result":0})"));
        TaskModifyRecord r;
        r.taskId = "m 1";
        r.showId = "T-9";
        r.lockKey = "K-9";
        r.name = "改名";
        r.priority = 1;
        // Group type 3 sends both managers a second time as PARTNER, after the lifecycle and
        // before the group type itself.
        r.groupType = 3;
        r.managerIds = {"u-2", "u-3"};
        r.partnerIds = {"u-4"};
        r.planEndDate = kEnd;
        r.cronExpression = "c";
        r.lifecycle = 4;
        // Only the key, the follower's id, goes into the form; the name does not.
        r.followers.insert("u-5", "刘洋");
        ActTaskUpdate action;
        QSignalSpy spy(&action, &ActTaskUpdate::sigGetHttpResult);
        QVERIFY(action.startRequest(r));
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 5000);
        QVERIFY(spy.at(0).at(0).value<ActTaskUpdateRsp>().isSucced);
        const HttpTestRequest req = lastTo(path);
        QVERIFY2(req.rawTarget.startsWith("/qtask/api/task/m%201.json"), req.rawTarget.constData());
        const QString e = QString::number(kEnd.toMSecsSinceEpoch());
        // The unset status is still sent, as an empty value, and show_id comes last. The extra
        // parentheses keep the commas inside the braces from splitting the macro's arguments.
        QCOMPARE(ownPairs(req),
                 (Pairs{p("lock.key", "K-9"),       p("name", "改名"),         p("priority", "1"),
                        p("user_id", "u-2"),        p("user_type", "MANAGER"), p("user_id", "u-3"),
                        p("user_type", "MANAGER"),  p("user_id", "u-4"),       p("user_type", "PARTNER"),
                        p("plan_end_date", e),      p("cron_expression", "c"), p("lifecycle", "4"),
                        p("user_id", "u-2"),        p("user_type", "PARTNER"), p("user_id", "u-3"),
                        p("user_type", "PARTNER"),  p("group_type", "3"),      p("user_id", "u-5"),
                        p("user_type", "FOLLOWER"), p("status", ""),           p("show_id", "T-9")}));
    }

    void modifyFailure_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("msg");
        // A refusal shows the server's own text, an unreadable reply the action's text, and a lost
        // connection the shared network text.
        QTest::newRow("refused") << "fail"
                                 << "服务器说不";
        QTest::newRow("not json") << "garbage"
                                  << "修改任务失败！！！";
        QTest::newRow("down") << "down" << networkFailureText();
    }
    void modifyFailure() {
        QFETCH(QString, server);
        QFETCH(QString, msg);
        const QString path = QStringLiteral("/qtask/api/task/m2.json");
        m_server.script(path, server == "garbage" ? HttpTestReply::json("nope") : failingAnswer(server));
        TaskModifyRecord r;
        r.taskId = "m2";
        ActTaskUpdate action;
        QSignalSpy spy(&action, &ActTaskUpdate::sigGetHttpResult);
        action.startRequest(r);
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 5000);
        const ActTaskUpdateRsp rsp = spy.at(0).at(0).value<ActTaskUpdateRsp>();
        QVERIFY(!rsp.isSucced);
        QCOMPARE(rsp.msg, msg);
    }

    void singleFieldForms_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("path");
        QTest::addColumn<Pairs>("pairs");
        QTest::newRow("end date") << "end"
                                  << "change_plan_end_date" << Pairs{p("plan_end_date", "1000")};
        // A time before 1970 gives a negative number of milliseconds, which must be sent like any
        // other and not be taken for an unset date.
        QTest::newRow("end date before 1970") << "end-early"
                                              << "change_plan_end_date" << Pairs{p("plan_end_date", "-1000")};
        QTest::newRow("manager") << "manager"
                                 << "change_manager" << Pairs{p("manager_uuid", "u-3")};
        // Clearing the manager still sends the key, with an empty value. Leaving it out would not
        // tell the server to clear anything.
        QTest::newRow("no manager") << "manager-empty"
                                    << "change_manager" << Pairs{p("manager_uuid", "")};
        // Several members are sent by repeating the same key, one pair for each id, in the order
        // given.
        QTest::newRow("three members")
            << "members"
            << "update_member"
            << Pairs{p("member_uuid", "u-2"), p("member_uuid", "u-3"), p("member_uuid", "u-4")};
        // Unlike the manager and the parent, an empty member list sends no pair of its own: the
        // form holds just the common parameters.
        QTest::newRow("no members") << "members-empty"
                                    << "update_member" << Pairs();
        QTest::newRow("no parent") << "parent-empty"
                                   << "change_parent" << Pairs{p("parent_uuid", "")};
    }
    void singleFieldForms() {
        QFETCH(QString, kind);
        QFETCH(QString, path);
        QFETCH(Pairs, pairs);
        // The data row supplies the middle part of the path. For "change_manager" the result is
        // /qtask/api/task/change_manager/f1.json.
        const QString full = "/qtask/api/task/" + path + "/f1.json";
        m_server.script(full, HttpTestReply::json(R"({"result":0})"));
        // Declared ahead of the actions, because the lambdas below write to both by reference.
        int reports = 0;
        bool ok = false;
        ActTaskUpdateEndtime end;
        ActTaskUpdateManager manager;
        ActTaskUpdateMember members;
        ActTaskUpdateParent parent;
        connect(&end, &ActTaskUpdateEndtime::sigGetHttpResult, this, [&](ActTaskUpdateEndtimeRsp r) {
            ++reports;
            ok = r.isSucced;
        });
        connect(&manager, &ActTaskUpdateManager::sigGetHttpResult, this, [&](ActTaskUpdateManagerRsp r) {
            ++reports;
            ok = r.isSucced;
        });
        connect(&members, &ActTaskUpdateMember::sigGetHttpResult, this, [&](ActTaskUpdateMemberRsp r) {
            ++reports;
            ok = r.isSucced;
        });
        connect(&parent, &ActTaskUpdateParent::sigGetHttpResult, this, [&](ActTaskUpdateParentRsp r) {
            ++reports;
            ok = r.isSucced;
        });
        if (kind == "end")
            QVERIFY(end.startRequest("f1", QDateTime::fromMSecsSinceEpoch(1000, Qt::UTC)));
        else if (kind == "end-early")
            end.startRequest("f1", QDateTime::fromMSecsSinceEpoch(-1000, Qt::UTC));
        else if (kind == "manager")
            manager.startRequest("f1", "u-3");
        else if (kind == "manager-empty")
            manager.startRequest("f1", QString());
        else if (kind == "members")
            members.startRequest("f1", {"u-2", "u-3", "u-4"});
        else if (kind == "members-empty")
            members.startRequest("f1", {});
        else
            parent.startRequest("f1", QString());
        // The counter is shared, but the row starts one action only, so exactly one report is due.
        QTRY_COMPARE_WITH_TIMEOUT(reports, 1, 5000);
        QVERIFY(ok);
        const HttpTestRequest req = lastTo(full);
        QCOMPARE(req.method, QByteArray("POST"));
        QCOMPARE(ownPairs(req), pairs);
    }

    void parentChangeReportsItsTask_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("msg");
        QTest::newRow("down") << "down" << networkFailureText();
        // A refusal without msg falls back to the action's own text.
        QTest::newRow("refused without msg") << "nomsg"
                                             << "修改父任务失败！！！";
    }
    void parentChangeReportsItsTask() {
        QFETCH(QString, server);
        QFETCH(QString, msg);
        m_server.script("/qtask/api/task/change_parent/f2.json",
                        server == "nomsg" ? HttpTestReply::json(R"({"result":5})") : failingAnswer(server));
        ActTaskUpdateParent action;
        QSignalSpy spy(&action, &ActTaskUpdateParent::sigGetHttpResult);
        action.startRequest("f2", "p9");
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 5000);
        const ActTaskUpdateParentRsp rsp = spy.at(0).at(0).value<ActTaskUpdateParentRsp>();
        QVERIFY(!rsp.isSucced);
        QCOMPARE(rsp.msg, msg);
        // The id comes from the request: the reply without msg holds nothing but a result code. A
        // caller can therefore tell which task failed.
        QCOMPARE(rsp.taskId, QStringLiteral("f2"));
    }

    void envelopeCodesReachTheHub_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("code");
        // Three actions with two codes each give six rows. They cover a create, a read and a
        // single-field change.
        for (const char* a : {"create", "history", "member"}) {
            QTest::newRow(qPrintable(QString("%1 token").arg(a))) << a << -10001;
            QTest::newRow(qPrintable(QString("%1 update").arg(a))) << a << -10100;
        }
    }
    void envelopeCodesReachTheHub() {
        QFETCH(QString, action);
        QFETCH(int, code);
        // The actions are not handed this object, so its mere existence must be enough for them to
        // reach it. It is created before them and before any request is sent.
        Qv_PublicSignal hub;
        QSignalSpy expired(&hub, &Qv_PublicSignal::sigTokenExpired);
        QSignalSpy update(&hub, &Qv_PublicSignal::sigForceUpdate);
        // One reply serves all three paths. The code varies by row, the text stays the same.
        const HttpTestReply reply = HttpTestReply::json(taskJson({{"result", code}, {"msg", "请重新登录"}}));
        m_server.script(kNewPath, reply);
        m_server.script("/qtask/api/log/list_by_res.json", reply);
        m_server.script("/qtask/api/task/update_member/e1.json", reply);
        bool done = false;
        QString msg;
        ActTaskNew create(m_stores);
        TaskSeen<ActTaskNewRsp> created;
        ActTaskGetHistory history;
        TaskSeen<ActTaskGetHistoryRsp> logs;
        ActTaskUpdateMember member;
        connect(&member, &ActTaskUpdateMember::sigGetHttpResult, this, [&](ActTaskUpdateMemberRsp r) {
            // Set only by a failed report. A wrongly reported success would leave it false and run
            // into the time-out below.
            done = !r.isSucced;
            msg = r.msg;
        });
        if (action == "create") {
            create.setTaskData(TaskCreateRecord(), &TaskSeen<ActTaskNewRsp>::take, &created);
            create.start();
            QTRY_COMPARE_WITH_TIMEOUT(created.calls, 1, 5000);
            done = !created.last.isSucced;
            msg = created.last.msg;
        } else if (action == "history") {
            QVERIFY(history.startAsync("t1", &TaskSeen<ActTaskGetHistoryRsp>::take, &logs, -1, 0));
            QTRY_COMPARE_WITH_TIMEOUT(logs.calls, 1, 5000);
            done = !logs.last.isSucced;
            msg = logs.last.msg;
        } else {
            member.startRequest("e1", {"u-2"});
            QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
        }
        QVERIFY(done);
        // The code is signalled to the whole program in addition to the normal report, so the
        // caller still gets the server's text.
        QCOMPARE(msg, QStringLiteral("请重新登录"));
        // Each code raises its own signal once and leaves the other silent: -10001 gives one
        // sigTokenExpired and no sigForceUpdate, and -10100 the reverse.
        QCOMPARE(expired.count(), code == -10001 ? 1 : 0);
        QCOMPARE(update.count(), code == -10100 ? 1 : 0);
    }

    void cancelledFieldChangeIsSilent() {
        HttpTestReply slow = HttpTestReply::json(R"({"result":0})");
        slow.delayMs = 300;
        m_server.script("/qtask/api/task/change_manager/f3.json", slow);
        ActTaskUpdateManager action;
        QSignalSpy spy(&action, &ActTaskUpdateManager::sigGetHttpResult);
        action.startRequest("f3", "u-2");
        // The request must have arrived before the cancel, otherwise no reply would be on its way
        // to be held back.
        QVERIFY(m_server.waitForRequests(1, 2000));
        action.cancel();
        // The reply is due after 300 ms, so a signal sent in spite of the cancel would be counted
        // by now.
        QTest::qWait(400);
        QCOMPARE(spy.count(), 0);
    }
};

QTEST_MAIN(tst_TaskWriteActions)
#include "tst_TaskWriteActions.moc"
