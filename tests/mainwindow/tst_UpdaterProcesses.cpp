// The updaters the client started end with it; an id that now names another program is spared.
#include <QtTest>

#include <csignal>
#include <unistd.h>

#include "mainwindow/UpdaterProcesses.h"

namespace {

// Starts real short-lived programs through UpdaterProcesses and checks which of them endAll() ends
// and counts. A process is known by its id together with its start time, and a negative start time
// means that no such process exists; the tests rely on this to see whether one has gone.
bool updaterGone(qint64 pid) { return UpdaterProcesses::startTimeOf(pid) < 0; }

} // namespace

class tst_UpdaterProcesses : public QObject {
    Q_OBJECT
private slots:
    void startedUpdatersEndAtQuit() {
        UpdaterProcesses processes;
        QVERIFY(processes.start(QStringLiteral("/bin/sleep"), {QStringLiteral("30")}));
        QVERIFY(processes.start(QStringLiteral("/bin/sleep"), {QStringLiteral("31")}));
        QCOMPARE(processes.count(), 2);
        QList<qint64> pids;
        {
            // The detached programs are not our children: find them by their arguments.
            for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
                // Arguments in cmdline each end in a NUL: 10 + 1 + 2 + 1 = 14 bytes. The explicit
                // length keeps the inner NULs, and the split literal stops "\030" from being read
                // as one octal escape. Another "/bin/sleep 30" running on the machine would upset
                // the count below.
                QFile cmd(QStringLiteral("/proc/%1/cmdline").arg(entry));
                if (cmd.open(QIODevice::ReadOnly)) {
                    const QByteArray line = cmd.readAll();
                    if (line == QByteArray("/bin/sleep\0"
                                           "30\0",
                                           14) ||
                        line == QByteArray("/bin/sleep\0"
                                           "31\0",
                                           14))
                        pids << entry.toLongLong();
                }
            }
        }
        QCOMPARE(pids.size(), 2);
        QCOMPARE(processes.endAll(), 2);
        QCOMPARE(processes.count(), 0);
        for (qint64 pid : pids)
            QTRY_VERIFY_WITH_TIMEOUT(updaterGone(pid), 5000);
        // Ending again finds nothing left to end.
        QCOMPARE(processes.endAll(), 0);
    }

    void startedUpdaterIsToldWhoStartedIt() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString out = dir.filePath(QStringLiteral("client"));
        UpdaterProcesses processes;
        // With -c, the argument after the script becomes $0, here the output path. printf adds no
        // newline, so the text can be compared exactly.
        QVERIFY(processes.start(
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QStringLiteral("printf %s \"$QV_UPDATER_CLIENT\" > \"$0\""), out}));
        QFile told(out);
        // The shell creates the file before printf fills it, so existence alone is not enough.
        QTRY_VERIFY_WITH_TIMEOUT(told.exists() && told.size() > 0, 5000);
        QVERIFY(told.open(QIODevice::ReadOnly));
        const qint64 self = qint64(::getpid());
        QCOMPARE(QString::fromLatin1(told.readAll()),
                 QStringLiteral("%1 %2").arg(self).arg(UpdaterProcesses::startTimeOf(self)));
    }

    void anIdGivenToAnotherProgramIsSpared() {
        UpdaterProcesses processes;
        const qint64 self = qint64(::getpid());
        const qint64 started = UpdaterProcesses::startTimeOf(self);
        QVERIFY(started > 0);
        // Our own id with another start time: the updater that had it is gone.
        processes.adopt(self, started + 1);
        // Were the id alone compared, this test process would itself be the target.
        QCOMPARE(processes.endAll(), 0);
        QVERIFY(!updaterGone(self));
    }

    void anUpdaterThatEndedByItselfIsLeftAlone() {
        UpdaterProcesses processes;
        QVERIFY(processes.start(QStringLiteral("/bin/true"), {}));
        // Gives the program time to exit; endAll() counts what it ended, not what was once
        // started.
        QTest::qWait(300);
        QCOMPARE(processes.endAll(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_UpdaterProcesses)
#include "tst_UpdaterProcesses.moc"
