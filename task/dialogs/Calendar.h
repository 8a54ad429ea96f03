#pragma once
// The month grid through which the task dialogs pick one day. Six weeks of day buttons below a
// row of weekday names; month steps; days before today refused unless past days are allowed;
// greyed out as a whole (a task without end) and woken up by a press on it.
//
// The selection is a date: stepping to another month keeps the chosen day and only stops drawing
// it until its month is shown again.

#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>

class CalendarLabel;
class CalendarPb;
class QFrame;
namespace Ui {
class Calendar;
}

struct CalendarCell {
    QFrame* frame = nullptr;
    CalendarPb* button = nullptr;
    QDate date; // null for the weekday headers
    CalendarLabel* label = nullptr;
};

class Calendar : public QWidget {
    Q_OBJECT
public:
    // selectMode 0 moves to `date` and selects it; 1 shows the anchor's month without that step.
    // Without allowPast the anchor is today and days before today cannot be chosen.
    Calendar(const QDate& date, int selectMode, bool allowPast, QWidget* parent = nullptr);
    ~Calendar() override;

    // Shows the date's month and selects it (no sigDateSelected); refused for a past day unless
    // past days are allowed.
    void gotoDate(const QDate& date);
    QString selectedDateText() const;
    QDate selectedDate() const { return m_selected; }
    QDate shownMonth() const { return m_anchor; }
    void disableCalendar();
    // Wakes it up and announces the selection.
    void enableCalendar();
    // Today becomes the shown month and the selection; nothing is announced.
    void resetToToday();

    // Grid positions 0 to 6 are the weekday headers, 7 to 48 the days.
    const QList<CalendarCell>& cells() const { return m_cells; }
    static const QString& normalLook();
    static const QString& greyLook();
    static const QString& todayLook();
    static const QString& selectedLook();

signals:
    void sigDateSelected(QDate date);    // the user clicked a day
    void calendarSendDate(QString date); // every selection, "yyyy-MM-dd"
    void calenderUseable();              // a press woke the calendar up

private slots:
    void on_calendar_nextmonth_pushButton_clicked();
    void on_calendar_previousmonth_pushButton_clicked();
    void slotCellClicked(bool isUserClick);
    void slotLabelPressed();

private:
    void buildCells();
    void drawMonth();
    void showMonthTitle();
    void markSelection();
    void stepMonth(int months);
    QDate firstShownDate() const;

    Ui::Calendar* m_ui;
    QList<CalendarCell> m_cells;
    QDate m_anchor;
    QDate m_selected;
    bool m_allowPast;
};
