/*
 * Checks the loggers that LoggerRegistry hands out, one for each pair of folder and name, by
 * reading the files they write. A line gets a time stamp and goes to year/month/day/name.log below
 * the logger's folder; the file is renamed when it grows too large, when the day changes, or when
 * a new run finds it there. If no folder is given, the signed-in user and the home folder decide.
 * Clock, registry, user and environment are shared by the whole process, so init() resets the
 * first two and tests that change the others put them back.
 */
#include "app/FileLogger.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QUrl>
#include <QtTest>

#include <cinttypes>
#include <cstdio>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
// The time the loggers see in most tests. It is global because the clock function installed by
// init() captures nothing.
QDateTime g_now;

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives paths relative to the root and sorted, since a directory is listed in no fixed order and
// the tests compare whole lists.
QStringList filesUnder(const QString& root) {
    QStringList out;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(root).relativeFilePath(it.next());
    out.sort();
    return out;
}
} // namespace

class tst_FileLogger : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // This moment explains the folder 2026/03/01 and the stamp 10:20:30:456 that the tests
        // below expect.
        g_now = QDateTime(QDate(2026, 3, 1), QTime(10, 20, 30, 456));
        FileLogger::setClockForTesting([] { return g_now; });
        LoggerRegistry::instance()->resetForTesting();
        // Zero is not a limit of zero bytes, as other tests write many lines without a rename. It
        // takes back the 100 bytes that rotatesWhenFileGrowsPastMaximum sets.
        LoggerRegistry::instance()->setMaxSizeForTesting(0);
    }
    void cleanup() { FileLogger::setClockForTesting(nullptr); }

    void lineHasStampMessageAndLineFeed() {
        QTemporaryDir root;
        FileLogger* log = LoggerRegistry::instance()->getLogger("infoLog", root.path(), 5, false);
        log->print(3, "[Action] %s %d", "hello", 42);
        // The file is read while the logger is still open, so a line must have reached the file by
        // the time print() returns.
        QCOMPARE(readAll(root.path() + "/2026/03/01/infoLog.log"),
                 QByteArray("[2026-03-01 10:20:30:456][Action] hello 42\n"));
    }

    // Without a test clock every line carries the local time it was written at, to the
    // millisecond, also across the turn of a second.
    void realClockStampsAreTheLocalTimeOfEachLine() {
        // Undoes what init() has just set, as this test needs the real time.
        FileLogger::setClockForTesting(nullptr);
        QTemporaryDir root;
        FileLogger* log = LoggerRegistry::instance()->getLogger("infoLog", root.path(), 5, false);
        // Holds the time just before and just after each print() call; the stamp of that line has
        // to fall between the two.
        QList<QPair<QDateTime, QDateTime>> around;
        QElapsedTimer spent;
        spent.start();
        // 1300 ms are longer than a second, so the run crosses at least one turn of the second
        // wherever it begins.
        while (spent.elapsed() < 1300) {
            const QDateTime before = QDateTime::currentDateTime();
            log->print(3, "line %d", int(around.size()));
            around.append({before, QDateTime::currentDateTime()});
            // Every seventh pause is longer, so the lines do not come at an even pace.
            QTest::qSleep(around.size() % 7 == 0 ? 37 : 3);
        }
        const QList<QByteArray> lines = readAll(log->currentFilePath()).split('\n');
        // The last line ends in a line feed too, so the split leaves one empty element at the end.
        QCOMPARE(lines.size(), around.size() + 1);
        QSet<int> seconds;
        for (int i = 0; i < around.size(); ++i) {
            const QByteArray& line = lines.at(i);
            QVERIFY2(line.endsWith("]line " + QByteArray::number(i)), line.constData());
            // Skips the opening bracket and takes the 23 characters of the stamp, as in 2026-03-01
            // 10:20:30:456.
            const QDateTime at = QDateTime::fromString(QString::fromLatin1(line.mid(1, 23)),
                                                       QStringLiteral("yyyy-MM-dd hh:mm:ss:zzz"));
            QVERIFY2(at.isValid(), line.constData());
            // Allows the stamp to be 1 ms early, but not late: it may not lie after the time taken
            // once print() had returned.
            QVERIFY2(at >= around.at(i).first.addMSecs(-1) && at <= around.at(i).second, line.constData());
            seconds.insert(at.time().second());
        }
        // Guards the test itself: with all lines in one second, a stamp whose seconds never
        // advance would go unnoticed.
        QVERIFY(seconds.size() >= 2);
    }

    void logFileIsOwnerOnly() {
        QTemporaryDir root;
        FileLogger* log = LoggerRegistry::instance()->getLogger("infoLog", root.path(), 5, false);
        log->print(3, "[Action] %s", "x");
        const QFile::Permissions p = QFile::permissions(root.path() + "/2026/03/01/infoLog.log");
        QVERIFY(p & QFile::ReadOwner);
        // Reading and writing by the group and by others must both be off, whatever the umask of
        // the test run is.
        QCOMPARE(p & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
    }

    void sixtyFourBitValuesPrintWhole() {
        QTemporaryDir root;
        FileLogger* log = LoggerRegistry::instance()->getLogger("sqlLog", root.path(), 5, false);
        // The smallest 64-bit value is built by a subtraction because 9223372036854775808 does not
        // fit into the signed type as a literal.
        const int64_t big = INT64_C(-9223372036854775807) - 1;
        const uint64_t ubig = UINT64_C(18446744073709551615);
        // The cast makes the argument match %lld exactly, since int64_t is a plain long on 64-bit
        // Linux.
        log->print(3, "%" PRId64 " %" PRIu64 " %lld", big, ubig, (long long)INT64_C(1234567890123));
        QVERIFY(readAll(root.path() + "/2026/03/01/sqlLog.log")
                    .endsWith("-9223372036854775808 18446744073709551615 1234567890123\n"));
    }

    // A line is written when its level lies between 1 and the threshold, both included. Zero and
    // negative levels are dropped, although they are below the threshold.
    void levelsOutsideThresholdAreDropped_data() {
        QTest::addColumn<int>("threshold");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("written");
        QTest::newRow("3 of 5") << 5 << 3 << true;
        QTest::newRow("5 of 5") << 5 << 5 << true;
        QTest::newRow("6 of 5") << 5 << 6 << false;
        QTest::newRow("0") << 5 << 0 << false;
        QTest::newRow("negative") << 5 << -1 << false;
        QTest::newRow("4 of 4") << 4 << 4 << true;
        QTest::newRow("5 of 4") << 4 << 5 << false;
    }
    void levelsOutsideThresholdAreDropped() {
        QFETCH(int, threshold);
        QFETCH(int, level);
        QFETCH(bool, written);
        QTemporaryDir root;
        LoggerRegistry::instance()
            ->getLogger("actLoginInfo", root.path(), threshold, false)
            ->print(level, "x");
        // readAll() gives an empty array for an absent file as well, so a dropped line may leave
        // an empty file or none.
        QCOMPARE(!readAll(root.path() + "/2026/03/01/actLoginInfo.log").isEmpty(), written);
    }

    void longMessageIsCutAt4095Bytes() {
        QTemporaryDir root;
        const QByteArray text(6000, 'a');
        LoggerRegistry::instance()
            ->getLogger("infoLog", root.path(), 5, false)
            ->print(3, "%s", text.constData());
        const QByteArray line = readAll(root.path() + "/2026/03/01/infoLog.log");
        // 25 bytes of stamp with its brackets, 4095 of message and the line feed make 4121. The
        // line feed is added after the cut, so a long message cannot run into the next line.
        QCOMPARE(line.size(), 25 + 4095 + 1);
        QVERIFY(line.endsWith("a\n"));
    }

    void registryHandsOutOneLoggerPerFolderAndName() {
        QTemporaryDir a, b;
        LoggerRegistry* reg = LoggerRegistry::instance();
        FileLogger* first = reg->getLogger("infoLog", a.path(), 5, false);
        // Threshold and flag differ from the first request, yet the same logger comes back: only
        // folder and name form its identity.
        QCOMPARE(reg->getLogger("infoLog", a.path(), 3, true), first);
        QVERIFY(reg->getLogger("infoLog", b.path(), 5, false) != first);
        QVERIFY(reg->getLogger("msgLog", a.path(), 5, false) != first);
        // A logger asked for without a name writes to qvlogger.log.
        reg->getLogger(QString(), a.path(), 5, false)->print(3, "default");
        QVERIFY(QFile::exists(a.path() + "/2026/03/01/qvlogger.log"));
    }

    void noUserLogsIntoThePreLoginFolder() {
        // No user signed in: the first line of a start, before any folder is known, is kept.
        setApiUserId(QString());
        // The empty folder asks for the default one, which without a user is the folder for logs
        // before sign-in.
        FileLogger* log = LoggerRegistry::instance()->getLogger("msgLog", QString(), 5, false);
        QVERIFY(log->isInitialised());
        log->print(3, "first line");
        QCOMPARE(readAll(logBeforeLoginDir() + "2026/03/01/msgLog.log"),
                 QByteArray("[2026-03-01 10:20:30:456]first line\n"));
    }

    void inertLoggerPrintsNothing() {
        QTemporaryFile out;
        QVERIFY(out.open());
        // Empties the buffer first, so that text printed earlier goes to the real output and not
        // into the temporary file.
        std::fflush(stdout);
        // Standard output is swapped at descriptor level, which also catches text written past the
        // stdio buffer. The copy is kept to put it back afterwards.
        const int saved = ::dup(1);
        ::dup2(out.handle(), 1);
        LoggerRegistry* reg = LoggerRegistry::instance();
        reg->shutdown();
        reg->getLogger("infoLog", QString(), 5, false)->print(3, "after shutdown");
        reg->getLogger("udpLog", QDir::tempPath(), 5, false)->print(1, "after shutdown");
        // Text still in the buffer must go out while the descriptor points to the temporary file,
        // or it would escape the check.
        std::fflush(stdout);
        ::dup2(saved, 1);
        ::close(saved);
        reg->resetForTesting();
        QCOMPARE(out.readAll(), QByteArray());
    }

    void rotatesWhenFileGrowsPastMaximum() {
        QTemporaryDir root;
        LoggerRegistry::instance()->setMaxSizeForTesting(100);
        FileLogger* log = LoggerRegistry::instance()->getLogger("udpLog", root.path(), 5, false);
        const QByteArray body(50, 'x');
        log->print(3, "1%s", body.constData()); // 25 + 51 + 1 = 77 bytes
        // The renamed file carries the time of the renaming, 10-20-35, not that of its first line,
        // and the five seconds make the difference visible.
        g_now = g_now.addSecs(5);
        log->print(3, "2%s", body.constData()); // 154 > 100: renamed after this line
        // The size is checked after a line is written, so the second line still went to the old
        // file and this one opens a new file.
        log->print(3, "3");
        const QString day = root.path() + "/2026/03/01/";
        QCOMPARE(filesUnder(root.path()),
                 QStringList({"2026/03/01/udpLog.log", "2026/03/01/udpLog.log_2026-03-01-10-20-35.log"}));
        // Both lines, 154 bytes together, stay in the renamed file: the maximum is a mark that
        // triggers the change, not a size that is never passed.
        QCOMPARE(readAll(day + "udpLog.log_2026-03-01-10-20-35.log").count('\n'), 2);
        QCOMPARE(readAll(day + "udpLog.log"), QByteArray("[2026-03-01 10:20:35:456]3\n"));
    }

    void firstLineAfterMidnightClosesYesterdaysFile() {
        QTemporaryDir root;
        g_now = QDateTime(QDate(2026, 3, 1), QTime(23, 59, 59, 0));
        FileLogger* log = LoggerRegistry::instance()->getLogger("infoLog", root.path(), 5, false);
        log->print(3, "a");
        g_now = QDateTime(QDate(2026, 3, 2), QTime(0, 0, 1, 0));
        // The change of day is noticed only after writing. This line, from 00:00:01, therefore
        // still lands in yesterday's file, which is then renamed with that time; the next line is
        // the first in the new day's folder.
        log->print(3, "b");
        log->print(3, "c");
        QCOMPARE(filesUnder(root.path()),
                 QStringList({"2026/03/01/infoLog.log_2026-03-02-00-00-01.log", "2026/03/02/infoLog.log"}));
        QCOMPARE(readAll(root.path() + "/2026/03/01/infoLog.log_2026-03-02-00-00-01.log"),
                 QByteArray("[2026-03-01 23:59:59:000]a\n[2026-03-02 00:00:01:000]b\n"));
        QCOMPARE(readAll(root.path() + "/2026/03/02/infoLog.log"),
                 QByteArray("[2026-03-02 00:00:01:000]c\n"));
    }

    void secondStartOfTheDayKeepsTheFirstRunsFile() {
        QTemporaryDir root;
        LoggerRegistry* reg = LoggerRegistry::instance();
        reg->getLogger("infoLog", root.path(), 5, false)->print(3, "run1");
        // Closing the loggers and asking again stands in for a second start of the program on the
        // same day.
        reg->closeAll();
        g_now = QDateTime(QDate(2026, 3, 1), QTime(15, 0, 0));
        FileLogger* again = reg->getLogger("infoLog", root.path(), 5, false);
        again->print(3, "run2");
        // The first run's file is moved aside under the time of the second start, so neither run
        // overwrites or extends the other's lines.
        QCOMPARE(readAll(root.path() + "/2026/03/01/infoLog.log_2026-03-01-15-00-00.log"),
                 QByteArray("[2026-03-01 10:20:30:456]run1\n"));
        QCOMPARE(readAll(root.path() + "/2026/03/01/infoLog.log"),
                 QByteArray("[2026-03-01 15:00:00:000]run2\n"));
    }

    void afterShutdownEveryRequestIsInert() {
        QTemporaryDir root;
        LoggerRegistry* reg = LoggerRegistry::instance();
        // Fetched while logging still works, to show that shutdown() leaves the object alive and
        // merely makes it silent.
        FileLogger* before = reg->getLogger("infoLog", root.path(), 5, false);
        reg->shutdown();
        // A pointer taken before the shutdown stays usable and writes nothing.
        before->print(3, "late");
        QVERIFY(!reg->getLogger("infoLog", root.path(), 5, false)->isInitialised());
        QVERIFY(readAll(root.path() + "/2026/03/01/infoLog.log").isEmpty());
    }

    void eightThreadsNeverInterleaveLines() {
        QTemporaryDir root;
        FileLogger* log = LoggerRegistry::instance()->getLogger("infoLog", root.path(), 5, false);
        const int perThread = 400;
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t) {
            threads.emplace_back([log, t] {
                // Each thread has its own letter and length: thread 3 writes 121 times the letter
                // d. A line torn or mixed with another then shows a wrong letter or a wrong
                // length.
                const std::string body(100 + t * 7, char('a' + t));
                for (int i = 0; i < perThread; ++i)
                    log->print(3, "T%d %s", t, body.c_str());
            });
        }
        for (auto& th : threads)
            th.join();
        const QList<QByteArray> lines = readAll(root.path() + "/2026/03/01/infoLog.log").split('\n');
        // 8 times 400 lines plus the empty element after the last line feed, 3201 in all, so no
        // line may get lost either.
        QCOMPARE(lines.size(), 8 * perThread + 1);
        QVERIFY(lines.last().isEmpty());
        const QRegularExpression shape(QStringLiteral("^\\[[0-9: -]{23}\\]T([0-7]) ([a-h]+)$"));
        for (int i = 0; i + 1 < lines.size(); ++i) {
            const auto m = shape.match(QString::fromLatin1(lines[i]));
            QVERIFY2(m.hasMatch(), lines[i].constData());
            // The thread number read from the line tells which body must follow it.
            const int t = m.captured(1).toInt();
            QCOMPARE(m.captured(2), QString(100 + t * 7, QChar('a' + t)));
        }
    }

    void deepRootFolderStillLogs() {
        QTemporaryDir base;
        QString deep = base.path();
        // Each step adds 201 characters, so the loop ends below 4001. With 23 more for the dated
        // file name the path stays under the Linux limit of 4096, and no single folder name passes
        // 255. The folders are not created here, so the logger has to make them.
        while (deep.size() < 3800)
            deep += QLatin1Char('/') + QString(200, QLatin1Char('d'));
        FileLogger* log = LoggerRegistry::instance()->getLogger("infoLog", deep, 5, false);
        log->print(3, "deep");
        QVERIFY(readAll(deep + "/2026/03/01/infoLog.log").endsWith("deep\n"));
    }

    void defaultFolderFollowsTheSignedInUser() {
        setApiUserId(QStringLiteral("userA"));
        qvLog(LogName::Info)->print(3, "for A");
        // Read while this user is still signed in, because the answer changes with the user.
        const QString dirA = logDir();
        setApiUserId(QStringLiteral("userB"));
        qvLog(LogName::Info)->print(3, "for B");
        const QString dirB = logDir();
        setApiUserId(QString());
        QVERIFY(dirA != dirB);
        QVERIFY(readAll(dirA + "2026/03/01/infoLog.log").endsWith("for A\n"));
        // The exact comparison shows that nothing meant for the first user ended up in the second
        // user's file.
        QCOMPARE(readAll(dirB + "2026/03/01/infoLog.log"), QByteArray("[2026-03-01 10:20:30:456]for B\n"));
    }

    // The default folder is looked up once, not for every line, and again when what it is made
    // of changes: the signed-in user, or the home folder the documents folder is found from.
    void defaultFolderIsLookedUpOnceAndFollowsItsChange_data() {
        QTest::addColumn<bool>("switchHome"); // else the user
        QTest::newRow("another user") << false;
        QTest::newRow("another home, the same user") << true;
    }
    void defaultFolderIsLookedUpOnceAndFollowsItsChange() {
        QFETCH(bool, switchHome);
        QTemporaryDir homeA, homeB;
        // The Documents folders are made beforehand so that the lookup finds them in the new home.
        QVERIFY(QDir().mkpath(homeA.path() + "/Documents") && QDir().mkpath(homeB.path() + "/Documents"));
        const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
        // A failed check leaves the function early, and the guard still restores the user and the
        // environment, on which later tests depend.
        const auto restore = qScopeGuard([&] {
            setApiUserId(QString());
            qputenv("HOME", oldHome);
            qputenv("XDG_CONFIG_HOME", oldConfig);
        });
        const auto useHome = [](const QString& home) {
            qputenv("HOME", home.toLocal8Bit());
            // Qt reads the place of the documents folder from a file in the configuration folder.
            // Left alone, the variable could lead back to the real user's folders.
            qputenv("XDG_CONFIG_HOME", (home + "/.config").toLocal8Bit());
        };
        useHome(homeA.path());
        setApiUserId(QStringLiteral("first-user"));
        LoggerRegistry* reg = LoggerRegistry::instance();
        // The counter is not known to start at zero here, so only its growth is compared.
        const int before = reg->defaultFolderLookups();
        for (int i = 0; i < 50; ++i) {
            qvLog(LogName::Info)->print(3, "one %d", i);
            qvLog(LogName::Msg)->print(3, "one %d", i);
        }
        // A hundred lines through two loggers cost a single lookup, so the result is shared
        // between the names and not kept for each.
        QCOMPARE(reg->defaultFolderLookups(), before + 1);
        const QString first = logDir();

        if (switchHome)
            useHome(homeB.path());
        else
            setApiUserId(QStringLiteral("second-user"));
        for (int i = 0; i < 50; ++i)
            qvLog(LogName::Info)->print(3, "two %d", i);
        // The change costs one further lookup, however many lines follow it.
        QCOMPARE(reg->defaultFolderLookups(), before + 2);
        const QString second = logDir();
        QVERIFY(second != first);
        // A new user stays below the first home, while a new home moves the folder even though the
        // user is the same.
        QVERIFY(second.startsWith(switchHome ? homeB.path() : homeA.path()));

        const QByteArray firstLines = readAll(first + "2026/03/01/infoLog.log");
        const QByteArray secondLines = readAll(second + "2026/03/01/infoLog.log");
        QCOMPARE(firstLines.count('\n'), 50);
        QCOMPARE(secondLines.count('\n'), 50);
        // The first line after the change must already be in the new folder. A lookup that lagged
        // by one line would leave a "two" in the old file.
        QVERIFY(firstLines.endsWith("one 49\n") && !firstLines.contains("two"));
        QVERIFY(secondLines.startsWith("[2026-03-01 10:20:30:456]two 0\n") &&
                secondLines.endsWith("two 49\n"));
        QCOMPARE(readAll(first + "2026/03/01/msgLog.log").count('\n'), 50);
    }

    void deepHomeFolderStillLogs() {
        QTemporaryDir base;
        QString home = base.path();
        // Ends at 3900 characters at most, which leaves room under 4096 for the folders and the
        // file name added below the home.
        while (home.size() < 3700)
            home += QLatin1Char('/') + QString(200, QLatin1Char('h'));
        QVERIFY(QDir().mkpath(home + "/Documents"));
        const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home.toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home + "/.config").toLocal8Bit());
        setApiUserId(QStringLiteral("deep-user"));
        const QString dir = logDir();
        qvLog(LogName::Info)->print(3, "from a deep home");
        // User and environment are put back before the checks, so a failing check cannot leave
        // them changed for the next test.
        setApiUserId(QString());
        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", oldConfig);
        QVERIFY2(dir.startsWith(home), qPrintable(dir.left(80)));
        QVERIFY(dir.size() > 3700);
        QVERIFY(readAll(dir + "2026/03/01/infoLog.log").endsWith("from a deep home\n"));
    }

    void maskedTokenAndPasswordNeverReachTheFile() {
        QTemporaryDir root;
        const QString token = QStringLiteral("tok-7f3a9c0d2e");
        // The space, the @, the & and the # are percent-encoded in the address below but stand as
        // they are in the body, so masking has to find the password in both forms.
        const QString password = QStringLiteral("p@ss w&rd#1");
        const QString url = QStringLiteral("https://api.example.invalid/login?token=") + token +
                            QStringLiteral("&password=") +
                            QString::fromLatin1(QUrl::toPercentEncoding(password));
        const QString body = QStringLiteral("{\"password\":\"%1\",\"token\":\"%2\"}").arg(password, token);
        FileLogger* log = LoggerRegistry::instance()->getLogger("actLoginInfo", root.path(), 4, false);
        // The secrets are masked one after the other before the text reaches print(), which itself
        // knows nothing of them.
        log->print(3, "[Action] url %s", maskSecret(maskSecret(url, token), password).toUtf8().constData());
        log->print(3, "[Action] body %s", maskSecret(maskSecret(body, token), password).toUtf8().constData());
        QByteArray all;
        // Gathers every file under the root, so a renamed one would be searched as well.
        for (const QString& f : filesUnder(root.path()))
            all += readAll(root.path() + QLatin1Char('/') + f);
        // Shows that the lines were written at all. Without it, the checks for absence would also
        // pass on an empty log.
        QVERIFY(all.contains("token=***"));
        QVERIFY(!all.contains(token.toUtf8()));
        QVERIFY(!all.contains(password.toUtf8()));
        QVERIFY(!all.contains(QUrl::toPercentEncoding(password)));
    }
};

QTEST_GUILESS_MAIN(tst_FileLogger)
#include "tst_FileLogger.moc"
