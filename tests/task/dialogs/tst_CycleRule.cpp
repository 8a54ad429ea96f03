// Repeat rules in their text form: the five kinds written, read back with the end derived from
// the lifecycle, described in words, and everything else refused.
#include <QtTest>

#include "task/dialogs/CycleRule.h"

// Feeds tables of rules and texts to the four functions under test: build, parse, describe by text
// and describe by rule. A rule becomes a text of blank-separated fields, and reading that text
// also takes a lifecycle in milliseconds, which is added to the start to get the end. Where a
// build or a read fails, the tests demand that the output argument keeps its old value. The
// metatype declaration lets a CycleRule travel as a column of a data table.
Q_DECLARE_METATYPE(CycleRule)

namespace {
// Lifecycles are in milliseconds, so 9 * kHour is 32400000 and carries a 9:00 start to 18:00.
constexpr qint64 kHour = 3600000;

// Sets the flag whose name equals the given kind. An unmatched kind such as "" leaves all five
// flags false, which is how the tests get a rule without a kind.
CycleRule ruleOf(const char* kind, QTime start, QList<int> days = {}, int day = 0, int month = 0) {
    CycleRule r;
    r.startClock = start;
    r.weekDays = days;
    r.startDay = day;
    r.startMonth = month;
    const QByteArray k(kind);
    r.daily = k == "daily";
    r.workday = k == "workday";
    r.weekly = k == "weekly";
    r.monthly = k == "monthly";
    r.yearly = k == "yearly";
    return r;
}
} // namespace

class tst_CycleRule : public QObject {
    Q_OBJECT
private slots:
    // The fields run second, minute, hour, day of month, month, day of week, and the yearly form
    // adds a year. The rule counts Monday as 1 up to Sunday as 7, while the text counts Sunday as
    // 1, so {1, 3, 5} is written 2,4,6.
    void buildsEachKind_data() {
        QTest::addColumn<CycleRule>("rule");
        QTest::addColumn<QString>("expected");
        QTest::newRow("daily") << ruleOf("daily", QTime(9, 30)) << "0 30 9 * * ?";
        QTest::newRow("workday") << ruleOf("workday", QTime(9, 30)) << "0 30 9 ? * 2-6";
        QTest::newRow("weekly mon wed fri")
            << ruleOf("weekly", QTime(9, 30), {1, 3, 5}) << "0 30 9 ? * 2,4,6";
        // The days are written in the order of the list, not sorted: 7 becomes 1 and still stands
        // last.
        QTest::newRow("weekly in list order, sunday 1")
            << ruleOf("weekly", QTime(8, 0), {1, 3, 7}) << "0 0 8 ? * 2,4,1";
        QTest::newRow("monthly") << ruleOf("monthly", QTime(9, 30), {}, 15) << "0 30 9 15 * ?";
        QTest::newRow("yearly") << ruleOf("yearly", QTime(9, 30), {}, 15, 3) << "0 30 9 15 3 ? *";
        QTest::newRow("no leading zeros") << ruleOf("daily", QTime(8, 5)) << "0 5 8 * * ?";
        // With no days the text ends in a blank and the build still succeeds. The reader refuses
        // this same text in refuses_data, so a successful build does not prove that the text can
        // be read back.
        QTest::newRow("empty week still builds") << ruleOf("weekly", QTime(9, 0)) << "0 0 9 ? * ";
        // Two flags are set at once. The daily form comes out and startDay 3 leaves no trace in
        // it.
        CycleRule both = ruleOf("monthly", QTime(9, 0), {}, 3);
        both.daily = true;
        QTest::newRow("first kind wins") << both << "0 0 9 * * ?";
    }
    void buildsEachKind() {
        QFETCH(CycleRule, rule);
        QFETCH(QString, expected);
        QString out;
        QVERIFY(buildCronExpression(rule, out));
        QCOMPARE(out, expected);
    }

    // There are two separate reasons to fail: no kind at all, and a daily rule whose start is an
    // invalid QTime. The marker text shows that neither of them touches the output.
    void buildWithoutKindFails() {
        QString out = QStringLiteral("kept");
        QVERIFY(!buildCronExpression(ruleOf("", QTime(9, 0)), out));
        QVERIFY(!buildCronExpression(ruleOf("daily", QTime()), out));
        QCOMPARE(out, QStringLiteral("kept"));
    }

    void readsAndDescribes_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<qint64>("lifeCycle");
        QTest::addColumn<QString>("text");
        // 1800000 ms is 30 minutes, so 9:05 ends at 9:35. Hours are shown without a leading zero,
        // minutes with two digits.
        QTest::newRow("daily") << "0 5 9 * * ?" << qint64(1800000) << QStringLiteral("每天的9:05-9:35");
        QTest::newRow("daily short") << "0 5 8 * * ?" << qint64(1800000) << QStringLiteral("每天的8:05-8:35");
        QTest::newRow("workday") << "0 0 9 ? * 2-6" << 9 * kHour << QStringLiteral("每个工作日的9:00-18:00");
        // 33300000 ms is 9 h 15 min, which takes 8:30 to 17:45.
        QTest::newRow("weekly") << "0 30 8 ? * 2,4,6" << qint64(33300000)
                                << QStringLiteral("每周一三五8:30-17:45");
        QTest::newRow("weekly monday sunday")
            << "0 0 9 ? * 2,1" << kHour << QStringLiteral("每周一日9:00-10:00");
        // Only the range form 2-6 means workdays. The same five days as a list stay a weekly rule,
        // so each spelling keeps its own kind.
        QTest::newRow("2-6 as a list is weekly")
            << "0 0 9 ? * 2,3,4,5,6" << 9 * kHour << QStringLiteral("每周一二三四五9:00-18:00");
        // Day 9 does not exist and is dropped, while 3 is Tuesday. This works as long as one valid
        // day is left; "9,x" in refuses_data has none.
        QTest::newRow("unknown days skipped")
            << "0 0 9 ? * 3,9" << kHour << QStringLiteral("每周二9:00-10:00");
        // 205200000 ms is 57 hours, or two days and nine hours: day 1 at 9:00 ends on day 3 at
        // 18:00.
        QTest::newRow("monthly over two days")
            << "0 0 9 1 * ?" << qint64(205200000) << QStringLiteral("每个月的第1天9:00-第3天18:00");
        QTest::newRow("monthly 18:00 for 39 h")
            << "0 0 18 5 * ?" << 39 * kHour << QStringLiteral("每个月的第5天18:00-第7天9:00");
        // Past midnight the end lies on the next day: reading it as the same day would make
        // the rule end before it starts once the dialog shows it again.
        QTest::newRow("monthly over midnight")
            << "0 0 20 5 * ?" << 6 * kHour << QStringLiteral("每个月的第5天20:00-第6天2:00");
        QTest::newRow("monthly 31st")
            << "0 0 9 31 * ?" << kHour << QStringLiteral("每个月的第31天9:00-10:00");
        QTest::newRow("yearly") << "0 0 9 5 3 ? *" << qint64(205200000)
                                << QStringLiteral("每年的3月5日9:00-3月7日18:00");
        // 29 February is accepted although the rule names no particular year, and a day later is 1
        // March.
        QTest::newRow("yearly 29 February")
            << "0 0 9 29 2 ? *" << 24 * kHour << QStringLiteral("每年的2月29日9:00-3月1日9:00");
        // The end may fall in the next year: 72 hours after 30 December is 2 January, with the
        // month wrapping from 12 to 1.
        QTest::newRow("yearly over new year")
            << "0 0 9 30 12 ? *" << 72 * kHour << QStringLiteral("每年的12月30日9:00-1月2日9:00");
        QTest::newRow("trailing blank") << "0 0 9 * * ? " << kHour << QStringLiteral("每天的9:00-10:00");
        // A daily description gives clock times alone, so an end past midnight reads 2:00 with no
        // mark for the next day, unlike the monthly and yearly forms.
        QTest::newRow("daily round the clock")
            << "0 0 22 * * ?" << 4 * kHour << QStringLiteral("每天的22:00-2:00");
    }
    void readsAndDescribes() {
        QFETCH(QString, expression);
        QFETCH(qint64, lifeCycle);
        QFETCH(QString, text);
        QString out;
        QVERIFY(describeCronExpression(expression, out, lifeCycle));
        QCOMPARE(out, text);
    }

    // One rule object takes three reads in a row, so a later read must overwrite what an earlier
    // one left: endDay is 7 after the second and 1 after the third.
    void readsTheFields() {
        CycleRule r;
        QVERIFY(parseCronExpression(QStringLiteral("0 0 9 ? * 2,1"), r, kHour));
        QVERIFY(r.weekly && !r.daily && !r.workday && !r.monthly && !r.yearly);
        // Text day 2 is Monday and becomes 1, text day 1 is Sunday and becomes 7.
        QCOMPARE(r.weekDays, (QList<int>{1, 7}));
        QCOMPARE(r.startClock, QTime(9, 0));
        QCOMPARE(r.endClock, QTime(10, 0));

        QVERIFY(parseCronExpression(QStringLiteral("0 0 18 5 * ?"), r, 39 * kHour));
        QVERIFY(r.monthly);
        QCOMPARE(r.startDay, 5);
        QCOMPARE(r.endDay, 7);
        QCOMPARE(r.endClock, QTime(9, 0));

        QVERIFY(parseCronExpression(QStringLiteral("0 0 9 29 2 ? *"), r, 24 * kHour));
        QVERIFY(r.yearly);
        QCOMPARE(r.startMonth, 2);
        QCOMPARE(r.startDay, 29);
        QCOMPARE(r.endMonth, 3);
        QCOMPARE(r.endDay, 1);
    }

    void refuses_data() {
        QTest::addColumn<QString>("expression");
        QTest::newRow("five fields") << "0 0 9 * *";
        QTest::newRow("eight fields") << "0 0 9 * * ? * 1";
        QTest::newRow("minute x") << "0 x 9 * * ?";
        QTest::newRow("hour 25") << "0 0 25 * * ?";
        QTest::newRow("second 61") << "61 0 9 * * ?";
        QTest::newRow("doubled blank") << "0  0 9 * * ?";
        QTest::newRow("empty week") << "0 0 9 ? * 9,x";
        QTest::newRow("week ending in a blank") << "0 0 9 ? * ";
        QTest::newRow("month day 0") << "0 0 9 0 * ?";
        QTest::newRow("month day 32") << "0 0 9 32 * ?";
        // The day and month fit the yearly form, but that form needs its seventh field.
        QTest::newRow("yearly without year") << "0 0 9 5 3 ?";
        QTest::newRow("yearly 31 February") << "0 0 9 31 2 ? *";
        QTest::newRow("yearly month 13") << "0 0 9 5 13 ? *";
        QTest::newRow("named days") << "0 0 9 ? * MON-FRI";
        // Six fields, yet a month without a day of month fits none of the five kinds.
        QTest::newRow("no shape") << "0 0 9 * 3 *";
        QTest::newRow("empty") << "";
    }
    void refuses() {
        QFETCH(QString, expression);
        CycleRule r;
        // An arbitrary marker: it would change if the reader filled in the rule before it had
        // checked the whole text.
        r.startDay = 42;
        QVERIFY(!parseCronExpression(expression, r, kHour));
        QCOMPARE(r.startDay, 42); // untouched
        QString out = QStringLiteral("kept");
        QVERIFY(!describeCronExpression(expression, out, kHour));
        QCOMPARE(out, QStringLiteral("kept"));
    }

    // The comparison is exact, so these texts must be spelled as the builder writes them. The
    // 5-hour lifecycle affects the end alone, which the text does not carry.
    void readThenBuildGivesTheText_data() {
        QTest::addColumn<QString>("expression");
        for (const char* e : {"0 0 9 * * ?", "0 30 17 ? * 2-6", "0 15 8 ? * 7,2,1", "0 0 0 31 * ?",
                              "0 59 23 29 2 ? *", "0 0 12 1 1 ? *"})
            QTest::newRow(e) << QString::fromLatin1(e);
    }
    void readThenBuildGivesTheText() {
        QFETCH(QString, expression);
        CycleRule r;
        QVERIFY(parseCronExpression(expression, r, 5 * kHour));
        QString built;
        QVERIFY(buildCronExpression(r, built));
        QCOMPARE(built, expression);
    }

    // A weekly rule without days is described like a rule without a kind, although
    // buildCronExpression accepts it.
    void describesWithoutKind() {
        QString out;
        describeCycleRule(CycleRule(), out);
        QCOMPARE(out, QStringLiteral("无"));
        describeCycleRule(ruleOf("weekly", QTime(9, 0)), out);
        QCOMPARE(out, QStringLiteral("无"));
    }
};

// No application object is created, so a test added here must not need an event loop or widgets.
// The .moc include below is required because the Q_OBJECT class is defined in a .cpp.
QTEST_APPLESS_MAIN(tst_CycleRule)
#include "tst_CycleRule.moc"
