/*
 * Tests reading an install's ini file: which port values are accepted, and what is reported when a
 * value or the whole file is bad. Each case writes its own ini, reads it through InstallSettings,
 * then checks the returned value together with what was added to the log or to standard error. The
 * log is compared as text before and after the call, while standard error is redirected to a
 * temporary file in between.
 */
#include "app/FileLogger.h"
#include "app/InstallSettings.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <unistd.h>

namespace {

// Joins every infoLog.log found under the directory, at any depth. Callers take its size before a
// call and cut that many bytes off afterwards, which holds as long as new lines land at the end of
// the joined text.
QByteArray preLoginLog() {
    QByteArray all;
    QDirIterator it(logBeforeLoginDir(), {"infoLog.log"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            all += f.readAll();
    }
    return all;
}

// Standard error of the calls made while it lives.
class StderrCapture {
public:
    StderrCapture() {
        m_file.open();
        // Flushed before descriptor 2 is switched, so text buffered earlier goes to the real
        // standard error and not into the capture.
        std::fflush(stderr);
        m_saved = ::dup(2);
        ::dup2(m_file.handle(), 2);
    }
    // Call it once: it puts the real standard error back and closes the saved descriptor.
    QByteArray take() {
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
        // Descriptor 2 shared this file's offset, so the writes left it at the end.
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};

} // namespace

class tst_InstallSettings : public QObject {
    Q_OBJECT
private slots:
    // Runs before every data row, so the counter gives each row a new path and no row reads
    // another's file.
    void init() {
        setApiUserId(QString());
        m_ini = m_dir.filePath(QStringLiteral("install-%1.ini").arg(++m_files));
        InstallSettings::setFilePath(m_ini);
    }
    void cleanupTestCase() { InstallSettings::setFilePath(QString()); }

    void portsOutsideTheRangeAreRefused_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("refused");
        QTest::newRow("usual") << QByteArray("msgPort=20102") << 20102 << false;
        QTest::newRow("lowest") << QByteArray("msgPort=1") << 1 << false;
        QTest::newRow("highest") << QByteArray("msgPort=65535") << 65535 << false;
        // A missing key yields the default silently, unlike the empty value in the last row, which
        // is refused and logged.
        QTest::newRow("no key") << QByteArray("other=1") << 17000 << false;
        // 85638 used to become 20102 (cut to 16 bits) while the log showed 85638.
        QTest::newRow("above the range") << QByteArray("msgPort=85638") << 17000 << true;
        QTest::newRow("one above") << QByteArray("msgPort=65536") << 17000 << true;
        QTest::newRow("zero") << QByteArray("msgPort=0") << 17000 << true;
        // Cut to 16 unsigned bits, -80 would be 65456 and look like a valid port.
        QTest::newRow("negative") << QByteArray("msgPort=-80") << 17000 << true;
        // Too large even for 64 bits, so the conversion to a number fails before any range could
        // be compared.
        QTest::newRow("huge") << QByteArray("msgPort=99999999999999999999") << 17000 << true;
        QTest::newRow("not a number") << QByteArray("msgPort=http") << 17000 << true;
        QTest::newRow("number and text") << QByteArray("msgPort=443x") << 17000 << true;
        QTest::newRow("fraction") << QByteArray("msgPort=80.5") << 17000 << true;
        QTest::newRow("empty") << QByteArray("msgPort=") << 17000 << true;
    }
    void portsOutsideTheRangeAreRefused() {
        QFETCH(QByteArray, line);
        QFETCH(int, port);
        QFETCH(bool, refused);
        QFile f(m_ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[server]\n" + line + "\n");
        f.close();
        const QByteArray before = preLoginLog();
        QCOMPARE(InstallSettings::port(QStringLiteral("server/msgPort"), 17000), port);
        const QByteArray added = preLoginLog().mid(before.size());
        if (refused)
            QVERIFY2(added.contains("server/" + line + " refused"), added.constData());
        else
            QCOMPARE(added, QByteArray());
    }

    void unparsableFileIsSaidOnce_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("section never closed") << QByteArray("[server\nmsgPort=20102\n");
        QTest::newRow("later section never closed") << QByteArray("[server]\nmsgPort=20102\n[app\n");
    }
    void unparsableFileIsSaidOnce() {
        QFETCH(QByteArray, content);
        QFile f(m_ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        const QByteArray before = preLoginLog();
        StderrCapture err;
        // Neither row's file has msgHost, so the default is expected. Three reads in a row must
        // still give one complaint.
        const QString host =
            InstallSettings::text(QStringLiteral("server/msgHost"), QStringLiteral("im.default"));
        InstallSettings::port(QStringLiteral("server/msgPort"), 17000);
        InstallSettings::appKey();
        // Taken before the checks, because a failing one returns from the function at once.
        const QByteArray said = err.take();
        QCOMPARE(host, QStringLiteral("im.default"));
        QCOMPARE(said.count(m_ini.toLocal8Bit()), 1);
        QVERIFY(said.endsWith('\n'));
        QCOMPARE(preLoginLog().mid(before.size()).count("cannot be parsed"), 1);
    }

    void soundFileSaysNothing() {
        QFile f(m_ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[server]\nmsgHost=127.0.0.1\n");
        f.close();
        StderrCapture err;
        QCOMPARE(InstallSettings::text(QStringLiteral("server/msgHost"), QString()),
                 QStringLiteral("127.0.0.1"));
        QCOMPARE(err.take(), QByteArray());
    }

private:
    QTemporaryDir m_dir;
    QString m_ini;
    int m_files = 0;
};

QTEST_GUILESS_MAIN(tst_InstallSettings)
#include "tst_InstallSettings.moc"
