// Starts the real program on an X server and looks at what it has mapped at the login window:
// the GL driver stack (driver, its compiler) must not be loaded by a client that never draws
// with OpenGL, and the web engine (with what only it needs) and the sound stack not before a
// user has signed in; they come with the program's module, loaded at sign-in.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Why a program ended before it should have: its exit, what it printed and any crash report it
// left in the test's home.
static QByteArray whyItEnded(QProcess& p) {
    QByteArray why = p.exitStatus() == QProcess::CrashExit ? "crashed" : "exited";
    why += " with " + QByteArray::number(p.exitCode()) + "; output: " + p.readAll();
    QDirIterator it(QDir::homePath(), {QStringLiteral("crash-*.txt")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile report(it.next());
        if (report.open(QIODevice::ReadOnly))
            why += "\n" + report.fileName().toUtf8() + ":\n" + report.readAll();
    }
    return why;
}

class tst_StartFootprint : public QObject {
    Q_OBJECT
private slots:
    void nothingUnneededMappedAtLogin_data();
    void nothingUnneededMappedAtLogin();
    void missingModuleIsSaid();
};

void tst_StartFootprint::nothingUnneededMappedAtLogin_data() {
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("GL driver") << QStringList{"/dri/", "libLLVM", "libGLX_mesa", "libgallium"};
    QTest::newRow("web engine") << QStringList{"libQt5WebKit", "quorvane-workplace", "libQt5Qml",
                                               "libgstreamer"};
    // The notice sounds play for a signed-in user only: Qt Multimedia and the sound server's
    // libraries come with the module.
    QTest::newRow("sound stack") << QStringList{"libQt5Multimedia", "libpulse",  "libsndfile",
                                                "libasound",        "libvorbis", "libFLAC"};
}

void tst_StartFootprint::nothingUnneededMappedAtLogin() {
    QFETCH(QStringList, absent);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_XCB_GL_INTEGRATION"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(QV_BUILD_DIR "/bin/QuorVane"), {QStringLiteral("http")});
    QVERIFY2(p.waitForStarted(5000), qPrintable(p.errorString()));
    QVERIFY2(!p.waitForFinished(3000), whyItEnded(p).constData());
    const QString proc = QStringLiteral("/proc/%1/").arg(p.processId());
    QFile maps(proc + QStringLiteral("maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    QFile status(proc + QStringLiteral("status"));
    QVERIFY(status.open(QIODevice::ReadOnly));
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS"))
            qInfo("%s", line.simplified().constData());
    p.terminate();
    QVERIFY(p.waitForFinished(5000));
    for (const QString& lib : absent)
        QVERIFY2(!mapped.contains(lib.toUtf8()), qPrintable(lib));
    QVERIFY(mapped.contains("libQt5Widgets"));
}

// A program without its module says so at once, before any window asks for a password.
void tst_StartFootprint::missingModuleIsSaid() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString program = dir.filePath(QStringLiteral("QuorVane"));
    QVERIFY(QFile::copy(QStringLiteral(QV_BUILD_DIR "/bin/QuorVane"), program));
    QVERIFY(QFile::copy(QStringLiteral(QV_BUILD_DIR "/bin/Config.xml"),
                        dir.filePath(QStringLiteral("Config.xml"))));
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(program, {QStringLiteral("http")});
    QVERIFY2(p.waitForStarted(5000), qPrintable(p.errorString()));
    QByteArray err;
    QTRY_VERIFY_WITH_TIMEOUT((err += p.readAllStandardError()).contains("quorvane-workplace.so"), 5000);
    QVERIFY2(err.contains("cannot load " + QDir::toNativeSeparators(dir.path()).toUtf8()), err.constData());
    // The message box waits for the user; the program has no other window.
    p.kill();
    QVERIFY(p.waitForFinished(5000));
}

QTEST_GUILESS_MAIN(tst_StartFootprint)
#include "tst_StartFootprint.moc"
