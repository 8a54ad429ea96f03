// Subject and summary cuts by whole characters, and the ends the shortcut buttons propose.
#include <QtTest>

#include "task/dialogs/TaskEndShortcuts.h"
#include "task/dialogs/TaskTextCut.h"

namespace {
// Gives an invalid date when the text does not match the pattern, so the rows have to keep the
// form "2026-03-06 18:00" with two digits in each part.
QDateTime dateAt(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm"));
}
// It takes a surrogate pair in a QString, so a cut by QChar could split it; the tests place it at
// the limit to show that this does not happen.
const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // four UTF-8 bytes, two UTF-16 units
} // namespace

// The functions tested here get their text, limit or current time as arguments, so no dialog and
// no replaced clock is needed.
class tst_TaskTextAndShortcuts : public QObject {
    Q_OBJECT
private slots:
    void cutsByUtf8Bytes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("expected");
        // Each of these characters takes three UTF-8 bytes: 85 of them make 255 and fit into 256,
        // and the one byte left over stays unused.
        const QString cjk86 = QString(86, QChar(0x4EFB)); // 任 x 86 = 258 bytes
        QTest::newRow("85 CJK fit, the 86th is cut") << cjk86 << 256 << QString(85, QChar(0x4EFB));
        QTest::newRow("ASCII to 256")
            << QString(300, QLatin1Char('a')) << 256 << QString(256, QLatin1Char('a'));
        QTest::newRow("short stays") << QStringLiteral("任务") << 256 << QStringLiteral("任务");
        // 253 + 4 > 256: the emoji goes whole, never half of it.
        QTest::newRow("emoji over the edge")
            << QString(253, QLatin1Char('a')) + kEmoji << 256 << QString(253, QLatin1Char('a'));
        // 252 + 4 is exactly 256, so the emoji stays and only the "b" after it goes.
        QTest::newRow("emoji at the edge") << QString(252, QLatin1Char('a')) + kEmoji + QStringLiteral("b")
                                           << 256 << QString(252, QLatin1Char('a')) + kEmoji;
        // The null string expected here equals any empty one, since QString comparison does not
        // tell the two apart.
        QTest::newRow("limit 0") << QStringLiteral("abc") << 0 << QString();
    }
    void cutsByUtf8Bytes() {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(QString, expected);
        const QString cut = TaskTextCut::leftUtf8(text, limit);
        QCOMPARE(cut, expected);
        // These two rules hold for every row: the result never exceeds the limit in bytes, and it
        // never ends in the first half of a surrogate pair. back() needs a non-empty string, hence
        // the check before it.
        QVERIFY(cut.toUtf8().size() <= limit);
        QVERIFY(cut.isEmpty() || !cut.back().isHighSurrogate());
    }

    void cutsByCharacters() {
        const QString text = QString(99, QLatin1Char('x')) + kEmoji + QStringLiteral("yz");
        // Here the limit counts whole characters: 99 letters and the emoji make 100, although they
        // fill 101 UTF-16 units. With a limit of 99 the emoji is left out completely.
        QCOMPARE(TaskTextCut::leftChars(text, 100), QString(99, QLatin1Char('x')) + kEmoji);
        QCOMPARE(TaskTextCut::leftChars(text, 99), QString(99, QLatin1Char('x')));
        QCOMPARE(TaskTextCut::leftChars(QStringLiteral("短"), 100), QStringLiteral("短"));
    }

    void thisFriday_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("end");
        QTest::newRow("monday") << dateAt("2026-03-02 10:00") << dateAt("2026-03-06 18:00");
        QTest::newRow("thursday") << dateAt("2026-03-05 10:00") << dateAt("2026-03-06 18:00");
        // The switch to the next week comes at 19:00 and not at the proposed 18:00, so at 18:30
        // the result is an end half an hour ago.
        QTest::newRow("friday 18:30 is still today")
            << dateAt("2026-03-06 18:30") << dateAt("2026-03-06 18:00");
        QTest::newRow("friday 19:00 next week") << dateAt("2026-03-06 19:00") << dateAt("2026-03-13 18:00");
        QTest::newRow("saturday") << dateAt("2026-03-07 09:00") << dateAt("2026-03-13 18:00");
        QTest::newRow("sunday") << dateAt("2026-03-08 09:00") << dateAt("2026-03-13 18:00");
    }
    void thisFriday() {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, end);
        QCOMPARE(TaskEndShortcuts::thisFriday(now), end);
    }

    void monthAndQuarterEnds_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("monthEnd");
        QTest::addColumn<QDateTime>("quarterEnd");
        QTest::newRow("30 january") << dateAt("2026-01-30 10:00") << dateAt("2026-01-31 18:00")
                                    << dateAt("2026-03-31 18:00");
        // On the last day of a month the month's end moves on from 19:00, here to 28 February. The
        // rows for 30 April fix the limit: 18:59 still gives April, 19:00 gives May.
        QTest::newRow("31 january 20:00")
            << dateAt("2026-01-31 20:00") << dateAt("2026-02-28 18:00") << dateAt("2026-03-31 18:00");
        QTest::newRow("leap february")
            << dateAt("2028-01-31 20:00") << dateAt("2028-02-29 18:00") << dateAt("2028-03-31 18:00");
        QTest::newRow("30 april 19:00")
            << dateAt("2026-04-30 19:00") << dateAt("2026-05-31 18:00") << dateAt("2026-06-30 18:00");
        QTest::newRow("30 april 18:59")
            << dateAt("2026-04-30 18:59") << dateAt("2026-04-30 18:00") << dateAt("2026-06-30 18:00");
        QTest::newRow("15 november") << dateAt("2026-11-15 10:00") << dateAt("2026-11-30 18:00")
                                     << dateAt("2026-12-31 18:00");
        // Only the month's end moves on in the evening. The quarter's end stays on 31 March 18:00
        // although that has passed.
        QTest::newRow("31 march 20:00, no roll-over")
            << dateAt("2026-03-31 20:00") << dateAt("2026-04-30 18:00") << dateAt("2026-03-31 18:00");
        QTest::newRow("31 december 20:00")
            << dateAt("2026-12-31 20:00") << dateAt("2027-01-31 18:00") << dateAt("2026-12-31 18:00");
    }
    void monthAndQuarterEnds() {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, monthEnd);
        QFETCH(QDateTime, quarterEnd);
        QCOMPARE(TaskEndShortcuts::monthEnd(now), monthEnd);
        QCOMPARE(TaskEndShortcuts::quarterEnd(now), quarterEnd);
    }

    void quickCreateDays_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("threeDays");
        QTest::addColumn<QDate>("friday");
        QTest::addColumn<QDate>("monthEnd");
        // A Friday counts as its own coming Friday, while Saturday the 7th goes on to the 13th.
        // These functions take dates only, so the hour plays no part.
        QTest::newRow("friday") << QDate(2026, 3, 6) << QDate(2026, 3, 9) << QDate(2026, 3, 6)
                                << QDate(2026, 3, 31);
        QTest::newRow("saturday") << QDate(2026, 3, 7) << QDate(2026, 3, 10) << QDate(2026, 3, 13)
                                  << QDate(2026, 3, 31);
        QTest::newRow("sunday") << QDate(2026, 3, 8) << QDate(2026, 3, 11) << QDate(2026, 3, 13)
                                << QDate(2026, 3, 31);
        QTest::newRow("30th of a 31-day month")
            << QDate(2026, 1, 30) << QDate(2026, 2, 2) << QDate(2026, 1, 30) << QDate(2026, 1, 31);
        // A Wednesday: both the third day and the Friday fall into the new year, while the end of
        // the month stays in the old one.
        QTest::newRow("30 december") << QDate(2026, 12, 30) << QDate(2027, 1, 2) << QDate(2027, 1, 1)
                                     << QDate(2026, 12, 31);
        QTest::newRow("leap february")
            << QDate(2028, 2, 10) << QDate(2028, 2, 13) << QDate(2028, 2, 11) << QDate(2028, 2, 29);
    }
    void quickCreateDays() {
        QFETCH(QDate, today);
        QFETCH(QDate, threeDays);
        QFETCH(QDate, friday);
        QFETCH(QDate, monthEnd);
        QCOMPARE(TaskEndShortcuts::threeDaysLater(today), threeDays);
        QCOMPARE(TaskEndShortcuts::comingFriday(today), friday);
        QCOMPARE(TaskEndShortcuts::lastDayOfMonth(today), monthEnd);
    }
};

// No application object is created, since nothing here needs widgets or an event loop.
QTEST_APPLESS_MAIN(tst_TaskTextAndShortcuts)
#include "tst_TaskTextAndShortcuts.moc"
