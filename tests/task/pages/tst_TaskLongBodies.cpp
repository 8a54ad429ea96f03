// Long task descriptions and comments on the real detail page, under an X server: a description
// of one unbroken run (a megabyte of "{", of "<", of one letter, one letter under half a million
// marks) and such comments are shown as their first part with line breaks in their long runs, a
// control adds the rest, and the first screen costs the GUI thread little whatever the length.
// Times are the GUI thread's CPU time. Against a fake page: the bodies are cut on the worker,
// the other fields shown meanwhile, and a cut that comes after its task went is dropped.

#include <QThreadPool>
#include <QWebFrame>
#include <QWebPage>
#include <QtTest>

#include <limits>
#include <malloc.h>
#include <optional>

#include "app/LongBody.h"
#include "app/SafeHtml.h"
#include "pages/WorkHtmlJSMaker.h"
#include "task/pages/TaskBodyCuts.h"
#include "task/pages/TaskDetailPageItem.h"
#include "task/pages/TaskLongBodies.h"
#include "task/pages/TaskMakeModifyInfoJson.h"
#include "task/pages/TaskPagesSetup.h"
#include "task/selectors/AdvancedSearchWidget.h"
#include "task/selectors/TaskDetailPreViewWidget.h"
#include "task/selectors/TaskSearchRelay.h"
#include "task/store/DBTask.h"
#include "tests/fuzz/FuzzCpuTimer.h"
#include "tests/support/BusyWorker.h"
#include "tests/support/FakeContactPersons.h"
#include "tests/support/HostileBodyRows.h"
#include "tests/support/LongRunShapes.h"
#include "tests/support/ResidentMemory.h"
#include "tests/task/pages/TaskPagesTestEnv.h"

namespace {
// What the allocator has handed out and not had back, in every arena (kB).
qint64 heapInUseKb() {
    const struct mallinfo2 heap = mallinfo2();
    return qint64((heap.uordblks + heap.hblkhd) / 1024);
}

// Shows a task page view at the benches' size, its page loaded.
template <typename View> bool showLoaded(View& view) {
    view.resize(900, 1000);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return false;
    view.loadPage(2, QString());
    return QTest::qWaitFor([&view] { return view.isLoaded(); }, 10000);
}

// The one worker of the task pages' cuts, busy.
class BusyCutWorker : public BusyWorker {
public:
    BusyCutWorker() : BusyWorker(TaskBodyCuts::worker()) {}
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

// A task with a pending modified copy ("<id>2") whose description is `detail`.
bool addModifiedTask(TaskPagesEnv& env, const QString& id, const QString& detail) {
    TaskDetailInfo t = TaskPagesEnv::task(id.toUtf8().constData());
    t.modifyTo = id + QStringLiteral("2");
    TaskDetailInfo copy = TaskPagesEnv::task((id + QStringLiteral("2")).toUtf8().constData());
    copy.name = QStringLiteral("改后的名字");
    copy.detail = detail;
    return env.add(t) && env.add(copy);
}

// The reports of a modification builder.
struct ModifyReports {
    QStringList json;
    static void take(TaskModifyInfoResult* r, void* self) {
        static_cast<ModifyReports*>(self)->json << (r->isSucced ? r->json : QStringLiteral("failed"));
    }
};

// The title strip's search popup with the task pages answering its preview.
struct PreviewRig {
    TaskSearchRelay relay;
    TaskPagesSetup setup;
    std::unique_ptr<AdvancedSearchWidget> popup;
    PreviewRig(ContactPersons& people, const WebViewDeps& deps, UserStoreSource& stores)
        : setup(people), popup(std::make_unique<AdvancedSearchWidget>(deps, stores)) {
        setup.answer(&relay, deps, stores);
        popup->setHostSize(QSize(1600, 1000));
    }
    TaskDetailPreViewWidget* preview(const QString& id) const { return popup->previews().value(id); }
    static QString text(TaskDetailPreViewWidget* p, const char* selector) {
        return p->webView()
            ->evaluateJs(QStringLiteral("(function(){var e=document.querySelector('%1');"
                                        "return e?e.textContent:'';})()")
                             .arg(QLatin1String(selector)))
            .toString();
    }
    static int count(TaskDetailPreViewWidget* p, const char* selector) {
        return p->webView()
            ->evaluateJs(
                QStringLiteral("document.querySelectorAll('%1').length").arg(QLatin1String(selector)))
            .toInt();
    }
    // The reader asks for every rest shown in parts.
    static void showRests(TaskDetailPreViewWidget* p) {
        p->webView()->evaluateJs(
            QStringLiteral("Array.prototype.slice.call(document.querySelectorAll('.showrest')).forEach("
                           "function(m){m.onclick();})"));
    }
    // The preview is shown with its page loaded and its queued calls made.
    static bool ready(TaskDetailPreViewWidget* p) {
        return p && p->isVisible() && p->webView()->isLoaded() && p->webView()->queuedScripts().isEmpty();
    }
};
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

        TaskDetailPageItem page(WebViewDeps{&m_dispatchers}, m_people, m_env->stores());
        QVERIFY(showLoaded(page));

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

    // Blanks kept by a style, however it names white-space, as a task's description and its
    // newest comment: the first screen breaks them where the engine keeps them, as its computed
    // style says, and opens at once.
    void keptBlanksOpenAtOnce_data() { longruns::addKeptBlankRows(); }
    void keptBlanksOpenAtOnce() {
        QFETCH(QString, body);
        m_env->reset();
        setViewedUserId("u-me");
        TaskDetailInfo t = TaskPagesEnv::task("B1");
        t.detail = body;
        t.commentTimes = 1;
        QVERIFY(m_env->add(t));
        QVERIFY(m_env->store->addTaskComments({longBodyComment("B1", body)}));

        TaskDetailPageItem page(WebViewDeps{&m_dispatchers}, m_people, m_env->stores());
        QVERIFY(showLoaded(page));
        FuzzCpuTimer opening;
        page.showTask(QStringLiteral("B1"));
        QTRY_COMPARE_WITH_TIMEOUT(page.pendingQueryCount(), 0, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(count(page, ".showrest"), 2, 30000);
        page.evaluateJs(QStringLiteral("document.body.scrollHeight"));
        page.repaint();
        const qint64 opened = opening.elapsed();
        const int blanks =
            page.evaluateJs(longruns::longestKeptBlanksScript(QStringLiteral("document.body"))).toInt();
        qInfo("opened in %lld ms of the GUI thread, %d kept blanks in a row at most",
              static_cast<long long>(opened), blanks);
        QVERIFY2(blanks > 0 && blanks <= LongBody::kRunChars, qPrintable(QString::number(blanks)));
        QVERIFY2(opened < 100, qPrintable(QString::number(opened) + " ms"));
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

        TaskDetailPageItem page(WebViewDeps{&m_dispatchers}, m_people, m_env->stores());
        QVERIFY(showLoaded(page));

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

    // The hostile bodies as a task's modified description, through the detail page's
    // modification view, and as the description and newest comment of a task in the search
    // preview: the time to the view's first screen, and the GUI thread's share of it.
    void hostileBodiesInTheEditViewAndPreview_data() {
        hostilebodies::addRows({QStringLiteral("formatting with attributes before paragraphs"),
                                QStringLiteral("formatting open at a table")});
    }
    void hostileBodiesInTheEditViewAndPreview() {
        QFETCH(QString, body);
        m_env->reset();
        setViewedUserId("u-me");
        QVERIFY(addModifiedTask(*m_env, QStringLiteral("E1"), body));
        TaskDetailInfo t = TaskPagesEnv::task("V1");
        t.detail = body;
        t.commentTimes = 1;
        QVERIFY(m_env->add(t));
        TaskCmmtInfo c = longBodyComment("V1", body);
        QVERIFY(m_env->store->addTaskComments({c}));

        TaskWorkWebview view(WebViewDeps{&m_dispatchers}, m_people, m_env->stores());
        QVERIFY(showLoaded(view));
        // The page shows a modification of the task it shows.
        const auto showTask = [&view](const QString& id) {
            view.callPage(QStringLiteral("updateTaskInfo"),
                          QJsonObject{{QStringLiteral("task"), QJsonObject{{QStringLiteral("id"), id}}}});
        };
        const auto modificationShows = [&view](const QString& text) {
            return QTest::qWaitFor(
                [&] {
                    return view.pendingBuilderCount() == 0 &&
                           view.evaluateJs(QStringLiteral("document.getElementById('modify').style.display"))
                                   .toString() == QLatin1String("block") &&
                           view.evaluateJs(
                                   QStringLiteral("document.querySelector('#modify .body').textContent"))
                               .toString()
                               .contains(text);
                },
                120000);
        };
        // The first modification a view shows pays for the view's first layout of one (some 5 MB
        // of fonts and the engine's caches, a short description as a long one): shown once with a
        // short description first, the figure is what the long body costs.
        QVERIFY(addModifiedTask(*m_env, QStringLiteral("E0"), QStringLiteral("<p>短的描述</p>")));
        showTask(QStringLiteral("E0"));
        view.slotViewTaskModifyDetail("E0", "3", "", "detail");
        QVERIFY(modificationShows(QStringLiteral("短的描述")));
        showTask(QStringLiteral("E1"));
        const qint64 before = residentKb("VmRSS:");
        resetResidentPeak();
        FuzzCpuTimer editing;
        QElapsedTimer wall;
        wall.start();
        view.slotViewTaskModifyDetail("E1", "3", "", "detail");
        QVERIFY(modificationShows(hostilebodies::kMarker));
        view.repaint();
        const qint64 edited = editing.elapsed();
        hostilebodies::report("task edit", QTest::currentDataTag(), int(body.size()), -1, edited,
                              wall.elapsed(), residentKb("VmHWM:") - before);

        PreviewRig rig(m_people, WebViewDeps{&m_dispatchers}, m_env->stores());
        const qint64 before2 = residentKb("VmRSS:");
        resetResidentPeak();
        FuzzCpuTimer previewing;
        wall.restart();
        rig.popup->slotResponseTaskPreViewShow("V1");
        QVERIFY(QTest::qWaitFor(
            [&] {
                TaskDetailPreViewWidget* p = rig.preview("V1");
                return PreviewRig::ready(p) &&
                       PreviewRig::text(p, "#desc").contains(hostilebodies::kMarker) &&
                       PreviewRig::text(p, "#comments .comment .body").contains(hostilebodies::kMarker);
            },
            120000));
        rig.preview("V1")->repaint();
        const qint64 previewed = previewing.elapsed();
        hostilebodies::report("task preview", QTest::currentDataTag(), int(body.size()), -1, previewed,
                              wall.elapsed(), residentKb("VmHWM:") - before2);
        if (!hostilebodies::benchMode())
            QVERIFY2(edited < 1000, qPrintable(QString::number(edited) + " ms"));
    }

    // A task of 50 long comments of one hostile shape, each 100 KB: every comment's first part is
    // laid out at once, and the first screen stays within its bound. All shapes with QV_BODY_BENCH.
    void manyLongCommentsOpenAtOnce_data() {
        QTest::addColumn<QString>("body");
        const QStringList quick{QStringLiteral("tables"), QStringLiteral("crossed formatting"),
                                QStringLiteral("formatting open at a table")};
        for (const HostileShape& shape : hostileShapes()) {
            const QString name = QString::fromLatin1(shape.name);
            if (hostilebodies::benchMode() || quick.contains(name))
                QTest::newRow(qPrintable(name))
                    << QStringLiteral("<p>%1</p>").arg(hostilebodies::kMarker) + shape.make(100 * 1024 - 14);
        }
    }
    void manyLongCommentsOpenAtOnce() {
        QFETCH(QString, body);
        constexpr int kComments = 50;
        m_env->reset();
        setViewedUserId("u-me");
        TaskDetailInfo t = TaskPagesEnv::task("C50");
        t.detail = QStringLiteral("<p>短描述</p>");
        t.commentTimes = kComments;
        QVERIFY(m_env->add(t));
        QList<TaskCmmtInfo> comments;
        for (int i = 0; i < kComments; ++i) {
            TaskCmmtInfo c = longBodyComment("C50", body);
            c.uuid = QStringLiteral("C50-m%1").arg(i);
            c.createDate = QDateTime::currentDateTime().addSecs(-i * 60);
            c.version = i + 1;
            comments << c;
        }
        QVERIFY(m_env->store->addTaskComments(comments));

        TaskDetailPageItem page(WebViewDeps{&m_dispatchers}, m_people, m_env->stores());
        QVERIFY(showLoaded(page));
        const qint64 before = residentKb("VmRSS:");
        resetResidentPeak();
        FuzzCpuTimer opening;
        QElapsedTimer wall;
        wall.start();
        page.showTask(QStringLiteral("C50"));
        // The first screen: the first comments shown, the others maybe still on the worker.
        qint64 firstCpu = -1, firstWall = -1;
        QString moreMeanwhile;
        QVERIFY(QTest::qWaitFor(
            [&] {
                const int shown = count(page, "#comments .comment");
                if (shown > 0 && firstWall < 0) {
                    page.repaint();
                    firstCpu = opening.elapsed();
                    firstWall = wall.elapsed();
                }
                if (shown > 0 && shown < kComments)
                    moreMeanwhile =
                        page.evaluateJs(QStringLiteral("byId('moreComments').style.display")).toString();
                return page.pendingQueryCount() == 0 && shown == kComments;
            },
            120000));
        QVERIFY2(moreMeanwhile.isEmpty() || moreMeanwhile == QLatin1String("none"),
                 qPrintable(moreMeanwhile));
        page.evaluateJs(QStringLiteral("document.body.scrollHeight"));
        page.repaint();
        const qint64 opened = opening.elapsed();
        hostilebodies::report("task 50 comments", QTest::currentDataTag(), int(body.size()) * kComments, -1,
                              opened, wall.elapsed(), residentKb("VmHWM:") - before);
        hostilebodies::report("task 50 comments, first shown", QTest::currentDataTag(),
                              int(body.size()) * kComments, -1, firstCpu, firstWall, -1);
        QVERIFY(textOf(page, "#comments .comment .body").contains(hostilebodies::kMarker));
        if (!hostilebodies::benchMode())
            QVERIFY2(opened < 1000, qPrintable(QString::number(opened) + " ms"));
    }

    // A cut body's rest is kept packed until the reader asks for it, and then shown as the rest
    // prepared whole: the first part and the rest are what they were when the rest was kept as
    // it came.
    void aCutKeepsItsRestPacked_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("shown");
        const int n = 1 << 20;
        QTest::newRow("angle brackets after markup")
            << "<p>qvfirst</p>" + QString(n, QLatin1Char('<')) << int(TaskLongBodies::kDescriptionChars);
        QTest::newRow("a letter in markup")
            << QStringLiteral("<p>各位同事：<b>请重点关注</b>接口联调与测试环境的部署安排。</p>")
                   .repeated(n / 40)
            << int(TaskLongBodies::kCommentChars);
        QTest::newRow("letters with pairs")
            << QString::fromUtf8("周报😀").repeated(n / 4) << int(TaskLongBodies::kCommentChars);
        for (const char* name : {"crossed formatting", "tables", "table left open"})
            QTest::newRow(name) << hostileShape(name, 300 * 1024) << int(TaskLongBodies::kDescriptionChars);
    }
    void aCutKeepsItsRestPacked() {
        QFETCH(QString, body);
        QFETCH(int, shown);
        // A body the cut makes its text (a megabyte of "<" after markup) is shown as that text.
        bool asText = false;
        const QString editor = cutToEditorHtmlOrText(body, &asText);
        constexpr int all = std::numeric_limits<int>::max();
        const LongBody::Parts parts =
            asText ? LongBody::prepareText(editor, shown)
                   : LongBody::prepare(editor, shown, LongBody::kRunChars, shown * LongBody::kMarkupPerChar,
                                       shown / LongBody::kCharsPerTag);
        QVERIFY(!parts.rest.isEmpty());
        const TaskBodyCuts::Cut cut = TaskBodyCuts::cutNow({body, shown, TaskBodyCuts::Form::Parts});
        QVERIFY(cut.first == parts.shown);
        QVERIFY(cut.rest.text() == parts.rest);
        QVERIFY(cut.rest.shown() ==
                (asText ? LongBody::prepareText(parts.rest, all) : LongBody::prepare(parts.rest, all)).shown);
        // A small part of the rest's UTF-16 (a megabyte of "<" is a rest of eight megabytes).
        QVERIFY2(cut.rest.keptBytes() < parts.rest.size(), qPrintable(QString::number(cut.rest.keptBytes())));
    }

    // A task whose description and newest comment are a megabyte each: once shown, the page keeps
    // their first parts and their rests packed, not the rests as they came (a megabyte of "<" is
    // a rest of eight megabytes, two of them kept for as long as the task was shown), and the
    // control still shows each rest whole.
    void longBodiesKeepLittleOnceShown_data() { longruns::addLongCutRows(); }
    void longBodiesKeepLittleOnceShown() {
        QFETCH(QString, body);
        QFETCH(QString, text);
        m_env->reset();
        setViewedUserId("u-me");
        TaskDetailInfo t = TaskPagesEnv::task("K1");
        t.detail = body;
        t.commentTimes = 1;
        QVERIFY(m_env->add(t));
        QVERIFY(m_env->store->addTaskComments({longBodyComment("K1", body)}));
        TaskDetailPageItem page(WebViewDeps{&m_dispatchers}, m_people, m_env->stores());
        QVERIFY(showLoaded(page));
        const qint64 before = heapInUseKb();
        page.showTask(QStringLiteral("K1"));
        QVERIFY(QTest::qWaitFor(
            [&] { return page.pendingQueryCount() == 0 && page.longBodies()->count() == 2; }, 120000));
        page.evaluateJs(QStringLiteral("document.body.scrollHeight"));
        page.repaint();
        const qint64 kept = heapInUseKb() - before;
        const qint64 rests = page.longBodies()->keptBytes();
        qInfo("kept %.1f MB of the heap once shown, the rests %lld bytes", kept / 1024.0,
              static_cast<long long>(rests));
        QVERIFY2(rests < body.size() / 4, qPrintable(QString::number(rests)));
        // The two first parts and the page's own: under a megabyte, where the rests as they came
        // were sixteen for the angle brackets.
        QVERIFY2(kept < 4 * 1024, qPrintable(QString::number(kept) + " kB"));
        page.evaluateJs(QStringLiteral("document.querySelector('#descMore .showrest').onclick()"));
        page.evaluateJs(QStringLiteral("document.querySelector('#comments .showrest').onclick()"));
        QVERIFY(textOf(page, "#desc") == text);
        QVERIFY(textOf(page, "#comments .comment .body") == text);
        QCOMPARE(page.longBodies()->count(), 0);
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
        TaskDetailPageItem page(WebViewDeps{&m_dispatchers}, m_people, m_env->stores());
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
        auto page =
            std::make_unique<TaskDetailPageItem>(WebViewDeps{&m_dispatchers}, m_people, m_env->stores());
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

    // The modification's changed description is cut on the worker: while it is busy nothing is
    // shown of a long one, and the fields arrive with its first part as the editor takes it, its
    // rest kept by the view. A short or an unchanged one is shown at once, as before.
    void modificationDescriptionIsCutOffTheGuiThread_data() {
        QTest::addColumn<QString>("detail");
        QTest::addColumn<bool>("waits");
        QTest::newRow("long description")
            << QStringLiteral("<p>long <b>body</b> <span onclick=\"x()\">words</span></p>").repeated(1000)
            << true;
        QTest::newRow("short description")
            << QStringLiteral("<p>short <script>x()</script>words</p>") << false;
        QTest::newRow("unchanged description") << QString() << false;
    }
    void modificationDescriptionIsCutOffTheGuiThread() {
        QFETCH(QString, detail);
        QFETCH(bool, waits);
        const bool parts = waits;
        m_env->reset();
        setViewedUserId("u-me");
        QVERIFY(addModifiedTask(*m_env, QStringLiteral("M1"), detail));
        TaskWorkWebview view(WebViewDeps{&m_dispatchers}, m_people, m_env->stores());
        FakePage fake;
        fake.attach(&view);
        BusyCutWorker busy;
        view.slotViewTaskModifyDetail("M1", "3", "", "detail");
        if (waits) {
            QTest::qWait(300);
            QCOMPARE(fake.count("showModifyDetail"), 0);
            QCOMPARE(view.pendingBuilderCount(), 1);
            busy.release();
        }
        QTRY_COMPARE(fake.count("showModifyDetail"), 1);
        QCOMPARE(view.pendingBuilderCount(), 0);
        const QJsonObject task = fake.last("showModifyDetail").object().value("task").toObject();
        QCOMPARE(task.value("name").toString(), QStringLiteral("改后的名字"));
        QCOMPARE(task.contains("detail"), !detail.isEmpty());
        QVERIFY(!task.value("detail").toString().contains(QLatin1String("onclick")));
        QCOMPARE(task.value("detailMore").toBool(), parts);
        QCOMPARE(view.bodyRests()->count(), parts ? 1 : 0);
        if (!parts) {
            QCOMPARE(task.value("detail").toString(), cutToEditorHtml(detail));
            return;
        }
        const QString whole = cutToEditorHtml(detail);
        const QString first = task.value("detail").toString();
        QVERIFY(first.size() >= 1000 && first.size() < whole.size() / 2);
        QVERIFY(first.startsWith(whole.left(1000))); // cut at a tag, the tags open there closed
    }

    // A long changed description reaches the real page in parts, under the modification's other
    // fields: its first part with the control, which adds the rest. The detail page's own
    // description in parts beside it keeps its rest; a short one is shown whole, without a control.
    void modificationDescriptionShowsInParts_data() {
        longruns::addRows([](int n, const QString& size) {
            const QString words = QStringLiteral("long body words");
            QTest::newRow(qPrintable("paragraphs" + size))
                << QStringLiteral("<p>long <b>body</b> words</p>").repeated(n / 30) << words.repeated(n / 30)
                << true;
            if (n > 100 * 1024)
                return;
            QTest::newRow("short") << QStringLiteral("<p>短描述 <b>粗</b></p>") << QStringLiteral("短描述 粗")
                                   << false;
            QTest::newRow("short, unsafe markup")
                << QStringLiteral("<p onclick=\"x()\">short <script>x()</script>words</p>")
                << QStringLiteral("short words") << false;
        });
    }
    void modificationDescriptionShowsInParts() {
        QFETCH(QString, body);
        QFETCH(QString, text);
        QFETCH(bool, parts);
        m_env->reset();
        setViewedUserId("u-me");
        const QString own = QStringLiteral("own words").repeated(1000);
        TaskDetailInfo t = TaskPagesEnv::task("E2");
        t.detail = QStringLiteral("<p>%1</p>").arg(own);
        t.modifyTo = QStringLiteral("E22");
        TaskDetailInfo copy = TaskPagesEnv::task("E22");
        copy.detail = body;
        QVERIFY(m_env->add(t) && m_env->add(copy));
        TaskDetailPageItem page(WebViewDeps{&m_dispatchers}, m_people, m_env->stores());
        QVERIFY(showLoaded(page));
        page.showTask(QStringLiteral("E2"));
        QTRY_VERIFY_WITH_TIMEOUT(page.pendingQueryCount() == 0 && count(page, "#descMore .showrest") == 1,
                                 30000);

        FuzzCpuTimer opening;
        page.slotViewTaskModifyDetail("E2", "3", "", "detail");
        QTRY_VERIFY_WITH_TIMEOUT(page.pendingBuilderCount() == 0 && count(page, "#modify .body") == 1, 60000);
        page.repaint();
        const qint64 opened = opening.elapsed();
        QVERIFY2(opened < 1000, qPrintable(QString::number(opened) + " ms"));
        QVERIFY(textOf(page, "#modify").contains(QStringLiteral("描述：")));
        QCOMPARE(count(page, "#modify .showrest"), parts ? 1 : 0);
        QCOMPARE(page.longBodies()->count(), parts ? 2 : 1);
        if (parts) {
            const QString first = textOf(page, "#modify .body");
            QVERIFY2(first.size() < text.size() / 2, qPrintable(QString::number(first.size())));
            QVERIFY(text.startsWith(first));
            QCOMPARE(textOf(page, "#modify .showrest"), QStringLiteral("……显示全部"));
            page.evaluateJs(QStringLiteral("document.querySelector('#modify .showrest').onclick()"));
        }
        QCOMPARE(textOf(page, "#modify .body"), text);
        QCOMPARE(count(page, "#modify .showrest"), 0);
        QCOMPARE(count(page, "#modify [onclick]"), 0);
        page.evaluateJs(QStringLiteral("document.querySelector('#descMore .showrest').onclick()"));
        QCOMPARE(textOf(page, "#desc"), own);
        QCOMPARE(page.longBodies()->count(), 0);
    }

    // A modification whose cut arrives after the reader moved to another task is not shown under
    // that task, and its rest is not kept; the task it belongs to still shows it when asked.
    void modificationOfATaskNoLongerShownIsDropped() {
        m_env->reset();
        setViewedUserId("u-me");
        QVERIFY(
            addModifiedTask(*m_env, QStringLiteral("E4"), QStringLiteral("<p>new words</p>").repeated(1000)));
        QVERIFY(m_env->add(TaskPagesEnv::task("E5")));
        TaskDetailPageItem page(WebViewDeps{&m_dispatchers}, m_people, m_env->stores());
        QVERIFY(showLoaded(page));
        page.showTask(QStringLiteral("E4"));
        QTRY_VERIFY_WITH_TIMEOUT(page.pendingQueryCount() == 0, 30000);
        {
            BusyCutWorker busy;
            page.slotViewTaskModifyDetail("E4", "3", "", "detail");
            page.showTask(QStringLiteral("E5"));
            // The other fields come at once; the cuts wait behind the busy worker.
            QTRY_COMPARE_WITH_TIMEOUT(page.evaluateJs(QStringLiteral("task ? task.id : ''")).toString(),
                                      QStringLiteral("E5"), 30000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(page.pendingBuilderCount(), 0, 30000);
        QCOMPARE(count(page, "#modify .body"), 0);
        QCOMPARE(page.longBodies()->count(), 0);
        page.showTask(QStringLiteral("E4"));
        QTRY_VERIFY_WITH_TIMEOUT(page.pendingQueryCount() == 0, 30000);
        page.slotViewTaskModifyDetail("E4", "3", "", "detail");
        QTRY_VERIFY_WITH_TIMEOUT(count(page, "#modify .body") == 1, 30000);
        QCOMPARE(page.longBodies()->count(), 1);
    }

    // A description still on the worker when its request was cancelled, asked again, or its
    // builder went, is reported never; only the request still running is reported, once.
    void staleModificationCutsAreDropped_data() {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<int>("reports");
        QTest::newRow("cancelled") << "cancel" << 0;
        QTest::newRow("cancelled and asked again") << "cancel, ask" << 1;
        QTest::newRow("builder gone") << "delete" << 0;
    }
    void staleModificationCutsAreDropped() {
        QFETCH(QString, meanwhile);
        QFETCH(int, reports);
        m_env->reset();
        setViewedUserId("u-me");
        QVERIFY(
            addModifiedTask(*m_env, QStringLiteral("M3"), QStringLiteral("<p>new words</p>").repeated(1000)));
        ModifyReports got;
        auto builder = std::make_unique<TaskMakeModifyInfoJson>("M3", "3", "", "detail", m_env->stores());
        BusyCutWorker busy;
        builder->viewTaskModifyDetail(&ModifyReports::take, &got);
        QTest::qWait(300); // both queries answered: the cut waits behind the busy worker
        QVERIFY(got.json.isEmpty());
        if (meanwhile == "delete") {
            builder.reset();
        } else {
            builder->cancel();
            if (meanwhile == "cancel, ask") {
                QVERIFY(addModifiedTask(*m_env, QStringLiteral("M3"),
                                        QStringLiteral("<p>newer words</p>").repeated(1000)));
                builder->viewTaskModifyDetail(&ModifyReports::take, &got);
                QTest::qWait(300);
            }
        }
        busy.release();
        TaskBodyCuts::worker().waitForDone();
        QTest::qWait(50);
        TaskBodyCuts::worker().waitForDone();
        QTRY_COMPARE(got.json.size(), reports);
        QTest::qWait(100);
        QCOMPARE(got.json.size(), reports);
        // The description of the request still running, not the one cancelled.
        for (const QString& j : qAsConst(got.json)) {
            QVERIFY(j.contains(QLatin1String("newer words")));
            QVERIFY(!j.contains(QLatin1String("new words")));
        }
    }

    // The search preview shows the task's fields at once and its description and comments once
    // cut on the worker, with line breaks in their long runs, in parts as the detail page shows
    // them: the first part with the control, which adds the rest.
    void previewBodiesAreCutOffTheGuiThread() {
        m_env->reset();
        setViewedUserId("u-me");
        const QString body = QStringLiteral("<p>long <b>body</b> words</p>").repeated(1000) +
                             QStringLiteral("<p>%1</p>").arg(QString(300, QLatin1Char('{')));
        TaskDetailInfo t = TaskPagesEnv::task("P1");
        t.detail = body;
        t.commentTimes = 1;
        QVERIFY(m_env->add(t));
        QVERIFY(m_env->store->addTaskComments({longBodyComment("P1", body)}));
        PreviewRig rig(m_people, WebViewDeps{&m_dispatchers}, m_env->stores());
        BusyCutWorker busy;
        rig.popup->slotResponseTaskPreViewShow("P1");
        QTRY_VERIFY_WITH_TIMEOUT(PreviewRig::ready(rig.preview("P1")), 15000);
        TaskDetailPreViewWidget* preview = rig.preview("P1");
        QCOMPARE(PreviewRig::text(preview, "#name"), QStringLiteral("任务 P1"));
        QCOMPARE(PreviewRig::text(preview, "#desc"), QString());
        QCOMPARE(PreviewRig::count(preview, "#comments .comment"), 0);

        busy.release();
        QTRY_VERIFY_WITH_TIMEOUT(PreviewRig::count(preview, "#comments .comment") == 1, 15000);
        const QString text =
            QStringLiteral("long body words").repeated(1000) + QString(300, QLatin1Char('{'));
        const QString firstDesc = PreviewRig::text(preview, "#desc");
        const QString firstComment = PreviewRig::text(preview, "#comments .comment .body");
        QVERIFY(firstDesc.size() >= 1000 && firstDesc.size() < text.size());
        QVERIFY(text.startsWith(firstDesc));
        QVERIFY(firstComment.size() >= 1000 && firstComment.size() < firstDesc.size());
        QVERIFY(text.startsWith(firstComment));
        QCOMPARE(PreviewRig::count(preview, "#descMore .showrest"), 1);
        QCOMPARE(PreviewRig::count(preview, "#comments .comment .showrest"), 1);
        QCOMPARE(PreviewRig::text(preview, ".showrest"), QStringLiteral("……显示全部"));

        PreviewRig::showRests(preview);
        QCOMPARE(PreviewRig::text(preview, "#desc"), text);
        QCOMPARE(PreviewRig::text(preview, "#comments .comment .body"), text);
        QCOMPARE(PreviewRig::count(preview, "#desc br"), 2); // the run of 300 broken
        QCOMPARE(PreviewRig::count(preview, ".showrest"), 0);
        QCOMPARE(PreviewRig::text(preview, "#name"), QStringLiteral("任务 P1"));
    }

    // A preview's bodies still on the worker when it was dismissed, replaced by another, or its
    // popup went, reach no window; the preview shown at the end has its own.
    void stalePreviewCutsAreDropped_data() {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("shown"); // the task whose preview is there at the end
        QTest::newRow("dismissed") << "dismiss"
                                   << "";
        QTest::newRow("shown again") << "show P1"
                                     << "P1";
        QTest::newRow("another task shown") << "show P2"
                                            << "P2";
        QTest::newRow("popup closed") << "close"
                                      << "";
    }
    void stalePreviewCutsAreDropped() {
        QFETCH(QString, meanwhile);
        QFETCH(QString, shown);
        m_env->reset();
        setViewedUserId("u-me");
        const auto body = [](const char* word) {
            return QStringLiteral("<p>%1 words</p>").arg(QLatin1String(word)).repeated(1000);
        };
        TaskDetailInfo p1 = TaskPagesEnv::task("P1");
        p1.detail = body("firstdesc");
        TaskDetailInfo p2 = TaskPagesEnv::task("P2");
        p2.detail = body("seconddesc");
        QVERIFY(m_env->add(p1) && m_env->add(p2));
        PreviewRig rig(m_people, WebViewDeps{&m_dispatchers}, m_env->stores());
        BusyCutWorker busy;
        rig.popup->slotResponseTaskPreViewShow("P1");
        QTRY_VERIFY_WITH_TIMEOUT(PreviewRig::ready(rig.preview("P1")), 15000);
        QPointer<TaskDetailPreViewWidget> first(rig.preview("P1"));
        if (meanwhile == "dismiss") {
            rig.popup->slotResponseTaskPreViewShowDismiss("P1");
        } else if (meanwhile == "close") {
            rig.popup.reset();
        } else {
            const QString id = meanwhile.mid(5);
            if (id == "P2")
                rig.popup->slotResponseTaskPreViewShowDismiss("P1");
            rig.popup->slotResponseTaskPreViewShow(id);
            QTRY_VERIFY_WITH_TIMEOUT(rig.preview(id) && rig.preview(id) != first, 15000);
            QTRY_VERIFY_WITH_TIMEOUT(PreviewRig::ready(rig.preview(id)), 15000);
        }
        QTRY_VERIFY(!first);
        busy.release();
        TaskBodyCuts::worker().waitForDone();
        if (shown.isEmpty()) {
            QTest::qWait(100);
            QVERIFY(!rig.popup || rig.popup->previews().isEmpty());
            return;
        }
        TaskDetailPreViewWidget* last = rig.preview(shown);
        const QString word = shown == "P1" ? QStringLiteral("firstdesc") : QStringLiteral("seconddesc");
        QTRY_VERIFY_WITH_TIMEOUT(PreviewRig::text(last, "#desc").contains(word), 15000);
        PreviewRig::showRests(last);
        QCOMPARE(PreviewRig::text(last, "#desc"), (word + QStringLiteral(" words")).repeated(1000));
        QCOMPARE(rig.popup->previews().size(), 1);
    }

    // What the preview is given for a body: one short enough for its first part is given as it
    // was before bodies came in parts, whole, with line breaks in its long runs and without a
    // control; a long one in parts where the asker names the preview's page, whole where not.
    void previewBodiesShortAsBefore_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("page");
        QTest::addColumn<bool>("parts");
        QTest::newRow("short text") << QStringLiteral("<p>短描述 <b>粗</b></p>") << true << false;
        QTest::newRow("short, a long run")
            << QStringLiteral("<p>%1</p>").arg(QString(300, QLatin1Char('{'))) << true << false;
        QTest::newRow("short, unsafe markup")
            << QStringLiteral("<p onclick=\"x()\">short <script>x()</script>words</p>") << true << false;
        QTest::newRow("text of a whole first part")
            << QStringLiteral("<p>%1</p>").arg(QString(TaskLongBodies::kCommentChars - 8, QChar(0x5b57)))
            << true << false;
        QTest::newRow("long") << QStringLiteral("<p>long <b>body</b> words</p>").repeated(1000) << true
                              << true;
        QTest::newRow("long, no page")
            << QStringLiteral("<p>long <b>body</b> words</p>").repeated(1000) << false << false;
    }
    void previewBodiesShortAsBefore() {
        QFETCH(QString, body);
        QFETCH(bool, page);
        QFETCH(bool, parts);
        TaskSearchRelay relay;
        TaskPagesSetup setup(m_people);
        setup.answer(&relay, WebViewDeps{&m_dispatchers}, m_env->stores());
        QWebPage preview;
        TaskPreviewRecords records;
        records.taskId = QStringLiteral("B1");
        records.task = TaskPagesEnv::task("B1");
        records.task.detail = body;
        records.comments.total = 1;
        records.comments.comments << longBodyComment("B1", body);
        TaskPreviewJson json;
        std::optional<TaskPreviewJson> later;
        json.withBodies = [&later](const TaskPreviewJson& whole) { later = whole; };
        if (page)
            json.frame = preview.mainFrame();
        relay.makePreviewJson(records, json);
        if (body.size() > TaskBodyCuts::kCutHereUpTo / 2) {
            QTRY_VERIFY_WITH_TIMEOUT(later.has_value(), 15000);
            json = *later;
        }
        const QJsonObject task = json.taskInfo.value("task").toObject();
        const QJsonObject comment = json.commentInfo.value("logs").toArray().at(0).toObject();
        const QString whole = TaskBodyCuts::cutNow({body, 0, TaskBodyCuts::Form::Whole}).first;
        QCOMPARE(task.value("detailMore").toBool(), parts);
        QCOMPARE(comment.value("more").toBool(), parts);
        if (parts) {
            QVERIFY(task.value("detail").toString().size() < whole.size());
            QVERIFY(comment.value("content").toString().size() < task.value("detail").toString().size());
        } else {
            QCOMPARE(task.value("detail").toString(), whole);
            QCOMPARE(comment.value("content").toString(), whole);
        }
    }

    // A list of many long comments shows its first screen's comments as soon as they are cut,
    // while the others still wait for theirs, and adds those after them in their order; the
    // page offers no "more" meanwhile. Another task shown in between drops the rest.
    void longCommentListShowsItsFirstScreenFirst_data() {
        QTest::addColumn<bool>("anotherTask");
        QTest::newRow("the rest follows") << false;
        QTest::newRow("another task shown meanwhile") << true;
    }
    void longCommentListShowsItsFirstScreenFirst() {
        QFETCH(bool, anotherTask);
        constexpr int kComments = 12;
        m_env->reset();
        setViewedUserId("u-me");
        TaskDetailInfo t = TaskPagesEnv::task("F1");
        t.commentTimes = kComments;
        QVERIFY(m_env->add(t));
        QVERIFY(m_env->add(TaskPagesEnv::task("F2")));
        QList<TaskCmmtInfo> comments;
        for (int i = 0; i < kComments; ++i) {
            TaskCmmtInfo c =
                longBodyComment("F1", QStringLiteral("<p>comment %1 words</p>").arg(i).repeated(100));
            c.uuid = QStringLiteral("F1-m%1").arg(i);
            c.createDate = QDateTime::currentDateTime().addSecs(-i * 60);
            c.version = i + 1;
            comments << c;
        }
        QVERIFY(m_env->store->addTaskComments(comments));
        TaskDetailPageItem page(WebViewDeps{&m_dispatchers}, m_people, m_env->stores());
        FakePage fake;
        fake.attach(&page);
        int waitingAtFirst = -1;
        fake.during = [&](const QString& fn) {
            if (fn != QLatin1String("updateCommentList") || waitingAtFirst >= 0)
                return;
            waitingAtFirst = page.pendingQueryCount();
            if (anotherTask)
                page.showTask(QStringLiteral("F2"));
        };
        page.showTask(QStringLiteral("F1"));
        QTRY_VERIFY_WITH_TIMEOUT(fake.count("updateCommentList") >= 2, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(page.pendingQueryCount(), 0, 15000);
        TaskBodyCuts::worker().waitForDone();
        QTest::qWait(50);

        QVERIFY2(waitingAtFirst > 0, "the rest's cut was done before the first screen was shown");
        const QList<PageCall> lists = fake.callsOf("updateCommentList");
        const QJsonObject first = lists.at(0).object();
        const QJsonArray head = first.value("logs").toArray();
        QVERIFY(head.size() > 0 && head.size() < kComments);
        QCOMPARE(first.value("restFollows").toBool(), true);
        QCOMPARE(first.value("type").toString(), QStringLiteral("change"));
        QCOMPARE(first.value("total").toInt(), kComments);
        QStringList order;
        for (const QJsonValue& c : head)
            order << c.toObject().value("content").toString().section(QLatin1Char(' '), 1, 1);
        if (anotherTask) {
            // F2's own list replaces the first screen; none of F1's other comments comes.
            for (const PageCall& c : lists.mid(1))
                QVERIFY(!c.argument.contains(QLatin1String("comment %1 words").arg(head.size())));
            return;
        }
        QCOMPARE(lists.size(), 2);
        const QJsonObject rest = lists.at(1).object();
        QCOMPARE(rest.value("type").toString(), QStringLiteral("scroll"));
        QCOMPARE(rest.value("restFollows").toBool(), false);
        for (const QJsonValue& c : rest.value("logs").toArray())
            order << c.toObject().value("content").toString().section(QLatin1Char(' '), 1, 1);
        QStringList expected;
        for (int i = 0; i < kComments; ++i)
            expected << QString::number(i);
        QCOMPARE(order, expected);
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
        TaskDetailPageItem page(WebViewDeps{&m_dispatchers}, m_people, m_env->stores());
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
