#include "task/dialogs/TaskEndShortcuts.h"

namespace {
QDateTime at18(const QDate& d) { return QDateTime(d, QTime(18, 0)); }
} // namespace

QDateTime TaskEndShortcuts::thisFriday(const QDateTime& now) {
    const QDate today = now.date();
    const int weekday = today.dayOfWeek();
    if (weekday < 5)
        return at18(today.addDays(5 - weekday));
    if (weekday == 5)
        return at18(now.time().hour() <= 18 ? today : today.addDays(7));
    return at18(today.addDays(12 - weekday));
}

QDateTime TaskEndShortcuts::monthEnd(const QDateTime& now) {
    const QDate today = now.date();
    if (today.day() < today.daysInMonth())
        return at18(today.addDays(today.daysInMonth() - today.day()));
    if (now.time().hour() <= 18)
        return at18(today);
    return at18(today.addDays(today.addDays(1).daysInMonth()));
}

QDateTime TaskEndShortcuts::quarterEnd(const QDateTime& now) {
    const QDate today = now.date();
    const int lastMonth = (today.month() - 1) / 3 * 3 + 3;
    const QDate first(today.year(), lastMonth, 1);
    return at18(QDate(today.year(), lastMonth, first.daysInMonth()));
}

QDate TaskEndShortcuts::threeDaysLater(const QDate& today) { return today.addDays(3); }

QDate TaskEndShortcuts::comingFriday(const QDate& today) {
    QDate d = today;
    while (d.dayOfWeek() != 5)
        d = d.addDays(1);
    return d;
}

QDate TaskEndShortcuts::lastDayOfMonth(const QDate& today) {
    return QDate(today.year(), today.month(), today.daysInMonth());
}
