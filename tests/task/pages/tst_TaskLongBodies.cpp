// Long task descriptions and comments on the real detail page, under an X server: a description
// of one unbroken run (a megabyte of "{", of "<", of one letter, one letter under half a million
// marks) and such comments are shown as their first part with line breaks in their long runs, a
// control adds the rest, and the first screen costs the GUI thread little whatever the length.
// Times are the GUI thread's CPU time. Against a fake page: the bodies are cut on the worker,
// the other fields shown meanwhile, and a cut that comes after its task went is dropped.

#include <QRunnable>
#include <QSemaphore>
#include <QThreadPool>
#include <QtTest>

#include "app/LongBody.h"
#include "pages/WorkHtmlJSMaker.h"
#include "task/pages/TaskBodyCuts.h"
#include "task/pages/TaskDetailPageItem.h"
#include "task/pages/TaskLongBodies.h"
#include "task/store/DBTask.h"
#include "tests/fuzz/FuzzCpuTimer.h"
#include "tests/support/FakeContactPersons.h"
#include "tests/support/HostileBodyRows.h"
#include "tests/support/LongRunShapes.h"
#include "tests/support/ResidentMemory.h"
#include "tests/task/pages/TaskPagesTestEnv.h"

namespace {
// Keeps the one worker of the task pages' cuts busy while it lives, or until released: what a
// slow cut ahead of the page's own does.
class BusyCutWorker {
public:
    BusyCutWorker() {
        TaskBodyCuts::worker().start(QRunnable::create([this] { m_gate.acquire(); }));
    }
    ~BusyCutWorker() {
        release();
        TaskBodyCuts::worker().waitForDone();
    }
    void release() {
        if (!m_released)
            m_gate.release();
        m_released = true;
    }

private:
    QSemaphore m_gate;
    bool m_released = false;
};

TaskCmmtInfo longBodyComment(const QString& task, const QString& content) {
    TaskCmmtInfo c;
    c.uuid = task + QStringLiteral("-m0");
    c.subjectId = task;
    c.creatorId = QStringLiteral("u-c");
    c.creatorName = QStringLiteral("张伟");
    c.content = content;
    c.createDate = QDateTime::currentDateTime();
    c.version = 1;
    return c;
}
} // namespace

class tst_TaskLongBodies : public QObject {
    Q_OBJECT
    WorkHtmlJSMaker m_dispatchers;
    std::unique_ptr<TaskPagesEnv> m_env;
    FakeContactPersons m_people;

    static QString textOf(TaskDetailPageItem& page, const QString& selector) {
        return page
            .evaluateJs(QStringLiteral("(function(){var e=document.querySelector('%1');"
                                       "return e?e.textContent:'';})()")
                            .arg(selector))
            .toString();
    }
    static int count(TaskDetailPageItem& page, const char* selector) {
        return page
            .evaluateJs(QStringLiteral("document.querySelectorAll('%1').length").arg(QLatin1String(selector)))
            .toInt();
    }
private slots:
    void initTestCase() {
        m_env = std::make_unique<TaskPagesEnv>();
        m_people.everyoneKnown = true;
    }
    void cleanupTestCase() { m_env.reset(); }

    void longBodiesOpenInParts_data() { longruns::addRows(); }
    void longBodiesOpenInParts() {
        QFETCH(QString, body);
        QFETCH(QString, text);
        QFETCH(bool, parts);
        m_env->reset();
        setViewedUserId("u-me");
        TaskDetailInfo t = TaskPagesEnv::task("L1");
        t.detail = body;
        t.commentTimes = 2;
        QVERIFY(m_env->add(t));
        QList<TaskCmmtInfo> comments;
        for (int i = 0; i < 2; ++i) {
            TaskCmmtInfo c;
            c.uuid = QStringLiteral("L1-m%1").arg(i);
            c.subjectId = QStringLiteral("L1");
            c.creatorId = QStringLiteral("u-c");
            c.creatorName = QStringLiteral("张伟");
            c.content = i == 0 ? body : QStringLiteral("短评论");
            c.createDate = QDateTime::currentDateTime().addSecs(-i * 60);
            c.version = i + 1;
            comments << c;
        }
        QVERIFY(m_env->store->addTaskComments(comments));

        TaskDetailPageItem page(WebViewDeps{&m_dispatchers}, m_people);
        page.resize(900, 1000);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.loadPage(2, QString());
        QTRY_VERIFY_WITH_TIMEOUT(page.isLoaded(), 10000);

        FuzzCpuTimer opening;
        page.showTask(QStringLiteral("L1"));
        QTRY_COMPARE_WITH_TIMEOUT(page.pendingQueryCount(), 0, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!textOf(page, "#desc").isEmpty() && count(page, "#comments .comment") == 2,
                                 30000);
        page.evaluateJs(QStringLiteral("document.body.scrollHeight"));
        page.repaint();
        const qint64 opened = opening.elapsed();

        const int controls = parts ? 2 : 0;
        QCOMPARE(count(page, ".showrest"), controls);
        QCOMPARE(page.longBodies()->count(), controls);
        FuzzCpuTimer rest;
        if (parts) {
            QVERIFY(textOf(page, "#desc").size() < text.size());
            QVERIFY(text.startsWith(textOf(page, "#desc")));
            page.evaluateJs(QStringLiteral("document.querySelector('#descMore .showrest').onclick()"));
            page.evaluateJs(QStringLiteral("document.querySelector('#comments .showrest').onclick()"));
            page.evaluateJs(QStringLiteral("document.body.scrollHeight"));
            page.repaint();
        }
        const qint64 whole = rest.elapsed();
        QCOMPARE(textOf(page, "#desc"), text);
        QCOMPARE(textOf(page, "#comments .comment .body"), text);
        QCOMPARE(count(page, ".showrest"), 0);
        QCOMPARE(page.longBodies()->count(), 0);
        qInfo("%d chars: opened in %lld ms, the rests in %lld ms of the GUI thread", int(body.size()),
              static_cast<long long>(opened), static_cast<long long>(whole));
        QVERIFY2(opened < 1000, qPrintable(QString::number(opened) + " ms"));
    }

    // Bodies that cost an HTML parser far more than their length, as a task's description and its
    // newest comment: the first screen of the task. Set QV_BODY_BENCH to measure every shape at
    // 100 KB and 1 MB instead of the costliest few.
    void hostileBodiesOpenAtOnce_data() {
        hostilebodies::addRows({QStringLiteral("formatting with attributes before paragraphs"),
                                QStringLiteral("formatting open at a table")});
    }
    void hostileBodiesOpenAtOnce() {
        QFETCH(QString, body);
        m_env->reset();
        setViewedUserId("u-me");
        TaskDetailInfo t = TaskPagesEnv::task("H1");
        t.detail = body;
        t.commentTimes = 1;
        QVERIFY(m_env->add(t));
        TaskCmmtInfo c;
        c.uuid = QStringLiteral("H1-m0");
        c.subjectId = QStringLiteral("H1");
        c.creatorId = QStringLiteral("u-c");
        c.creatorName = QStringLiteral("张伟");
        c.content = body;
        c.createDate = QDateTime::currentDateTime();
        c.version = 1;
        QVERIFY(m_env->store->addTaskComments({c}));

        TaskDetailPageItem page(WebViewDeps{&m_dispatchers}, m_people);
        page.resize(900, 1000);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.loadPage(2, QString());
        QTRY_VERIFY_WITH_TIMEOUT(page.isLoaded(), 10000);

        const qint64 before = residentKb("VmRSS:");
        resetResidentPeak();
        FuzzCpuTimer opening;
        QElapsedTimer wall;
        wall.start();
        page.showTask(QStringLiteral("H1"));
        QVERIFY(QTest::qWaitFor(
            [&] {
                return page.pendingQueryCount() == 0 &&
                       textOf(page, "#desc").contains(hostilebodies::kMarker) &&
                       textOf(page, "#comments .comment .body").contains(hostilebodies::kMarker);
            },
            120000));
        page.evaluateJs(QStringLiteral("document.body.scrollHeight"));
        page.repaint();
        const qint64 opened = opening.elapsed();
        const qint64 openedWall = wall.elapsed();
        const qint64 growth = residentKb("VmHWM:") - before;
        // The page's cuts are made after it is asked for the task: inside the opening's wall time.
        hostilebodies::report("task", QTest::currentDataTag(), int(body.size()), -1, opened, openedWall,
                              growth);
        if (!hostilebodies::benchMode())
            QVERIFY2(opened < 1000, qPrintable(QString::number(opened) + " ms"));
    }

    // The description and the comments are cut on the worker: while it is busy the page has the
    // task's other fields and no body, and gets both once they are cut, in parts.
    void bodiesAreCutOffTheGuiThread() {
        m_env->reset();
        setViewedUserId("u-me");
        const QString body = QStringLiteral("<p>long <b>body</b> words</p>").repeated(1000);
        TaskDetailInfo t = TaskPagesEnv::task("W1");
        t.detail = body;
        t.commentTimes = 1;
        QVERIFY(m_env->add(t));
        QVERIFY(m_env->store->addTaskComments({longBodyComment("W1", body)}));
        TaskDetailPageItem page(WebViewDeps{&m_dispatchers}, m_people);
        FakePage fake;
        fake.attach(&page);
        BusyCutWorker busy;
        page.showTask(QStringLiteral("W1"));
        QTRY_COMPARE(fake.count("updateTaskInfo"), 1);
        const QJsonObject first = fake.last("updateTaskInfo").object().value("task").toObject();
        QCOMPARE(first.value("name").toString(), QStringLiteral("任务 W1"));
        QCOMPARE(first.value("detail").toString(), QString());
        QCOMPARE(fake.count("updateTimeLine"), 1);
        QTest::qWait(100);
        QCOMPARE(fake.count("updateCommentList"), 0);
        QCOMPARE(fake.count("updateTaskInfo"), 1);
        QVERIFY(page.pendingQueryCount() > 0);

        busy.release();
        QTRY_COMPARE(page.pendingQueryCount(), 0);
        QCOMPARE(fake.count("updateTaskInfo"), 2);
        const QJsonObject task = fake.last("updateTaskInfo").object().value("task").toObject();
        QCOMPARE(task.value("name").toString(), QStringLiteral("任务 W1"));
        QVERIFY(task.value("detail").toString().startsWith(QStringLiteral("<p>long <b>body</b> words</p>")));
        QVERIFY(task.value("detail").toString().size() < body.size());
        QCOMPARE(task.value("detailMore").toBool(), true);
        QCOMPARE(fake.count("updateCommentList"), 1);
        const QJsonObject comment =
            fake.last("updateCommentList").object().value("logs").toArray().at(0).toObject();
        QVERIFY(comment.value("content").toString().startsWith(QStringLiteral("<p>long <b>body</b>")));
        QCOMPARE(comment.value("more").toBool(), true);
        QCOMPARE(page.longBodies()->count(), 2);
    }

    // A cut still on its way when its task is no longer the one shown, or when its description
    // was asked again, never reaches the page, nor does it reach a page that is gone.
    void staleCutsAreDropped_data() {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("description"); // what the page shows at the end
        QTest::addColumn<int>("lists");           // comment lists it gets
        QTest::addColumn<bool>("oldComment");     // whether the first task's comment shows
        QTest::newRow("another task shown") << "show S2"
                                            << "newdesc" << 1 << false;
        QTest::newRow("the task changed") << "change S1"
                                          << "newdesc" << 1 << true;
        QTest::newRow("no task shown") << "show none"
                                       << "" << 0 << false;
        QTest::newRow("the page closed") << "close"
                                         << "" << 0 << false;
    }
    void staleCutsAreDropped() {
        QFETCH(QString, meanwhile);
        QFETCH(QString, description);
        QFETCH(int, lists);
        QFETCH(bool, oldComment);
        m_env->reset();
        setViewedUserId("u-me");
        const auto body = [](const char* word) {
            return QStringLiteral("<p>%1 words</p>").arg(QLatin1String(word)).repeated(1000);
        };
        TaskDetailInfo s1 = TaskPagesEnv::task("S1");
        s1.detail = body("olddesc");
        s1.commentTimes = 1;
        TaskDetailInfo s2 = TaskPagesEnv::task("S2");
        s2.detail = body("newdesc");
        s2.commentTimes = 1;
        QVERIFY(m_env->add(s1) && m_env->add(s2));
        QVERIFY(m_env->store->addTaskComments(
            {longBodyComment("S1", body("oldcomment")), longBodyComment("S2", body("newcomment"))}));
        auto page = std::make_unique<TaskDetailPageItem>(WebViewDeps{&m_dispatchers}, m_people);
        FakePage fake;
        fake.attach(page.get());
        BusyCutWorker busy;
        page->showTask(QStringLiteral("S1"));
        QTRY_COMPARE(fake.count("updateTaskInfo"), 1);
        if (meanwhile == "show S2") {
            page->showTask(QStringLiteral("S2"));
        } else if (meanwhile == "change S1") {
            s1.detail = body("newdesc");
            QVERIFY(m_env->add(s1));
            page->slotRefreshTask(TASK_UPDATE_DATA, {QStringLiteral("S1")});
        } else if (meanwhile == "show none") {
            page->showTask(QString());
        } else {
            page.reset();
        }
        if (page)
            QTRY_COMPARE(fake.count("updateTaskInfo"), description.isEmpty() ? 1 : 2);
        busy.release();
        TaskBodyCuts::worker().waitForDone();
        if (page)
            QTRY_COMPARE(page->pendingQueryCount(), 0);
        QTest::qWait(50);
        for (const PageCall& c : qAsConst(fake.calls)) {
            QVERIFY2(!c.argument.contains(QLatin1String("olddesc")), qPrintable(c.function));
            if (!oldComment)
                QVERIFY2(!c.argument.contains(QLatin1String("oldcomment")), qPrintable(c.function));
        }
        QCOMPARE(fake.count("updateCommentList"), lists);
        const QString shown =
            fake.last("updateTaskInfo").object().value("task").toObject().value("detail").toString();
        QCOMPARE(shown.contains(QLatin1String("newdesc")), !description.isEmpty());
        if (page)
            QCOMPARE(page->longBodies()->count(), lists + (description.isEmpty() ? 0 : 1));
    }

    // Another task shown forgets the rests of the one before; a control of a rest not held
    // writes nothing.
    void anotherTaskForgetsTheRests() {
        m_env->reset();
        setViewedUserId("u-me");
        TaskDetailInfo t = TaskPagesEnv::task("L2");
        t.detail = QString(50000, QLatin1Char('{'));
        QVERIFY(m_env->add(t));
        QVERIFY(m_env->add(TaskPagesEnv::task("L3")));
        TaskDetailPageItem page(WebViewDeps{&m_dispatchers}, m_people);
        page.loadPage(2, QString());
        QTRY_VERIFY_WITH_TIMEOUT(page.isLoaded(), 10000);
        page.showTask(QStringLiteral("L2"));
        QTRY_COMPARE_WITH_TIMEOUT(page.longBodies()->count(), 1, 30000);
        QCOMPARE(page.evaluateJs(QStringLiteral("taskbodies.showRest('c:none')")).toBool(), false);
        page.showTask(QStringLiteral("L3"));
        QCOMPARE(page.longBodies()->count(), 0);
    }
};

QTEST_MAIN(tst_TaskLongBodies)
#include "tst_TaskLongBodies.moc"
