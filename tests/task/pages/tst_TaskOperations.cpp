// The task change operations and the diagram pages against the HTTP test server: the end-date
// proposal and checks, parent, member and hand-over choices that send nothing, the edit lock's
// answers, the quarter of the range buttons, a parent drag whose first or second request fails
// and the diagram after it, the turnover window's hand-over, and the creation page's
// breadth-first order with retry and abort.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QWebFrame>
#include <QWebPage>

#include <limits>

#include "diagram/DragDropModel.h"
#include "diagram/QuorEditor.h"
#include "diagram/QuorInfo.h"
#include "diagram/SpearItem.h"
#include "diagram/TreeItem.h"
#include "pages/WorkHtmlJSMaker.h"
#include "task/dialogs/Calendar.h"
#include "task/dialogs/CalendarPb.h"
#include "task/dialogs/CreateNewTaskEx.h"
#include "task/dialogs/ParentTaskSearchDialog.h"
#include "task/dialogs/SimplifyCreateNewTaskWid.h"
#include "task/pages/SeparationMgrWebView.h"
#include "task/pages/SeparationMgrWidget.h"
#include "task/pages/TaskApplyModify.h"
#include "task/pages/TaskChangeParentTask.h"
#include "task/pages/TaskChangePlanEndDate.h"
#include "task/pages/TaskModifyTaskMems.h"
#include "task/pages/TaskTransferManger.h"
#include "task/pages/diagram/QuorLoadWorker.h"
#include "task/pages/diagram/QuorTargetWidget.h"
#include "task/pages/diagram/QuorTaskShowFrame.h"
#include "task/pages/diagram/QuorWidget.h"
#include "task/selectors/ES_EmployeeSelect.h"
#include "task/selectors/PersonSingle_RadioButton.h"
#include "task/selectors/SearchWidget.h"
#include "task/selectors/TaskPersonSingleSelectWin.h"
#include "task/selectors/UserSearchEdit.h"
#include "tests/contacts/HubFixture.h"
#include "tests/task/pages/TaskPagesTestEnv.h"
#include "ui/frame/ComWinTitleBar.h"
#include "ui/frame/QvMessageBox.h"

#include <QLabel>

namespace {
// The pattern has no seconds, so the result carries zero seconds and milliseconds. That lets the
// tests compare it for exact equality with proposals such as 18:00 sharp.
QDateTime opAt(const QString& text) {
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Answers every message box with its first button and keeps what they said.
class OpBoxes {
public:
    // Button 1 closes a box through Yesclose, another value through Noclose. An instance has to
    // exist before the call that opens the box: a modal box runs its own event loop inside that
    // call, and the timer ticking in this loop is what closes it.
    explicit OpBoxes(int button = 1) {
        QObject::connect(&m_timer, &QTimer::timeout, [this, button] {
            // With no modal window, or with a modal window of another class, the cast gives null
            // and the tick does nothing, so the poll can run for the whole test.
            auto* box = qobject_cast<QvMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // The title is read before the box is closed. The tests compare the list with its
            // exact contents, so a box must be gone by the next tick, 10 ms later, or it would be
            // counted twice.
            titles << box->windowTitle();
            button == 1 ? box->Yesclose() : box->Noclose();
        });
        m_timer.start(10);
    }
    QStringList titles;

private:
    // Declared after titles and therefore destroyed first, which ends the ticks before the list
    // they append to goes away. The connection has no context object, so the timer's own end is
    // what cuts it.
    QTimer m_timer;
};

// Closes every message box it sees and keeps the title and the texts of its labels.
class TextBoxes {
public:
    TextBoxes() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QvMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            QStringList texts;
            for (const QLabel* l : box->findChildren<QLabel*>())
                if (!l->text().isEmpty())
                    texts << l->text();
            // The title comes first, then the non-empty labels in child order, joined by a bar. A
            // box titled 提示： whose labels read 提示： and 负责人不能为空！ is kept as "提示：|提示：|负责人不能为空！",
            // which is the form the expected texts below are written in.
            seen << box->windowTitle() + QLatin1Char('|') + texts.join(QLatin1Char('|'));
            box->Yesclose();
        });
        m_timer.start(10);
    }
    QStringList seen;

private:
    QTimer m_timer;
};

// A contacts hub of three colleagues for the single-person picker; the session stays "u-me".
struct HandOverPeople {
    // The hub member is built before this body runs. The people are written first and loaded()
    // called after them; a picker opened later lists these three, so an instance has to be alive
    // before the operation under test is created.
    HandOverPeople() {
        using namespace OrgTestData;
        hub.write(batch({dept("d1", "c1", "研发部")},
                        {person("u-me", "我"), person("u-a", "王芳"), person("u-b", "张伟")},
                        {mem("u-me", "d1"), mem("u-a", "d1"), mem("u-b", "d1")}));
        hub.loaded();
        setUserId(QStringLiteral("u-me"));
    }
    HubFixture hub;
};

// Runs the script in the page at once and returns the value of its last expression. A script
// without a result gives an invalid QVariant, which toBool turns into false and toString into an
// empty text, so callers can poll with it while the page is still loading.
QVariant inPage(QWebView* view, const QString& script) {
    return view->page()->mainFrame()->evaluateJavaScript(script);
}

// Finds the picker among the application's top-level windows, since the page that opened it hands
// out no pointer. The visibility test keeps a picker that was closed but not yet deleted from
// being taken for the new one. Null means none is open, which suits polling with QTRY_VERIFY.
TaskPersonSingleSelectWin* openPicker() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* picker = qobject_cast<TaskPersonSingleSelectWin*>(w))
            if (picker->isVisible())
                return picker;
    return nullptr;
}

// Only checks the person's button and confirms nothing. The callers emit sigSelectPersonChange
// afterwards to make the operation act on the choice. False means the id is not among the entries.
bool pickPerson(TaskPersonSingleSelectWin* picker, const QString& id) {
    for (const TaskPersonSingleSelectWin::Entry& e : picker->entries())
        if (e.userId == id) {
            e.button->setChecked(true);
            return true;
        }
    return false;
}
} // namespace

// The tests share one environment and its HTTP server. A test scripts the answer for a path,
// drives an operation or page, then looks at the requests the server kept. Where a slot has a
// partner ending in _data, it runs once per row with that row's values.
class tst_TaskOperations : public QObject {
    Q_OBJECT
    // The page views hand their requests to a real bridge, as in the workplace.
    WorkHtmlJSMaker m_dispatchers;
    // Held by pointer so that it lives from initTestCase to cleanupTestCase, while the application
    // object exists. Server, stores and hub signals are reached through it.
    std::unique_ptr<TaskPagesEnv> m_env;

private slots:
    void initTestCase() { m_env = std::make_unique<TaskPagesEnv>(); }
    void cleanupTestCase() { m_env.reset(); }
    // Qt Test calls this before each test function and again before each data row, so scripted
    // answers and recorded requests of one row do not count in the next.
    void init() { m_env->reset(); }
    // Runs after each row, also when a check has failed and left the test early. The abort row of
    // creationBreadthFirst writes this file, and a draft left behind would be opened in place of
    // the template.
    void cleanup() { QFile::remove(QuorTargetWidget::draftPath(TARGET_EMPTY)); }

    // 16 December 2026 is a Wednesday. The proposal is a Friday at 18:00, counted from the planned
    // end or, when that is past, from today. The comparison with 18:00 is strict: an end on Friday
    // the 18th at 17:59 stays on that day, while 18:00 moves on to the 25th.
    void endDateProposal_data() {
        QTest::addColumn<QString>("planEnd");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("wednesday next week") << "2026-12-23 10:00"
                                             << "2026-12-16"
                                             << "2026-12-25 18:00";
        QTest::newRow("friday before six") << "2026-12-18 17:59"
                                           << "2026-12-16"
                                           << "2026-12-18 18:00";
        QTest::newRow("friday at six") << "2026-12-18 18:00"
                                       << "2026-12-16"
                                       << "2026-12-25 18:00";
        QTest::newRow("in the past") << "2026-11-02 09:00"
                                     << "2026-12-16"
                                     << "2026-12-18 18:00";
        QTest::newRow("past, today a friday") << "2026-12-01 09:00"
                                              << "2026-12-18"
                                              << "2026-12-18 18:00";
    }
    void endDateProposal() {
        QFETCH(QString, planEnd);
        QFETCH(QString, today);
        QFETCH(QString, proposed);
        // Today is passed in instead of being read from the clock, so the rows hold on whatever
        // day the test runs.
        QCOMPARE(TaskChangePlanEndDate::proposedEnd(opAt(planEnd), QDate::fromString(today, Qt::ISODate)),
                 opAt(proposed));
    }

    void endDateStart() {
        const QDateTime now = opAt("2026-12-16 09:00");
        // Zero and negative numbers stand for a task without a planned end and open on now. So
        // does the year 2095, although it is a valid date: there is an upper limit as well.
        QCOMPARE(TaskChangePlanEndDate::currentPlanEnd(0, now), now);
        QCOMPARE(TaskChangePlanEndDate::currentPlanEnd(-5, now), now);
        QCOMPARE(
            TaskChangePlanEndDate::currentPlanEnd(double(opAt("2095-01-01 00:00").toMSecsSinceEpoch()), now),
            now);
        const QDateTime planned = opAt("2026-12-20 10:00");
        // Milliseconds of a present-day date are around 1.8e12, far below 2^53, so the way through
        // a double loses nothing and the comparison can be exact.
        QCOMPARE(TaskChangePlanEndDate::currentPlanEnd(double(planned.toMSecsSinceEpoch()), now), planned);
    }

    // The page's number may be anything a JSON number is; what is no date opens on now, at once.
    void endDateStartFromNumbersThatAreNoDate_data() {
        QTest::addColumn<double>("ms");
        // One more than the largest qint64. Converting such a double to an integer is undefined in
        // C++, so the range has to be judged on the double, before any cast.
        QTest::newRow("2^63") << 9223372036854775808.0;
        QTest::newRow("1e300") << 1e300;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity();
        // NaN compares false with every number, so a test of the form "greater than the limit"
        // lets it through; the check has to be one that NaN fails.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
        // The year 9999 ends at about 2.534e14 ms. This value lies in the year 10209 and fits
        // easily into a qint64, so it tests the limit on the date and not the one on the integer.
        QTest::newRow("past the year 9999") << 2.6e14;
    }
    void endDateStartFromNumbersThatAreNoDate() {
        QFETCH(double, ms);
        const QDateTime now = opAt("2026-12-16 09:00");
        QElapsedTimer clock;
        clock.start();
        const QDateTime start = TaskChangePlanEndDate::currentPlanEnd(ms, now);
        QCOMPARE(start, now);
        QCOMPARE(TaskChangePlanEndDate::proposedEnd(start, now.date()), opAt("2026-12-18 18:00"));
        // The time limit is part of the result. Code that walked from a huge date to the present
        // week by week could reach the right Friday and still block the window.
        QVERIFY(clock.elapsed() < 1000);
    }

    void endDateProposalFromTheDistantPastIsCounted() {
        QElapsedTimer clock;
        clock.start();
        // Some two million years before today, over a hundred million weeks. Finding the Friday
        // has to be done by arithmetic on the day number; a loop over weeks would break the
        // one-second limit below.
        const QDateTime ancient(QDate(-2000000, 3, 1), QTime(9, 0));
        QVERIFY(ancient.isValid());
        QCOMPARE(TaskChangePlanEndDate::proposedEnd(ancient, QDate(2026, 12, 16)), opAt("2026-12-18 18:00"));
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    }

    // 24 and 60 are the first values past the valid hours and minutes. An empty title marks the
    // row that is sent: its empty hour counts as 0 and "7" as minute 7, which gives 00:07.
    void endDateChecks_data() {
        QTest::addColumn<QString>("hour");
        QTest::addColumn<QString>("minute");
        QTest::addColumn<QString>("title");
        QTest::newRow("hour 24") << "24"
                                 << "00"
                                 << "提示：";
        QTest::newRow("minute 60") << "18"
                                   << "60"
                                   << "提示：";
        QTest::newRow("empty hour is midnight, sent") << ""
                                                      << "7"
                                                      << "";
    }
    void endDateChecks() {
        QFETCH(QString, hour);
        QFETCH(QString, minute);
        QFETCH(QString, title);
        m_env->server.script("/qtask/api/task/change_plan_end_date/e1.json",
                             HttpTestReply::json(R"({"result":0})"));
        // Planned to end tomorrow: the proposal is the first Friday from tomorrow on, so midnight of
        // it is still later than now on any day (from a past end it is today on a Friday).
        TaskChangePlanEndDate dialog(
            "e1", double(QDateTime::currentDateTime().addDays(1).toMSecsSinceEpoch()), nullptr);
        // The spy is attached before OK is pressed, so that an early end signal is not lost.
        QSignalSpy closed(&dialog, &TaskChangePlanEndDate::closeChangePlanEndDateWin);
        dialog.hourEdit()->setText(hour);
        dialog.minuteEdit()->setText(minute);
        // Needed before the click. The refusal's box is modal and would keep okBtnClicked from
        // returning. As it is closed inside that call, the refused rows can be checked straight
        // afterwards without waiting.
        OpBoxes boxes;
        dialog.okBtnClicked();
        if (!title.isEmpty()) {
            QCOMPARE(boxes.titles, QStringList{title});
            QVERIFY(m_env->server.requestsTo("/qtask/api/task/change_plan_end_date/e1.json").isEmpty());
            return;
        }
        QVERIFY(!dialog.okButton()->isEnabled()); // a second OK while it is sent is impossible
        QTRY_COMPARE(closed.size(), 1);
        const QString sent = m_env->server.requestsTo("/qtask/api/task/change_plan_end_date/e1.json")
                                 .first()
                                 .formValue("plan_end_date");
        // The wire value is in milliseconds since the epoch. Only the time of day is compared,
        // because the date is the proposed Friday and changes with the day of the run.
        QCOMPARE(QDateTime::fromMSecsSinceEpoch(sent.toLongLong()).time(), QTime(0, 7));
    }

    void parentChoicesThatSendNothing_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("chosen");
        // An empty text and "-" are different results. Empty means that a request goes out whose
        // parent_uuid is empty, which takes the parent away; "-" means that no request goes out.
        QTest::addColumn<QString>("sent"); // "-" nothing
        QTest::addColumn<int>("boxes");
        // The operation below works on k1, so choosing k1 would make the task its own parent. This
        // is the one row that tells the user so with a box; choosing the present parent again ends
        // silently.
        QTest::newRow("itself") << "p1"
                                << "k1"
                                << "-" << 1;
        QTest::newRow("the same parent") << "p1"
                                         << "p1"
                                         << "-" << 0;
        QTest::newRow("no parent for a task without one") << ""
                                                          << "0"
                                                          << "-" << 0;
        // The choice "0" stands for no parent and is not sent as it is: the server gets an empty
        // parent_uuid. For a task that has no parent either, as in the row above, the same choice
        // changes nothing.
        QTest::newRow("no parent for a task with one") << "p1"
                                                       << "0"
                                                       << "" << 0;
        QTest::newRow("another parent") << "p1"
                                        << "p2"
                                        << "p2" << 0;
    }
    void parentChoicesThatSendNothing() {
        QFETCH(QString, current);
        QFETCH(QString, chosen);
        QFETCH(QString, sent);
        QFETCH(int, boxes);
        m_env->server.script("/qtask/api/task/change_parent/k1.json", HttpTestReply::json(R"({"result":0})"));
        TaskChangeParentTask op("k1", current, m_env->stores(), nullptr);
        QSignalSpy ended(&op, &TaskChangeParentTask::sigChangeParentTaskEnd);
        OpBoxes closer;
        op.slotSetParentTask(chosen, "T", ETaskType(0), "x");
        QCOMPARE(op.dialog(), nullptr);
        if (sent == "-") {
            // When nothing is sent the end signal comes before the slot returns, so it is compared
            // without waiting. The other rows wait for it, as it follows the server's answer.
            QCOMPARE(ended.size(), 1);
            QCOMPARE(closer.titles.size(), boxes);
            QVERIFY(m_env->server.requestsTo("/qtask/api/task/change_parent/k1.json").isEmpty());
            return;
        }
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(m_env->server.requestsTo("/qtask/api/task/change_parent/k1.json")
                     .first()
                     .formValue("parent_uuid"),
                 sent);
    }

    void membersInAnotherOrderSendNothing() {
        TaskDetailInfo t = TaskPagesEnv::task("m1");
        t.partners = {{"u1", "甲"}, {"u2", "乙"}};
        QVERIFY(m_env->add(t));
        m_env->server.script("/qtask/api/task/update_member/m1.json", HttpTestReply::json(R"({"result":0})"));
        TaskModifyTaskMems op("m1", m_env->stores(), nullptr);
        QSignalSpy ended(&op, &TaskModifyTaskMems::sigCloseTaskModifyMems);
        // The selector is not expected right after construction, so its appearance is awaited
        // before a choice is passed in.
        QTRY_COMPARE(op.selectors().size(), 1);
        QList<ES_EmployeeDataStr> same;
        // The task has u1 and u2, the choice is u2, u1, u2. Order and repetition must not count:
        // compared as sets the two are equal, so the operation ends without a request.
        for (const char* id : {"u2", "u1", "u2"}) {
            ES_EmployeeDataStr e;
            e.id = QString::fromLatin1(id);
            same << e;
        }
        op.slotGetEmployeeChosen(same);
        QCOMPARE(ended.size(), 1);
        QVERIFY(m_env->server.requestsTo("/qtask/api/task/update_member/m1.json").isEmpty());
        // Leaves u2 alone, a real change. The same operation object takes the second choice, so
        // the spy reaches two: one end without a request and one after the answer.
        QList<ES_EmployeeDataStr> fewer = same.mid(0, 1);
        op.slotGetEmployeeChosen(fewer);
        QTRY_COMPARE(ended.size(), 2);
        QCOMPARE(m_env->server.requestsTo("/qtask/api/task/update_member/m1.json")
                     .first()
                     .formValue("member_uuid"),
                 QStringLiteral("u2"));
    }

    // A name typed in the search of the participants' selector and not picked: the one person it
    // names is sent as a pick would be; a name of nobody or of several stops the OK with a word,
    // sends nothing and keeps the selector with the text.
    void typedNameInTheSelector_data() {
        QTest::addColumn<QString>("typed");
        // The whole new membership goes out, not just the addition: u-a is already a participant
        // and appears in each non-empty list. The ids are in sorted order because the collected
        // ones are sorted before the comparison.
        QTest::addColumn<QStringList>("sent"); // empty: nothing may be sent
        QTest::addColumn<QString>("told");     // the box's text, which wraps at its end
        QTest::addColumn<QString>("left");     // in the search after the OK
        const QString nobody = QStringLiteral("没有找到“赵六”，请从列表中选择人员");
        QTest::newRow("a name") << "陈静" << QStringList{"u-a", "u-c"} << ""
                                << "";
        QTest::newRow("pinyin") << "chenjing" << QStringList{"u-a", "u-c"} << ""
                                << "";
        // Names are split at the full-width semicolon here and at the ASCII one in the last row,
        // so both have to work as separators.
        QTest::newRow("two names") << "陈静；张敏" << QStringList{"u-a", "u-c", "u-d"} << ""
                                   << "";
        // With both lists empty the OK succeeds, but 王芳 is already the participant. The membership
        // is unchanged, so the operation ends without a request and without a box.
        QTest::newRow("one already chosen") << "王芳" << QStringList{} << ""
                                            << "";
        QTest::newRow("nobody") << "赵六" << QStringList{} << nobody << "赵六";
        // 张 fits both 张伟 and 张敏. With two matches there is no pick to make, and the text stays for
        // the user to go on with.
        QTest::newRow("several") << "张" << QStringList{} << "“张”对应多位人员，请从列表中选择"
                                 << "张";
        // One unknown name holds back the whole OK. 陈静 is resolved and leaves the search text, 赵六
        // remains in it, and nothing is sent for either.
        QTest::newRow("one of two") << "陈静;赵六" << QStringList{} << nobody << "赵六";
    }
    void typedNameInTheSelector() {
        QFETCH(QString, typed);
        QFETCH(QStringList, sent);
        QFETCH(QString, told);
        QFETCH(QString, left);
        using namespace OrgTestData;
        HubFixture hub;
        hub.write(batch(
            {dept("d1", "c1", "研发部")},
            {person("u-me", "我"), person("u-a", "王芳"), person("u-b", "张伟"), person("u-c", "陈静"),
             person("u-d", "张敏")},
            {mem("u-me", "d1"), mem("u-a", "d1"), mem("u-b", "d1"), mem("u-c", "d1"), mem("u-d", "d1")}));
        hub.loaded();
        setUserId(QStringLiteral("u-me"));
        TaskDetailInfo t = TaskPagesEnv::task("m2");
        t.partners = {{"u-a", QStringLiteral("王芳")}};
        QVERIFY(m_env->add(t));
        const QString path = QStringLiteral("/qtask/api/task/update_member/m2.json");
        m_env->server.script(path, HttpTestReply::json(R"({"result":0})"));
        TextBoxes seen;
        TaskModifyTaskMems op("m2", m_env->stores(), nullptr);
        QSignalSpy ended(&op, &TaskModifyTaskMems::sigCloseTaskModifyMems);
        QTRY_COMPARE(op.selectors().size(), 1);
        ES_EmployeeSelect* selector = op.selectors().first();
        QCOMPARE(selector->titleBar()->title(), QStringLiteral("任务抄送人"));
        UserSearchEdit* search = selector->searchField()->searchEdit();
        search->setFocus();
        search->insert(typed); // as typed: each change fills the list
        QCOMPARE(search->text(), typed);
        // Looked up by object name, so renaming the button in the selector breaks this test.
        auto* ok = selector->findChild<QPushButton*>(QStringLiteral("es_makeSurePb"));
        QVERIFY(ok);
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(search->text(), left);
        if (!told.isEmpty()) {
            QTRY_COMPARE(seen.seen.size(), 1);
            QVERIFY2(seen.seen.first().contains(told), qPrintable(seen.seen.first()));
            QCOMPARE(ended.size(), 0);
            QCOMPARE(op.selectors().size(), 1);
            // Gives a request sent by mistake time to reach the server. Checked at once, the list
            // would be empty even if one were on its way.
            QTest::qWait(50);
            QVERIFY(m_env->server.requestsTo(path).isEmpty());
            return;
        }
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(seen.seen, QStringList());
        // Each member travels as a form field of its own with the same name, so the fields are
        // gathered one by one; a single value per name would show one person. For 陈静 this gives
        // u-a and u-c.
        QStringList wire;
        for (const HttpTestRequest& r : m_env->server.requestsTo(path))
            for (const auto& kv : r.form)
                if (kv.first == QLatin1String("member_uuid"))
                    wire << kv.second;
        wire.sort();
        QCOMPARE(wire, sent);
    }

    // The responsible person's hand-over: the current one preselected, the same one sends
    // nothing, another one is sent and the picker stays open until the answer.
    void handOver_data() {
        QTest::addColumn<QString>("pick");
        QTest::addColumn<QString>("reply"); // empty: nothing may be sent
        QTest::addColumn<bool>("othersLists");
        QTest::addColumn<QStringList>("boxes");
        // The refresh signal is for someone else's task lists. It is expected once when the viewed
        // user differs from the session's user, and not at all for one's own lists, even after a
        // successful hand-over.
        QTest::addColumn<int>("refreshes");
        QTest::newRow("the same person") << "u-me"
                                         << "" << false << QStringList{} << 0;
        QTest::newRow("another person") << "u-a"
                                        << R"({"result":0})" << false << QStringList{} << 0;
        QTest::newRow("another person, someone else's lists shown")
            << "u-b"
            << R"({"result":0})" << true << QStringList{} << 1;
        // The box joins a fixed sentence with the server's msg, so the reason the server gave
        // reaches the user.
        QTest::newRow("refused") << "u-a"
                                 << R"({"result":-1,"msg":"没有权限"})" << false
                                 << QStringList{"提示：|提示：|修改移交任务负责人失败！没有权限"} << 0;
    }
    void handOver() {
        QFETCH(QString, pick);
        QFETCH(QString, reply);
        QFETCH(bool, othersLists);
        QFETCH(QStringList, boxes);
        QFETCH(int, refreshes);
        HandOverPeople people;
        const QString path = QStringLiteral("/qtask/api/task/change_manager/h1.json");
        if (!reply.isEmpty()) {
            HttpTestReply late = HttpTestReply::json(reply.toUtf8());
            // The delay opens a gap between request and answer in which the test can see that the
            // picker is still there and the operation has not ended.
            late.delayMs = 100;
            m_env->server.script(path, late);
        }
        setViewedUserId(othersLists ? QStringLiteral("u-other") : QStringLiteral("u-me"));
        QSignalSpy refreshed(m_env->hub.get(), &Qv_PublicSignal::sigRefreshTaskListForOther);
        TextBoxes seen;
        TaskTransferManger op(QStringLiteral("h1"), QStringLiteral("u-me"), nullptr);
        QSignalSpy ended(&op, &TaskTransferManger::sigTaskMgrTransferEnd);
        QVERIFY(op.picker());
        QCOMPARE(op.picker()->windowTitle(), QStringLiteral("移交任务负责人"));
        // The present manager u-me is listed and preselected here. The turnover window leaves the
        // present one out, as its test checks further down.
        QCOMPARE(op.picker()->entries().size(), 3); // nobody left out
        QCOMPARE(op.picker()->getSelectedUserId(), QStringLiteral("u-me"));
        if (QTest::currentDataTag() == QLatin1String("another person"))
            QVERIFY(saveTaskPageShot(op.picker(), "hand-over-picker"));
        QVERIFY(pickPerson(op.picker(), pick));
        // Checking a button alone starts nothing; this signal makes the operation read the
        // selected id and either end or send it.
        emit op.picker()->sigSelectPersonChange();
        if (reply.isEmpty()) {
            QCOMPARE(ended.size(), 1);
        } else {
            QCOMPARE(ended.size(), 0); // waiting for the server, the picker still open
            QVERIFY(op.picker()->isVisible());
            QTRY_COMPARE(ended.size(), 1);
            QCOMPARE(m_env->server.requestsTo(path).size(), 1);
            QCOMPARE(m_env->server.requestsTo(path).first().formValue("manager_uuid"), pick);
        }
        // The end signal carries the task's uuid in all four rows, including the refused one, so
        // its receiver can tell which operation is over.
        QCOMPARE(ended.first().first().toString(), QStringLiteral("h1"));
        QCOMPARE(seen.seen, boxes);
        QCOMPARE(refreshed.size(), refreshes);
        if (reply.isEmpty())
            QVERIFY(m_env->server.requestsTo(path).isEmpty());
        // The viewed user is not part of the objects this test creates, so it is put back to the
        // session's user for the tests that follow.
        setViewedUserId(QStringLiteral("u-me"));
    }

    void handOverWithoutAnyoneChosenGoesOn() {
        TextBoxes seen;
        TaskTransferManger op(QStringLiteral("h2"), QStringLiteral("u-me"), nullptr); // no hub: nobody listed
        QSignalSpy ended(&op, &TaskTransferManger::sigTaskMgrTransferEnd);
        // With no entries there is no selected id. The operation must answer with the box and keep
        // the picker open, and it ends only when the picker is closed. The box is closed within
        // this emit, so the checks need no waiting.
        emit op.picker()->sigSelectPersonChange();
        QCOMPARE(seen.seen, QStringList{"提示：|提示：|负责人不能为空！"});
        QCOMPARE(ended.size(), 0);
        QVERIFY(op.picker()->isVisible());
        op.picker()->close();
        QCOMPARE(ended.size(), 1);
    }

    // Closing the picker while the request runs ends at once; the late answer shows nothing.
    void handOverClosedWhileItsRequestRuns() {
        HandOverPeople people;
        HttpTestReply late = HttpTestReply::json(R"({"result":-1,"msg":"太晚了"})");
        late.delayMs = 300;
        m_env->server.script(QStringLiteral("/qtask/api/task/change_manager/h3.json"), late);
        TextBoxes seen;
        // Created on the heap because it is deleted in mid-test while its request is still
        // unanswered. The picker is watched through a QPointer, which turns null once the window
        // is gone.
        auto* op = new TaskTransferManger(QStringLiteral("h3"), QStringLiteral("u-me"), nullptr);
        QSignalSpy ended(op, &TaskTransferManger::sigTaskMgrTransferEnd);
        QPointer<TaskPersonSingleSelectWin> picker(op->picker());
        QVERIFY(pickPerson(picker, QStringLiteral("u-b")));
        emit picker->sigSelectPersonChange();
        // The picker is closed only after the server has the request; closed earlier, the test
        // would not reach the case of an answer on its way.
        QTRY_COMPARE(
            m_env->server.requestsTo(QStringLiteral("/qtask/api/task/change_manager/h3.json")).size(), 1);
        picker->close();
        QCOMPARE(ended.size(), 1);
        delete op; // as the owner does on the end signal
        QTRY_VERIFY(picker.isNull());
        // Longer than the answer's 300 ms, so a refusal that still reached some code would have
        // shown its box by now.
        QTest::qWait(500);
        QVERIFY(seen.seen.isEmpty());
    }

    void editLock_data() {
        QTest::addColumn<QString>("lockReply");
        QTest::addColumn<bool>("withParent");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("released");
        QTest::newRow("refused") << R"({"result":-1,"msg":"王芳正在编辑"})" << false << false << false;
        // The reply that grants the lock carries the task and a key. lockKey() has to return this
        // key, k9, later on.
        const QString granted = QString::fromUtf8(taskJson(
            QJsonObject{{"result", 0}, {"task", serverTask("L1")}, {"lock", QJsonObject{{"key", "k9"}}}}));
        QTest::newRow("granted, no parent") << granted << false << true << false;
        // The lock is granted before the parent turns out to be unreadable. The operation then
        // holds a lock without a window to use it, so it must give it back before it ends.
        QTest::newRow("granted, parent unreadable") << granted << true << false << true;
    }
    void editLock() {
        QFETCH(QString, lockReply);
        QFETCH(bool, withParent);
        QFETCH(bool, opened);
        QFETCH(bool, released);
        TaskDetailInfo t = TaskPagesEnv::task("L1");
        // The store has no task of this uuid, and the detail request scripted below answers with a
        // refusal; this is what makes the parent unreadable.
        if (withParent)
            t.parentUuid = "gone-parent";
        QVERIFY(m_env->add(t));
        m_env->server.script("/qtask/api/task/get_modify_lock/L1.json",
                             HttpTestReply::json(lockReply.toUtf8()));
        m_env->server.script("/qtask/api/task/detail/gone-parent.json",
                             HttpTestReply::json(R"({"result":-1,"msg":"无"})"));
        const QString release = QStringLiteral("/qtask/api/task/give_up_modify_lock/L1.json");
        HttpTestReply slowRelease = HttpTestReply::json(R"({"result":0})");
        slowRelease.delayMs = 300;
        m_env->server.script(release, slowRelease);
        // The owner deletes the operation on its end, which would cancel a release still
        // running: the end comes after the release's answer.
        QElapsedTimer sinceRelease;
        // Context object for the connection to the server, which outlives this test. The lambda
        // refers to local variables, and scope, declared after them, is destroyed first and cuts
        // the connection.
        QObject scope;
        connect(&m_env->server, &HttpTestServer::requestReceived, &scope, [&](int i) {
            if (m_env->server.requests().value(i).path == release)
                sinceRelease.start();
        });
        // Stays -1 when the operation ends without the server having seen a release, so such an
        // end fails the check for 250 ms below instead of passing by chance.
        qint64 releaseToEnd = -1;
        OpBoxes boxes;
        TaskApplyModify op("L1", WebViewDeps{&m_dispatchers}, m_env->stores(), nullptr);
        QSignalSpy ended(&op, &TaskApplyModify::sigCloseTaskModify);
        connect(&op, &TaskApplyModify::sigCloseTaskModify, this,
                [&] { releaseToEnd = sinceRelease.isValid() ? sinceRelease.elapsed() : -1; });
        if (opened) {
            QTRY_VERIFY(op.modifyWindow() != nullptr);
            QCOMPARE(op.lockKey(), QStringLiteral("k9"));
            // Raising the window again must not count as closing it: the spy is still empty
            // afterwards.
            op.raiseModifyWindow();
            QCOMPARE(ended.size(), 0);
            op.modifyWindow()->close(); // the window gives the lock back itself, then the operation ends
            QTRY_COMPARE(ended.size(), 1);
            QTRY_COMPARE(m_env->server.requestsTo("/qtask/api/task/give_up_modify_lock/L1.json").size(), 1);
            return;
        }
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(boxes.titles, QStringList{"提示："});
        QVERIFY(op.modifyWindow() == nullptr);
        if (released) {
            QCOMPARE(m_env->server.requestsTo(release).size(), 1);
            // The answer takes 300 ms; 250 leaves room for timer inaccuracy. An operation that
            // ended right after sending the release would show only a few milliseconds here.
            QVERIFY2(releaseToEnd >= 250, qPrintable(QString::number(releaseToEnd)));
        }
    }

    // The rows sit on the edges: 31 March still belongs to the quarter from 1 January, and 1 April
    // is itself the start of the next one.
    void rangeButtons_data() {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("start");
        QTest::newRow("31 March") << "2026-03-31"
                                  << "2026-01-01";
        QTest::newRow("1 April") << "2026-04-01"
                                 << "2026-04-01";
        QTest::newRow("15 February") << "2026-02-15"
                                     << "2026-01-01";
        QTest::newRow("30 December") << "2026-12-30"
                                     << "2026-10-01";
    }
    void rangeButtons() {
        QFETCH(QString, day);
        QFETCH(QString, start);
        QCOMPARE(QuorWidget::quarterStart(QDate::fromString(day, Qt::ISODate)),
                 QDate::fromString(start, Qt::ISODate));
        // Month and day are written without leading zeros.
        QCOMPARE(QuorWidget::formatDate(QDate(2016, 3, 5)), QStringLiteral("2016年3月5日"));
    }

    void diagramPageRanges() {
        QuorWidget page(m_env->stores(), nullptr);
        QCOMPARE(page.startDate(), QDate(QDate::currentDate().year(), 1, 1));
        QCOMPARE(page.endLabelText(), QStringLiteral("现在"));
        // The chosen button is recognised by the background at the start of its style sheet. In
        // the first quarter the year and the quarter both begin on 1 January, so then the style
        // alone tells the two ranges apart.
        QVERIFY(page.rangeButtonStyle(2).startsWith("QPushButton{background: #3cb879"));
        page.slotWithinQuarterPbClicked();
        QCOMPARE(page.startDate(), QuorWidget::quarterStart(QDate::currentDate()));
        QVERIFY(page.rangeButtonStyle(1).startsWith("QPushButton{background: #3cb879"));
        OpBoxes boxes;
        // Tomorrow lies after the range's end. The page shows a box and keeps the old start; a
        // start equal to the end is allowed, as the next step shows from the other side.
        page.slotStartTime(QDate::currentDate().addDays(1)); // after the end: refused
        QCOMPARE(boxes.titles, QStringList{"提示"});
        QCOMPARE(page.startDate(), QuorWidget::quarterStart(QDate::currentDate()));
        page.slotEndTime(page.startDate()); // equal dates are fine
        QCOMPARE(page.endDate(), page.startDate());
        // Waits until no load is running before the page is destroyed at the end of the scope.
        QTRY_VERIFY(!page.isLoading());
    }

    // The range's two calendars (some hundred widgets each) are made when a caption is first
    // pressed, then shown on the date they pick; a day picked sets the range and hides them.
    void diagramCalendarsAreMadeOnFirstPress() {
        QuorWidget page(m_env->stores(), nullptr);
        page.resize(1200, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(page.findChildren<Calendar*>().isEmpty());
        // Finds a label by its exact text. The captions have no other handle here, so a changed
        // wording makes this return null and fails the check that follows.
        const auto caption = [&](const QString& text) -> QLabel* {
            for (QLabel* l : page.findChildren<QLabel*>())
                if (l->text() == text)
                    return l;
            return nullptr;
        };
        QLabel* start = caption(QStringLiteral("(开始于)"));
        QLabel* end = caption(QStringLiteral("(截止于)"));
        QVERIFY(start && end);
        QTest::mouseClick(start, Qt::LeftButton);
        QList<Calendar*> calendars = page.findChildren<Calendar*>();
        QCOMPARE(calendars.size(), 1);
        Calendar* startCalendar = calendars.first();
        QVERIFY(startCalendar->isVisible());
        QCOMPARE(startCalendar->selectedDate(), page.startDate());
        QCOMPARE(startCalendar->shownMonth().month(), page.startDate().month());
        QTest::mouseClick(end, Qt::LeftButton);
        calendars = page.findChildren<Calendar*>();
        QCOMPARE(calendars.size(), 2);
        // Picks the calendar that is not the first one instead of trusting the order in which
        // findChildren lists them.
        Calendar* endCalendar = calendars.at(calendars.at(0) == startCalendar ? 1 : 0);
        QVERIFY(endCalendar->isVisible());
        QVERIFY(!startCalendar->isVisible());
        QCOMPARE(endCalendar->selectedDate(), page.endDate());
        QTest::mouseClick(start, Qt::LeftButton);
        // Still two: a second press shows the existing calendar again and makes no new one.
        // Opening one also hides the other, in both directions.
        QCOMPARE(page.findChildren<Calendar*>().size(), 2);
        QVERIFY(startCalendar->isVisible());
        QVERIFY(!endCalendar->isVisible());
        // The second day of the shown month: never after today's end of the range.
        const QDate pick = page.startDate().addDays(1);
        CalendarPb* day = nullptr;
        for (const CalendarCell& c : startCalendar->cells())
            if (c.date == pick)
                day = c.button;
        QVERIFY(day);
        QTest::mouseClick(day, Qt::LeftButton);
        QVERIFY(!startCalendar->isVisible());
        // On 1 January the range is that single day and the picked 2 January lies after its end,
        // so the start is compared only when the pick fits the range.
        if (pick <= page.endDate())
            QCOMPARE(page.startDate(), pick);
        QTRY_VERIFY(!page.isLoading());
    }

    // d1, d2 and d3 are dragged under dp in the editor, which shows the whole drag at once and
    // sends one request per task. When one fails the rest is not sent, and the diagram is built
    // again: the moves the server accepted stay, the failed and unsent ones go back.
    void parentDragFailing_data() {
        // In the second row d1 is accepted, d2 refused and d3 not sent: two requests, d1 under dp,
        // and d2 and d3 back beside it. dp is part of the top list in each row because it is a
        // child of the same head.
        QTest::addColumn<int>("failing"); // which request fails; 0: none
        QTest::addColumn<int>("sent");
        QTest::addColumn<QStringList>("underDp");
        QTest::addColumn<QStringList>("onTop");
        QTest::newRow("first fails") << 1 << 1 << QStringList{} << QStringList{"d1", "d2", "d3", "dp"};
        QTest::newRow("second fails") << 2 << 2 << QStringList{"d1"} << QStringList{"d2", "d3", "dp"};
        QTest::newRow("none fails") << 0 << 3 << QStringList{"d1", "d2", "d3"} << QStringList{"dp"};
    }
    void parentDragFailing() {
        QFETCH(int, failing);
        QFETCH(int, sent);
        QFETCH(QStringList, underDp);
        QFETCH(QStringList, onTop);
        const QDateTime now = QDateTime::currentDateTime();
        for (const char* id : {"dp", "d1", "d2", "d3"}) {
            TaskDetailInfo t = TaskPagesEnv::task(QString::fromLatin1(id));
            t.creatorId = getUserId(); // movable
            t.planEndDate = now;
            QVERIFY(m_env->add(t));
        }
        int n = 0;
        for (const char* id : {"d1", "d2", "d3"})
            m_env->server.respond(
                QStringLiteral("/qtask/api/task/change_parent/%1.json").arg(QLatin1String(id)),
                [&](const HttpTestRequest&) {
                    // One counter serves the three paths, so "failing" is the position of a
                    // request in the order of arrival, not a certain task. The count starts at 1,
                    // so 0 matches no request.
                    return HttpTestReply::json(++n == failing ? R"({"result":-1,"msg":"不行"})"
                                                              : R"({"result":0})");
                });
        QuorWidget page(m_env->stores(), nullptr);
        page.resize(1200, 800);
        page.show();
        page.initLoad();
        QTRY_VERIFY(!page.isLoading());
        QVERIFY(page.editor()->currentQuorInfo());
        DragDropModel* model = page.model();
        // Looks the node up by uuid at each call and holds no pointer to it. The result is null
        // when the node has no graphics item, which the check below rules out before the drag.
        auto spear = [model](const char* id) -> QGraphicsItem* {
            const TreeItem* item = model->getTreeItem(model->modelIndexByUuid(QLatin1String(id)));
            return item ? item->spear() : nullptr;
        };
        QVERIFY(spear("d1") && spear("d2") && spear("d3"));
        OpBoxes boxes;
        page.editor()->moveItems(QPoint(), {spear("d1"), spear("d2"), spear("d3")},
                                 model->modelIndexByUuid(QStringLiteral("dp")), 0);
        // Called while the drag's first request is unanswered. If it were taken, an extra request
        // for d3 would upset the count, and d3 could end up under d1.
        page.handleChangeTaskParent({"d3"}, "d1", CHANGE_PARENT_MOVE); // ignored while the first runs
        auto requests = [this] {
            int k = 0;
            for (const char* id : {"d1", "d2", "d3"})
                k += m_env->server
                         .requestsTo(
                             QStringLiteral("/qtask/api/task/change_parent/%1.json").arg(QLatin1String(id)))
                         .size();
            return k;
        };
        QTRY_COMPARE(requests(), sent);
        QTRY_COMPARE(boxes.titles.size(), failing ? 1 : 0);
        QTRY_VERIFY(!page.isLoading());
        // The expected count is reached before this line. The pause leaves time for one request or
        // box too many, and both numbers are then compared again.
        QTest::qWait(100);
        QCOMPARE(requests(), sent);
        QCOMPARE(boxes.titles.size(), failing ? 1 : 0);
        // Returns the uuids sorted, because the test is about which tasks hang under a node and
        // not about their order.
        auto childrenOf = [model](const QModelIndex& at) {
            QStringList ids;
            if (const TreeItem* item = model->getTreeItem(at))
                for (const TreeItem* c : item->children())
                    ids << c->uuid();
            ids.sort();
            return ids;
        };
        // Looked up only now, since a failed drag builds the diagram again and an index taken
        // before it would point into the old one. The parent of dp is the head that holds the top
        // tasks.
        const QModelIndex dp = model->modelIndexByUuid(QStringLiteral("dp"));
        QCOMPARE(childrenOf(dp), underDp);
        QCOMPARE(childrenOf(dp.parent()), onTop);
    }

    // The user's own node at the head of the loader's diagram stands for no task: a task moved
    // under it is sent with no parent, never with an id made up for the head.
    void movedUnderTheOwnNodeHasNoParent() {
        for (const char* id : {"dp", "d1"}) {
            TaskDetailInfo t = TaskPagesEnv::task(QString::fromLatin1(id));
            t.creatorId = getUserId(); // movable
            t.planEndDate = QDateTime::currentDateTime();
            if (QByteArray(id) == "d1")
                t.parentUuid = "dp";
            QVERIFY(m_env->add(t));
        }
        const QString path = QStringLiteral("/qtask/api/task/change_parent/d1.json");
        m_env->server.script(path, HttpTestReply::json(R"({"result":0})"));
        QuorWidget page(m_env->stores(), nullptr);
        page.resize(1200, 800);
        page.show();
        page.initLoad();
        QTRY_VERIFY(!page.isLoading());
        DragDropModel* model = page.model();
        const QModelIndex head = page.editor()->rootIndex();
        QVERIFY(head.isValid());
        QCOMPARE(model->getTreeItem(head)->uuid(), QString());
        // moveItems takes graphics items, so the branch below dp is opened first and d1's item is
        // checked before use.
        page.editor()->expandAll();
        const TreeItem* d1 = model->getTreeItem(model->modelIndexByUuid(QStringLiteral("d1")));
        QVERIFY(d1 && d1->spear());
        // Shows that d1 does have a parent before the move; the empty parent_uuid below is then
        // the result of the move and not the old state.
        QCOMPARE(d1->pid(), QStringLiteral("dp"));
        page.editor()->moveItems(QPoint(), {d1->spear()}, head, 0);
        QTRY_COMPARE(m_env->server.requestsTo(path).size(), 1);
        const HttpTestRequest sent = m_env->server.requestsTo(path).first();
        // The field's presence is checked apart from its value, so that a field left out cannot
        // pass for an empty one.
        QVERIFY(sent.formNames().contains(QStringLiteral("parent_uuid")));
        QCOMPARE(sent.formValue(QStringLiteral("parent_uuid")), QString());
        QTRY_VERIFY(!page.isLoading());
    }

    // The turnover window: the tasks a leaving colleague is responsible for, one handed over to
    // the person chosen in the picker (the colleague himself is not offered), another's picker
    // closed without a choice, which gives its button back and sends nothing.
    void turnoverHandsATaskOver() {
        HandOverPeople people;
        // Makes u-a, the leaving colleague, the responsible person of both listed tasks.
        const QJsonObject manager{{"manager", QJsonArray{QJsonObject{{"uuid", "u-a"}}}}};
        m_env->server.script(
            "/qtask/api/v2/task/list.json",
            HttpTestReply::json(taskJson(QJsonObject{
                {"result", 0},
                {"task",
                 QJsonArray{
                     serverTask("x1", "c1", {{"name", QStringLiteral("交接文档")}, {"rel", manager}}),
                     serverTask("x2", "c1", {{"name", QStringLiteral("客户回访")}, {"rel", manager}})}}})));
        m_env->server.script("/qtask/api/task/change_manager/x1.json",
                             HttpTestReply::json(R"({"result":0})"));
        SeparationMgrWidget window(WebViewDeps{&m_dispatchers}, nullptr);
        window.show();
        SeparationMgrWebView* view = window.webView();
        // The page loads in the background. Until its helper byId and the load button exist the
        // script gives no true value, so this polls before the first click.
        QTRY_VERIFY_WITH_TIMEOUT(inPage(view, "byId('load') !== null").toBool(), 10000);
        inPage(view, "byId('user').value = 'u-a'; byId('load').click();");
        QTRY_VERIFY_WITH_TIMEOUT(
            inPage(view, "byId('list').innerText").toString().contains(QStringLiteral("T-x2 客户回访")),
            5000);
        const QList<HttpTestRequest> listed = m_env->server.requestsTo("/qtask/api/v2/task/list.json");
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed.first().formValue("user_id"), QStringLiteral("u-a"));

        inPage(view, "byId('btn-x1').click();");
        QTRY_VERIFY(openPicker());
        // A QPointer, because the picker deletes itself after the hand-over and the test waits for
        // that further down. It is set to the second picker later on.
        QPointer<TaskPersonSingleSelectWin> picker(openPicker());
        QCOMPARE(picker->windowTitle(), QStringLiteral("移交任务负责人"));
        QStringList offered;
        for (const TaskPersonSingleSelectWin::Entry& e : picker->entries())
            offered << e.userId;
        offered.sort();
        // Of the three people in the hub u-a is left out, as a task is not handed over to the one
        // who gives it up. The list was sorted, so the order of the entries does not matter.
        QCOMPARE(offered, (QStringList{"u-b", "u-me"}));
        QVERIFY(pickPerson(picker, QStringLiteral("u-b")));
        emit picker->sigSelectPersonChange();
        QTRY_COMPARE(m_env->server.requestsTo("/qtask/api/task/change_manager/x1.json").size(), 1);
        QCOMPARE(m_env->server.requestsTo("/qtask/api/task/change_manager/x1.json")
                     .first()
                     .formValue("manager_uuid"),
                 QStringLiteral("u-b"));
        // The row changes after the server's answer, so this is polled; the request having arrived
        // does not yet mean that the page knows the result.
        QTRY_VERIFY(inPage(view, "byId('row-x1').innerText").toString().contains(QStringLiteral("已移交")));
        QTRY_VERIFY(picker.isNull());
        QVERIFY(saveTaskPageShot(&window, "turnover-hand-over-done"));

        inPage(view, "byId('btn-x2').click();");
        QTRY_VERIFY(openPicker());
        picker = openPicker();
        // The row's button is disabled for as long as its picker is open, which keeps a second
        // picker for the same task from being opened.
        QVERIFY(inPage(view, "byId('btn-x2').disabled").toBool());
        picker->close();
        QTRY_VERIFY(!inPage(view, "byId('btn-x2').disabled").toBool());
        QTRY_VERIFY(picker.isNull());
        QTest::qWait(100);
        QVERIFY(m_env->server.requestsTo("/qtask/api/task/change_manager/x2.json").isEmpty());
        // Closing the picker without a choice is not a failure, so the row must not report one.
        QVERIFY(!inPage(view, "byId('row-x2').innerText").toString().contains(QStringLiteral("移交失败")));
    }

    // A card of the visited strip stands for its task's uuid: after a reload rebuilt every node
    // the click still opens that task.
    void historyCardFindsItsTaskAfterAReload() {
        const QDateTime now = QDateTime::currentDateTime();
        TaskDetailInfo parent = TaskPagesEnv::task(QStringLiteral("hp"));
        parent.planEndDate = now;
        TaskDetailInfo child = TaskPagesEnv::task(QStringLiteral("hc"));
        child.planEndDate = now;
        child.parentUuid = QStringLiteral("hp");
        QVERIFY(m_env->add(parent) && m_env->add(child));
        QuorWidget page(m_env->stores(), nullptr);
        page.resize(1200, 800);
        page.show();
        page.initLoad();
        QTRY_VERIFY(!page.isLoading());
        const QModelIndex hp = page.model()->modelIndexByUuid(QStringLiteral("hp"));
        QVERIFY(hp.isValid());
        // Showing hp and then hc makes hp a visited diagram, which is what puts its card into the
        // strip.
        page.handleChangeQuorWithModelIndex(hp);
        page.handleChangeQuorWithModelIndex(
            page.model()->modelIndexByUuid(QStringLiteral("hc"))); // hp was visited
        QuorTaskShowFrame* card = nullptr;
        for (QuorTaskShowFrame* c : page.historyCards())
            if (c->isVisible() && c->taskId() == QLatin1String("hp"))
                card = c;
        QVERIFY(card);
        page.reload(true);
        QTRY_VERIFY(!page.isLoading());
        // The card was found before the reload and is clicked after it. An index or node kept in
        // the card would belong to the old tree; the uuid is looked up in the new one, and the
        // diagram opens with hp as its root.
        QTest::mouseClick(card, Qt::LeftButton);
        const QModelIndex root = page.editor()->rootIndex();
        QVERIFY(root.isValid());
        QCOMPARE(page.model()->getTreeItem(root)->uuid(), QStringLiteral("hp"));
    }

    // "保存" on closing keeps the creation page as the user's draft of its template, which the
    // next page of that template opens in its place; the quick-create windows go with the page.
    void creationDraftReopensAndQuickWindowsGo() {
        const QString draft = QuorTargetWidget::draftPath(TARGET_PROJECT_PLAN);
        QVERIFY(!draft.isEmpty());
        // A draft left by an earlier run would be opened instead of the template, and the title
        // noted below would then be the wrong one.
        QFile::remove(draft);
        QString templateTitle;
        QPointer<SimplifyCreateNewTaskWid> quick;
        {
            QuorTargetWidget page(TARGET_PROJECT_PLAN, m_env->stores());
            page.show();
            page.loadTemplate();
            TreeItem* head = page.model()->getQuorHeadTreeItem();
            QVERIFY(head);
            // Kept from the untouched template, to compare with the page opened at the very end,
            // once the draft is removed.
            templateTitle = head->title();
            const QModelIndex root = page.editor()->rootIndex();
            QVERIFY(root.isValid());
            // Serves as a carrier for the new title; the edited node itself is reached through the
            // root index.
            TreeItem edited;
            edited.setTitle(QStringLiteral("草稿里的计划"));
            page.editor()->editSubject(root, &edited);
            QCOMPARE(page.model()->getQuorHeadTreeItem()->title(), QStringLiteral("草稿里的计划"));
            page.handleInsertChildTask(root);
            QCOMPARE(page.openQuickWindows(), 1);
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* q = qobject_cast<SimplifyCreateNewTaskWid*>(w); q && q->isVisible())
                    quick = q;
            QVERIFY(quick);
            OpBoxes boxes(1); // "保存"
            // close() returns true only if the page accepts the event, which here happens after
            // the box has been answered. The quick-create window is already out of the count by
            // then, but its deletion may come later and is polled.
            QVERIFY(page.close());
            QCOMPARE(boxes.titles, QStringList{"提示"});
            QCOMPARE(page.openQuickWindows(), 0);
            QTRY_VERIFY(quick.isNull());
            QVERIFY(QFile::exists(draft));
        }
        {
            QuorTargetWidget next(TARGET_PROJECT_PLAN, m_env->stores());
            next.loadTemplate();
            QVERIFY(next.model()->getQuorHeadTreeItem());
            QCOMPARE(next.model()->getQuorHeadTreeItem()->title(), QStringLiteral("草稿里的计划"));
        }
        QFile::remove(draft);
        // With the draft gone the same template opens with its own title again: saving a draft
        // does not change the template.
        QuorTargetWidget fresh(TARGET_PROJECT_PLAN, m_env->stores());
        fresh.loadTemplate();
        QCOMPARE(fresh.model()->getQuorHeadTreeItem()->title(), templateTitle);
    }

    void creationBreadthFirst_data() {
        QTest::addColumn<QString>("answer"); // what the box after the failing create gets
        QTest::addColumn<QStringList>("created");
        // Breadth first means a whole level before the next: head, then A and B, then A1. Depth
        // first would create A1 before B.
        QTest::newRow("all created") << "" << QStringList{"head", "A", "B", "A1"};
        // The refused node is sent again before the order goes on, so B appears twice and A1 still
        // comes last.
        QTest::newRow("B fails, retried") << "retry" << QStringList{"head", "A", "B", "B", "A1"};
        QTest::newRow("B fails, saved and closed") << "abort" << QStringList{"head", "A", "B"};
    }
    void creationBreadthFirst() {
        QFETCH(QString, answer);
        QFETCH(QStringList, created);
        QStringList names;
        QStringList parents;
        bool failedOnce = false;
        // Records each request before deciding on the answer, so the refused B is in the lists
        // too. The refusal happens once per row; failedOnce stays set, so B is accepted on the
        // retry and also when the second page sends it.
        m_env->server.respond("/qtask/api/task.json", [&](const HttpTestRequest& req) {
            const QString name = req.formValue("name");
            names << name;
            parents << req.formValue("parent_uuid");
            if (name == "B" && !answer.isEmpty() && !failedOnce) {
                failedOnce = true;
                return HttpTestReply::json(R"({"result":-1,"msg":"满了"})");
            }
            return HttpTestReply::json(
                taskJson(QJsonObject{{"result", 0}, {"task", serverTask("id-" + name)}}));
        });
        // Switched off so that no question about a parent task comes up here; the timer below
        // would give it the answer meant for the failed create.
        QSettings(userFilePath(1), QSettings::IniFormat).setValue("isPromptAddParetnTaskInQuor", false);
        // The page deletes itself on closing, so the pointer turning null is the sign that the
        // submission is over and the window closed.
        QPointer<QuorTargetWidget> page(new QuorTargetWidget(TARGET_EMPTY, m_env->stores()));
        page->setAttribute(Qt::WA_DeleteOnClose);
        QTemporaryDir dir;
        const qint64 later = QDateTime::currentDateTime().addDays(3).toMSecsSinceEpoch();
        auto node = [later](const char* title, QJsonArray children) {
            // The uuids in the template begin with "u-", the ids the server gives with "id-". A
            // parent sent as "id-A" therefore proves that the server's id was used and not the
            // template's.
            return QJsonObject{
                {"uuid", QString("u-") + title}, {"title", title},      {"showid", ""}, {"mgrid", "u-me"},
                {"planenddate", double(later)},  {"children", children}};
        };
        const QJsonObject tree = node("head", {node("A", {node("A1", {})}), node("B", {})});
        QFile f(dir.filePath("t.json"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(tree).toJson());
        f.close();
        QCOMPARE(page->model()->loadQuorFromTemplate(f.fileName()), MODEL_SUCCESS);
        TreeItem* head = page->model()->getQuorHeadTreeItem();
        QVERIFY(head);
        head->setManagerId("u-me");
        head->setPlanEndDate(later);
        QTimer answerer;
        int boxes = 0;
        connect(&answerer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QvMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            ++boxes;
            // Yesclose asks for the retry, Noclose for saving and closing. The branch is chosen by
            // the row, so a box in a row without an answer would get Noclose.
            answer == "retry" ? box->Yesclose() : box->Noclose();
        });
        answerer.start(10);
        page->show();
        page->slotSubmit();
        // slotSubmit returns while the first request is still under way; the remaining nodes
        // follow as answers arrive in the event loop.
        QVERIFY(page->isSubmitting());
        QVERIFY(!page->editor()->isEnabled()); // no edit while the nodes are sent
        QTRY_VERIFY_WITH_TIMEOUT(page.isNull(), 5000);
        QCOMPARE(names, created);
        QCOMPARE(parents.value(0), QString());
        QCOMPARE(parents.value(1), QStringLiteral("id-head"));
        if (answer != "abort") {
            // In both completed rows A1 is the last one sent, under A's server id. With the retry
            // the parents are empty, id-head, id-head, id-head and id-A.
            QCOMPARE(parents.last(), QStringLiteral("id-A"));
            return;
        }
        QVERIFY(QFile::exists(QuorTargetWidget::draftPath(TARGET_EMPTY))); // kept as the draft
        // The next page of the template opens the draft and sends only what the server lacks,
        // under the ids the server gave the tasks created before.
        names.clear();
        parents.clear();
        boxes = 0;
        // Its head is on the server already: no question about a parent task.
        QSettings(userFilePath(1), QSettings::IniFormat).setValue("isPromptAddParetnTaskInQuor", true);
        QPointer<QuorTargetWidget> again(new QuorTargetWidget(TARGET_EMPTY, m_env->stores()));
        again->setAttribute(Qt::WA_DeleteOnClose);
        again->show();
        again->loadTemplate();
        QVERIFY(again->model()->getQuorHeadTreeItem());
        again->slotSubmit();
        QTRY_VERIFY_WITH_TIMEOUT(again.isNull(), 5000);
        // Head and A were created before the abort, so B goes under id-head and A1 under id-A.
        // This works only if the draft keeps the server's ids along with the nodes.
        QCOMPARE(names, (QStringList{"B", "A1"}));
        QCOMPARE(parents, (QStringList{"id-head", "id-A"}));
        // The timer is still running and would have counted a box, so zero means that the second
        // submission asked nothing, even with the setting switched on.
        QCOMPARE(boxes, 0);
        // Once everything is created the draft has served its purpose; left in place it would open
        // again in the next page of this template.
        QVERIFY(!QFile::exists(QuorTargetWidget::draftPath(TARGET_EMPTY)));
    }
};

// Creates the QApplication before the test object, which the widgets need. The moc file is
// included below because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(tst_TaskOperations)
#include "tst_TaskOperations.moc"
