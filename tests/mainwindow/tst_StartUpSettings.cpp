// What the program's start-up really sets on the process and its application object; the
// program itself calls these two functions (tst_ProgramStart checks the process keeps running).
#include "app/AppEntry.h"
#include "app/SessionValues.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QTest>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include <malloc.h>

namespace {
// Heaps the C library's allocator has made in this process so far (malloc_info's <heap> entries).
int heapArenas() {
    char* text = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&text, &size);
    if (!f)
        return -1;
    malloc_info(0, f);
    std::fclose(f);
    const int n = QByteArray(text, int(size)).count("<heap nr=");
    std::free(text);
    return n;
}
} // namespace

class tst_StartUpSettings : public QObject {
    Q_OBJECT
private slots:
    void schemeAndEnvironment_data();
    void schemeAndEnvironment();
    void applicationSettings();
    void threadsShareAFewHeaps();
    void debugLinesStayOff_data();
    void debugLinesStayOff();
};

void tst_StartUpSettings::schemeAndEnvironment_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("https");
    QTest::newRow("none keeps https") << QStringList{} << true;
    QTest::newRow("http") << QStringList{"http"} << false;
    QTest::newRow("last wins") << QStringList{"http", "--x", "https"} << true;
    QTest::newRow("case matters") << QStringList{"HTTP"} << true;
}

void tst_StartUpSettings::schemeAndEnvironment() {
    QFETCH(QStringList, args);
    QFETCH(bool, https);
    setUseHttpsScheme(true);
    std::vector<QByteArray> storage{QByteArray("QuorVane")};
    for (const QString& a : args)
        storage.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& b : storage)
        argv.push_back(b.data());
    const QByteArray tz = qgetenv("TZ");
    qunsetenv("TZ");
    qputenv("QT_XCB_GL_INTEGRATION", "xcb_egl");
    const QByteArray bearer = qgetenv("QT_BEARER_POLL_TIMEOUT");
    qunsetenv("QT_BEARER_POLL_TIMEOUT");
    prepareProcess(int(argv.size()), argv.data());
    QCOMPARE(useHttpsScheme(), https);
    QCOMPARE(qgetenv("TZ"), QByteArray(":/etc/localtime"));
    // A timer takes it without complaint, and it is at least a day.
    bool intervalOk = false;
    const int interval = qEnvironmentVariableIntValue("QT_BEARER_POLL_TIMEOUT", &intervalOk);
    QVERIFY(intervalOk);
    QVERIFY(interval >= 86400000);
    bearer.isNull() ? qunsetenv("QT_BEARER_POLL_TIMEOUT") : qputenv("QT_BEARER_POLL_TIMEOUT", bearer);
    QCOMPARE(qgetenv("QT_XCB_GL_INTEGRATION"), QByteArray("xcb_egl")); // the user's own setting stays
    qputenv("TZ", "UTC");
    prepareProcess(int(argv.size()), argv.data());
    QCOMPARE(qgetenv("TZ"), QByteArray("UTC"));
    tz.isNull() ? qunsetenv("TZ") : qputenv("TZ", tz);
}

void tst_StartUpSettings::applicationSettings() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    QVERIFY(app);
    app->setQuitOnLastWindowClosed(true);
    setUpApplication(*app);
    QVERIFY(!app->quitOnLastWindowClosed());
    QVERIFY(app->styleSheet().contains(QLatin1String("font-family")));
    // Both catalogues answer: Qt's own dialogs and our message boxes speak Chinese.
    QCOMPARE(QCoreApplication::translate("QvMessageBox", "Cancel"), QStringLiteral("取消"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
}

void tst_StartUpSettings::threadsShareAFewHeaps() {
    if (qEnvironmentVariableIsSet("MALLOC_ARENA_MAX"))
        QSKIP("the environment sets the arenas itself");
    const int before = heapArenas();
    QVERIFY(before >= 1);
    char name[] = "QuorVane";
    char* argv[] = {name};
    prepareProcess(1, argv);
    // Eight threads allocating at once, each holding its blocks until all have theirs: without a
    // limit every one of them gets an arena of its own.
    std::atomic<int> holding{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&holding] {
            std::vector<void*> blocks;
            for (int i = 0; i < 1000; ++i)
                blocks.push_back(std::malloc(512));
            ++holding;
            while (holding.load() < 8)
                std::this_thread::yield();
            for (void* b : blocks)
                std::free(b);
        });
    for (std::thread& t : threads)
        t.join();
    const int after = heapArenas();
    QVERIFY2(after <= qMax(kHeapArenas, before),
             qPrintable(QStringLiteral("%1 heaps, %2 before").arg(after).arg(before)));
}

QTEST_MAIN(tst_StartUpSettings)
// A user's terminal shows no developer lines (a line per press in the task diagram), but every
// warning still reaches it.
void tst_StartUpSettings::debugLinesStayOff_data() {
    QTest::addColumn<QString>("category");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<bool>("warning");
    QTest::newRow("diagram") << QStringLiteral("qv.diagram") << false << true;
    QTest::newRow("another of ours") << QStringLiteral("qv.chat.store") << false << true;
    QTest::newRow("plain qDebug") << QStringLiteral("default") << false << true;
    QTest::newRow("Qt's own") << QStringLiteral("qt.network.ssl") << false << true;
}

void tst_StartUpSettings::debugLinesStayOff() {
    QFETCH(QString, category);
    QFETCH(bool, debug);
    QFETCH(bool, warning);
    if (qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
        QSKIP("the environment sets its own rules");
    char name[] = "QuorVane";
    char* argv[] = {name};
    prepareProcess(1, argv);
    const QByteArray latin = category.toLatin1();
    QLoggingCategory probe(latin.constData());
    QLoggingCategory* cat =
        category == QLatin1String("default") ? QLoggingCategory::defaultCategory() : &probe;
    QCOMPARE(cat->isDebugEnabled(), debug);
    QCOMPARE(cat->isWarningEnabled(), warning);
    QVERIFY(cat->isCriticalEnabled());
    QLoggingCategory::setFilterRules(QString());
}

#include "tst_StartUpSettings.moc"
