/*
 * Converts between a CycleRule and its cron text, and puts a rule into words. Parsing recognises
 * the form from the fields, then works out the end of an occurrence from the start clock plus the
 * lifecycle. Building and describing both test the kinds in the same order, so the first flag set
 * decides. describeCronExpression chains parsing and describing.
 */
#include "task/dialogs/CycleRule.h"
#include "task/dialogs/TaskFinishTime.h"

#include <QDate>
#include <QStringList>

namespace {
constexpr qint64 kDayMs = 86400000;
// A lifecycle beyond a century is no occurrence length; bounding it keeps the day counts in range.
constexpr qint64 kLifeLimit = 36500 * kDayMs;

// Floor division and its remainder, also for a negative lifecycle.
qint64 floorDiv(qint64 a, qint64 b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
qint64 floorMod(qint64 a, qint64 b) { return a - floorDiv(a, b) * b; }

// Wraps around midnight: 22:00 plus ten hours gives 08:00. Reducing to less than a day first also
// keeps the value within the int that addMSecs takes.
QTime clockPlus(const QTime& t, qint64 ms) { return t.addMSecs(int(floorMod(ms, kDayMs))); }

bool decimal(const QString& s, int& out) {
    bool ok = false;
    out = s.toInt(&ok, 10);
    return ok;
}

// Weekday 1 Monday .. 7 Sunday as the cron field counts it (1 Sunday .. 7 Saturday) and back.
int toCronDay(int weekDay) { return weekDay == 7 ? 1 : weekDay + 1; }
int fromCronDay(int cronDay) { return cronDay == 1 ? 7 : cronDay - 1; }

} // namespace

bool buildCronExpression(const CycleRule& r, QString& out) {
    if (!r.hasKind() || !r.startClock.isValid())
        return false;
    // Cron puts the minute before the hour, so 8:30 gives "0 30 8". The seconds are written as 0
    // whatever the clock holds.
    const QString head = QStringLiteral("0 %1 %2").arg(r.startClock.minute()).arg(r.startClock.hour());
    if (r.daily) {
        out = head + QStringLiteral(" * * ?");
    } else if (r.workday) {
        out = head + QStringLiteral(" ? * 2-6");
    } else if (r.weekly) {
        QStringList days;
        for (int d : r.weekDays)
            days << QString::number(toCronDay(d));
        out = head + QStringLiteral(" ? * ") + days.join(QLatin1Char(','));
    } else if (r.monthly) {
        out = head + QStringLiteral(" %1 * ?").arg(r.startDay);
    } else {
        out = head + QStringLiteral(" %1 %2 ? *").arg(r.startDay).arg(r.startMonth);
    }
    return true;
}

bool parseCronExpression(const QString& expression, CycleRule& rule, qint64 givenLifeCycle) {
    const qint64 lifeCycle = qBound(-kLifeLimit, givenLifeCycle, kLifeLimit);
    // Empty parts are kept, so a doubled space produces an empty field and shifts the rest instead
    // of being skipped.
    const QStringList f = expression.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    if (f.size() < 6 || f.size() > 7)
        return false;
    int second = 0, minute = 0, hour = 0;
    if (!decimal(f[0], second) || !decimal(f[1], minute) || !decimal(f[2], hour))
        return false;
    // Filled as a local and copied to the caller's rule only at the end, so a failure halfway
    // leaves that rule unchanged.
    CycleRule r;
    r.startClock = QTime(hour, minute, second);
    if (!r.startClock.isValid())
        return false;
    const QString& dom = f[3];
    const QString& month = f[4];
    const QString& dow = f[5];
    const QString year = f.size() == 7 ? f[6] : QString();
    const QLatin1String any("*"), none("?");

    // The order of these tests matters: the daily form also meets the monthly condition, and "2-6"
    // also meets the weekly one, but neither "*" nor "2-6" reads as a number there.
    if (dom == any && month == any && dow == none) {
        r.daily = true;
        r.endClock = clockPlus(r.startClock, lifeCycle);
    } else if (dom == none && month == any && dow == QLatin1String("2-6")) {
        r.workday = true;
        r.endClock = clockPlus(r.startClock, lifeCycle);
    } else if (dom == none && month == any) {
        // Parts that are not a number from 1 to 7 are dropped; the parse fails only if no day
        // remains. "2,4,6" gives 1, 3, 5.
        for (const QString& part : dow.split(QLatin1Char(','), Qt::KeepEmptyParts)) {
            int v = 0;
            if (decimal(part, v) && v >= 1 && v <= 7)
                r.weekDays << fromCronDay(v);
        }
        if (r.weekDays.isEmpty())
            return false;
        r.weekly = true;
        r.endClock = clockPlus(r.startClock, lifeCycle);
    } else if (month == any && dow == none) {
        int d = 0;
        if (!decimal(dom, d) || d < 1 || d > 31)
            return false;
        r.monthly = true;
        r.startDay = d;
        // The end is the instant a lifecycle after the start: whole midnights passed move the day.
        const qint64 end = r.startClock.msecsSinceStartOfDay() + lifeCycle;
        // Day 5 at 22:00 with four hours gives 93600000 ms: one whole day and 7200000 ms, so the
        // end is day 6 at 02:00.
        r.endDay = d + int(floorDiv(end, kDayMs));
        r.endClock = QTime::fromMSecsSinceStartOfDay(int(floorMod(end, kDayMs)));
    } else if (dow == none && year == any) {
        int d = 0, m = 0;
        if (!decimal(dom, d) || !decimal(month, m))
            return false;
        // The reference year must hold the day: 29 February only a leap year has.
        const QDate anchor(d == 29 && m == 2 ? 2000 : 2001, m, d);
        if (!anchor.isValid())
            return false;
        r.yearly = true;
        r.startMonth = m;
        r.startDay = d;
        // UTC has no clock changes, so the lifecycle is added exactly. 31 December 22:00 plus four
        // hours ends on 1 January at 02:00.
        const QDateTime end = QDateTime(anchor, r.startClock, Qt::UTC).addMSecs(lifeCycle);
        r.endMonth = end.date().month();
        r.endDay = end.date().day();
        r.endClock = end.time();
    } else {
        return false;
    }
    rule = r;
    return true;
}

void describeCycleRule(const CycleRule& r, QString& out) {
    const QString span = TaskFinishTime::clockText(r.startClock) + QLatin1Char('-');
    if (r.daily) {
        out = QStringLiteral("每天的") + span + TaskFinishTime::clockText(r.endClock);
    } else if (r.workday) {
        out = QStringLiteral("每个工作日的") + span + TaskFinishTime::clockText(r.endClock);
    } else if (r.weekly) {
        static const QString names = QStringLiteral("一二三四五六日");
        QString days;
        // Each day picks its character by position, so 1, 3, 5 give "一三五"; numbers outside 1..7
        // are skipped to keep the index in range.
        for (int d : r.weekDays)
            if (d >= 1 && d <= 7)
                days += names.at(d - 1);
        out = days.isEmpty() ? QStringLiteral("无")
                             : QStringLiteral("每周") + days + span + TaskFinishTime::clockText(r.endClock);
    } else if (r.monthly) {
        out = QStringLiteral("每个月的第%1天").arg(r.startDay) + span;
        // The end day is written only when it differs from the start day, so an occurrence within
        // one day shows just the two clocks. The yearly text does the same with month and day.
        if (r.endDay != r.startDay)
            out += QStringLiteral("第%1天").arg(r.endDay);
        out += TaskFinishTime::clockText(r.endClock);
    } else if (r.yearly) {
        out = QStringLiteral("每年的%1月%2日").arg(r.startMonth).arg(r.startDay) + span;
        if (r.endMonth != r.startMonth || r.endDay != r.startDay)
            out += QStringLiteral("%1月%2日").arg(r.endMonth).arg(r.endDay);
        out += TaskFinishTime::clockText(r.endClock);
    } else {
        out = QStringLiteral("无");
    }
}

bool describeCronExpression(const QString& expression, QString& out, qint64 lifeCycle) {
    CycleRule rule;
    if (!parseCronExpression(expression, rule, lifeCycle))
        return false;
    describeCycleRule(rule, out);
    return true;
}
