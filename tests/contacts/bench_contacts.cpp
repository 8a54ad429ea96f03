// By hand: build/tests/bench_contacts [people] [departments]
// On a generated organisation (10 000 people in 500 departments by default), offscreen:
// - the member search typed letter by letter, each keystroke with its popup filled, beside a
//   plain loop matching the same keys over the same users;
// - one comparison pass after 1 % of the people changed in the store, beside DBOrg::loadOrgTree
//   alone and beside its work done in line, and the longest stall of the GUI thread during a pass
//   (QV_BENCH_ROUNDS rounds, default 7).
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cstdio>

#include "BenchOrg.h"
#include "HubFixture.h"
#include "contacts/OrgUpdateCompare.h"
#include "contacts/SearchUserEdit.h"
#include "contacts/SearchUserList.h"

using namespace OrgTestData;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int people = argc > 1 ? atoi(argv[1]) : 10000;
    const int departments = argc > 2 ? atoi(argv[2]) : 500;
    HubFixture f;
    f.answerOrgAtOnce = true;
    if (!f.write(generatedOrg(people, departments))) {
        std::fprintf(stderr, "bench: the store refused the organisation\n");
        return 1;
    }
    Im_UserListManager* hub = f.loaded();
    if (!hub->isInitFinished()) {
        std::fprintf(stderr, "bench: the hub did not load\n");
        return 1;
    }
    std::printf("organisation: %d people, %d departments\n", hub->allUserItems().size(), departments);

    // Search, keystroke by keystroke.
    QWidget host;
    SearchUserEdit edit(QStringLiteral("bench"), QStringLiteral("搜索"), 1, &host);
    host.show();
    const QStringList keys = {"z",       "zh",       "zha", "zhan", "zhang",   "zhangw",
                              "zhangwe", "zhangwei", "zw",  "张",   "user012", "user0123@demo"};
    const int rounds = 21;
    std::printf("%-14s %8s %10s %10s %10s\n", "typed", "matches", "p50 ms", "p95 ms", "plain p95");
    for (const QString& key : keys) {
        QVector<double> typed, plain;
        int matches = 0;
        for (int r = 0; r < rounds; ++r) {
            edit.setText(QString());
            QElapsedTimer t;
            t.start();
            edit.setText(key);
            typed << t.nsecsElapsed() / 1e6;
            matches = edit.popup()->count();
            // The plain loop: the same four fields, nothing else.
            t.restart();
            int n = 0;
            const QString lower = key.toLower();
            for (Im_UserItemData* u : hub->allUserItems())
                n += u->name().contains(key) || u->namePinyin().contains(lower) ||
                     u->nameInitials().contains(lower) || u->email().contains(key);
            plain << t.nsecsElapsed() / 1e6;
            if (n != matches)
                std::fprintf(stderr, "bench: %s: %d in the popup, %d by the plain loop\n", qPrintable(key),
                             matches, n);
        }
        std::printf("%-14s %8d %10.2f %10.2f %10.2f\n", qPrintable(key), matches, percentile(typed, 0.5),
                    percentile(typed, 0.95), percentile(plain, 0.95));
    }
    edit.setText(QString());

    // Comparison after 1 % changed, against loading the tree alone. The changes are written from
    // a thread of their own, as the synchronisation writes them, so that no read finds its pages
    // in the cache of the connection that wrote them. Each change moves a fresh 1 % of the people
    // to the next department. A round times the read alone, the pass's work in line and a pass
    // while the GUI thread sleeps; then it runs one more pass with a 1 ms probe on the GUI thread
    // for its longest stall (the probe's wake-ups cost the pass time of their own, so that pass is
    // not timed).
    QVector<double> ratios, workRatios, stalls;
    int diffs = 0;
    QThread writer;
    writer.start();
    QObject writerCtx;
    writerCtx.moveToThread(&writer);
    const auto moveOnePercent = [&](int offset) {
        QList<DeptMemInfo> moved;
        for (int i = offset % 100; i < people; i += 100) {
            const QString id = QStringLiteral("u%1").arg(i, 5, 10, QLatin1Char('0'));
            moved << mem(id, QStringLiteral("d%1").arg((i + 1 + offset / 100) % departments));
            moved << mem(id, QStringLiteral("d%1").arg((i + offset / 100) % departments), true, true);
        }
        QMetaObject::invokeMethod(
            &writerCtx, [&] { f.write(batch({}, {}, moved)); }, Qt::BlockingQueuedConnection);
    };
    const auto runPass = [&] {
        bool done = false;
        const QMetaObject::Connection c =
            QObject::connect(hub, &Im_UserListManager::sigOrgReloadFinish, [&] { done = true; });
        hub->onOrgReloaded();
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        QObject::disconnect(c);
    };
    const int passRounds = qEnvironmentVariableIntValue("QV_BENCH_ROUNDS") > 0
                               ? qEnvironmentVariableIntValue("QV_BENCH_ROUNDS")
                               : 7;
    for (int round = 0; round < passRounds; ++round) {
        // Each read is timed as the first one on its connection after a write of its own (the
        // first read after a write reloads the connection's page cache): the read alone and the
        // pass's work done in line (snapshot, read, comparison) on the GUI thread's connection,
        // the threaded pass on its own. The work in line shows what comparing costs without the
        // thread hand-overs.
        QElapsedTimer t;
        moveOnePercent(4 * round);
        t.start();
        {
            QList<DeptInfo> d;
            QList<PersonInfo> p;
            DeptMemHash m;
            f.store->loadOrgTree(d, p, m);
        }
        const double load = t.nsecsElapsed() / 1e6;
        moveOnePercent(4 * round + 1);
        t.restart();
        {
            const OrgUpdateCompare::Snapshot snap =
                OrgUpdateCompare::takeSnapshot(hub->allUserItems(), hub->allDeptItems());
            QList<DeptInfo> d;
            QList<PersonInfo> p;
            DeptMemHash m;
            f.store->loadOrgTree(d, p, m);
            diffs = OrgUpdateCompare::compare(snap, d, p, m).size();
        }
        const double work = t.nsecsElapsed() / 1e6;
        moveOnePercent(4 * round + 2);
        t.restart();
        runPass();
        const double compare = t.nsecsElapsed() / 1e6;

        moveOnePercent(4 * round + 3);
        double longest = 0;
        QElapsedTimer tick;
        tick.start();
        QTimer probe;
        probe.setInterval(1);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            longest = qMax(longest, tick.nsecsElapsed() / 1e6);
            tick.restart();
        });
        probe.start();
        runPass();
        probe.stop();
        ratios << compare / load;
        workRatios << work / load;
        stalls << longest;
        std::printf(
            "round %d: loadOrgTree %.1f ms, in line %.1f ms (%.2fx, %d differences), pass %.1f ms (%.2fx),"
            " longest GUI stall %.1f ms\n",
            round, load, work, work / load, diffs, compare, compare / load, longest);
    }
    std::printf("comparison / load: pass median %.2fx, in line %.2fx; longest GUI stall: median %.1f ms, "
                "worst %.1f ms\n",
                percentile(ratios, 0.5), percentile(workRatios, 0.5), percentile(stalls, 0.5),
                percentile(stalls, 1.0));
    writer.quit();
    writer.wait();
    return 0;
}
