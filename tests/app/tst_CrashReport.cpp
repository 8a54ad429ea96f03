/*
 * Runs a helper program from the build folder that crashes in a chosen way, then reads the report
 * file it leaves behind and checks the text line by line. The child is given the report path and a
 * word that picks the crash; in one group of cases the test itself sends the signal once the child
 * has printed something. The remaining cases call CrashReport inside the test process, where no
 * signal has arrived. The register names and the 16-digit addresses are matched literally, so the
 * child cases expect x86-64 Linux.
 */
#include "app/CrashReport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {
// QV_BUILD_DIR is joined to the path by literal concatenation, so the build has to define it as a
// quoted string.
QString childPath() { return QStringLiteral(QV_BUILD_DIR "/tests/crash_child"); }
} // namespace

class tst_CrashReport : public QObject {
    Q_OBJECT
private slots:
    void faultingChildWritesReport_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("signal");
        // An empty value means that the report must hold no address line at all, not that the line
        // goes unchecked.
        QTest::addColumn<QString>("accessLine");
        QTest::newRow("write to 0") << "segv-write" << int(SIGSEGV) << "Write Address:  0000000000000000";
        QTest::newRow("read from 0") << "segv-read" << int(SIGSEGV) << "Read Address:  0000000000000000";
        QTest::newRow("divide by zero") << "fpe" << int(SIGFPE) << "";
        QTest::newRow("illegal instruction") << "ill" << int(SIGILL) << "";
        // abort() raises the signal: sent by the process itself.
        QTest::newRow("abort") << "abort" << int(SIGABRT) << "Sent by process:  ";
        // raise() is a signal sent by the process itself: no address faulted.
        QTest::newRow("bus raised") << "bus" << int(SIGBUS) << "Sent by process:  ";
    }
    void faultingChildWritesReport() {
        QFETCH(QString, how);
        QFETCH(int, signal);
        QFETCH(QString, accessLine);
        QTemporaryDir dir;
        // The space in the name is deliberate: the path travels as one element of the argument
        // list, with no shell to split it.
        const QString report = dir.filePath("crash report.txt");
        QProcess child;
        child.start(childPath(), {report, how});
        QVERIFY(child.waitForFinished(10000));
        // The handler hands the signal back, so the child still dies of it.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        QFile f(report);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        // Masks out the two bits that matter and compares with an empty set, so the report must be
        // readable neither by the group nor by others.
        QCOMPARE(QFileInfo(report).permissions() & (QFile::ReadOther | QFile::ReadGroup),
                 QFile::Permissions());
        const QStringList lines = text.split(QLatin1Char('\n'));
        QVERIFY2(lines.value(0).startsWith(QStringLiteral("Linux:  Linux ")), qPrintable(text));
        // The canonical path has symbolic links resolved, so the report has to name the real file
        // even when the build folder is reached through a link.
        QCOMPARE(lines.value(1), QStringLiteral("Process:  ") + QFileInfo(childPath()).canonicalFilePath());
        QVERIFY2(QRegularExpression(QStringLiteral("^Exception Addr:  [0-9A-F]{16}  "))
                     .match(lines.value(2))
                     .hasMatch(),
                 qPrintable(text));
        // The signal number as eight upper-case hex digits: SIGSEGV is 11 on Linux, which gives
        // 0000000B.
        const QString code = QStringLiteral("%1").arg(signal, 8, 16, QChar('0')).toUpper();
        QVERIFY2(
            lines.value(3).startsWith(QStringLiteral("Exception Code:  ") + code + QStringLiteral(" (SIG")),
            qPrintable(text));
        QVERIFY(lines.value(3).contains(QRegularExpression(QStringLiteral("\\(SIG[A-Z]+\\)$"))));
        int next = 4;
        if (!accessLine.isEmpty())
            QVERIFY2(lines.value(next++).contains(accessLine), qPrintable(text));
        else
            QVERIFY(!text.contains(QStringLiteral(" Address:  ")));
        QVERIFY(QRegularExpression(QStringLiteral("^Instruction: ( ([0-9A-F]{2}|\\?\\?)){16}$"))
                    .match(lines.value(next))
                    .hasMatch());
        // The leading line feed pins the match to the start of a line, since the pattern is
        // searched for in the whole text.
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("\nRAX: [0-9A-F]{16}  RBX: [0-9A-F]{16}"))));
        QVERIFY(
            text.contains(QRegularExpression(QStringLiteral("\nRIP: [0-9A-F]{16}  EFlags: [0-9A-F]{8}\n"))));
        QVERIFY(text.contains(QStringLiteral("\nCall Stack:\n")));
        QVERIFY(text.contains(QStringLiteral("\nModules:\n")));
        QVERIFY(text.contains(QFileInfo(childPath()).canonicalFilePath()));
        // A closing line feed shows that the report was not cut off in the middle of its last
        // line.
        QVERIFY(text.endsWith(QLatin1Char('\n')));
    }

    // The same signals that a fault would raise, but sent with kill(), so the report has to tell
    // the two origins apart.
    void signalFromAnotherProcessNamesTheSender_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("kill -SEGV") << int(SIGSEGV);
        QTest::newRow("kill -BUS") << int(SIGBUS);
        QTest::newRow("kill -FPE") << int(SIGFPE);
        QTest::newRow("kill -ABRT") << int(SIGABRT);
    }
    void signalFromAnotherProcessNamesTheSender() {
        QFETCH(int, signal);
        QTemporaryDir dir;
        const QString report = dir.filePath("sent.txt");
        QProcess child;
        child.start(childPath(), {report, "wait"});
        QVERIFY(child.waitForStarted(5000));
        // Waiting for output is what orders the two processes: a signal sent straight after the
        // start could arrive before the child's handler is in place and kill it without a report.
        QVERIFY(child.waitForReadyRead(5000));
        QCOMPARE(::kill(pid_t(child.processId()), signal), 0);
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QFile f(report);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        // The test process calls kill() itself, so its own process id and user id are the ones the
        // report must name.
        const QString sender = QStringLiteral("\nSent by process:  %1 (uid %2)\n")
                                   .arg(QCoreApplication::applicationPid())
                                   .arg(::getuid());
        QVERIFY2(text.contains(sender), qPrintable(text));
        // Not a fault at some address: no access line with whatever si_addr happens to hold.
        QVERIFY2(!text.contains(QStringLiteral(" Address:  ")), qPrintable(text));
    }

    // The write goes to address 0, which belongs to no module, yet the program is expected on the
    // exception line: the address there is that of the faulting code, not of the data it touched.
    void faultAddressNamesTheProgram() {
        QTemporaryDir dir;
        const QString report = dir.filePath("r.txt");
        QProcess child;
        child.start(childPath(), {report, QStringLiteral("segv-write")});
        QVERIFY(child.waitForFinished(10000));
        QFile f(report);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        const QString exe = QFileInfo(childPath()).canonicalFilePath();
        QVERIFY2(text.contains(QStringLiteral("   Module: ") + exe + QStringLiteral("\nException Code:")),
                 qPrintable(text));
        // The first call-stack line is the fault address itself, in the program.
        const auto m = QRegularExpression(QStringLiteral("Call Stack:\n([0-9A-F]{16})  (.*)\n")).match(text);
        QVERIFY(m.hasMatch());
        // The first group holds the address and the second the module path, which must be the
        // child's full path and nothing more.
        QCOMPARE(m.captured(2), exe);
    }

    void reportWithoutSignalHoldsSystemProcessAndModules() {
        CrashReport r;
        const QString text = r.reportText();
        QVERIFY(text.startsWith(QStringLiteral("Linux:  ")));
        QVERIFY(text.contains(QStringLiteral("\nProcess:  ")));
        QVERIFY(!text.contains(QStringLiteral("Exception Addr")));
        // With no signal there are no frames, so the two headings follow each other directly.
        QVERIFY(text.contains(QStringLiteral("\nCall Stack:\nModules:\n")));
        QVERIFY(CrashReport::systemVersion().startsWith(QStringLiteral("Linux:  ")));
    }

    void moduleOfAddress() {
        quintptr base = 0;
        // The meta object is static data of this test program, so its address must lead back to
        // the test's own executable.
        const QString self =
            CrashReport::moduleOfAddress(quintptr(&tst_CrashReport::staticMetaObject), &base);
        QCOMPARE(self, QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
        QVERIFY(base != 0);
        // Address 16 lies in no loaded module, and the answer to that is an empty string.
        QCOMPARE(CrashReport::moduleOfAddress(quintptr(16)), QString());
    }

    // The process id is part of the file name, so two programs running side by side do not write
    // to the same report.
    void defaultReportGoesToTheLogsBeforeSignIn() {
        const QString path = CrashReport::defaultReportPath();
        QVERIFY(path.endsWith(
            QStringLiteral("/LogBeforeLogin/crash-%1.txt").arg(QCoreApplication::applicationPid())));
    }

    void overlongPathIsRefused() {
        // 5000 characters are more than the 4096 that Linux allows for a path. The refusal must
        // come from install() itself, ahead of any crash.
        QVERIFY(!CrashReport::install(QString(5000, QLatin1Char('a'))));
        QVERIFY(!CrashReport::install(QString()));
    }
};

QTEST_GUILESS_MAIN(tst_CrashReport)
#include "tst_CrashReport.moc"
