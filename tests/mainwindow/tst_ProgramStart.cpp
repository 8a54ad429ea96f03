// Starts the real program offscreen with each scheme switch and checks it keeps running
// (closing windows must not quit it) until it is told to stop.
#include <QProcess>
#include <QTest>

class tst_ProgramStart : public QObject {
    Q_OBJECT
private slots:
    void keepsRunning_data();
    void keepsRunning();
};

void tst_ProgramStart::keepsRunning_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("http") << QStringList{"http"};
    QTest::newRow("https") << QStringList{"https"};
    QTest::newRow("none") << QStringList{};
}

void tst_ProgramStart::keepsRunning() {
    QFETCH(QStringList, args);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(QV_BUILD_DIR "/bin/QuorVane"), args);
    QVERIFY2(p.waitForStarted(5000), qPrintable(p.errorString()));
    QVERIFY2(!p.waitForFinished(1500), p.readAll().constData());
    QCOMPARE(p.state(), QProcess::Running);
    p.terminate();
    QVERIFY(p.waitForFinished(5000));
}

QTEST_GUILESS_MAIN(tst_ProgramStart)
#include "tst_ProgramStart.moc"
