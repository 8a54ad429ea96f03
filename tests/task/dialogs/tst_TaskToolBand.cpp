// The tool band of the task window: people, the end and its shortcuts, the repeat rule, the
// priority and the attachments, and what it writes into the submit records.
#include <QtTest>

#include <QComboBox>
#include <QFileDialog>
#include <QMenu>

#include "task/dialogs/CreateNewTaskTool.h"
#include "task/dialogs/Set_task_finish_time.h"
#include "task/dialogs/TaskClock.h"
#include "task/selectors/ES_EmployeeSelect.h"
#include "task/selectors/UserListEditBox.h"
#include "tests/support/TestStores.h"
#include "tests/task/dialogs/TaskDialogsTestKit.h"
#include "tests/task/dialogs/TaskPeopleWorld.h"
#include "transfer/AttachWindow.h"

namespace {
// Milliseconds, the unit of the cycle length handed to setTaskTime: 9 * kToolHour is 32400000, a
// cycle of nine hours.
constexpr qint64 kToolHour = 3600000;
// Half an hour past the 18:00 at which the shortcuts end a day, so the week's end computed from
// this moment already lies behind it.
const QDateTime kToolNow(QDate(2026, 3, 6), QTime(18, 30)); // a Friday

// An upload window that holds what the test gives it and may refuse to close.
class FakeAttachWindow : public AttachWindow {
public:
    // The saved attachments are copied into list, which a test can then lengthen as if another
    // upload had finished.
    FakeAttachWindow(const QList<AttachItemInfo>& saved) : AttachWindow(QStringLiteral("k")), list(saved) {}
    // Only records the paths and does not call the base, so no upload starts.
    void addLargeFiles(const QStringList& paths) override { added << paths; }
    // Whatever a test appends to list is what the band collects when it submits.
    QList<AttachItemInfo> getAttachList() const override { return list; }
    QList<AttachItemInfo> list;
    QStringList added;
    bool refuseClose = false;

protected:
    // An ignored close event makes QWidget::close() return false and leaves the window open, which
    // plays an upload still running. Otherwise closeWidget goes out before the base handler, while
    // the window and its list can still be read.
    void closeEvent(QCloseEvent* e) override {
        if (refuseClose) {
            e->ignore();
            return;
        }
        emit closeWidget();
        AttachWindow::closeEvent(e);
    }
};

// The name follows from the id: "f1" gives "f1.doc". The other fields keep their defaults.
AttachItemInfo file(const QString& id) {
    AttachItemInfo a;
    a.id = id;
    a.name = id + QStringLiteral(".doc");
    return a;
}

// The band does not hand out the dialog it opens, so this searches the application's top-level
// windows. The visibility check passes over a dialog that was confirmed earlier but still exists.
// Returns null when none is showing.
Set_task_finish_time* openDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<Set_task_finish_time*>(w); d && d->isVisible())
            return d;
    return nullptr;
}
} // namespace

// Each test builds its own bands. In the tests that submit, a band made with 0 fills a
// TaskCreateRecord and one made with 1 fills a TaskModifyRecord. The bands are never shown, yet
// click() works on them, since it needs an enabled button and not a visible one.
class tst_TaskToolBand : public QObject {
    Q_OBJECT
    // The stores the code under test reads, held as the program's sign-in holds them.
    TestStores m_stores;
    // Declared after m_stores, so it is built after the stores and destroyed before them.
    TaskPeopleWorld m_world;
    // Holds for the life of the test object, so the tests share one "now" unless they put a local
    // override over it.
    TaskClock::Override m_clock{kToolNow};

private slots:
    // When this check fails QtTest runs none of the tests, so they may take the ids u1, u2, u3 and
    // me for granted.
    void initTestCase() { QVERIFY(m_world.load()); }
    // Runs after each test, also one that a failed check left early. The maker is shared by the
    // whole process, and some tests give it a lambda that refers to their locals, which must not
    // outlive them.
    void cleanup() { AttachWindow::maker() = nullptr; }

    void prioritiesRoundTrip_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << QStringLiteral("普通");
        QTest::newRow("1") << 1 << QStringLiteral("紧急");
        QTest::newRow("2") << 2 << QStringLiteral("重要");
        // A top task read back as ordinary would lose its priority at the next change.
        QTest::newRow("3") << 3 << QStringLiteral("重要且紧急");
    }
    // Goes both ways: a stored level to the button's text and into the modify record, then a menu
    // choice into the create record.
    void prioritiesRoundTrip() {
        QFETCH(int, level);
        QFETCH(QString, text);
        CreateNewTaskTool tool(1, m_stores, nullptr);
        tool.setPriority(level);
        QCOMPARE(tool.button("pushButton_Priority")->text(), text);
        TaskModifyRecord r;
        QVERIFY(tool.fillModifyData(r));
        QCOMPARE(r.priority, level);

        CreateNewTaskTool chosen(0, m_stores, nullptr);
        QMenu* menu = chosen.button("pushButton_Priority")->menu();
        QCOMPARE(menu->actions().size(), 4);
        // The menu's order is the level: the action at index 3 must give priority 3. The size
        // check above keeps the index in range.
        menu->actions().at(level)->trigger();
        TaskCreateRecord c;
        QVERIFY(chosen.fillCreateData(c));
        QCOMPARE(c.priority, level);
    }

    void untouchedPriorityIsOrdinary() {
        CreateNewTaskTool tool(0, m_stores, nullptr);
        // Levels run from 0 to 3, so 9 is not taken: the button keeps its neutral caption, and the
        // submit writes 0.
        tool.setPriority(9);
        QCOMPARE(tool.button("pushButton_Priority")->text(), QStringLiteral("优先级"));
        TaskCreateRecord r;
        QVERIFY(tool.fillCreateData(r));
        QCOMPARE(r.priority, 0);
    }

    void shortcutsSetTheEndAndMarkThemselves() {
        CreateNewTaskTool tool(0, m_stores, nullptr);
        tool.button("thisWeek_btn")->click();
        QVERIFY(tool.button("thisWeek_btn")->isChecked());
        QCOMPARE(tool.timing().endTime, QDateTime(kToolNow.date(), QTime(18, 0))); // 18:30 on a Friday: today
        QCOMPARE(tool.endLabelText(), QStringLiteral("2026-03-06 18:00"));
        tool.button("thisQuarter_btn")->click();
        QVERIFY(!tool.button("thisWeek_btn")->isChecked());
        QVERIFY(tool.button("thisQuarter_btn")->isChecked());
        // 6 March lies in the first quarter, which ends on 31 March.
        QCOMPARE(tool.timing().endTime, QDateTime(QDate(2026, 3, 31), QTime(18, 0)));
        // In March the month and the quarter end on the same day, so this click must leave the end
        // where it was.
        tool.button("thisMonth_btn")->click();
        QCOMPARE(tool.timing().endTime, QDateTime(QDate(2026, 3, 31), QTime(18, 0)));
        TaskCreateRecord r;
        QVERIFY(tool.fillCreateData(r));
        QCOMPARE(r.planEndDate, QDateTime(QDate(2026, 3, 31), QTime(18, 0)));
        QCOMPARE(r.planStartDate, kToolNow); // no start chosen: the moment of the submit
        // isHidden() tells an explicitly hidden button from one whose window was merely never
        // shown; isVisible() would be false for both.
        QVERIFY(tool.button("forever_btn")->isHidden());
    }

    void timeDialogKeepsOrDropsTheShortcutMark() {
        // A Wednesday morning, so the week's end, Friday 6 March at 18:00, is still ahead when the
        // dialog confirms it.
        TaskClock::Override morning(QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
        CreateNewTaskTool tool(0, m_stores, nullptr);
        tool.button("thisWeek_btn")->click();
        tool.button("setEndTime_btn")->click();
        Set_task_finish_time* d = openDialog();
        QVERIFY(d);
        QVERIFY(!d->isRepeatMode());
        named<QPushButton>(d, "stft_confirm_btn")->click();
        QVERIFY(tool.button("thisWeek_btn")->isChecked()); // the same end

        // A second dialog. openDialog() finds this one because the confirmed one is no longer
        // visible.
        tool.button("setEndTime_btn")->click();
        d = openDialog();
        // Only the hour changes, from 18:00 to 20:00 on the same Friday. That is enough to drop
        // the mark, so the day alone does not decide it.
        named<QTimeEdit>(d, "endTime_timeEdit")->setTime(QTime(20, 0));
        named<QPushButton>(d, "stft_confirm_btn")->click();
        QVERIFY(!tool.button("thisWeek_btn")->isChecked());
        QCOMPARE(tool.timing().endTime, QDateTime(QDate(2026, 3, 6), QTime(20, 0)));
        QVERIFY(!tool.timing().hasCycle);
    }

    // A stored task's times put in after a shortcut: the mark stays only on the end it set.
    void storedTimesKeepOrDropTheShortcutMark_data() {
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<bool>("marked");
        QTest::newRow("the shortcut's end") << QDateTime(QDate(2026, 3, 6), QTime(18, 0)) << true;
        QTest::newRow("another end") << QDateTime(QDate(2026, 12, 31), QTime(18, 0)) << false;
        QTest::newRow("the same day, another hour") << QDateTime(QDate(2026, 3, 6), QTime(19, 0)) << false;
        QTest::newRow("no end") << TaskFinishTime::neverEnding() << false;
    }
    // The click gives Friday 6 March at 18:00, and the stored end then replaces it. Just the row
    // with that very date and time keeps the mark.
    void storedTimesKeepOrDropTheShortcutMark() {
        QFETCH(QDateTime, end);
        QFETCH(bool, marked);
        CreateNewTaskTool tool(1, m_stores, nullptr);
        tool.button("thisWeek_btn")->click();
        QVERIFY(tool.button("thisWeek_btn")->isChecked());
        tool.setTaskTime(QDateTime(QDate(2026, 3, 1), QTime(9, 0)), end, QString(), 0, 0, 2);
        QCOMPARE(tool.button("thisWeek_btn")->isChecked(), marked);
        // Losing the mark must not hand it to another shortcut.
        for (const char* other : {"thisMonth_btn", "thisQuarter_btn", "forever_btn"})
            QVERIFY(!tool.button(other)->isChecked());
    }

    // The week's end is set first, so that the checks at the bottom can show that confirming a
    // rule leaves it and its mark alone.
    void repeatDialogSetsOnlyTheRule() {
        CreateNewTaskTool tool(0, m_stores, nullptr);
        tool.button("thisWeek_btn")->click();
        tool.button("pushButton_repeat")->click();
        Set_task_finish_time* d = openDialog();
        QVERIFY(d && d->isRepeatMode());
        named<QComboBox>(d, "comboBox")->setCurrentIndex(4);
        named<QPushButton>(d, "stft_confirm_btn")->click();
        QVERIFY(tool.timing().hasCycle);
        // The fields are seconds, minutes, hours, day of month, month and day of week. Quartz
        // counts Sunday as 1, so 2-6 is Monday to Friday, here at 9:00.
        QCOMPARE(tool.timing().cronExpression, QStringLiteral("0 0 9 ? * 2-6"));
        QCOMPARE(tool.periodLabelText(), QStringLiteral("每个工作日的9:00-18:00"));
        QVERIFY(!tool.timing().isNotice); // the reminder is not the band's
        QVERIFY(tool.timing().hasEnd);    // nor the end
        QVERIFY(tool.button("thisWeek_btn")->isChecked());
    }

    void storedTimesComeBack_data() {
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("cron");
        QTest::addColumn<bool>("hasEnd");
        QTest::addColumn<bool>("hasCycle");
        QTest::addColumn<QString>("period");
        QTest::newRow("an end in 2100 is none")
            << TaskFinishTime::neverEnding() << QString() << false << false << QString();
        // This row and the next fix the border: 1 January 2090 counts as no end, the day before it
        // as a real one.
        QTest::newRow("2090 is none too")
            << QDateTime(QDate(2090, 1, 1), QTime(9, 0)) << QString() << false << false << QString();
        QTest::newRow("2089 is an end")
            << QDateTime(QDate(2089, 12, 31), QTime(9, 0)) << QString() << true << false << QString();
        QTest::newRow("a rule in words") << QDateTime() << QStringLiteral("0 0 9 ? * 2-6") << false << true
                                         << QStringLiteral("每个工作日的9:00-18:00");
        // The same working days as in the row above, but written as names. Such a rule is dropped
        // whole, so neither the label nor the record shows it.
        QTest::newRow("an unreadable rule is none")
            << QDateTime() << QStringLiteral("0 0 9 ? * MON-FRI") << false << false << QString();
    }
    void storedTimesComeBack() {
        QFETCH(QDateTime, end);
        QFETCH(QString, cron);
        QFETCH(bool, hasEnd);
        QFETCH(bool, hasCycle);
        QFETCH(QString, period);
        CreateNewTaskTool tool(0, m_stores, nullptr);
        // The rule starts at 9:00 and the cycle lasts nine hours, which gives the 18:00 in the
        // expected label.
        tool.setTaskTime(QDateTime(QDate(2026, 3, 1), QTime(8, 0)), end, cron, 9 * kToolHour, 0, 2);
        QCOMPARE(tool.timing().hasEnd, hasEnd);
        QCOMPARE(tool.timing().hasCycle, hasCycle);
        // The label stays in place in every row, even where its text is empty.
        QVERIFY(tool.isPeriodLabelVisible());
        QCOMPARE(tool.periodLabelText(), period);
        TaskCreateRecord r;
        QVERIFY(tool.fillCreateData(r));
        QCOMPARE(r.planEndDate.isValid(), hasEnd);
        QCOMPARE(r.cronExpression, hasCycle ? cron : QString());
        // The nine hours are passed in each row but reach the record only with a readable rule;
        // without one the length is 0.
        QCOMPARE(r.lifecycle, hasCycle ? 9 * kToolHour : 0);
        // A stored start is kept although it lies before the clock's now; the moment of the submit
        // is used just when there is no start.
        QCOMPARE(r.planStartDate, QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
    }

    void aRuleWithSeveralPrincipalsIsRefused() {
        CreateNewTaskTool tool(0, m_stores, nullptr);
        // Every day at 9:00, for one hour.
        tool.setTaskTime(QDateTime(), QDateTime(), QStringLiteral("0 0 9 * * ?"), kToolHour, 0, 2);
        tool.setManagers({QStringLiteral("u1"), QStringLiteral("u2")});
        // Must exist before the submit, since the refusal opens a message box that waits for an
        // answer.
        ModalBoxAnswerer boxes;
        TaskCreateRecord r;
        QVERIFY(!tool.fillCreateData(r));
        QCOMPARE(boxes.count(), 1);
        QVERIFY(boxes.lastHas(QStringLiteral("不能创建多个人的周期任务。")));

        // The same rule and the same two principals pass in a modify band, which hides the repeat
        // button and writes the stored rule back unchanged.
        CreateNewTaskTool modify(1, m_stores, nullptr);
        QVERIFY(modify.button("pushButton_repeat")->isHidden());
        modify.setTaskTime(QDateTime(), QDateTime(), QStringLiteral("0 0 9 * * ?"), kToolHour, 0, 2);
        modify.setManagers({QStringLiteral("u1"), QStringLiteral("u2")});
        TaskModifyRecord m;
        QVERIFY(modify.fillModifyData(m));
        QCOMPARE(m.cronExpression, QStringLiteral("0 0 9 * * ?"));
    }

    void peopleAndSignals() {
        CreateNewTaskTool tool(0, m_stores, nullptr);
        QSignalSpy added(&tool, &CreateNewTaskTool::sigAvailableMgrMailAdd);
        QSignalSpy removed(&tool, &CreateNewTaskTool::sigAvailableMgrMailDel);
        // Three ids but two signals: an id that belongs to nobody is passed over silently.
        tool.setManagers({QStringLiteral("u1"), QStringLiteral("u2"), QStringLiteral("nobody")});
        QCOMPARE(added.count(), 2);
        QCOMPARE(added.first().at(0).toString(), QStringLiteral("张伟"));
        // Setting replaces the whole list: u1 is reported as removed, while u2 stays and is not
        // announced again. Argument 0 of the signals is the name, argument 2 the id.
        tool.setManagers({QStringLiteral("u2")});
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.first().at(2).toString(), QStringLiteral("u1"));
        tool.setMembers({QStringLiteral("u3")});
        QCOMPARE(added.count(), 2); // the copy-to box is not forwarded
        TaskCreateRecord r;
        QVERIFY(tool.fillCreateData(r));
        QCOMPARE(r.managerIds, QList<QString>{QStringLiteral("u2")});
        QCOMPARE(r.partnerIds, QList<QString>{QStringLiteral("u3")});

        CreateNewTaskTool modify(1, m_stores, nullptr);
        modify.setManagers({QStringLiteral("u1")});
        // In a modify band the box holds one principal, so adding u3 pushes u1 out; the create
        // band above took two.
        modify.managerBox()->addUserIds({QStringLiteral("u3")});
        QStringList ids;
        modify.managerBox()->getUserIds(ids);
        QCOMPARE(ids, QStringList{QStringLiteral("u3")});
    }

    void privateModeMakesTheUserPrincipal() {
        CreateNewTaskTool tool(0, m_stores, nullptr);
        // The spy has to be in place before the mode is switched, because the user is added during
        // that call.
        QSignalSpy added(&tool, &CreateNewTaskTool::sigAvailableMgrMailAdd);
        tool.setPrivateMode(true);
        QVERIFY(!tool.button("pushButton_selectMgrs")->isEnabled());
        QCOMPARE(added.count(), 1);
        QCOMPARE(added.first().at(2).toString(), QStringLiteral("me"));
    }

    void oneSelectorAtATime() {
        CreateNewTaskTool tool(0, m_stores, nullptr);
        // A principal from before, so that the result can show that the choice replaces the list
        // and does not add to it.
        tool.setManagers({QStringLiteral("u1")});
        tool.button("pushButton_selectMgrs")->click();
        // The second click must not open another selector.
        tool.button("pushButton_selectMgrs")->click();
        QList<ES_EmployeeSelect*> open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<ES_EmployeeSelect*>(w); s && s->isVisible())
                open << s;
        QCOMPARE(open.size(), 1);
        QList<ES_EmployeeDataStr> chosen;
        ES_EmployeeDataStr a, b;
        a.id = QStringLiteral("u2");
        b.id = QStringLiteral("u3");
        chosen << a << b;
        // Taken before the signal, because the choice gets the selector deleted and a plain
        // pointer could not tell.
        const QPointer<ES_EmployeeSelect> guard(open.first());
        // Stands in for the user confirming two people in the selector.
        emit open.first()->sigChosenEmployees(chosen);
        QStringList ids;
        tool.managerBox()->getUserIds(ids);
        QCOMPARE(ids, (QStringList{QStringLiteral("u2"), QStringLiteral("u3")}));
        // The deletion comes later through the event loop, so this check keeps events running
        // until the guard turns null or the wait times out.
        QTRY_VERIFY(guard.isNull());
    }

    void attachmentsWaitForTheUploadWindow() {
        FakeAttachWindow* made = nullptr;
        // Keeps a pointer to each window made, so the test can steer it and would notice a second
        // one.
        AttachWindow::maker() = [&made](const QString&, const QList<AttachItemInfo>& saved, bool, int) {
            made = new FakeAttachWindow(saved);
            return made;
        };
        CreateNewTaskTool tool(0, m_stores, nullptr);
        QVERIFY(tool.button("addAttach_Btn")->isEnabled());
        QCOMPARE(tool.button("addAttach_Btn")->text(), QStringLiteral(" 附件"));
        // An empty list that was set reads differently from one never set: the caption changes
        // from " 附件" to " 添加附件".
        tool.setAttachments({});
        QCOMPARE(tool.button("addAttach_Btn")->text(), QStringLiteral(" 添加附件"));
        tool.setAttachments({file("f1"), file("f2"), file("f3")});
        QCOMPARE(tool.button("addAttach_Btn")->text(), QStringLiteral(" 共3个附件"));

        tool.openUploadWidget({QStringLiteral("/tmp/a.txt")});
        QVERIFY(made);
        QCOMPARE(made->list.size(), 3);
        QCOMPARE(made->added, QStringList{QStringLiteral("/tmp/a.txt")});
        FakeAttachWindow* first = made;
        tool.openUploadWidget({QStringLiteral("/tmp/b.txt")});
        QCOMPARE(made, first); // the open one, brought forward
        // A fourth upload finishes inside the window; the band learns of it only when the window
        // closes.
        made->list << file("f4");
        made->refuseClose = true;
        TaskCreateRecord r;
        QVERIFY(!tool.fillCreateData(r)); // still uploading: no submit
        made->refuseClose = false;
        // The submit closes the window itself and takes over its list first, so f4 is in the
        // record and in the button's count.
        QVERIFY(tool.fillCreateData(r));
        QCOMPARE(r.attachmentIds, (QList<QString>{"f1", "f2", "f3", "f4"}));
        QCOMPARE(tool.button("addAttach_Btn")->text(), QStringLiteral(" 共4个附件"));
    }

    void fileDialogOffersEveryFile() {
        AttachWindow::maker() = [](const QString&, const QList<AttachItemInfo>& saved, bool, int) {
            return new FakeAttachWindow(saved);
        };
        QStringList asked;
        // Replaces the file dialog. An empty list is what a cancelled choice looks like.
        CreateNewTaskTool::filePicker() = [&asked](QWidget*) {
            asked << QStringLiteral("picked");
            return QStringList();
        };
        CreateNewTaskTool tool(0, m_stores, nullptr);
        tool.button("addAttach_Btn")->click();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(tool.attachments().size(), 0); // cancelled: nothing changes
        // cleanup() resets only the maker. This hook refers to a local of this test, and the next
        // test needs it empty to reach the real dialog.
        CreateNewTaskTool::filePicker() = nullptr;
    }

    // The real file dialog, read and cancelled as it opens: a filter of "*.*" would hide the
    // files without a dot in their name.
    void theFileDialogFiltersNothingOut() {
        bool made = false;
        AttachWindow::maker() = [&made](const QString&, const QList<AttachItemInfo>& saved, bool, int) {
            made = true;
            return new FakeAttachWindow(saved);
        };
        QStringList filters;
        QString selected;
        // Starts at a value other than the expected one, so the check below cannot pass unless the
        // dialog was really read.
        QFileDialog::FileMode mode = QFileDialog::AnyFile;
        QTimer answer;
        // The click below blocks in the dialog's own event loop, so only a timer can reach it. It
        // ticks every 20 ms until the dialog is visible, then reads and cancels it.
        connect(&answer, &QTimer::timeout, this, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
                    answer.stop();
                    filters = d->nameFilters();
                    selected = d->selectedNameFilter();
                    mode = d->fileMode();
                    d->reject();
                    return;
                }
        });
        answer.start(20);
        // With a picker set, the real dialog would not open.
        QVERIFY(!CreateNewTaskTool::filePicker());
        CreateNewTaskTool tool(0, m_stores, nullptr);
        tool.button("addAttach_Btn")->click();
        // "*" also matches a name such as README, which has no dot.
        QCOMPARE(filters, QStringList{QStringLiteral("All Files (*)")});
        QCOMPARE(selected, QStringLiteral("All Files (*)"));
        // Several files can be chosen at once, but only ones that exist.
        QCOMPARE(mode, QFileDialog::ExistingFiles);
        QVERIFY(!made); // cancelled: no upload window
    }
};

// Creates the QApplication the widgets need and runs the private slots as tests.
QTEST_MAIN(tst_TaskToolBand)
#include "tst_TaskToolBand.moc"
