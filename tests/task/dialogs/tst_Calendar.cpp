// The month grid on a fixed today: its geometry, month steps, refused past days, the greyed
// state and a selection that stays the chosen day across months.
#include <QtTest>

#include "task/dialogs/Calendar.h"
#include "task/dialogs/CalendarLabel.h"
#include "task/dialogs/CalendarPb.h"
#include "task/dialogs/TaskClock.h"

namespace {
// 15 March 2026 is a Sunday; the month begins on a Sunday, June on a Monday.
const QDateTime kCalendarNow(QDate(2026, 3, 15), QTime(10, 0));

// The first seven cells are weekday headings, so the search starts at 7. Null means the date lies
// outside the six weeks shown. Look a day up again after the month turns, because its cell
// changes.
const CalendarCell* cellOf(const Calendar& c, const QDate& d) {
    for (int i = 7; i < c.cells().size(); ++i)
        if (c.cells()[i].date == d)
            return &c.cells()[i];
    return nullptr;
}

// A selected day is recognised only by its style sheet being equal to selectedLook(), so this
// counts what is drawn, not what selectedDate() says.
int selectedCells(const Calendar& c) {
    int n = 0;
    for (int i = 7; i < c.cells().size(); ++i)
        n += c.cells()[i].button->styleSheet() == Calendar::selectedLook();
    return n;
}
} // namespace

// The clock override is a member, so every test sees 15 March 2026 as today unless it sets its
// own. A calendar built with a null date selects today; the last constructor argument, when true,
// opens past days. Tests click cells or the month buttons and then compare the drawn look with two
// signals: sigDateSelected, for a day the user picks, and calendarSendDate, which also tells the
// selection at other moments.
class tst_Calendar : public QObject {
    Q_OBJECT
    TaskClock::Override m_clock{kCalendarNow};

private slots:
    // 1 June 2026 is a Monday, so the grid starts on that very day. 1 March is a Sunday, the last
    // column, so the grid goes back six days to 23 February.
    void gridStartsOnTheMondayBefore_data() {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<QDate>("first");
        QTest::newRow("month beginning on a monday") << QDate(2026, 6, 10) << QDate(2026, 6, 1);
        QTest::newRow("month beginning on a sunday") << QDate(2026, 3, 10) << QDate(2026, 2, 23);
    }
    void gridStartsOnTheMondayBefore() {
        QFETCH(QDate, month);
        QFETCH(QDate, first);
        Calendar c(month, 1, true);
        // Seven headings and six weeks of 42 days make 49 cells. The last day is first + 41, for
        // March 5 April.
        QCOMPARE(c.cells().size(), 49);
        QCOMPARE(c.cells()[7].date, first);
        QCOMPARE(c.cells()[48].date, first.addDays(41));
        QCOMPARE(c.cells()[0].button->text(), QStringLiteral("一"));
        QCOMPARE(c.cells()[6].button->text(), QStringLiteral("日"));
        // Past days are allowed here, so every day stays enabled, also those before the 15th. Days
        // of the neighbouring months are only drawn grey and can still be clicked.
        for (int i = 7; i < 49; ++i) {
            const CalendarCell& cell = c.cells()[i];
            if (cell.date.month() != month.month())
                QCOMPARE(cell.button->styleSheet(), Calendar::greyLook());
            QVERIFY(cell.button->isEnabled());
        }
    }

    // Headings are buttons as well, so a click does reach them; it must send no date and leave the
    // selection on today.
    void headerClickDoesNothing() {
        Calendar c(QDate(), 1, false);
        QSignalSpy sent(&c, &Calendar::calendarSendDate);
        QTest::mouseClick(c.cells()[2].button, Qt::LeftButton);
        QCOMPARE(sent.count(), 0);
        QCOMPARE(c.selectedDate(), kCalendarNow.date());
    }

    // The March grid runs to 5 April, so 2 April can be clicked without turning the month first.
    // The click selects it, turns the month and sends both signals.
    void clickOnNextMonthTurnsTheMonth() {
        Calendar c(QDate(), 1, false);
        QSignalSpy chosen(&c, &Calendar::sigDateSelected);
        QSignalSpy sent(&c, &Calendar::calendarSendDate);
        const CalendarCell* april = cellOf(c, QDate(2026, 4, 2));
        QVERIFY(april);
        QTest::mouseClick(april->button, Qt::LeftButton);
        QCOMPARE(c.shownMonth().month(), 4);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().first().toDate(), QDate(2026, 4, 2));
        QCOMPARE(sent.first().first().toString(), QStringLiteral("2026-04-02"));
        // Looked up anew: 2 April was cell 45 in the March grid and is cell 10 in April's, which
        // starts on 30 March.
        QCOMPARE(cellOf(c, QDate(2026, 4, 2))->button->styleSheet(), Calendar::selectedLook());
    }

    // With today the 15th and the 20th selected, the 14th is disabled, grey and covered by its
    // label. The 15th is not past: it stays open and has the today look, since the selection is
    // elsewhere.
    void pastDaysAreCoveredAndWakeTheCalendar() {
        Calendar c(QDate(2026, 3, 20), 0, false);
        QCOMPARE(c.selectedDateText(), QStringLiteral("2026-03-20"));
        const CalendarCell* past = cellOf(c, QDate(2026, 3, 14));
        QVERIFY(!past->button->isEnabled());
        QVERIFY(!past->label->isHidden());
        QCOMPARE(past->button->styleSheet(), Calendar::greyLook());
        QVERIFY(cellOf(c, QDate(2026, 3, 15))->button->isEnabled());
        QCOMPARE(cellOf(c, QDate(2026, 3, 15))->button->styleSheet(), Calendar::todayLook());

        QSignalSpy sent(&c, &Calendar::calendarSendDate);
        QSignalSpy woken(&c, &Calendar::calenderUseable);
        QSignalSpy chosen(&c, &Calendar::sigDateSelected);
        // The press goes to the label lying over the day, as a disabled button takes no clicks. It
        // wakes the calendar and sends the current selection, but chooses nothing.
        QTest::mousePress(past->label, Qt::LeftButton);
        QCOMPARE(woken.count(), 1);
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sent.first().first().toString(), QStringLiteral("2026-03-20")); // the selection, not the day
        QCOMPARE(chosen.count(), 0);
    }

    // A refused date is dropped silently: no signal, and the selection stays.
    void gotoDateRefusesThePastUnlessAllowed() {
        Calendar refusing(QDate(), 1, false);
        QSignalSpy none(&refusing, &Calendar::calendarSendDate);
        refusing.gotoDate(QDate(2026, 3, 1));
        QCOMPARE(none.count(), 0);
        QCOMPARE(refusing.selectedDate(), kCalendarNow.date());

        // When past days are allowed, gotoDate turns the month from May to March and sends the
        // date, but not sigDateSelected, which a click would also send.
        Calendar allowing(QDate(2026, 5, 20), 1, true);
        QSignalSpy sent(&allowing, &Calendar::calendarSendDate);
        QSignalSpy chosen(&allowing, &Calendar::sigDateSelected);
        allowing.gotoDate(QDate(2026, 3, 5));
        QCOMPARE(allowing.shownMonth().month(), 3);
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sent.first().first().toString(), QStringLiteral("2026-03-05"));
        QCOMPARE(chosen.count(), 0);
        QCOMPARE(cellOf(allowing, QDate(2026, 3, 5))->button->styleSheet(), Calendar::selectedLook());
    }

    void selectionStaysTheChosenDayAcrossMonths() {
        Calendar c(QDate(), 1, false);
        QTest::mouseClick(cellOf(c, QDate(2026, 3, 20))->button, Qt::LeftButton);
        QTest::mouseClick(c.findChild<QPushButton*>(QStringLiteral("calendar_nextmonth_pushButton")),
                          Qt::LeftButton);
        QCOMPARE(c.shownMonth().month(), 4);
        // April's grid starts on 30 March, so 20 March has no cell there and nothing may look
        // selected, though the selection itself is kept.
        QCOMPARE(selectedCells(c), 0);
        QCOMPARE(c.selectedDateText(), QStringLiteral("2026-03-20"));
        QTest::mouseClick(c.findChild<QPushButton*>(QStringLiteral("calendar_previousmonth_pushButton")),
                          Qt::LeftButton);
        QCOMPARE(selectedCells(c), 1);
        QCOMPARE(cellOf(c, QDate(2026, 3, 20))->button->styleSheet(), Calendar::selectedLook());
    }

    // Month steps keep the anchor's day where the month has it: from the 31st the anchor ends
    // on the 28th, which must not grey the rest of the current month when it is shown again.
    void steppingBackFromAShortMonthKeepsTheFutureOpen() {
        // Must come before the calendar, which takes its starting day from the clock.
        TaskClock::Override lastDay(QDateTime(QDate(2026, 1, 31), QTime(9, 0)));
        Calendar c(QDate(), 1, false);
        auto* next = c.findChild<QPushButton*>(QStringLiteral("calendar_nextmonth_pushButton"));
        auto* previous = c.findChild<QPushButton*>(QStringLiteral("calendar_previousmonth_pushButton"));
        // The first step takes the anchor from 31 January to 28 February. Forward to March and
        // twice back then leaves it on 28 January, three days before today.
        QTest::mouseClick(next, Qt::LeftButton);
        // The current month's past days in the next month's grid are refused too.
        QVERIFY(!cellOf(c, QDate(2026, 1, 30))->button->isEnabled());
        // February's grid starts on Monday 26 January, so the 30th and the 31st both have cells in
        // it. Today itself is never refused.
        QVERIFY(cellOf(c, QDate(2026, 1, 31))->button->isEnabled());
        QTest::mouseClick(next, Qt::LeftButton);
        QTest::mouseClick(previous, Qt::LeftButton);
        QTest::mouseClick(previous, Qt::LeftButton);
        QCOMPARE(c.shownMonth().month(), 1);
        QVERIFY(cellOf(c, QDate(2026, 1, 31))->button->isEnabled());
        // Back on the chosen month, the selection (today) is drawn again.
        QCOMPARE(cellOf(c, QDate(2026, 1, 31))->button->styleSheet(), Calendar::selectedLook());
        // January's grid runs from 29 December to 8 February, so it also shows days after today's
        // month.
        QVERIFY(cellOf(c, QDate(2026, 2, 1))->button->isEnabled());
        QVERIFY(!cellOf(c, QDate(2026, 1, 30))->button->isEnabled());
    }

    // Disabling covers all 42 days, future ones included, and locks the month button.
    void greyedOutUntilWoken() {
        Calendar c(QDate(2026, 3, 25), 0, false);
        c.disableCalendar();
        auto* next = c.findChild<QPushButton*>(QStringLiteral("calendar_nextmonth_pushButton"));
        QVERIFY(!next->isEnabled());
        for (int i = 7; i < 49; ++i)
            QVERIFY(!c.cells()[i].label->isHidden());
        // Set up after disabling, so the one signal counted comes from enableCalendar, which sends
        // the selection again.
        QSignalSpy sent(&c, &Calendar::calendarSendDate);
        c.enableCalendar();
        QVERIFY(next->isEnabled());
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sent.first().first().toString(), QStringLiteral("2026-03-25"));
        QVERIFY(cellOf(c, QDate(2026, 3, 25))->label->isHidden());
    }

    // Both the selection and the shown month go back from April to today's March, without
    // calendarSendDate telling anyone.
    void resetToTodayIsSilent() {
        Calendar c(QDate(2026, 4, 10), 0, false);
        QSignalSpy sent(&c, &Calendar::calendarSendDate);
        c.resetToToday();
        QCOMPARE(sent.count(), 0);
        QCOMPARE(c.selectedDate(), kCalendarNow.date());
        QCOMPARE(c.shownMonth().month(), 3);
    }
};

QTEST_MAIN(tst_Calendar)
#include "tst_Calendar.moc"
