/*
 * Builds trees of year/month/day folders in a temporary place, lets ClearLog prune them and
 * compares the folders that remain. The rule under test keeps the newest year only and, within it,
 * the seven newest days counted across months. makeTree() turns short specs into folders, and
 * leafFolders() turns the result back into a sorted list. The other tests cover missing roots, the
 * transport folder derived from the log root, and the thread that does the work in the background.
 */
#include "app/ClearLog.h"

#include <QDir>
#include <QDirIterator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// "2016/05/01..10" style specs: year/month/first..last creates those day folders.
void makeTree(const QString& root, const QStringList& specs) {
    for (const QString& spec : specs) {
        const QStringList parts = spec.split(QLatin1Char('/'));
        if (parts.size() == 3 && parts[2].contains(QLatin1String(".."))) {
            const QStringList range = parts[2].split(QLatin1String(".."));
            // "01..10" runs from 1 to 10, both included; the numbers are padded again, so day 1
            // becomes "01".
            for (int d = range[0].toInt(); d <= range[1].toInt(); ++d)
                QDir().mkpath(
                    QStringLiteral("%1/%2/%3/%4").arg(root, parts[0], parts[1]).arg(d, 2, 10, QChar('0')));
        } else {
            // A spec without a range, such as "2016/05/backup", is created as it stands.
            QDir().mkpath(root + QLatin1Char('/') + spec);
        }
    }
    // Every folder gets a file so removal is really recursive.
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    // Year and month folders get a file too. The filter lists folders only, so the new files do
    // not disturb the walk.
    while (it.hasNext()) {
        QFile f(it.next() + QStringLiteral("/infoLog.log"));
        f.open(QIODevice::WriteOnly);
        f.write("x\n");
    }
}

// Lists folders without subfolders, relative to the root, and ignores files. A month that lost its
// days but was left standing would show up as a leaf such as "2016/04" and fail the comparison.
QStringList leafFolders(const QString& root) {
    QStringList out;
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        if (QDir(p).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty())
            out << QDir(root).relativeFilePath(p);
    }
    // The iterator promises no order.
    out.sort();
    return out;
}

// Both ends are included: 4 to 10 gives seven folders.
QStringList days(const QString& yearMonth, int first, int last) {
    QStringList out;
    for (int d = first; d <= last; ++d)
        out << QStringLiteral("%1/%2").arg(yearMonth).arg(d, 2, 10, QChar('0'));
    return out;
}
} // namespace

class tst_ClearLog : public QObject {
    Q_OBJECT
private slots:
    void keepsNewestYearAndSevenNewestDays_data() {
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("older year removed whole")
            << QStringList{"2015/12/01..31", "2016/01/01..03"} << days("2016/01", 1, 3);
        QTest::newRow("ten days in one month") << QStringList{"2016/05/01..10"} << days("2016/05", 4, 10);
        // May has two days, so five of the seven are left for April, which keeps 26 to 30; March
        // goes completely.
        QTest::newRow("budget carried into the older month")
            << QStringList{"2016/05/01..02", "2016/04/20..30", "2016/03/01..05"}
            << days("2016/04", 26, 30) + days("2016/05", 1, 2);
        // May uses up all seven, so nothing of April may stay.
        QTest::newRow("month exactly the budget ends the walk")
            << QStringList{"2016/05/01..07", "2016/04/01..03"} << days("2016/05", 1, 7);
        QTest::newRow("non-numbered folders stay and count")
            << QStringList{"backup", "2016/05/backup", "2016/05/01..10"}
            << (QStringList{"2016/05/backup"} + days("2016/05", 4, 10) + QStringList{"backup"});
        // Days of the old year do not fill the gap: two remain, although December had twelve.
        QTest::newRow("new year leaves fewer than seven")
            << QStringList{"2016/12/20..31", "2017/01/01..02"} << days("2017/01", 1, 2);
    }
    void keepsNewestYearAndSevenNewestDays() {
        QFETCH(QStringList, tree);
        QFETCH(QStringList, kept);
        QTemporaryDir root;
        makeTree(root.path(), tree);
        ClearLog::cleanRoot(root.path());
        QStringList expected = kept;
        expected.sort();
        QCOMPARE(leafFolders(root.path()), expected);
    }

    // The first two calls have no result to compare; they only have to return.
    void missingRootIsSkipped() {
        ClearLog::cleanRoot(QStringLiteral("/nonexistent/qv-logs"));
        ClearLog::cleanRoot(QString());
        QCOMPARE(ClearLog::keepNewestNumbered(QStringLiteral("/nonexistent/qv-logs")), QString());
    }

    void transportRootFollowsLogRoot_data() {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("transport");
        QTest::newRow("slash") << "/tmp/logs/"
                               << "/tmp/logs/udpTransport";
        QTest::newRow("no slash") << "/tmp/logs"
                                  << "/tmp/logs/udpTransport";
    }
    void transportRootFollowsLogRoot() {
        QFETCH(QString, root);
        QFETCH(QString, transport);
        QCOMPARE(ClearLog(root).transportRoot(), transport);
    }

    // No user is set in this program before the job is built, so both paths must be empty.
    void noSignedInUserMeansNoRoots() {
        const ClearLog job;
        QVERIFY(job.logRoot().isEmpty());
        QVERIFY(job.transportRoot().isEmpty());
    }

    void threadFinishesAndSignals() {
        ClearLogThread thread;
        QSignalSpy finished(&thread, &ClearLogThread::ClearLogFinished);
        thread.start();
        // The thread may signal before the wait begins. The wait would then time out, and the
        // count shows that the signal did come.
        QVERIFY(finished.wait(5000) || finished.count() == 1);
        // A QThread must not be destroyed while it is still running.
        thread.wait();
    }
};

QTEST_GUILESS_MAIN(tst_ClearLog)
#include "tst_ClearLog.moc"
