// Starts the real program on an X server and looks at what it has mapped at the login window:
// the GL driver stack (driver, its compiler) must not be loaded by a client that never draws
// with OpenGL.
#include <QFile>
#include <QProcess>
#include <QTest>

class tst_StartFootprint : public QObject {
    Q_OBJECT
private slots:
    void noGlDriverAtLogin();
};

void tst_StartFootprint::noGlDriverAtLogin() {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_XCB_GL_INTEGRATION"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(QV_BUILD_DIR "/bin/QuorVane"), {QStringLiteral("http")});
    QVERIFY2(p.waitForStarted(5000), qPrintable(p.errorString()));
    QVERIFY2(!p.waitForFinished(3000), p.readAll().constData());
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
    for (const char* lib : {"/dri/", "libLLVM", "libGLX_mesa", "libgallium"})
        QVERIFY2(!mapped.contains(lib), lib);
    QVERIFY(mapped.contains("libQt5Widgets"));
}

QTEST_GUILESS_MAIN(tst_StartFootprint)
#include "tst_StartFootprint.moc"
