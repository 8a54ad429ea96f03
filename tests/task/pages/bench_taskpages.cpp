// By hand: the detail page of a task with 200 comments and 50 children in an encrypted store
// (showTask to the last page function, to the page painted, and the next 50 comments), and the
// diagram file of a 2 000-task tree against the library's reading of that file. Pairs are run
// interleaved; medians are printed. Run offscreen: bench_taskpages [-runs N] [-diagram] (the
// diagram part alone, for a profiler).

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWebFrame>

#include <algorithm>

#include "app/SessionValues.h"
#include "diagram/DragDropModel.h"
#include "login/ActUserGetAllMgr.h"
#include "pages/WorkHtmlJSMaker.h"
#include "storage/DBManager.h"
#include "task/pages/TaskDetailPageItem.h"
#include "task/pages/diagram/QuorLoadWorker.h"
#include "task/store/DBTask.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/FakeContactPersons.h"
#include "tests/support/TestStores.h"
#include "web/WebOrigin.h"

namespace {
// Takes its samples by value, so sorting leaves the caller's run order alone. An even count gives
// the upper of the two middle values: four samples give the third smallest. No samples give 0.
double median(QVector<double> v) {
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

// A task without a parent gets kind 3 and a child gets 0. By the detail page's tests, kind 3 lists
// the task's own children, so the 50 children are part of what is timed.
TaskDetailInfo benchTask(const QString& id, const QString& parent, int i) {
    TaskDetailInfo t;
    t.uuid = id;
    t.showId = QStringLiteral("T%1").arg(1000 + i);
    t.name = QStringLiteral("任务 %1").arg(i);
    t.detail = QStringLiteral("<p>说明 <b>%1</b></p>").arg(i);
    t.compId = QStringLiteral("c1");
    t.status = QStringLiteral("RUNNING");
    t.creatorId = QStringLiteral("u-me");
    t.managerId = QStringLiteral("u-me");
    t.parentUuid = parent;
    t.groupType = parent.isEmpty() ? 3 : 0;
    t.version = 1;
    // The minus binds before the remainder, and a C++ remainder keeps the sign of its left side: i
    // = 50 gives 50 days ago, i = 301 gives one day ago.
    t.createDate = QDateTime::currentDateTime().addDays(-i % 300);
    t.planEndDate = QDateTime::currentDateTime().addDays(i % 30);
    return t;
}

void benchDetail(QApplication& app, UserStoreSource& stores, DBTask* store, const WebViewDeps& webViews,
                 ContactPersons& people, int runs) {
    // Two tasks with 200 comments and 50 children each, shown in turn.
    QList<TaskCmmtInfo> comments;
    for (const QString& id : {QStringLiteral("big1"), QStringLiteral("big2")}) {
        TaskDetailInfo t = benchTask(id, QString(), 0);
        // Must match the 200 comments stored below. In tst_TaskDetailPage a store holding fewer
        // comments than this count makes the page ask the server, and the timing would then
        // include a request.
        t.commentTimes = 200;
        store->addOrUpdateTask(t);
        for (int i = 0; i < 50; ++i)
            store->addOrUpdateTask(benchTask(id + QStringLiteral("-c%1").arg(i), id, i + 1));
        for (int i = 0; i < 200; ++i) {
            TaskCmmtInfo c;
            c.uuid = id + QStringLiteral("-m%1").arg(i);
            c.subjectId = id;
            c.creatorId = QStringLiteral("u-%1").arg(i % 7);
            c.creatorName = QStringLiteral("同事%1").arg(i % 7);
            c.content = QStringLiteral("<p>第 %1 条评论，<b>进度</b>正常。</p>").arg(i);
            c.createDate = QDateTime::currentDateTime().addSecs(-i * 60);
            c.version = i + 1;
            comments << c;
        }
    }
    store->addTaskComments(comments);

    TaskDetailPageItem page(webViews, people, stores);
    page.resize(900, 1200);
    page.show();
    page.loadPage(2, QString());
    QElapsedTimer wait;
    wait.start();
    while (!page.isLoaded() && wait.elapsed() < 10000)
        app.processEvents(QEventLoop::AllEvents, 50);
    qint64 lastCall = 0;
    QElapsedTimer clock;
    // Stands between the item and the web page: it passes each call on to the real page and notes
    // the time once the call has returned. As lastCall is overwritten each time, it holds the end
    // of the last page function when the queries are done.
    page.setFakePage([&](const QString& fn, const QString& arg) {
        const QVariant r = fn == QLatin1String("eval") ? page.evaluateJs(arg) : page.callJsFunction(fn, arg);
        lastCall = clock.nsecsElapsed();
        return r;
    });
    QVector<double> toLast, toPaint, nextPage;
    for (int run = 0; run < runs; ++run) {
        // Alternating makes each run a switch to a task other than the one on show.
        const QString id = run % 2 ? QStringLiteral("big2") : QStringLiteral("big1");
        clock.start();
        page.showTask(id);
        while (page.pendingQueryCount() > 0)
            app.processEvents();
        toLast << lastCall / 1e6;
        // repaint() paints before it returns, unlike update(), so the next reading includes the
        // painting.
        page.repaint();
        toPaint << clock.nsecsElapsed() / 1e6;
        clock.start();
        page.slotTaskCommentScrollLoad(QString(), 50);
        while (page.pendingQueryCount() > 0)
            app.processEvents();
        page.repaint();
        nextPage << clock.nsecsElapsed() / 1e6;
    }
    std::printf("detail, 200 comments and 50 children: to the last page function %.1f ms, painted %.1f ms; "
                "next 50 comments %.1f ms (medians of %d)\n",
                median(toLast), median(toPaint), median(nextPage), runs);
}

void benchDiagram(UserStoreSource& stores, const QString& folder, int runs) {
    // The diagram file of 2 000 tasks (ten levels of fan-out) against reading it back.
    QList<TaskTreeNode> records;
    for (int i = 0; i < 2000; ++i) {
        TaskTreeNode n;
        n.uuid = QStringLiteral("n%1").arg(i);
        // The first 20 are roots and later ones hang five to a parent: n20 to n24 under n0, n25 to
        // n29 under n1, and n1999 under n395.
        n.pid = i < 20 ? QString() : QStringLiteral("n%1").arg((i - 20) / 5);
        n.title = QStringLiteral("任务 %1").arg(i);
        n.statusText = QStringLiteral("RUNNING");
        n.creatorId = QStringLiteral("u-me");
        // As the store's range query gives them.
        n.createDate = QDateTime::currentDateTimeUtc();
        n.planEndDate = QDateTime::currentDateTimeUtc();
        records.prepend(n); // children before their parents: the worst order for nesting passes
    }
    const QString path = QDir(folder).filePath(QStringLiteral("taskTree.json"));
    QVector<double> ratios, buildMs, readMs, arrangeMs, textMs, writeMs;
    for (int run = 0; run < runs; ++run) {
        // Never started: it is here for its generation number. writeFile() refuses a generation
        // older than one already written, so each run takes a fresh one.
        QuorLoadWorker gen(QDateTime(), QDateTime(), 0, stores);
        QElapsedTimer t;
        // One clock runs through the three stages, so the stage times are differences of readings:
        // text is written minus arranged, file is built minus written.
        t.start();
        const TaskTreeNode head =
            QuorLoadWorker::headNode(QStringLiteral("我"), QuorLoadWorker::arrange(records, "u-me", {}));
        const qint64 arranged = t.nsecsElapsed();
        const QByteArray text = QuorLoadWorker::fileText(head);
        const qint64 written = t.nsecsElapsed();
        QuorLoadWorker::writeFile(path, text, gen.generation());
        const qint64 built = t.nsecsElapsed();
        DragDropModel model;
        // Restarted after the model is constructed, so that reading alone is timed. The file must
        // have been written first, since it is what the model loads.
        t.start();
        model.loadQuorFromFile(path);
        const double read = t.nsecsElapsed() / 1e6;
        arrangeMs << arranged / 1e6;
        textMs << (written - arranged) / 1e6;
        writeMs << (built - written) / 1e6;
        buildMs << built / 1e6;
        readMs << read;
        // The ratio is taken within a pair, so a slow spell of the machine touches both sides; its
        // median need not equal the quotient of the two printed medians.
        ratios << built / 1e6 / read;
    }
    std::printf("diagram file of 2000 tasks: built %.1f ms (arranged %.1f, text %.1f, file %.1f), read by "
                "the library %.1f ms, ratio %.2f (median of %d pairs)\n",
                median(buildMs), median(arrangeMs), median(textMs), median(writeMs), median(readMs),
                median(ratios), runs);
}

} // namespace

int main(int argc, char** argv) {
    // Has to come before QApplication, whose constructor picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestStores stores;
    // The page views hand their requests to a real bridge, as in the workplace.
    WorkHtmlJSMaker dispatchers;
    int runs = 15;
    const int at = app.arguments().indexOf(QStringLiteral("-runs"));
    // Index 0 is the program name, hence above 0; a -runs without a value keeps 15. A value that
    // is no number becomes 0, and then the loops are skipped and the medians print as 0.
    if (at > 0 && at + 1 < app.arguments().size())
        runs = app.arguments().at(at + 1).toInt();
    const bool diagramOnly = app.arguments().contains(QStringLiteral("-diagram"));
    QTemporaryDir dir;
    pointClientAt(dir.path(), QStringLiteral("127.0.0.1:9"));
    setUserId(QStringLiteral("u-me"));
    setApiUserId(QStringLiteral("u-me"));
    setViewedUserId(QStringLiteral("u-me"));
    WebOrigin::setProgramDirForTest(QStringLiteral(QV_BUILD_DIR "/bin"));
    FakeContactPersons people; // everybody known locally, without a superior
    people.everyoneKnown = true;
    if (!diagramOnly)
        benchDetail(app, stores, DBManager::instance()->taskDb(), WebViewDeps{&dispatchers}, people, runs);
    benchDiagram(stores, dir.path(), runs);
    return 0;
}
