// The task time dialog on a fixed clock: the end it proposes, the checks of time mode, the
// reminder codes, and the repeat rules it builds, refuses and opens again.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimeEdit>

#include "task/dialogs/Calendar.h"
#include "task/dialogs/CalendarLabel.h"
#include "task/dialogs/CycleRule.h"
#include "task/dialogs/Set_task_finish_time.h"
#include "task/dialogs/TaskClock.h"
#include "task/dialogs/TaskCycleMethod.h"
#include "tests/task/dialogs/TaskDialogsTestKit.h"

namespace {
// Lifecycles are given in milliseconds; a rule from 9:00 to 18:00 has 9 * kOneHour.
constexpr qint64 kOneHour = 3600000;
const QDate kDialogToday(2026, 3, 18); // a Wednesday

QString labelText(QWidget* d, const char* name) { return named<QLabel>(d, name)->text(); }

// Confirms and returns what the dialog sent, if anything.
bool confirm(Set_task_finish_time& d, TaskFinishTime* out = nullptr) {
    // The spy lives for one click only, so each call reports just its own result. False means that
    // the dialog refused and sent nothing; out is then left as it was.
    QSignalSpy spy(&d, &Set_task_finish_time::sig_confirmDateTime);
    named<QPushButton>(&d, "stft_confirm_btn")->click();
    if (spy.isEmpty())
        return false;
    if (out)
        *out = spy.first().first().value<TaskFinishTime>();
    return true;
}

TaskFinishTime withEnd(const QDateTime& end) {
    TaskFinishTime t;
    t.hasEnd = true;
    t.endTime = end;
    return t;
}

// A repeat rule has two parts: the cron expression says when a run starts, and life how long it
// lasts. "0 0 9 ? * 2-6" with nine hours is 9:00 to 18:00 on working days.
TaskFinishTime withRule(const QString& cron, qint64 life) {
    TaskFinishTime t;
    t.hasCycle = true;
    t.cronExpression = cron;
    t.lifeCycle = life;
    return t;
}
} // namespace

// One clock serves the whole class and stands at 10:00 on the Wednesday above. The tests share
// this object, so a test that moves the clock has to put it back.
class tst_TaskTimeDialog : public QObject {
    Q_OBJECT
    TaskClock::Override m_clock{QDateTime(kDialogToday, QTime(10, 0))};

private slots:
    void initTestCase() { qRegisterMetaType<TaskFinishTime>(); }

    void proposesTodayOrTomorrowAtSix_data() {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<QDate>("endDay");
        // The two rows lie on either side of the limit: at 17:59 today's 18:00 is still ahead and
        // is proposed, at 18:00 sharp it is tomorrow's.
        QTest::newRow("17:59") << QTime(17, 59) << kDialogToday;
        QTest::newRow("18:00") << QTime(18, 0) << kDialogToday.addDays(1);
    }
    void proposesTodayOrTomorrowAtSix() {
        QFETCH(QTime, now);
        QFETCH(QDate, endDay);
        // Moved before the dialog is built, because its proposal is made from the current time.
        m_clock.set(QDateTime(kDialogToday, now));
        Set_task_finish_time d(TaskFinishTime(), 1, nullptr);
        d.setRepeatMode(false);
        // The start is unset even though its time field shows 6:00. That value is only a
        // suggestion, and the confirmed result has no start.
        QCOMPARE(labelText(&d, "starttimeshow_label"), QStringLiteral("无"));
        QCOMPARE(named<QTimeEdit>(&d, "startTime_timeEdit")->time(), QTime(6, 0));
        QCOMPARE(labelText(&d, "finishtimeshow_label"),
                 endDay.toString("yyyy-MM-dd") + QStringLiteral("  18:00"));
        QCOMPARE(d.currentPage(), 1);
        TaskFinishTime t;
        QVERIFY(confirm(d, &t));
        QVERIFY(!t.hasStart);
        QVERIFY(t.hasEnd);
        QCOMPARE(t.endTime, QDateTime(endDay, QTime(18, 0)));
        QVERIFY(!t.hasCycle);
        QVERIFY(t.cronExpression.isEmpty());
        // QCOMPARE wants the same type on both sides, hence the qint64.
        QCOMPARE(t.lifeCycle, qint64(0));
        m_clock.set(QDateTime(kDialogToday, QTime(10, 0)));
    }

    // Never-ending is a special end time and not a missing one, so the result still has hasEnd
    // set. Confirming without a change sends the mark back.
    void neverEndingStaysUntilTheCalendarIsWoken() {
        Set_task_finish_time d(withEnd(TaskFinishTime::neverEnding()), 1, nullptr);
        d.setRepeatMode(false);
        QCOMPARE(labelText(&d, "finishtimeshow_label"), QStringLiteral("永久有效，不设定完成时间"));
        QVERIFY(!d.endCalendar()->cells()[20].label->isHidden());
        TaskFinishTime t;
        QVERIFY(confirm(d, &t));
        QCOMPARE(t.endTime, TaskFinishTime::neverEnding());
        QVERIFY(t.hasEnd);

        // Pressing a day cell takes the tick out of the box for no end and puts a real date in its
        // place: today at 0:00.
        QTest::mousePress(d.endCalendar()->cells()[30].label, Qt::LeftButton);
        QVERIFY(!named<QCheckBox>(&d, "unsettime_checkBox")->isChecked());
        QCOMPARE(labelText(&d, "finishtimeshow_label"),
                 kDialogToday.toString("yyyy-MM-dd") + QStringLiteral("  0:00"));
    }

    // Clearing empties both labels, but a task that was never-ending is still confirmed with that
    // mark and not with a missing end.
    void clearingKeepsTheNeverEndingMark() {
        Set_task_finish_time d(withEnd(TaskFinishTime::neverEnding()), 1, nullptr);
        d.setRepeatMode(false);
        named<QPushButton>(&d, "m_pClearTimePBtn")->click();
        QCOMPARE(labelText(&d, "starttimeshow_label"), QStringLiteral("无"));
        QCOMPARE(labelText(&d, "finishtimeshow_label"), QStringLiteral("无"));
        TaskFinishTime t;
        QVERIFY(confirm(d, &t));
        QVERIFY(!t.hasStart);
        QCOMPARE(t.endTime, TaskFinishTime::neverEnding());
    }

    void refusesEndsInThePastOrBeforeTheStart_data() {
        QTest::addColumn<TaskFinishTime>("given");
        QTest::addColumn<QString>("message");
        // The clock stands at 10:00, so 9:00 on the same day is already over.
        QTest::newRow("end in the past")
            << withEnd(QDateTime(kDialogToday, QTime(9, 0))) << QStringLiteral("截止时间早于当前时间");
        // Both times lie ahead of the clock, the end in two days and the start in three, so only
        // the comparison of the two can refuse them.
        TaskFinishTime late = withEnd(QDateTime(kDialogToday.addDays(2), QTime(9, 0)));
        late.hasStart = true;
        late.startTime = QDateTime(kDialogToday.addDays(3), QTime(9, 0));
        QTest::newRow("end before start") << late << QStringLiteral("截止时间早于开始时间");
    }
    void refusesEndsInThePastOrBeforeTheStart() {
        QFETCH(TaskFinishTime, given);
        QFETCH(QString, message);
        Set_task_finish_time d(given, 1, nullptr);
        d.setRepeatMode(false);
        // Has to exist before the confirm, because a modal box would otherwise hold up the click
        // until somebody answers it.
        ModalBoxAnswerer boxes;
        QVERIFY(!confirm(d));
        QCOMPARE(boxes.count(), 1);
        QVERIFY(boxes.lastHas(QStringLiteral("错误提示")));
        QVERIFY(boxes.lastHas(message));
    }

    void startWithoutEndIsNotChecked() {
        Set_task_finish_time d(TaskFinishTime(), 1, nullptr);
        d.setRepeatMode(false);
        // Takes away the proposed end. Changing the time below then sets a start for today.
        named<QPushButton>(&d, "m_pClearTimePBtn")->click();
        named<QTimeEdit>(&d, "startTime_timeEdit")->setTime(QTime(8, 30));
        TaskFinishTime t;
        QVERIFY(confirm(d, &t));
        QVERIFY(t.hasStart);
        // 8:30 is earlier than the clock's 10:00 and is still accepted: the start is not compared
        // with the current time, and without an end there is no order to check.
        QCOMPARE(t.startTime, QDateTime(kDialogToday, QTime(8, 30)));
        QVERIFY(!t.hasEnd);
    }

    void remindersTravelAsCodes_data() {
        QTest::addColumn<int>("time");
        QTest::addColumn<int>("range");
        QTest::addColumn<bool>("notice");
        // Range 1 is chosen but no reminder time, so the range must not be passed on: the result
        // comes back with time 0 and range 2.
        QTest::newRow("none") << 0 << 1 << false;
        QTest::newRow("one day before, principal") << 6 << 0 << true;
        QTest::newRow("a week before, everyone") << 8 << 2 << true;
    }
    void remindersTravelAsCodes() {
        QFETCH(int, time);
        QFETCH(int, range);
        QFETCH(bool, notice);
        Set_task_finish_time d(TaskFinishTime(), 1, nullptr);
        d.setRepeatMode(false);
        auto* times = named<QComboBox>(&d, "comboBox");
        auto* ranges = named<QComboBox>(&d, "staffrange_comboBox");
        QCOMPARE(times->count(), 9);
        QVERIFY(ranges->isHidden());
        // The codes are stored as item data, so the entries are found by code and not by their
        // place in the list.
        times->setCurrentIndex(times->findData(time));
        ranges->setCurrentIndex(ranges->findData(range));
        // The range box appears only once a reminder is chosen. isHidden() is used because the
        // dialog is never shown, and isVisible() would be false for every child.
        QCOMPARE(ranges->isHidden(), !notice);
        TaskFinishTime t;
        QVERIFY(confirm(d, &t));
        QCOMPARE(t.isNotice, notice);
        QCOMPARE(t.noticeTime, notice ? time : 0);
        QCOMPARE(t.noticeRange, notice ? range : 2);
    }

    void reopensAStoredReminder() {
        TaskFinishTime given;
        // The way back for the codes: time 4 and range 1 have to select the entries with these
        // texts.
        given.isNotice = true;
        given.noticeTime = 4;
        given.noticeRange = 1;
        Set_task_finish_time d(given, 1, nullptr);
        QCOMPARE(named<QComboBox>(&d, "comboBox")->currentText(), QStringLiteral("任务到期前1小时"));
        QCOMPARE(named<QComboBox>(&d, "staffrange_comboBox")->currentText(), QStringLiteral("仅提醒提交人"));
    }

    // kind is the button to press: 1 for days, 2 for weeks, 3 for months, 4 for years. controls
    // starts with the page's word, followed by the values in the order the test sets them; when it
    // is empty, the defaults stay.
    void buildsRules_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("controls"); // what the test sets, see below
        QTest::addColumn<QString>("cron");
        QTest::addColumn<qint64>("life");
        QTest::addColumn<QString>("text");
        // The rules count weekdays from Sunday as 1, so 2-6 means Monday to Friday.
        QTest::newRow("working days, the defaults")
            << 1 << ""
            << "0 0 9 ? * 2-6" << 9 * kOneHour << QStringLiteral("每个工作日的9:00-18:00");
        QTest::newRow("every day 8:05-8:35")
            << 1 << "day 8:05 8:35"
            << "0 5 8 * * ?" << qint64(1800000) << QStringLiteral("每天的8:05-8:35");
        // The days in controls count from Monday as 1, those in the rule from Sunday: 1,7 becomes
        // 2,1. The order stays that of the week with Monday first.
        QTest::newRow("monday and sunday 9-10")
            << 2 << "week 1,7 9:00 10:00"
            << "0 0 9 ? * 2,1" << kOneHour << QStringLiteral("每周一日9:00-10:00");
        // From 18:00 on day 5 to 18:00 on day 7 are 48 hours, less nine to reach 9:00, which gives
        // 39.
        QTest::newRow("day 5 18:00 to day 7 9:00")
            << 3 << "month 5 18:00 7 9:00"
            << "0 0 18 5 * ?" << 39 * kOneHour << QStringLiteral("每个月的第5天18:00-第7天9:00");
        // The clock is in 2026, which has no 29 February, and the rule is still accepted. Its
        // length of 24 hours is that of a leap year.
        QTest::newRow("29 february to 1 march")
            << 4 << "year 2 29 9:00 3 1 9:00"
            << "0 0 9 29 2 ? *" << 24 * kOneHour << QStringLiteral("每年的2月29日9:00-3月1日9:00");
    }
    void buildsRules() {
        QFETCH(int, kind);
        QFETCH(QString, controls);
        QFETCH(QString, cron);
        QFETCH(qint64, life);
        QFETCH(QString, text);
        Set_task_finish_time d(TaskFinishTime(), 1, nullptr);
        d.setRepeatMode(true);
        QCOMPARE(d.windowTitle(), QStringLiteral("重复周期"));
        QCOMPARE(d.cycleMethod()->currentPosition(), 1);
        d.cycleMethod()->buttonAt(kind)->click();
        // value(0) gives an empty string for an empty list, so the row without controls runs past
        // all branches; c[0] would be out of range.
        const QStringList c = controls.split(' ', Qt::SkipEmptyParts);
        const auto clock = [](const QString& s) { return QTime::fromString(s, "h:mm"); };
        if (c.value(0) == "day") {
            named<QRadioButton>(&d, "perday_radioButton")->click();
            named<QTimeEdit>(&d, "byDayStart_timeEdit")->setTime(clock(c[1]));
            named<QTimeEdit>(&d, "byDayEnd_timeEdit")->setTime(clock(c[2]));
        } else if (c.value(0) == "week") {
            // The weekly page opens with Monday ticked. It is cleared first because the loop
            // clicks the boxes, and a click on a ticked Monday would turn it off.
            named<QCheckBox>(&d, "monday_checkBox")->setChecked(false);
            static const char* const boxes[] = {"monday_checkBox",   "tuesday_checkBox", "wednesday_checkBox",
                                                "thursday_checkBox", "friday_checkBox",  "saturday_checkBox",
                                                "sunday_checkBox"};
            // Day 1 is the first name in the table and day 7 the last, hence the minus one.
            for (const QString& day : c[1].split(','))
                named<QCheckBox>(&d, boxes[day.toInt() - 1])->click();
            named<QTimeEdit>(&d, "byWeekStart_timeEdit")->setTime(clock(c[2]));
            named<QTimeEdit>(&d, "byWeekEnd_timeEdit")->setTime(clock(c[3]));
        } else if (c.value(0) == "month") {
            named<QSpinBox>(&d, "perMonthDayStart_spinBox")->setValue(c[1].toInt());
            named<QTimeEdit>(&d, "byMonthStart_timeEdit")->setTime(clock(c[2]));
            named<QSpinBox>(&d, "perMonthDayEnd_spinBox")->setValue(c[3].toInt());
            named<QTimeEdit>(&d, "byMonthEnd_timeEdit")->setTime(clock(c[4]));
        } else if (c.value(0) == "year") {
            named<QSpinBox>(&d, "byYear_MonthStart_spinBox")->setValue(c[1].toInt());
            named<QSpinBox>(&d, "byYear_DayStart_spinBox")->setValue(c[2].toInt());
            named<QTimeEdit>(&d, "byYear_TimeStart_timeEdit")->setTime(clock(c[3]));
            named<QSpinBox>(&d, "byYear_MonthEnd_spinBox")->setValue(c[4].toInt());
            named<QSpinBox>(&d, "byYear_DayEnd_spinBox")->setValue(c[5].toInt());
            named<QTimeEdit>(&d, "byYear_TimeEnd_timeEdit")->setTime(clock(c[6]));
        }
        // The description follows the controls as they change, so it is already right before the
        // confirm.
        QCOMPARE(labelText(&d, "cycleshow_label"), text);
        TaskFinishTime t;
        QVERIFY(confirm(d, &t));
        QVERIFY(t.hasCycle);
        QCOMPARE(t.cronExpression, cron);
        QCOMPARE(t.lifeCycle, life);
        QCOMPARE(t.cycleText, text);
        // A repeat rule replaces the single dates: neither the proposed end nor any start may be
        // sent with it.
        QVERIFY(!t.hasStart);
        QVERIFY(!t.hasEnd);
        QVERIFY(!t.startTime.isValid());
    }

    void refusesBadRules_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("end");
        QTest::addColumn<QString>("message");
        // The times are in order here and the test clears Monday, so the missing day is the only
        // reason to refuse.
        QTest::newRow("week without a day")
            << 2 << QTime(9, 0) << QTime(18, 0) << QStringLiteral("按周循环设置错误");
        // The day fields keep their defaults in this row and the next, so the times alone decide.
        // A start after the end and a start equal to the end have different messages.
        QTest::newRow("month ends before it starts")
            << 3 << QTime(10, 0) << QTime(9, 0) << QStringLiteral("开始时间大于");
        QTest::newRow("year starts when it ends")
            << 4 << QTime(9, 0) << QTime(9, 0) << QStringLiteral("开始时间等于");
    }
    void refusesBadRules() {
        QFETCH(int, kind);
        QFETCH(QTime, start);
        QFETCH(QTime, end);
        QFETCH(QString, message);
        Set_task_finish_time d(TaskFinishTime(), 1, nullptr);
        d.setRepeatMode(true);
        d.cycleMethod()->buttonAt(kind)->click();
        if (kind == 2)
            named<QCheckBox>(&d, "monday_checkBox")->setChecked(false);
        // The table is indexed by kind. Its first two rows are empty because no case uses 0 or 1.
        const char* edits[5][2] = {{},
                                   {},
                                   {"byWeekStart_timeEdit", "byWeekEnd_timeEdit"},
                                   {"byMonthStart_timeEdit", "byMonthEnd_timeEdit"},
                                   {"byYear_TimeStart_timeEdit", "byYear_TimeEnd_timeEdit"}};
        named<QTimeEdit>(&d, edits[kind][0])->setTime(start);
        named<QTimeEdit>(&d, edits[kind][1])->setTime(end);
        ModalBoxAnswerer boxes;
        // A refusal sends no signal at all, and exactly one box explains it.
        QVERIFY(!confirm(d));
        QCOMPARE(boxes.count(), 1);
        QVERIFY2(boxes.lastHas(message), qPrintable(boxes.seen().join(';')));
    }

    // A month without the day still gives a rule: the check and the lifecycle are taken in a
    // month that has it.
    void the31stInFebruary() {
        // February 2026 ends on the 28th, so the chosen day 31 does not exist in the current
        // month.
        TaskClock::Override february(QDateTime(QDate(2026, 2, 10), QTime(10, 0)));
        Set_task_finish_time d(TaskFinishTime(), 1, nullptr);
        d.setRepeatMode(true);
        d.cycleMethod()->buttonAt(3)->click();
        named<QSpinBox>(&d, "perMonthDayStart_spinBox")->setValue(31);
        named<QTimeEdit>(&d, "byMonthStart_timeEdit")->setTime(QTime(9, 0));
        named<QSpinBox>(&d, "perMonthDayEnd_spinBox")->setValue(31);
        named<QTimeEdit>(&d, "byMonthEnd_timeEdit")->setTime(QTime(10, 0));
        TaskFinishTime t;
        QVERIFY(confirm(d, &t));
        QCOMPARE(t.cronExpression, QStringLiteral("0 0 9 31 * ?"));
        // Both days are the 31st, from 9:00 to 10:00, so one hour is left.
        QCOMPARE(t.lifeCycle, kOneHour);
    }

    void reopensAWeeklyRuleAsWeekly() {
        Set_task_finish_time d(withRule(QStringLiteral("0 0 9 ? * 2,4"), kOneHour), 1, nullptr);
        d.setRepeatMode(true);
        // A list of days opens the weekly page, while the range 2-6 in the test below counts as
        // working days and opens the daily one. Days 2 and 4 are Monday and Wednesday.
        QCOMPARE(d.cycleMethod()->currentPosition(), 2);
        QVERIFY(named<QCheckBox>(&d, "monday_checkBox")->isChecked());
        QVERIFY(named<QCheckBox>(&d, "wednesday_checkBox")->isChecked());
        QVERIFY(!named<QCheckBox>(&d, "friday_checkBox")->isChecked());
        QCOMPARE(labelText(&d, "cycleshow_label"), QStringLiteral("每周一三9:00-10:00"));
        TaskFinishTime t;
        QVERIFY(confirm(d, &t));
        QCOMPARE(t.cronExpression, QStringLiteral("0 0 9 ? * 2,4"));
        QCOMPARE(t.lifeCycle, kOneHour);
    }

    void reopensEachKind_data() {
        QTest::addColumn<QString>("cron");
        QTest::addColumn<qint64>("life");
        QTest::addColumn<int>("position");
        QTest::newRow("daily") << "0 0 8 * * ?" << kOneHour << 1;
        QTest::newRow("workday") << "0 0 9 ? * 2-6" << 9 * kOneHour << 1;
        QTest::newRow("monthly") << "0 0 18 5 * ?" << 39 * kOneHour << 3;
        // From 5 March 9:00, two days and nine hours lead to 7 March 18:00, which makes 57 hours.
        QTest::newRow("yearly") << "0 0 9 5 3 ? *" << 57 * kOneHour << 4;
        // Weekdays written as names are not understood, so the dialog opens as if there were no
        // rule.
        QTest::newRow("unreadable opens on no repeat") << "0 0 9 ? * MON-FRI" << qint64(1) << 0;
    }
    void reopensEachKind() {
        QFETCH(QString, cron);
        QFETCH(qint64, life);
        QFETCH(int, position);
        // Two dialogs are needed: this one shows the page the constructor chose, before
        // setRepeatMode can change it, and the second one is confirmed in repeat mode.
        Set_task_finish_time time(withRule(cron, life), 1, nullptr);
        QCOMPARE(time.cycleMethod()->currentPosition(), position);
        Set_task_finish_time repeat(withRule(cron, life), 1, nullptr);
        repeat.setRepeatMode(true);
        TaskFinishTime t;
        QVERIFY(confirm(repeat, &t));
        if (position > 0) {
            QCOMPARE(t.cronExpression, cron);
            QCOMPARE(t.lifeCycle, life);
        } else { // opens on the daily page of repeat mode
            // An unreadable rule is not sent back: repeat mode starts from its default of working
            // days, and that is what gets confirmed.
            QCOMPARE(t.cronExpression, QStringLiteral("0 0 9 ? * 2-6"));
        }
    }

    // Whatever the page can show of a stored rule, confirming it untouched sends it back as it
    // came: also one that crosses midnight, the end of a month or the new year.
    void storedRuleComesBackUnchanged_data() {
        QTest::addColumn<QString>("cron");
        QTest::addColumn<qint64>("life");
        QTest::addColumn<int>("position");
        QTest::newRow("working days") << "0 0 9 ? * 2-6" << 9 * kOneHour << 1;
        // From 22:00, four hours lead to 2:00, so by the clock the end is before the start. A new
        // rule like this is refused; a stored one that was not touched has to pass.
        QTest::newRow("every day across midnight") << "0 0 22 * * ?" << 4 * kOneHour << 1;
        QTest::newRow("working days across midnight") << "0 30 23 ? * 2-6" << kOneHour << 1;
        QTest::newRow("weekly across midnight") << "0 0 20 ? * 2,6" << 8 * kOneHour << 2;
        // The page itself would write Monday first, as "2,1" in buildsRules. Getting "1,2" back
        // shows that the stored text is kept and not built again.
        QTest::newRow("weekly, sunday written first") << "0 0 9 ? * 1,2" << kOneHour << 2;
        QTest::newRow("monthly across midnight") << "0 0 20 5 * ?" << 6 * kOneHour << 3;
        // Five days from the 28th go beyond the end of every month, so no pair of days within one
        // month could describe this rule.
        QTest::newRow("28th for five days") << "0 0 9 28 * ?" << 5 * 24 * kOneHour << 3;
        // 72 hours from 30 December 9:00 end on 2 January 9:00, a date that is earlier in the
        // calendar year than the start.
        QTest::newRow("yearly across the new year") << "0 0 9 30 12 ? *" << 72 * kOneHour << 4;
        QTest::newRow("yearly 29 february") << "0 0 9 29 2 ? *" << 24 * kOneHour << 4;
    }
    void storedRuleComesBackUnchanged() {
        QFETCH(QString, cron);
        QFETCH(qint64, life);
        QFETCH(int, position);
        QString text;
        // The expected text comes from the same function that reads stored rules, and the label
        // must agree with it.
        QVERIFY(describeCronExpression(cron, text, life));
        Set_task_finish_time d(withRule(cron, life), 1, nullptr);
        d.setRepeatMode(true);
        QCOMPARE(d.cycleMethod()->currentPosition(), position);
        QCOMPARE(labelText(&d, "cycleshow_label"), text);
        // Answers any box during the confirm, so an unexpected refusal fails with its text instead
        // of blocking the test.
        ModalBoxAnswerer boxes;
        TaskFinishTime t;
        QVERIFY2(confirm(d, &t), qPrintable(boxes.seen().join(';')));
        QVERIFY(t.hasCycle);
        QCOMPARE(t.cronExpression, cron);
        QCOMPARE(t.lifeCycle, life);
        QCOMPARE(t.cycleText, text);
    }

    // Once the user changes a stored rule, the checks apply as to any new one.
    void changedStoredRuleIsChecked() {
        Set_task_finish_time d(withRule(QStringLiteral("0 0 22 * * ?"), 4 * kOneHour), 1, nullptr);
        d.setRepeatMode(true);
        // Only the start moves; the end stays at 2:00. The rule is now a changed one, and 22:30 to
        // 2:00 is refused because the start is later than the end.
        named<QTimeEdit>(&d, "byDayStart_timeEdit")->setTime(QTime(22, 30));
        QCOMPARE(labelText(&d, "cycleshow_label"), QStringLiteral("每天的22:30-2:00"));
        ModalBoxAnswerer boxes;
        QVERIFY(!confirm(d));
        QVERIFY2(boxes.lastHas(QStringLiteral("开始时间大于")), qPrintable(boxes.seen().join(';')));
        // Setting 22:00 again makes the rule equal to the stored one. What counts is the current
        // values, not whether a field was ever touched.
        named<QTimeEdit>(&d, "byDayStart_timeEdit")->setTime(QTime(22, 0));
        QCOMPARE(labelText(&d, "cycleshow_label"), QStringLiteral("每天的22:00-2:00"));
        TaskFinishTime t;
        QVERIFY(confirm(d, &t)); // back as it was stored
        QCOMPARE(t.lifeCycle, 4 * kOneHour);
    }

    void impossibleYearlyDaysHaveTheirOwnMessage_data() {
        QTest::addColumn<int>("startMonth");
        QTest::addColumn<int>("startDay");
        QTest::addColumn<int>("endMonth");
        QTest::addColumn<int>("endDay");
        // Each row has one date that exists in no year, and the other is valid. The third row has
        // the bad date at the end, so both dates must be checked.
        QTest::newRow("31 april") << 4 << 31 << 5 << 2;
        QTest::newRow("30 february") << 2 << 30 << 3 << 1;
        QTest::newRow("ends on 31 june") << 6 << 1 << 6 << 31;
    }
    void impossibleYearlyDaysHaveTheirOwnMessage() {
        QFETCH(int, startMonth);
        QFETCH(int, startDay);
        QFETCH(int, endMonth);
        QFETCH(int, endDay);
        Set_task_finish_time d(TaskFinishTime(), 1, nullptr);
        d.setRepeatMode(true);
        d.cycleMethod()->buttonAt(4)->click();
        named<QSpinBox>(&d, "byYear_MonthStart_spinBox")->setValue(startMonth);
        named<QSpinBox>(&d, "byYear_DayStart_spinBox")->setValue(startDay);
        named<QSpinBox>(&d, "byYear_MonthEnd_spinBox")->setValue(endMonth);
        named<QSpinBox>(&d, "byYear_DayEnd_spinBox")->setValue(endDay);
        // The times are in order, so a message about the start and end times would be wrong here;
        // the missing date has to be named.
        named<QTimeEdit>(&d, "byYear_TimeStart_timeEdit")->setTime(QTime(9, 0));
        named<QTimeEdit>(&d, "byYear_TimeEnd_timeEdit")->setTime(QTime(18, 0));
        ModalBoxAnswerer boxes;
        QVERIFY(!confirm(d));
        QCOMPARE(boxes.count(), 1);
        QVERIFY2(boxes.lastHas(QStringLiteral("所选日期不存在")), qPrintable(boxes.seen().join(';')));
    }

    void noRepeatButtonDropsTheRule() {
        Set_task_finish_time d(withRule(QStringLiteral("0 0 9 * * ?"), kOneHour), 1, nullptr);
        d.setRepeatMode(true);
        // The confirm helper presses a different button, so this test needs its own spy. The
        // button for no repeat sends the same signal at once, without a further confirm.
        QSignalSpy spy(&d, &Set_task_finish_time::sig_confirmDateTime);
        named<QPushButton>(&d, "pushButton_noCycle")->click();
        QCOMPARE(spy.count(), 1);
        const TaskFinishTime t = spy.first().first().value<TaskFinishTime>();
        QVERIFY(!t.hasCycle);
        QCOMPARE(t.lifeCycle, qint64(0));
        QVERIFY(t.cycleText.isEmpty());
    }

    void timeModeHidesTheRepeatParts() {
        Set_task_finish_time d(TaskFinishTime(), 1, nullptr);
        d.setRepeatMode(false);
        // Checked with isHidden(), which reports what was hidden explicitly and so works on a
        // dialog that is never shown.
        QVERIFY(named<QPushButton>(&d, "stft_repeat_pb")->isHidden());
        QVERIFY(named<QPushButton>(&d, "pushButton_noCycle")->isHidden());
        QVERIFY(named<QPushButton>(&d, "stft_notice_pb")->isHidden());
        QCOMPARE(d.windowTitle(), QStringLiteral("任务起止时间"));
        // The page changes on the press already, without a release. Page 0 belongs to the start;
        // the dialog itself opens on page 1, the end.
        QTest::mousePress(named<QPushButton>(&d, "stft_starttime_pb"), Qt::LeftButton);
        QCOMPARE(d.currentPage(), 0);
        QCOMPARE(named<QStackedWidget>(&d, "m_pShowTimeStackWgt")->currentIndex(), 0);
    }
};

// Creates the application object that the widgets need, then runs the tests of one instance of the
// class.
QTEST_MAIN(tst_TaskTimeDialog)
#include "tst_TaskTimeDialog.moc"
