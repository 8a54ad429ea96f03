/*
 * Checks the process-wide session values through their free get and set functions, together with
 * the parsing of the start arguments and the application key kept in the install settings. The
 * values outlive each test function and nothing here resets them, so a test sets what it goes on
 * to read. The exception is setterRules, which also reads some values that no test has set and so
 * pins their defaults. The last test reads and writes one value from two threads at once.
 */
#include "app/AppEntry.h"
#include "app/InstallSettings.h"
#include "app/SessionValues.h"

#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <vector>

class tst_SessionValues : public QObject {
    Q_OBJECT
private slots:
    void schemeArguments_data();
    void schemeArguments();
    void setterRules();
    void defaultHeadBySex_data();
    void defaultHeadBySex();
    void guideAnchorKeepsOnNull();
    void mutedConversationsByType();
    void appKeyFromInstallSettings();
    void requestStringsNeverTorn();
};

void tst_SessionValues::schemeArguments_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("https");
    QTest::newRow("none") << QStringList{} << true;
    QTest::newRow("http") << QStringList{"http"} << false;
    QTest::newRow("https") << QStringList{"https"} << true;
    // The match is exact, so HTTP counts as unknown and the result stays at true, as with no
    // argument.
    QTest::newRow("case differs") << QStringList{"HTTP"} << true;
    // The last known argument wins: this order ends in true, the reverse order in the next row in
    // false.
    QTest::newRow("http then https") << QStringList{"http", "https"} << true;
    QTest::newRow("https then http") << QStringList{"https", "http"} << false;
    QTest::newRow("unknown ignored") << QStringList{"-platform", "offscreen", "http"} << false;
}

void tst_SessionValues::schemeArguments() {
    QFETCH(QStringList, args);
    QFETCH(bool, https);
    // The first entry stands for the program name. The pointers in argv lead into these arrays, so
    // store has to outlive the call.
    std::vector<QByteArray> store{QByteArray("QuorVane")};
    for (const auto& a : args)
        store.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (auto& b : store)
        argv.push_back(b.data());
    QCOMPARE(schemeFromArguments(int(argv.size()), argv.data()), https);
}

void tst_SessionValues::setterRules() {
    setDisappearSecs(9);
    // Zero and negative values are ignored, not stored or clamped: the 9 set before must remain.
    setDisappearSecs(0);
    setDisappearSecs(-3);
    QCOMPARE(getDisappearSecs(), 9);
    setTransferSavePath("/tmp/a");
    setTransferSavePath(QString());
    QCOMPARE(getTransferSavePath(), QString("/tmp/a"));
    QCOMPARE(getCompanyLogo(), QString(":/im/Company.png"));
    QCOMPARE(apiPlatform(), QString("Windows"));
    QVERIFY(isStatusByHand());
    QVERIFY(getTaskUpdateNotice());
}

void tst_SessionValues::defaultHeadBySex_data() {
    QTest::addColumn<int>("sex");
    QTest::addColumn<QString>("head");
    QTest::newRow("0") << 0 << ":/defaultHeadImg/Man.png";
    QTest::newRow("1") << 1 << ":/defaultHeadImg/Woman.png";
    // Only 1 selects the woman's picture; 2 falls back to the man's, as 0 does.
    QTest::newRow("2") << 2 << ":/defaultHeadImg/Man.png";
}

void tst_SessionValues::defaultHeadBySex() {
    QFETCH(int, sex);
    QFETCH(QString, head);
    QCOMPARE(defaultHeadForSex(sex), head);
}

void tst_SessionValues::guideAnchorKeepsOnNull() {
    QWidget w;
    setGuideAnchor2(&w);
    setGuideAnchor2(nullptr);
    QCOMPARE(getGuideAnchor2(), &w);
}

void tst_SessionValues::mutedConversationsByType() {
    setSessionSettings({{"g1", 20001}, {"u1", 10001}});
    QVERIFY(hasSessionSetting("g1", 20001));
    // Id and type must both match: g1 is listed, but under 20001.
    QVERIFY(!hasSessionSetting("g1", 20002));
    QCOMPARE(sessionSettingKey("g1", 20001), QString("g1+20001"));
    removeSessionSetting({"g1", 20001});
    QVERIFY(!hasSessionSetting("g1", 20001));
    addSessionSettings({{"g1", 20002}});
    QVERIFY(hasSessionSetting("g1", 20002));
    // Setting replaces the whole list. u1 came with the first list and was never removed singly,
    // so the empty list must drop it.
    setSessionSettings({});
    QVERIFY(!hasSessionSetting("u1", 10001));
}

void tst_SessionValues::appKeyFromInstallSettings() {
    QTemporaryDir dir;
    const QString file = dir.filePath("QuorVane.ini");
    InstallSettings::setFilePath(file);
    // The file does not exist yet, so the built-in key is returned.
    QCOMPARE(InstallSettings::appKey(), QString(InstallSettings::kDefaultAppKey));
    QCOMPARE(InstallSettings::appKey().size(), 22);
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[app]\nappKey=ABCDEFGHIJKLMNOPQRSTUV\n");
    }
    // The same call now gives the file's key, so the earlier default was not kept. The block above
    // has closed the file, which flushes it to disk.
    QCOMPARE(InstallSettings::appKey(), QString("ABCDEFGHIJKLMNOPQRSTUV"));
    InstallSettings::setFilePath(QString());
}

void tst_SessionValues::requestStringsNeverTorn() {
    const QString a(4096, QLatin1Char('a')), b(4096, QLatin1Char('b'));
    std::atomic<bool> stop{false}, torn{false};
    QThread* reader = QThread::create([&] {
        while (!stop) {
            const QString v = apiCompanyId();
            // Empty is allowed because the reader may run before the first value is set. A mix of
            // both letters would equal neither a nor b.
            if (!v.isEmpty() && v != a && v != b)
                torn = true;
        }
    });
    reader->start();
    for (int i = 0; i < 20000; ++i)
        setApiCompanyId(i % 2 ? a : b);
    stop = true;
    // The thread uses stop, torn, a and b by reference and must have ended before it is deleted.
    reader->wait();
    delete reader;
    QVERIFY(!torn);
}

QTEST_MAIN(tst_SessionValues)
#include "tst_SessionValues.moc"
