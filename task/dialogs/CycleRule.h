#pragma once
// A repeat rule as fields, and its text form: the six- or seven-field cron expression (seconds
// first, day of week 1 = Sunday) that the server keeps as "cron_expression", each occurrence
// lasting "lifecycle" milliseconds. The five kinds written:
//   daily    0 M H * * ?        workday 0 M H ? * 2-6      weekly 0 M H ? * 2,4,6
//   monthly  0 M H D * ?        yearly  0 M H D Mo ? *
// The end of an occurrence is not in the expression; the reader derives it from the lifecycle.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

struct CycleRule {
    QList<int> weekDays; // 1 Monday .. 7 Sunday, in the order added
    int startDay = 0;    // monthly and yearly
    int startMonth = 0;  // yearly
    int endDay = 0;
    int endMonth = 0;
    QTime startClock;
    QTime endClock;
    // The occurrence the time dialog checks and measures; not part of the text form.
    QDateTime startInstant;
    QDateTime endInstant;
    bool daily = false;
    bool workday = false;
    bool weekly = false;
    bool monthly = false;
    bool yearly = false;

    bool hasKind() const { return daily || workday || weekly || monthly || yearly; }
};

// The expression of the first kind set (daily, workday, weekly, monthly, yearly); false and
// `out` untouched without a kind or a valid start clock.
bool buildCronExpression(const CycleRule& rule, QString& out);
// One of the five forms, with the end of an occurrence from `lifeCycle`; false (rule untouched)
// for anything else.
bool parseCronExpression(const QString& expression, CycleRule& rule, qint64 lifeCycle);
// The rule in words, e.g. "每周一三五8:30-17:45"; "无" without a kind.
void describeCycleRule(const CycleRule& rule, QString& out);
// Parses and describes; false and `out` untouched when the expression does not parse.
bool describeCronExpression(const QString& expression, QString& out, qint64 lifeCycle);
