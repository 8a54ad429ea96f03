/*
 * Shows one month in a 7 by 7 grid, a row of weekday names above six weeks of days. m_anchor
 * decides which month is drawn and m_selected which day is chosen; paging moves the first without
 * touching the second. A change of month sets m_anchor, then calls drawMonth, which recomputes
 * each cell's date and look, and then updates the title. Labels laid over the buttons block days
 * that cannot be picked, or the whole grid while the calendar is disabled.
 */
#include "task/dialogs/Calendar.h"

#include "app/CommonUtils.h"
#include "task/dialogs/CalendarLabel.h"
#include "task/dialogs/CalendarPb.h"
#include "task/dialogs/TaskClock.h"
#include "ui_Calendar.h"

#include <QFrame>

namespace {
// Cells 0 to 6 are the weekday names, and 7 to 48 the 42 days. Six weeks are always enough: at
// most 6 leading days plus 31 make 37.
constexpr int kFirstDay = 7;
constexpr int kCells = 49;

bool sameMonth(const QDate& a, const QDate& b) { return a.year() == b.year() && a.month() == b.month(); }
} // namespace

const QString& Calendar::normalLook() {
    static const QString s = QStringLiteral(
        "QPushButton{border:none;background:white;color:#535353}"
        "QPushButton:hover{border:none;background-image: url(:/task/timehover.png);color:white;}");
    return s;
}

const QString& Calendar::greyLook() {
    static const QString s = QStringLiteral("QPushButton{border:none;background:white;color:#c6c6c6;}");
    return s;
}

const QString& Calendar::todayLook() {
    static const QString s = QStringLiteral(
        "QPushButton{border:none;border-image: url(:/task/timeuncheckicon.png);color:#186382;}");
    return s;
}

const QString& Calendar::selectedLook() {
    static const QString s =
        QStringLiteral("QPushButton{border:none;background-image: url(:/task/timehover.png);color:white;}");
    return s;
}

Calendar::Calendar(const QDate& date, int selectMode, bool allowPast, QWidget* parent)
    : QWidget(parent), m_ui(new Ui::Calendar), m_allowPast(allowPast) {
    m_ui->setupUi(this);
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/createnewtask.qss")));
    // Both dates must be set before drawMonth reads them. Where past days are barred the calendar
    // opens on today, and gotoDate below then decides whether the given date is acceptable.
    m_anchor = allowPast && date.isValid() ? date : TaskClock::today();
    m_selected = m_anchor;
    buildCells();
    drawMonth();
    showMonthTitle();
    // Signals raised by this jump come before the creator can have connected to them, so the
    // initial date has to be read with selectedDateText().
    if (selectMode == 0)
        gotoDate(date);
}

Calendar::~Calendar() { delete m_ui; }

void Calendar::buildCells() {
    static const char* const headers[] = {"一", "二", "三", "四", "五", "六", "日"};
    m_ui->gridLayout->setHorizontalSpacing(0);
    m_ui->gridLayout->setVerticalSpacing(0);
    for (int pos = 0; pos < kCells; ++pos) {
        CalendarCell cell;
        cell.frame = new QFrame(m_ui->calendar_gridFrame);
        cell.frame->setFixedSize(26, 26);
        cell.frame->setStyleSheet(QStringLiteral("QFrame{border:none;}"));
        cell.button = new CalendarPb(cell.frame);
        cell.button->setFixedSize(24, 24);
        cell.button->move(1, 1);
        cell.button->setFont(QFont(QStringLiteral("Microsoft YaHei"), 10));
        // Made after the button, the label lies on top of it and takes the presses while shown.
        cell.label = new CalendarLabel(cell.frame);
        cell.label->setFixedSize(24, 24);
        cell.label->move(1, 1);
        cell.label->setFont(QFont(QStringLiteral("Microsoft YaHei"), 14));
        cell.label->setAlignment(Qt::AlignCenter);
        cell.label->hide();
        // Header cells are connected as well; slotCellClicked drops their clicks by position.
        connect(cell.button, &CalendarPb::sigCellClicked, this, &Calendar::slotCellClicked);
        connect(cell.label, &CalendarLabel::labelClicked, this, &Calendar::slotLabelPressed);
        if (pos < kFirstDay) {
            cell.button->setText(tr(headers[pos]));
            cell.button->setStyleSheet(normalLook());
        }
        // Position in m_cells and place in the grid must agree: cell 16 lands in row 2, column 2,
        // the third weekday column.
        m_ui->gridLayout->addWidget(cell.frame, pos / 7, pos % 7);
        m_cells.append(cell);
    }
}

// Gives the Monday on or before the first of the month. For May 2024 the 1st is a Wednesday,
// dayOfWeek 3, so two days are subtracted and the grid starts on 29 April.
QDate Calendar::firstShownDate() const {
    const QDate first(m_anchor.year(), m_anchor.month(), 1);
    return first.addDays(-(first.dayOfWeek() - 1));
}

void Calendar::drawMonth() {
    const QDate today = TaskClock::today();
    const QDate start = firstShownDate();
    for (int pos = kFirstDay; pos < kCells; ++pos) {
        CalendarCell& c = m_cells[pos];
        c.date = start.addDays(pos - kFirstDay);
        c.button->setText(QString::number(c.date.day()));
        // The looks are laid on in rising priority, each overwriting the one before: normal, grey
        // for other months, grey and blocked for barred past days, then today.
        c.button->setStyleSheet(normalLook());
        c.button->setEnabled(true);
        c.label->hide();
        if (!sameMonth(c.date, m_anchor))
            c.button->setStyleSheet(greyLook());
        // Each day is measured against today, in the neighbouring months' cells too.
        if (!m_allowPast && c.date < today) {
            c.button->setStyleSheet(greyLook());
            c.button->setEnabled(false);
            c.label->show();
        }
        if (c.date == today && sameMonth(today, m_anchor))
            c.button->setStyleSheet(todayLook());
    }
    // Today keeps its own look on a plain redraw; it is painted as selected only where
    // markSelection is called separately, after paging or a click.
    if (sameMonth(m_selected, m_anchor) && m_selected != today)
        markSelection();
}

void Calendar::markSelection() {
    // A selected day can also appear among the grey cells of a neighbouring month, where it is
    // left unmarked.
    if (!sameMonth(m_selected, m_anchor))
        return;
    for (int pos = kFirstDay; pos < kCells; ++pos)
        if (m_cells[pos].date == m_selected)
            m_cells[pos].button->setStyleSheet(selectedLook());
}

void Calendar::showMonthTitle() {
    m_ui->ymshow_label->setText(m_anchor.toString(QStringLiteral("yyyy年MM月")));
}

void Calendar::stepMonth(int months) {
    // addMonths shortens the day where needed, 31 January becoming the last of February. That does
    // no harm, as only the anchor's year and month are used.
    m_anchor = m_anchor.addMonths(months);
    drawMonth();
    showMonthTitle();
    markSelection();
}

void Calendar::on_calendar_nextmonth_pushButton_clicked() { stepMonth(1); }
void Calendar::on_calendar_previousmonth_pushButton_clicked() { stepMonth(-1); }

void Calendar::slotCellClicked(bool isUserClick) {
    int pos = -1;
    // The cell is found through sender(), so this works only when called by a button's signal. No
    // match leaves -1, which the test below rejects together with the header cells.
    for (int i = 0; i < kCells; ++i)
        if (m_cells[i].button == sender())
            pos = i;
    if (pos < kFirstDay)
        return;
    // Copied out because drawMonth gives the cells new dates when the month changes.
    const QDate d = m_cells[pos].date;
    // Year times 12 plus month orders months across a year's end: December 2024 is 24300 and
    // January 2025 is 24301. One step is enough, since the grid reaches no further than the
    // adjacent months.
    if (d.year() * 12 + d.month() > m_anchor.year() * 12 + m_anchor.month())
        m_anchor = m_anchor.addMonths(1);
    else if (d.year() * 12 + d.month() < m_anchor.year() * 12 + m_anchor.month())
        m_anchor = m_anchor.addMonths(-1);
    m_selected = d;
    drawMonth();
    showMonthTitle();
    markSelection();
    // Listeners of sigDateSelected hear just the user's own picks, while calendarSendDate below
    // reports programmatic ones too.
    if (isUserClick)
        emit sigDateSelected(d);
    emit calendarSendDate(d.toString(QStringLiteral("yyyy-MM-dd")));
}

void Calendar::gotoDate(const QDate& date) {
    // An invalid or barred date leaves both the shown month and the selection as they were.
    if (!date.isValid() || (!m_allowPast && date < TaskClock::today()))
        return;
    m_anchor = date;
    drawMonth();
    showMonthTitle();
    for (int pos = kFirstDay; pos < kCells; ++pos)
        if (m_cells[pos].date == date) {
            // m_selected is not set here; the selection is left to the cell's click. The date is
            // sure to be in the grid because its month was just drawn.
            m_cells[pos].button->programClick();
            return;
        }
}

QString Calendar::selectedDateText() const { return m_selected.toString(QStringLiteral("yyyy-MM-dd")); }

void Calendar::disableCalendar() {
    for (int pos = kFirstDay; pos < kCells; ++pos) {
        // The raised labels take the presses, so a press on any day reaches slotLabelPressed
        // instead of selecting that day.
        m_cells[pos].label->show();
        m_cells[pos].button->setStyleSheet(greyLook());
    }
    m_ui->calendar_previousmonth_pushButton->setEnabled(false);
    m_ui->calendar_nextmonth_pushButton->setEnabled(false);
}

void Calendar::enableCalendar() {
    // Redrawing hides the labels again, except over past days that stay barred, and restores the
    // looks.
    drawMonth();
    showMonthTitle();
    m_ui->calendar_previousmonth_pushButton->setEnabled(true);
    m_ui->calendar_nextmonth_pushButton->setEnabled(true);
    emit calendarSendDate(selectedDateText());
}

// The label over a barred past day leads here too; the selection does not change and is simply
// sent again.
void Calendar::slotLabelPressed() {
    enableCalendar();
    emit calenderUseable();
}

// Emits nothing, so an owner that needs the new date must read it with selectedDateText().
void Calendar::resetToToday() {
    m_anchor = m_selected = TaskClock::today();
    drawMonth();
    showMonthTitle();
}
