#pragma once
// The timing of a task as the task dialogs hand it on: start and end with the texts the time
// dialog showed, the repeat rule, and the reminder. A plain value, copied whole wherever it goes.

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>

class QComboBox;

struct TaskFinishTime {
    QDateTime startTime; // meaningful only with hasStart
    QString startText;   // "yyyy-MM-dd  h:mm" or "无"
    QDateTime endTime;   // meaningful only with hasEnd; neverEnding() for a task without end
    QString endText;
    QString cronExpression; // meaningful only with hasCycle
    QString cycleText;
    qint64 lifeCycle = 0; // ms from the start of one occurrence to its end
    int noticeTime = 0;   // reminder moment code
    int noticeRange = 2;  // reminder audience code
    QString extraText;    // the reminder as shown, where a dialog shows one
    bool hasStart = false;
    bool hasCycle = false;
    bool hasEnd = false;
    bool isNotice = false;

    // 2100-01-01 00:00, the end of a task that never ends.
    static QDateTime neverEnding();
    static bool isNeverEnding(const QDateTime& end) { return end == neverEnding(); }
    // A stored end this late counts as none.
    static bool isNoEnd(const QDateTime& end) { return !end.isValid() || end.date().year() >= 2090; }

    // A date and time as the dialogs show it ("yyyy-MM-dd", two blanks, "h:mm") and back.
    static QString shownText(const QDate& date, const QTime& time);
    static QDateTime fromShownText(const QString& text);
    // "h:mm", the clock as every task dialog writes it.
    static QString clockText(const QTime& time) { return time.toString(QStringLiteral("h:mm")); }

    // Takes the start and end as a time dialog shows them (the never-ending end when
    // `neverEnding`), and tells why they cannot stand: an end before `now`, or before the start;
    // empty when they can. Shown texts that are no date and time ("无") give no start or end.
    QString takeShownTimes(const QString& shownStart, const QString& shownEnd, bool neverEnding,
                           const QDateTime& now);

    // The two reminder lists of a time dialog, filled with the codes as item data and set to the
    // reminder of `timing` (a code no item has leaves the first item); true when a reminder is set.
    static bool fillNoticeBoxes(QComboBox* times, QComboBox* ranges, const TaskFinishTime& timing);

    // Reminder moments 0 "不提醒" to 8 "任务到期前1周" and audiences 0 to 2, in list order.
    static const QList<QPair<int, QString>>& noticeTimes();
    static const QList<QPair<int, QString>>& noticeRanges();
};

Q_DECLARE_METATYPE(TaskFinishTime)
