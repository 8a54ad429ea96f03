// Pictures of every window and dialog of the task dialogs on a real X server: the time dialog
// on each of its pages and repeat kinds, the calendar, the existing task's time dialog, the
// priority matrix, the participants and parent-task dialogs, the quick-create window, the
// template pickers, the attachment list and the task window empty, with two principals and in
// modify mode. They land in build/screenshots/taskdialogs/.
#include <QtTest>

#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QWebFrame>

#include "pages/WorkHtmlJSMaker.h"
#include "task/dialogs/AttachBox.h"
#include "task/dialogs/Calendar.h"
#include "task/dialogs/CreateNewTaskEx.h"
#include "task/dialogs/CreateNewTaskTool.h"
#include "task/dialogs/EnterNewTaskTemplateSelect.h"
#include "task/dialogs/MgrThemeItem.h"
#include "task/dialogs/ModifyTskSet.h"
#include "task/dialogs/ParentTaskHelpDialog.h"
#include "task/dialogs/ParentTaskSearchDialog.h"
#include "task/dialogs/Set_task_finish_time.h"
#include "task/dialogs/SimplifyCreateNewTaskWid.h"
#include "task/dialogs/TaskClock.h"
#include "task/dialogs/TaskCycleMethod.h"
#include "task/dialogs/TaskTemplateBridge.h"
#include "task/dialogs/Task_level.h"
#include "task/dialogs/Task_participants.h"
#include "task/dialogs/TimeSelectWid.h"
#include "tests/support/LookCheck.h"
#include "tests/support/TestStores.h"
#include "tests/task/TaskActionTestEnv.h"
#include "tests/task/dialogs/TaskDialogsTestKit.h"
#include "tests/task/dialogs/TaskEditorWait.h"
#include "tests/task/dialogs/TaskPeopleWorld.h"
#include "web/KindEditorView.h"
#include "web/WebOrigin.h"

namespace {
// A Wednesday. Both the override in m_clock and the dates in shotTiming() hang on this moment, so
// the pictures show the same days on whichever day the test runs.
const QDateTime kShotNow(QDate(2026, 12, 2), QTime(10, 0));

// One timing shared by the time dialog's pages and the existing task's dialog: start 3 December
// 9:00, end 18 December 18:00, reminder on. Both dates lie after kShotNow, so nothing in it is
// overdue on the fixed clock.
TaskFinishTime shotTiming() {
    TaskFinishTime t;
    t.hasStart = true;
    t.startTime = QDateTime(QDate(2026, 12, 3), QTime(9, 0));
    t.hasEnd = true;
    t.endTime = QDateTime(QDate(2026, 12, 18), QTime(18, 0));
    t.isNotice = true;
    t.noticeTime = 6;
    t.noticeRange = 0;
    return t;
}

// Every text of the shown dialog fits its control and no picture button is left with Qt's face.
bool nothingClipped(QWidget* w) {
    // The widget's own class name goes along as the label, so callers need not name what they
    // check.
    return lookcheck::looksFinished(w, QString::fromLatin1(w->metaObject()->className()));
}

} // namespace

class tst_TaskDialogScreens : public QObject {
    Q_OBJECT
    TestStores m_stores;
    // The page views hand their requests to a real bridge, as in the workplace.
    WorkHtmlJSMaker m_dispatchers;
    // Being a member, the override is in force from the construction of the test object until its
    // destruction, so it covers each slot and its data function without a setup step.
    TaskClock::Override m_clock{kShotNow};
    QTemporaryDir m_dir;
    HttpTestServer m_server;
    TaskPeopleWorld m_world;

private slots:
    // The order matters: the server must run before the sign-in is pointed at it, and the sign-in
    // yields the store that receives the tasks below. The user id is set after the people are
    // loaded and matches the creatorId of the stored tasks.
    void initTestCase() {
        WebOrigin::setProgramDirForTest(QStringLiteral(QV_BUILD_DIR "/bin"));
        QVERIFY(m_server.start());
        DBTask* store = signInForTaskTests(m_dir.path(), m_server);
        QVERIFY(store);
        QVERIFY(m_world.load());
        setUserId(QStringLiteral("u-me"));
        QHash<QString, TaskDetailInfo> tasks;
        const char* const names[] = {"年度预算编制", "官网改版上线", "客户满意度回访", "季度目标拆解"};
        // Gives s-0 to s-3, shown as T101 to T104, running and created by the signed-in user.
        // parentTaskDialogs() waits for a filled list, and these are tasks it can find.
        for (int i = 0; i < 4; ++i) {
            TaskDetailInfo t;
            t.uuid = QStringLiteral("s-%1").arg(i);
            t.showId = QStringLiteral("T%1").arg(101 + i);
            t.name = QString::fromUtf8(names[i]);
            t.status = QStringLiteral("RUNNING");
            t.creatorId = QStringLiteral("u-me");
            t.version = 1;
            // The update times lie one second apart, from 1700000000000 to 1700000003000, so no
            // two tasks tie when ordered by them.
            t.lastUpDate = QDateTime::fromMSecsSinceEpoch(1700000000000 + i * 1000);
            tasks.insert(t.uuid, t);
        }
        QVERIFY(store->syncTask(tasks, nullptr, false));
    }

    // Each picture shows what it is named after: the page's own control, and in time mode the
    // page's header button drawn selected while the others are not.
    void timeDialogPages_data() {
        // The page numbers are 0 start, 1 end, 2 repeat and 3 reminder. They also index the header
        // array in timeDialogPages(), so both must keep the same order.
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("kind"); // -1: time mode
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("control");
        QTest::newRow("start") << 0 << -1 << "time-start.png"
                               << "startTime_timeEdit";
        QTest::newRow("end") << 1 << -1 << "time-end.png"
                             << "endTime_timeEdit";
        QTest::newRow("reminder") << 3 << -1 << "time-reminder.png"
                                  << "comboBox";
        QTest::newRow("daily") << 2 << 1 << "repeat-day.png"
                               << "perday_radioButton";
        QTest::newRow("weekly") << 2 << 2 << "repeat-week.png"
                                << "monday_checkBox";
        QTest::newRow("monthly") << 2 << 3 << "repeat-month.png"
                                 << "perMonthDayStart_spinBox";
        QTest::newRow("yearly") << 2 << 4 << "repeat-year.png"
                                << "byYear_MonthStart_spinBox";
    }
    // A kind of -1 gives time mode and 1 to 4 give repeat mode with that button chosen. The row
    // "weekly" is page 2, kind 2: repeat mode is on, buttonAt(2) is clicked and monday_checkBox
    // must be visible.
    void timeDialogPages() {
        QFETCH(int, page);
        QFETCH(int, kind);
        QFETCH(QString, file);
        QFETCH(QString, control);
        Set_task_finish_time d(shotTiming(), page, nullptr);
        d.setRepeatMode(kind >= 0);
        // The start and reminder pages are also selected through their header button, and the
        // reminder button has to be switched on before it is pressed. The end page gets no press
        // and relies on the page number given to the constructor.
        if (page == 3) {
            d.setNoticeButtonVisible(true);
            QTest::mousePress(named<QPushButton>(&d, "stft_notice_pb"), Qt::LeftButton);
        } else if (page == 0) {
            QTest::mousePress(named<QPushButton>(&d, "stft_starttime_pb"), Qt::LeftButton);
        }
        if (kind > 0)
            d.cycleMethod()->buttonAt(kind)->click();
        // The picture comes before the checks because isVisible() is true only for a control whose
        // dialog is on the screen.
        const QImage picture = taskDialogPicture(&d, file);
        QVERIFY(!picture.isNull());
        QVERIFY2(named<QWidget>(&d, qPrintable(control))->isVisible(), qPrintable(control));
        QVERIFY(nothingClipped(&d));
        if (kind >= 0)
            return;
        // Listed in page order, so the index i can be compared with the page under test.
        const char* const headers[] = {"stft_starttime_pb", "stft_endtime_pb", "stft_repeat_pb",
                                       "stft_notice_pb"};
        for (int i = 0; i < 4; ++i) {
            QWidget* header = named<QWidget>(&d, headers[i]);
            if (!header->isVisible())
                continue;
            const QColor drawn = shownColourAt(picture, &d, header);
            // Comparing two truth values checks both directions at once: with page 1,
            // stft_endtime_pb must have exactly this colour and the other visible headers must
            // not.
            QVERIFY2((drawn == QColor(0xd2, 0xe4, 0xf0)) == (i == page),
                     qPrintable(QString(headers[i]) + ' ' + drawn.name()));
        }
    }

    // The end is set, but to the special value neverEnding(), so the end page has to show a
    // sentence in place of a date.
    void neverEndingEnd() {
        TaskFinishTime t;
        t.hasEnd = true;
        t.endTime = TaskFinishTime::neverEnding();
        Set_task_finish_time d(t, 1, nullptr);
        d.setRepeatMode(false);
        QVERIFY(taskDialogShot(&d, QStringLiteral("time-never-ending.png")));
        QCOMPARE(named<QLabel>(&d, "finishtimeshow_label")->text(),
                 QStringLiteral("永久有效，不设定完成时间"));
        // The text comparison would also pass on a hidden label, so visibility is checked
        // separately.
        QVERIFY(named<QLabel>(&d, "finishtimeshow_label")->isVisible());
    }

    // The existing task's dialog gets the same timing as the time dialog, which lets their
    // pictures be compared.
    void calendarAndExistingTaskTimes() {
        Calendar c(QDate(2026, 12, 18), 0, false);
        c.resize(190, 200);
        QVERIFY(taskDialogShot(&c, QStringLiteral("calendar.png")));
        ModifyTskSet m(shotTiming(), nullptr);
        QVERIFY(taskDialogShot(&m, QStringLiteral("existing-task-times.png")));
    }

    void priorityMatrix() {
        Task_level d(3, nullptr);
        QVERIFY(taskDialogShot(&d, QStringLiteral("priority-matrix.png")));
        QVERIFY(nothingClipped(&d));
    }

    void participants() {
        Task_participants d(m_stores, nullptr);
        // Runs the event loop briefly so that work the dialog has queued is done before the
        // picture.
        QTest::qWait(50);
        QVERIFY(taskDialogShot(&d, QStringLiteral("participants.png")));
    }

    void parentTaskDialogs() {
        ParentTaskSearchDialog d(QString(), m_stores, nullptr);
        // Shown ahead of the picture helper because the list fills while the event loop runs;
        // without the wait the picture could show an empty list.
        d.show();
        QTRY_VERIFY(d.list(0)->count() > 0);
        QVERIFY(taskDialogShot(&d, QStringLiteral("parent-task-search.png")));
        ParentTaskHelpDialog help(nullptr);
        QVERIFY(taskDialogShot(&help, QStringLiteral("parent-task-help.png")));
    }

    void quickCreate() {
        // A one-cell model is enough to give the window a valid index. It is declared before the
        // window and so outlives it.
        QStandardItemModel model(1, 1);
        SimpCNTInteractStru data;
        data.theme = QStringLiteral("整理客户名单");
        data.details = QStringLiteral("按地区分组，标出重点客户");
        data.staff.managerId = QStringLiteral("u1");
        data.staff.followers = {QStringLiteral("u2")};
        data.finishTime.hasEnd = true;
        data.finishTime.endTime = QDateTime(QDate(2026, 12, 4), QTime(18, 0));
        data.level = 3;
        SimplifyCreateNewTaskWid w(model.index(0, 0), data, m_stores, nullptr);
        QVERIFY(taskDialogShot(&w, QStringLiteral("quick-create.png")));
        // The button shows the date alone: 4 December 18:00 becomes 2026-12-04.
        QCOMPARE(w.timeRow()->dateButtonText(), QStringLiteral("2026-12-04"));
        QVERIFY(w.timeRow()->isVisible());
    }

    void templatePickers() {
        EnterNewTaskTemplateSelect panel;
        panel.setupLayout(0, true);
        panel.setFixedSize(198, 550);
        QVERIFY(taskDialogShot(&panel, QStringLiteral("template-panel.png")));
        TaskTemplateBridge window;
        QVERIFY(taskDialogShot(&window, QStringLiteral("template-window.png")));
    }

    void attachmentList() {
        // Opening for writing creates the file and closing it at once leaves it with zero bytes.
        QFile empty(m_dir.filePath("空文件.txt"));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        AttachBox box;
        box.addAttachments({empty.fileName()});
        // Message boxes left open after adding the file could cover the list in the picture. They
        // are recognised by class name through the meta-object, so their header is not needed
        // here.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("QvMessageBox"))
                w->close();
        box.resize(420, 60);
        QVERIFY(taskDialogShot(&box, QStringLiteral("attachment-list.png")));
    }

    // Mode 0 is a new task and mode 1 a change to an existing one. The number of principals
    // decides whether sub-task lines are expected.
    void taskWindow_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("principals");
        QTest::addColumn<QString>("file");
        QTest::newRow("empty") << 0 << QStringList() << "task-window.png";
        QTest::newRow("two principals") << 0 << QStringList{"u2", "u1"} << "task-window-two-principals.png";
        QTest::newRow("modify") << 1 << QStringList{"u1"} << "task-window-modify.png";
    }
    void taskWindow() {
        QFETCH(int, mode);
        QFETCH(QStringList, principals);
        QFETCH(QString, file);
        // Modify mode gets a task id and a new task an empty one. No session syncs are passed,
        // since these rows draw the window and never submit.
        CreateNewTaskEx w(mode, mode ? QStringLiteral("t-1") : QString(), QString(), QString(), QString(),
                          WebViewDeps{&m_dispatchers}, m_stores, nullptr, nullptr);
        w.resize(1010, 700);
        w.show();
        QVERIFY(taskEditorReady(w.editor()));
        if (!principals.isEmpty()) {
            w.setDescription(QStringLiteral("<p>新品发布会筹备</p><p>下周三前完成各项准备</p>"));
            w.setManagers(principals);
            w.setMembers({QStringLiteral("u3")});
            // On the fixed Wednesday this sets an end in the same week. In modify mode
            // setTaskTime() runs later and puts its own times in.
            w.tool()->button("thisWeek_btn")->click();
            w.setPriority(3);
            // The lines come from setManagers(), so they can be filled only after it. With the
            // single principal of modify mode there are none and the block is passed over.
            const QList<MgrThemeItem*> lines = w.subTaskLines();
            if (lines.size() == 2) {
                lines[0]->setSubjectText(QStringLiteral("场地布置"));
                lines[1]->setSubjectText(QStringLiteral("嘉宾邀请"));
            }
        }
        if (mode == 1) {
            w.setWindowTitleText(QStringLiteral("修改任务：年度预算编制"));
            // The rule reads: second 0, minute 0, hour 9, on weekdays 2 to 6, which with Sunday as
            // 1 is Monday to Friday. The lifecycle is 9 hours in milliseconds, 32400000, so each
            // round runs from 9:00 to 18:00.
            w.setTaskTime(QDateTime(QDate(2026, 12, 1), QTime(9, 0)),
                          QDateTime(QDate(2026, 12, 31), QTime(18, 0)), QStringLiteral("0 0 9 ? * 2-6"),
                          9 * 3600000, 0, 2);
        }
        // Lets layout and the web editor settle, so the picture shows the values just set.
        QTest::qWait(200);
        QVERIFY(taskDialogShot(&w, file));
        // Two principals show a sub-task line each; one principal or none shows none.
        QCOMPARE(w.subTaskLines().size(), principals.size() > 1 ? principals.size() : 0);
        for (MgrThemeItem* line : w.subTaskLines())
            QVERIFY(line->isVisible());
    }
};

// Supplies main() with the application object the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_TaskDialogScreens)
#include "tst_TaskDialogScreens.moc"
