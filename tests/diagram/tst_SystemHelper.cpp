// The library's small helpers: folders, tool-tip dates, ids and angles.
#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <ctime>

#include "diagram/SystemHelper.h"

// Exercises the SystemHelper functions one slot at a time, with no fixture and no state carried
// between slots. Most checks compare a returned value directly; the date test first switches the
// process's time zone, because the text depends on it.
class tst_SystemHelper : public QObject {
    Q_OBJECT
private slots:
    void programFolderEndsWithSlash() {
        QCOMPARE(SystemHelper::appliactionDirPath(), QCoreApplication::applicationDirPath() + "/");
    }

    void dateTextIsLocal_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<qlonglong>("msecs");
        QTest::addColumn<QString>("expected");
        QTest::newRow("UTC") << QByteArray("UTC") << 0LL << "1970-01-01";
        QTest::newRow("east of UTC") << QByteArray("Asia/Shanghai") << 0LL << "1970-01-01";
        // Time 0 is 08:00 on 1 January 1970 in Shanghai but 19:00 on 31 December 1969 in New York,
        // so this row fails if the date is taken in UTC.
        QTest::newRow("west of UTC") << QByteArray("America/New_York") << 0LL << "1969-12-31";
        QTest::newRow("zero-padded") << QByteArray("UTC") << 1709251200000LL << "2024-03-01";
    }
    void dateTextIsLocal() {
        QFETCH(QByteArray, zone);
        QFETCH(qlonglong, msecs);
        QFETCH(QString, expected);
        const QByteArray before = qgetenv("TZ");
        qputenv("TZ", zone);
        // The C library keeps the zone it last read, so TZ has to be read again after each change.
        tzset();
        const QString text = SystemHelper::stringFromDateTimeMsecs(msecs);
        // The zone is put back before the comparison because QCOMPARE returns from the slot on
        // failure and would skip anything after it.
        qputenv("TZ", before);
        tzset();
        QCOMPARE(text, expected);
    }

    void uuidsAreBracedLowerCaseAndFresh() {
        const QString a = SystemHelper::randomUuid();
        const QString b = SystemHelper::randomUuid();
        const QRegularExpression form("^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$");
        QVERIFY2(form.match(a).hasMatch(), qPrintable(a));
        QVERIFY(form.match(b).hasMatch());
        // 32 hex digits, 4 hyphens and 2 braces make 38.
        QCOMPARE(a.size(), 38);
        QVERIFY(a != b);
    }

    void anglesConvertBothWays() {
        QVERIFY(qFuzzyCompare(SystemHelper::radianToAngle(M_PI), 180.0));
        QVERIFY(qFuzzyCompare(SystemHelper::angleToRadian(180.0), M_PI));
        QCOMPARE(SystemHelper::radianToAngle(0.0), 0.0);
    }
};

QTEST_MAIN(tst_SystemHelper)
#include "tst_SystemHelper.moc"
