#pragma once
// The ends the shortcut buttons propose, from a given moment. The task window's buttons end at
// 18:00; the quick-create row's only choose the day.

#include <QDate>
#include <QDateTime>

struct TaskEndShortcuts {
    // "本周五": this Friday; on a Friday after 18:59 and at the weekend the next one.
    static QDateTime thisFriday(const QDateTime& now);
    // "本月底": the month's last day; on that day after 18:59 the next month's last day.
    static QDateTime monthEnd(const QDateTime& now);
    // "季度末": the last day of the quarter, without roll-over.
    static QDateTime quarterEnd(const QDateTime& now);

    static QDate threeDaysLater(const QDate& today);
    // Today when it is a Friday, else the next Friday.
    static QDate comingFriday(const QDate& today);
    static QDate lastDayOfMonth(const QDate& today);
};
