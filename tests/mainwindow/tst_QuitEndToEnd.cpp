// The real program, signed in by itself from a remembered account, has its main window closed the
// way a window manager closes it; the process must log out, keep what the session changed and end
// cleanly.
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSettings>
#include <QTest>
#include <QX11Info>

#include <limits>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include "app/InstallSettings.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "org/DBOrg.h"
#include "storage/DBManager.h"
#include "storage/DBUsers.h"
#include "tests/support/TestStores.h"
#include "tests/support/ThreadSchedStats.h"
#include "tests/support/localservice/DemoServiceProcess.h"

namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    return a;
}

QByteArray windowName(xcb_connection_t* c, xcb_window_t w) {
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, atom(c, "_NET_WM_NAME"), utf8, 0, 256), nullptr);
    QByteArray name;
    if (r && xcb_get_property_value_length(r) > 0)
        name =
            QByteArray(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
    free(r);
    return name;
}

// A mapped top-level window of that title at least as wide as `minWidth`.
xcb_window_t findWindow(const QByteArray& title, int minWidth) {
    xcb_connection_t* c = QX11Info::connection();
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(c, xcb_query_tree(c, QX11Info::appRootWindow()), nullptr);
    if (!tree)
        return XCB_WINDOW_NONE;
    xcb_window_t found = XCB_WINDOW_NONE;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && found == XCB_WINDOW_NONE; ++i) {
        xcb_get_window_attributes_reply_t* attrs =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr);
        xcb_get_geometry_reply_t* geo = xcb_get_geometry_reply(c, xcb_get_geometry(c, children[i]), nullptr);
        if (attrs && geo && attrs->map_state == XCB_MAP_STATE_VIEWABLE && geo->width >= minWidth &&
            windowName(c, children[i]) == title)
            found = children[i];
        free(attrs);
        free(geo);
    }
    free(tree);
    return found;
}

// What a window manager sends when the user clicks the close button.
void sendDeleteWindow(xcb_window_t w) {
    xcb_connection_t* c = QX11Info::connection();
    xcb_client_message_event_t ev = {};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = w;
    ev.type = atom(c, "WM_PROTOCOLS");
    ev.data.data32[0] = atom(c, "WM_DELETE_WINDOW");
    ev.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
    xcb_flush(c);
}

// Processes whose parent is `pid`.
QList<qint64> childrenOf(qint64 pid) {
    QList<qint64> kids;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numeric = false;
        const qint64 id = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(id));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // The command name may hold spaces and brackets: the fields start after the last ')'.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1).toLongLong() == pid)
            kids << id;
    }
    return kids;
}

QString findFile(const QString& dir, const QString& name) {
    QDirIterator it(dir, {name}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

QStringList lines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (!l.trimmed().isEmpty())
            out << QString::fromUtf8(l);
    return out;
}

} // namespace

class tst_QuitEndToEnd : public QObject {
    Q_OBJECT
    TestStores m_stores;
    DemoServiceProcess m_service;
    QString m_settings;

    // Starts the program with lina remembered for auto-login and waits until it is signed in and
    // quiet: the main window (titled with the company's name once signed in) and the info log.
    void startSignedIn(QProcess& program, xcb_window_t& main, QString& infoLog) {
        const QString linaId = QStringLiteral("u-0002");
        DBUserInfo lina;
        lina.loginId = QStringLiteral("lina");
        lina.userId = linaId;
        lina.name = QStringLiteral("李娜");
        lina.password = QStringLiteral("Demo@2026");
        lina.isSavePassword = true;
        lina.isAutoLogin = true;
        lina.loginTime = QDateTime::currentDateTime().toString(Qt::TextDate);
        QVERIFY(DBManager::instance()->userDb()->saveUser(lina));
        setApiUserId(linaId);
        setUserId(linaId);
        QVERIFY(!userFilePath(1).isEmpty());
        // Closing the window quits instead of hiding it.
        QSettings(userFilePath(1), QSettings::IniFormat).setValue(QStringLiteral("offplatedisplay"), true);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QV_INSTALL_SETTINGS"), m_settings);
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(QV_BUILD_DIR "/bin/QuorVane"), {QStringLiteral("http")});
        QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(
            (main = findWindow(QByteArrayLiteral("星河协同科技有限公司"), 800)) != XCB_WINDOW_NONE, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!(infoLog = findFile(logDir(), QStringLiteral("infoLog.log"))).isEmpty(),
                                 10000);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(DBManager::instance()->perUserDbPath(DBFile::Org)), 10000);
        // The first synchronisation of the demo history runs a while; quiet means the log has
        // not grown for 1.5 s.
        QElapsedTimer quiet;
        quiet.start();
        for (qint64 size = -1, waited = 0; waited < 20000; waited += 250) {
            QTest::qWait(250);
            const qint64 now = QFileInfo(infoLog).size();
            if (now != size)
                quiet.restart();
            size = now;
            if (quiet.elapsed() >= 1500)
                break;
        }
        QCOMPARE(program.state(), QProcess::Running);
    }

    // CPU seconds of each thread ("name tid" → seconds).
    static QMap<QString, double> threadSeconds(qint64 pid) {
        QMap<QString, double> out;
        const QString dir = QStringLiteral("/proc/%1/task").arg(pid);
        for (const QString& tid : QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile comm(dir + QLatin1Char('/') + tid + QStringLiteral("/comm"));
            if (comm.open(QIODevice::ReadOnly))
                out.insert(QString::fromUtf8(comm.readAll().trimmed()) + QLatin1Char(' ') + tid,
                           statSeconds(dir + QLatin1Char('/') + tid + QStringLiteral("/stat")));
        }
        return out;
    }

    static double cpuSeconds(qint64 pid) { return statSeconds(QStringLiteral("/proc/%1/stat").arg(pid)); }

    // Times each thread has been run on a processor ("name tid" → count, the third field of its
    // schedstat): every wake-up of a sleeping thread counts once.
    static QMap<QString, qint64> threadWakeUps(qint64 pid) {
        QMap<QString, qint64> out;
        const QMap<QString, ThreadSchedStat> stats =
            threadSchedStats(QStringLiteral("/proc/%1/task").arg(pid));
        for (auto it = stats.cbegin(); it != stats.cend(); ++it)
            out.insert(it.key(), it.value().runs);
        return out;
    }

    static double statSeconds(const QString& path) {
        QFile stat(path);
        if (!stat.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> f = text.mid(text.lastIndexOf(')') + 2).split(' ');
        // utime and stime are fields 14 and 15 of the whole line.
        return f.size() > 12 ? (f.at(11).toDouble() + f.at(12).toDouble()) / double(sysconf(_SC_CLK_TCK))
                             : -1;
    }

private slots:
    void initTestCase() {
        QVERIFY2(QX11Info::isPlatformX11(), "needs an X server");
        // The scripted colleague stays silent: nothing but the client itself may wake it.
        m_settings = m_service.start(qEnvironmentVariable("QV_TEST_TMP", QDir::tempPath()) +
                                         QStringLiteral("/service"),
                                     {QStringLiteral("--quiet-peer")});
        QVERIFY2(!m_settings.isEmpty(), qPrintable(m_service.error()));
        InstallSettings::setFilePath(m_settings);
        // Whatever the program leaves running when it ends becomes ours, so it can be seen.
        QCOMPARE(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    }
    void cleanupTestCase() { m_service.stop(); }

    void closingTheWindowQuitsCleanly() {
        QProcess program;
        xcb_window_t main = XCB_WINDOW_NONE;
        QString infoLog;
        startSignedIn(program, main, infoLog);
        if (QTest::currentTestFailed())
            return;
        const QString settingsFile = userFilePath(1);

        QElapsedTimer quitting;
        quitting.start();
        sendDeleteWindow(main);
        QVERIFY2(program.waitForFinished(10000), "the program did not end");
        const qint64 took = quitting.elapsed();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(took < 2000, qPrintable(QStringLiteral("quitting took %1 ms").arg(took)));
        qInfo("quit to exit: %lld ms", took);
        QTest::qWait(200); // orphans, if any, reach this process
        QList<qint64> left = childrenOf(QCoreApplication::applicationPid());
        left.removeAll(m_service.processId());
        QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("left running: %1").arg(left.size())));

        QSettings settings(settingsFile, QSettings::IniFormat);
        QCOMPARE(settings.value(QStringLiteral("navigationSplitterSizes")).toList().size(), 2);
        QVERIFY(!settings.value(QStringLiteral("OperatePanelItemOrder")).toString().isEmpty());
        QHash<QString, bool> open;
        QVERIFY(DBManager::instance()->orgDb()->getDeptOpenStates(open));
        QVERIFY(open.contains(QStringLiteral("d-0001")));

        // The log-out was answered, then the release ran; after its line come only the lines
        // the messaging engine writes while it is taken down.
        const QStringList info = lines(infoLog);
        int loggedOut = -1, released = -1;
        for (int k = 0; k < info.size(); ++k) {
            if (info.at(k).contains(QStringLiteral("on_LogOut *****")))
                loggedOut = k;
            if (info.at(k).contains(QStringLiteral("]quit *****************************************")))
                released = k;
        }
        const QString tail = info.mid(qMax(0, info.size() - 8)).join(QLatin1Char('\n'));
        QVERIFY2(loggedOut >= 0 && released > loggedOut, qPrintable(tail));
        for (int k = released + 1; k < info.size(); ++k)
            QVERIFY2(info.at(k).contains(QStringLiteral("[Zul] ")), qPrintable(tail));
    }

    // By hand (QV_IDLE_SECONDS=60): the CPU the signed-in, quiet client uses while nothing happens.
    void idleCpu() {
        const int seconds = qEnvironmentVariableIntValue("QV_IDLE_SECONDS");
        if (seconds <= 0)
            QSKIP("set QV_IDLE_SECONDS to measure");
        QProcess program;
        xcb_window_t main = XCB_WINDOW_NONE;
        QString infoLog;
        startSignedIn(program, main, infoLog);
        if (QTest::currentTestFailed())
            return;
        // What the first synchronisation left to do (pooled threads ending, the web views'
        // collectors) is not idle cost.
        QTest::qWait(15000);
        const double before = cpuSeconds(program.processId());
        const QMap<QString, double> threadsBefore = threadSeconds(program.processId());
        const QMap<QString, qint64> wakesBefore = threadWakeUps(program.processId());
        const int logLines = lines(infoLog).size();
        QElapsedTimer wall;
        wall.start();
        QTest::qWait(seconds * 1000);
        const double used = cpuSeconds(program.processId()) - before;
        qInfo("idle: %.2f s of CPU in %.1f s, %.3f %% of a core", used, wall.elapsed() / 1000.0,
              100.0 * used / (wall.elapsed() / 1000.0));
        const QMap<QString, double> threadsAfter = threadSeconds(program.processId());
        const QMap<QString, qint64> wakesAfter = threadWakeUps(program.processId());
        for (auto it = wakesAfter.cbegin(); it != wakesAfter.cend(); ++it)
            if (it.value() > wakesBefore.value(it.key()))
                qInfo("  %s: %.2f s, %lld wake-ups", qPrintable(it.key()),
                      threadsAfter.value(it.key()) - threadsBefore.value(it.key()),
                      it.value() - wakesBefore.value(it.key()));
        // What woke the client, as far as it says.
        for (const QString& line : lines(infoLog).mid(logLines).mid(0, 40))
            qInfo("  %s", qPrintable(line.left(160)));
        sendDeleteWindow(main);
        QVERIFY(program.waitForFinished(10000));
    }

    // A signed-in client left alone sleeps until its next server poll: no timer of the windows
    // (a loading animation, a retry for a missing file) and no thread of its own event loops
    // may keep waking it. One-off work (a reminder request, a collection of the web views'
    // script heaps, the engine's heartbeat every 20 s) wakes a thread now and then, so each
    // thread is judged by its quietest of four 5 s windows: anything polling once a second or
    // faster wakes at least five times in every one of them.
    void threadsSleepWhileIdle() {
        QProcess program;
        xcb_window_t main = XCB_WINDOW_NONE;
        QString infoLog;
        startSignedIn(program, main, infoLog);
        if (QTest::currentTestFailed())
            return;
        const qint64 pid = program.processId();
        // Pooled threads of the first synchronisation wind down first.
        QTest::qWait(3000);
        // Four windows: a thread that polls wakes in every one; a heartbeat or a timer of a few
        // seconds leaves some window quiet.
        constexpr int kWindowMs = 2500;
        QList<QMap<QString, qint64>> samples{threadWakeUps(pid)};
        for (int k = 0; k < 4; ++k) {
            QTest::qWait(kWindowMs);
            samples << threadWakeUps(pid);
        }
        sendDeleteWindow(main);
        QVERIFY(program.waitForFinished(10000));
        // Every thread is judged, those of our own workers too: a worker that polls instead of
        // waiting on its socket or a condition shows here as tens of wake-ups a window.
        QStringList busy;
        for (auto it = samples.last().cbegin(); it != samples.last().cend(); ++it) {
            qint64 quietest = std::numeric_limits<qint64>::max();
            QStringList counts;
            for (int k = 1; k < samples.size(); ++k) {
                const qint64 wakes = samples.at(k).value(it.key()) - samples.at(k - 1).value(it.key());
                quietest = qMin(quietest, wakes);
                counts << QString::number(wakes);
            }
            if (quietest > 1)
                busy << QStringLiteral("%1 woke %2 times in %3 ms windows")
                            .arg(it.key(), counts.join(QLatin1Char('/')), QString::number(kWindowMs));
        }
        QVERIFY2(busy.isEmpty(), qPrintable(busy.join(QStringLiteral("; "))));
    }

    // Runs last: the service goes away first, so the log-out has no one to answer it.
    void quittingWithoutTheServer() {
        QProcess program;
        xcb_window_t main = XCB_WINDOW_NONE;
        QString infoLog;
        startSignedIn(program, main, infoLog);
        if (QTest::currentTestFailed())
            return;
        m_service.stop();
        QTest::qWait(300); // the engine sees its connection go
        QElapsedTimer quitting;
        quitting.start();
        sendDeleteWindow(main);
        // At the most the log-out's own time-out of 5 s.
        QVERIFY2(program.waitForFinished(8000), "the program did not end");
        const qint64 took = quitting.elapsed();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(took < 6000, qPrintable(QStringLiteral("quitting took %1 ms").arg(took)));
        qInfo("quit to exit without the server: %lld ms", took);
        const QStringList info = lines(infoLog);
        QVERIFY(!info.filter(QStringLiteral("]quit *****************************************")).isEmpty());
    }
};

QTEST_MAIN(tst_QuitEndToEnd)
#include "tst_QuitEndToEnd.moc"
