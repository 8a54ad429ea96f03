// The small pieces of the task dialogs: the existing task's time dialog, the priority matrix and
// row, the sub-task line and the quick-create end-date row.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTimeEdit>

#include "task/dialogs/Calendar.h"
#include "task/dialogs/CalendarLabel.h"
#include "task/dialogs/MgrThemeItem.h"
#include "task/dialogs/ModifyTskSet.h"
#include "task/dialogs/PrioritySelectWid.h"
#include "task/dialogs/Set_task_finish_time.h"
#include "task/dialogs/TaskClock.h"
#include "task/dialogs/Task_level.h"
#include "task/dialogs/TimeSelectWid.h"
#include "tests/task/dialogs/TaskDialogsTestKit.h"

namespace {
// The shortcut tests depend on this date: the Friday shortcut stays on the same day, and the month
// ends eleven days later, on the 31st.
const QDate kSmallToday(2026, 3, 20); // a Friday

// An invalid QDateTime stands for "not set": each flag follows from the validity of its time, so
// the two cannot disagree.
TaskFinishTime timing(const QDateTime& start, const QDateTime& end) {
    TaskFinishTime t;
    t.hasStart = start.isValid();
    t.startTime = start;
    t.hasEnd = end.isValid();
    t.endTime = end;
    return t;
}

// Confirms the dialog and returns the record it sent. A refused confirm gives a default record,
// which looks just like a confirmed one without times, so callers must check *sent. The pointer is
// written without a null check.
TaskFinishTime modifyConfirm(ModifyTskSet& d, bool* sent) {
    QSignalSpy spy(&d, &ModifyTskSet::sig_confirmDateTime);
    named<QPushButton>(&d, "stft_woct_confirm_btn")->click();
    *sent = !spy.isEmpty();
    return spy.isEmpty() ? TaskFinishTime() : spy.first().first().value<TaskFinishTime>();
}
} // namespace

// Most tests build one widget, work its buttons and fields by object name, and compare the texts,
// signals or record that come out. The clock stands at 10:00 on kSmallToday for as long as the
// test object lives, which keeps "now" and the date shortcuts predictable.
class tst_SmallTaskDialogs : public QObject {
    Q_OBJECT
    TaskClock::Override m_clock{QDateTime(kSmallToday, QTime(10, 0))};

private slots:
    // The spies have to store TaskFinishTime arguments, so the type must be registered before the
    // first spy is made.
    void initTestCase() { qRegisterMetaType<TaskFinishTime>(); }

    // The time fields start at 6:00 and 18:00 even though no time is set. Those are mere
    // suggestions: confirming untouched must send a record with both flags off.
    void existingTaskWithoutTimes() {
        ModifyTskSet d(TaskFinishTime(), nullptr);
        QCOMPARE(named<QLabel>(&d, "starttimeshow_label")->text(), QStringLiteral("无"));
        QCOMPARE(named<QLabel>(&d, "finishtimeshow_label")->text(), QStringLiteral("无"));
        QCOMPARE(named<QTimeEdit>(&d, "startTime_timeEdit")->time(), QTime(6, 0));
        QCOMPARE(named<QTimeEdit>(&d, "endTime_timeEdit")->time(), QTime(18, 0));
        QCOMPARE(d.windowTitle(), QStringLiteral("任务时间、提醒"));
        bool sent = false;
        const TaskFinishTime t = modifyConfirm(d, &sent);
        QVERIFY(sent);
        QVERIFY(!t.hasStart);
        QVERIFY(!t.hasEnd);
    }

    void existingTaskNeverEnding() {
        ModifyTskSet d(timing(QDateTime(), TaskFinishTime::neverEnding()), nullptr);
        QVERIFY(named<QCheckBox>(&d, "unsettime_checkBox")->isChecked());
        QCOMPARE(named<QLabel>(&d, "finishtimeshow_label")->text(),
                 QStringLiteral("永久有效，不设定完成时间"));
        // While the box is ticked, a new time in the field changes neither the text nor the record
        // that is sent.
        named<QTimeEdit>(&d, "endTime_timeEdit")->setTime(QTime(20, 0));
        QCOMPARE(named<QLabel>(&d, "finishtimeshow_label")->text(),
                 QStringLiteral("永久有效，不设定完成时间"));
        bool sent = false;
        QCOMPARE(modifyConfirm(d, &sent).endTime, TaskFinishTime::neverEnding());
        QVERIFY(sent);
        // Unticking brings the field back into play, so the 20:00 entered earlier now appears with
        // the date.
        named<QCheckBox>(&d, "unsettime_checkBox")->click();
        // The end calendar was made for the never-ending day itself.
        QCOMPARE(named<QLabel>(&d, "finishtimeshow_label")->text(), QStringLiteral("2100-01-01  20:00"));
    }

    void existingTaskChecks_data() {
        QTest::addColumn<TaskFinishTime>("given");
        QTest::addColumn<QString>("message");
        QTest::newRow("a minute ago") << timing(QDateTime(), QDateTime(kSmallToday, QTime(9, 59)))
                                      << QStringLiteral("截止时间早于当前时间");
        QTest::newRow("this minute") << timing(QDateTime(), QDateTime(kSmallToday, QTime(10, 0)))
                                     << QStringLiteral("截止时间早于当前时间");
        // This end is three days ahead and passes the check against now, so the message can only
        // come from the comparison with the start on the day after it.
        QTest::newRow("before a later start") << timing(QDateTime(kSmallToday.addDays(4), QTime(9, 0)),
                                                        QDateTime(kSmallToday.addDays(3), QTime(9, 0)))
                                              << QStringLiteral("截止时间早于开始时间");
    }
    void existingTaskChecks() {
        QFETCH(TaskFinishTime, given);
        QFETCH(QString, message);
        // Half a minute past ten. An end of 10:00 lies in the same minute as now and must still
        // count as too early.
        TaskClock::Override seconds(QDateTime(kSmallToday, QTime(10, 0, 30)));
        ModifyTskSet d(given, nullptr);
        ModalBoxAnswerer boxes;
        // Starts as true so that the final check proves modifyConfirm cleared it.
        bool sent = true;
        modifyConfirm(d, &sent);
        QVERIFY(!sent);
        QCOMPARE(boxes.count(), 1);
        QVERIFY(boxes.lastHas(message));
    }

    // The dialog must hand back a reminder it was given, unchanged. extraText is not set here, so
    // the sentence has to be made from the reminder values on the way: 6 and 0 give one day before
    // the task is due.
    void existingTaskReminderPassesThrough() {
        TaskFinishTime given = timing(QDateTime(), QDateTime(kSmallToday.addDays(1), QTime(18, 0)));
        given.isNotice = true;
        given.noticeTime = 6;
        given.noticeRange = 0;
        ModifyTskSet d(given, nullptr);
        bool sent = false;
        const TaskFinishTime t = modifyConfirm(d, &sent);
        QVERIFY(sent);
        QVERIFY(t.isNotice);
        QCOMPARE(t.noticeTime, 6);
        QCOMPARE(t.noticeRange, 0);
        QCOMPARE(t.extraText, QStringLiteral("任务到期前1天提醒负责人"));
        QVERIFY(!t.hasCycle);
    }

    // A level is two bits, 2 for important and 1 for urgent, and the number shown runs the other
    // way as 4 minus the level: level 3 is shown as 优先级1 and level 0 as 优先级4.
    void matrixReportsTheQuadrant_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("levelText");
        QTest::addColumn<QString>("content");
        QTest::newRow("upper right") << 3 << QStringLiteral("优先级1：") << QStringLiteral("重要且紧急");
        QTest::newRow("upper left") << 2 << QStringLiteral("优先级2：") << QStringLiteral("重要");
        QTest::newRow("lower right") << 1 << QStringLiteral("优先级3：") << QStringLiteral("紧急");
        QTest::newRow("lower left") << 0 << QStringLiteral("优先级4：") << QStringLiteral("普通");
    }
    void matrixReportsTheQuadrant() {
        QFETCH(int, level);
        QFETCH(QString, levelText);
        QFETCH(QString, content);
        Task_level d(9, nullptr); // outside 0-3: no texts yet
        QVERIFY(d.levelText().isEmpty());
        // Shown first so that the last check means something: a matrix that was not opened would
        // be invisible anyway.
        d.show();
        QSignalSpy spy(&d, &Task_level::selectTaskLevel);
        d.quadrant(level)->click();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().at(0).toInt(), level);
        QCOMPARE(spy.first().at(1).toString(), levelText);
        QCOMPARE(spy.first().at(2).toString(), content);
        QVERIFY(!d.isVisible());
    }

    // The events are sent straight to the quadrant, so the result does not depend on where the
    // mouse pointer is. Picture numbers follow the shown priority, not the level: level 3 uses
    // tasklevel1.png and level 1 uses tasklevel3.png. Leaving brings back the neutral picture.
    void matrixHighlightsTheHoveredQuadrant() {
        Task_level d(0, nullptr);
        QEvent enter(QEvent::Enter), leave(QEvent::Leave);
        QCoreApplication::sendEvent(d.quadrant(3), &enter);
        QCOMPARE(d.pictureStyle(), QStringLiteral("QFrame{border-image:url(:task/tasklevel1.png)}"));
        QCoreApplication::sendEvent(d.quadrant(3), &leave);
        QCOMPARE(d.pictureStyle(), QStringLiteral("QFrame{border-image:url(:task/taskunlevel.png)}"));
        QCoreApplication::sendEvent(d.quadrant(1), &enter);
        QCOMPARE(d.pictureStyle(), QStringLiteral("QFrame{border-image:url(:task/tasklevel3.png)}"));
    }

    // Each button flips its own bit: important gives 2, urgent adds 1 to make 3, and important
    // again takes 2 away and leaves 1. Every click sends one signal, hence three in total.
    void rowTogglesWalkTheLevels() {
        PrioritySelectWid row(0, nullptr);
        QSignalSpy levels(&row, &PrioritySelectWid::sigLevelSelected);
        auto* important = named<QPushButton>(&row, "psw_import_pb");
        auto* urgent = named<QPushButton>(&row, "psw_urgency_pb");
        important->click();
        QCOMPARE(row.getLevel(), 2);
        QCOMPARE(row.levelText(), QStringLiteral("优先级2：重要"));
        QVERIFY(row.isImportantChecked() && !row.isUrgentChecked());
        urgent->click();
        QCOMPARE(row.getLevel(), 3);
        QCOMPARE(row.levelText(), QStringLiteral("优先级1：重要且紧急"));
        QVERIFY(row.isImportantChecked() && row.isUrgentChecked());
        important->click();
        QCOMPARE(row.getLevel(), 1);
        QCOMPARE(row.levelText(), QStringLiteral("优先级3：紧急"));
        QCOMPARE(row.iconStyle(),
                 QStringLiteral("QPushButton#psw_levellabel{border-image: url(:task/tasklevel3show.png);}"));
        QCOMPARE(levels.count(), 3);
        QCOMPARE(levels.last().first().toInt(), 1);
    }

    void rowAndMatrixAgree_data() {
        QTest::addColumn<int>("level");
        for (int level = 0; level < 4; ++level)
            QTest::newRow(qPrintable(QString::number(level))) << level;
    }
    // Reaches the same level in two ways, through the toggles and through the matrix, and demands
    // the same text, icon and button states. This catches a change made to one path alone.
    void rowAndMatrixAgree() {
        QFETCH(int, level);
        PrioritySelectWid byToggles(0, nullptr);
        // Takes the level apart into clicks: 3 presses both buttons, 0 presses none and compares
        // the initial state.
        if (level & 2)
            named<QPushButton>(&byToggles, "psw_import_pb")->click();
        if (level & 1)
            named<QPushButton>(&byToggles, "psw_urgency_pb")->click();
        PrioritySelectWid byMatrix(0, nullptr);
        named<QPushButton>(&byMatrix, "psw_tasklevelselect_pb")->click();
        Task_level* matrix = nullptr;
        // The matrix is a window of its own, so it is looked up among the top-level widgets. The
        // visibility test passes over a matrix that is closed but not yet deleted.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<Task_level*>(w); t && t->isVisible())
                matrix = t;
        QVERIFY(matrix);
        QCOMPARE(matrix->level(), 0);
        // Taken before the click, since the matrix deletes itself after closing. The raw pointer
        // must not be used after that; the guard turns null instead.
        const QPointer<Task_level> guard(matrix);
        matrix->quadrant(level)->click();
        QCOMPARE(byMatrix.getLevel(), level);
        QCOMPARE(byMatrix.levelText(), byToggles.levelText());
        QCOMPARE(byMatrix.iconStyle(), byToggles.iconStyle());
        QCOMPARE(byMatrix.isImportantChecked(), byToggles.isImportantChecked());
        QCOMPARE(byMatrix.isUrgentChecked(), byToggles.isUrgentChecked());
        QTRY_VERIFY(guard.isNull()); // deleted once closed
    }

    // A level given at construction must set the text and both toggles without a click. 7 is
    // outside 0-3 and leaves the prompt text.
    void rowBuiltWithALevelIsSilent() {
        PrioritySelectWid row(2, nullptr);
        QCOMPARE(row.levelText(), QStringLiteral("优先级2：重要"));
        QVERIFY(row.isImportantChecked() && !row.isUrgentChecked());
        PrioritySelectWid outside(7, nullptr);
        QCOMPARE(outside.levelText(), QStringLiteral("优先级选择"));
    }

    // The expected results fit a limit of 255 bytes in UTF-8. This character takes three bytes, so
    // 86 of them need 258 and 85 need exactly 255.
    void subTaskSubjectKeepsWholeCharacters() {
        MgrThemeItem line(QStringLiteral("王芳"), QStringLiteral("wangfang@demo.local"),
                          QStringLiteral("u-0003"), nullptr);
        auto* edit = named<QLineEdit>(&line, "lineEdit");
        edit->setText(QString(86, QChar(0x4EFB)));
        QCOMPARE(line.subjectText(), QString(85, QChar(0x4EFB)));
        // The last character takes four bytes in UTF-8 and two units in a QString. With 254 bytes
        // before it, it does not fit and must go as a whole; a cut after 255 units would leave
        // half of it behind.
        edit->setText(QString(254, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x98\x80"));
        QCOMPARE(line.subjectText(), QString(254, QLatin1Char('a')));
        QCOMPARE(line.userId(), QStringLiteral("u-0003"));
    }

    // A name too long for the line is shortened with an ellipsis. The delete signal carries that
    // shortened name, so a receiver has to identify the person by the user id in the third
    // argument.
    void subTaskLineElidesLongNames() {
        const QString name = QStringLiteral("欧阳诸葛司马长长的名字");
        MgrThemeItem line(name, QStringLiteral("mail"), QStringLiteral("u9"), nullptr);
        QVERIFY(line.shownName() != name);
        QVERIFY(line.shownName().contains(QChar(0x2026)));
        ModalBoxAnswerer yes(QStringLiteral("确定"));
        QSignalSpy removed(&line, &MgrThemeItem::sig_SentThemeDeleteinfo);
        named<QPushButton>(&line, "themeitempushbuttondelete")->click();
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.first().at(0).toString(), line.shownName());
        QCOMPARE(removed.first().at(2).toString(), QStringLiteral("u9"));
        // Answering the question with cancel must send nothing, so the count stays at 1.
        yes.setButton(QStringLiteral("取消"));
        named<QPushButton>(&line, "themeitempushbuttondelete")->click();
        QCOMPARE(removed.count(), 1);
    }

    void subTaskLineShowsItsEnd() {
        MgrThemeItem line(QStringLiteral("张伟"), QString(), QStringLiteral("u1"), nullptr);
        QSignalSpy asked(&line, &MgrThemeItem::sig_senModifyTime);
        // Both the end-date button and the modify button ask for the time dialog through the same
        // signal.
        named<QPushButton>(&line, "m_pShowFinishPBtn")->click();
        named<QPushButton>(&line, "themeitempushbuttonmodify")->click();
        QCOMPARE(asked.count(), 2);
        // This line shows a never-ending task by its plain date, 2100-01-01 00:00, and not by the
        // sentence used in ModifyTskSet.
        line.setFinishTime(timing(QDateTime(), TaskFinishTime::neverEnding()));
        line.showFinishTime();
        QCOMPARE(line.finishButtonText(), QStringLiteral("2100-01-01 00:00"));
        line.resetFinishTimeText();
        QCOMPARE(line.finishButtonText(), QStringLiteral("截止时间"));
    }

    // A shortcut replaces the date and keeps the time of day: 1 January 18:30 becomes 20 March
    // 18:30. With no earlier end there is no time to keep, and the result is midnight.
    void endDateRowShortcutsKeepTheTime_data() {
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("friday is today") << QDateTime(QDate(2026, 1, 1), QTime(18, 30)) << "tsw_friday_pb"
                                         << QDateTime(kSmallToday, QTime(18, 30));
        QTest::newRow("three days, no time yet")
            << QDateTime() << "tsw_threedayslater_pb" << QDateTime(kSmallToday.addDays(3), QTime(0, 0));
        QTest::newRow("month end") << QDateTime(QDate(2026, 1, 1), QTime(9, 15)) << "tsw_eom_pb"
                                   << QDateTime(QDate(2026, 3, 31), QTime(9, 15));
    }
    void endDateRowShortcutsKeepTheTime() {
        QFETCH(QDateTime, end);
        QFETCH(QString, button);
        QFETCH(QDateTime, expected);
        TaskFinishTime t;
        t.endTime = end; // without hasEnd: the row still shows "截止时间"
        TimeSelectWid row(t, nullptr);
        QCOMPARE(row.dateButtonText(), QStringLiteral("截止时间"));
        named<QPushButton>(&row, qPrintable(button))->click();
        // Pressing a shortcut is what turns the end on; the record started without hasEnd.
        QVERIFY(row.getFinishTime().hasEnd);
        QCOMPARE(row.getFinishTime().endTime, expected);
        QCOMPARE(row.dateButtonText(), expected.date().toString("yyyy-MM-dd"));
    }

    void endDateRowTakesTheDialogsWholeRecord() {
        QWidget window;
        // The row belongs to the window, which deletes it, so there is no delete here.
        auto* row = new TimeSelectWid(TaskFinishTime(), &window);
        window.show();
        named<QPushButton>(row, "tsw_timeselect_pb")->click();
        // The click returns while the dialog is still open, and the dialog is a child of the row,
        // which is how it can be found and worked from here.
        auto* dialog = row->findChild<Set_task_finish_time*>();
        QVERIFY(dialog);
        QVERIFY(named<QPushButton>(dialog, "stft_repeat_pb")->isHidden());
        // Selecting entry 3 must turn the reminder on and come back as noticeTime 3. No end was
        // given either, so the one in the answer comes from the dialog.
        named<QComboBox>(dialog, "comboBox")->setCurrentIndex(3);
        named<QPushButton>(dialog, "stft_confirm_btn")->click();
        const TaskFinishTime t = row->getFinishTime();
        QVERIFY(t.hasEnd);
        QVERIFY(t.isNotice);
        QCOMPARE(t.noticeTime, 3);
        QCOMPARE(row->dateButtonText(), t.endTime.date().toString("yyyy-MM-dd"));
        QTRY_VERIFY(!row->findChild<Set_task_finish_time*>()); // deletes itself once closed
    }

    // The row's dialog has no repeat page; a button that answers with the repeat part alone
    // would hand back a record without the end the row shows.
    void endDateRowKeepsItsEndThroughEveryAnswer() {
        QWidget window;
        TaskFinishTime given;
        given.hasEnd = true;
        given.endTime = QDateTime(kSmallToday.addDays(5), QTime(18, 0));
        auto* row = new TimeSelectWid(given, &window);
        window.show();
        named<QPushButton>(row, "tsw_timeselect_pb")->click();
        auto* dialog = row->findChild<Set_task_finish_time*>();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        // isVisibleTo asks whether the button would show inside the dialog, so the answer depends
        // on the button and the widgets between, not on the dialog's own visibility.
        QVERIFY(!named<QPushButton>(dialog, "pushButton_noCycle")->isVisibleTo(dialog));
        QVERIFY(named<QPushButton>(dialog, "stft_confirm_btn")->isVisibleTo(dialog));
        // Nothing was changed in the dialog, so confirming must return exactly the end it was
        // opened with, five days ahead at 18:00.
        named<QPushButton>(dialog, "stft_confirm_btn")->click();
        QCOMPARE(row->getFinishTime().endTime, given.endTime);
        QCOMPARE(row->dateButtonText(), given.endTime.date().toString("yyyy-MM-dd"));
    }
};

// Widgets and the events sent to them need the QApplication created here. The .moc include below
// has to stay, because the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(tst_SmallTaskDialogs)
#include "tst_SmallTaskDialogs.moc"
