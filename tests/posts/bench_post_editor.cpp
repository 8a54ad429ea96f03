// By hand, under an X server: build/tests/bench_post_editor HOME-FOLDER [pairs]
// 1. The colleague-circle editor from its request (the page factory's maker, shown) to its editor
//    page loaded, against a bare editor view loading the same page: both in turn, the order
//    swapped each pair, and the median of the per-pair ratios. Each side is stamped when its view
//    reports the page loaded, in wall time and in the process's CPU time (which a busy machine
//    does not stretch); the wait that polls for it (which also runs whatever the event queue
//    holds by then, the window's first paint among it) is printed as well.
// 2. Against the demo service with a generated organisation (10 000 people in 500 departments),
//    signed in as user00000 of the top-level department everyone is below: a 本部门 post, from
//    the click on 提交 to the request sent, in both editors; medians.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QWebFrame>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "app/InstallSettings.h"
#include "app/SessionValues.h"
#include "contacts/Im_UserListManager.h"
#include "login/Login.h"
#include "login/Userframe.h"
#include "mainwindow/MainWindow.h"
#include "posts/CreateColleagueCircle.h"
#include "posts/CreateNewPost.h"
#include "posts/PostEditorSupport.h"
#include "storage/DBManager.h"
#include "tests/support/FakeLoginPrompts.h"
#include "tests/support/FakePostPrompts.h"
#include "tests/support/localservice/DemoServiceProcess.h"
#include "web/KindEditorView.h"
#include "web/WebOrigin.h"
#include "workplace/Workplace.h"

namespace {
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

bool benchLoaded(KindEditorView* view) {
    return QTest::qWaitFor([view] { return view->isLoaded(); }, 20000);
}

double processCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Milliseconds from the start to the page's own report (wall and CPU), and to the end of the
// polling wait.
struct LoadTimes {
    double stamped = -1;
    double cpu = -1;
    double polled = -1;
};

// The clocks are stamped by the view's signal; the view must exist before the page can load.
void stampWhenLoaded(KindEditorView* view, const QElapsedTimer& t, double cpuStart, LoadTimes& out) {
    QObject::connect(view, &KindEditorView::kindEditorWebLoaded, view, [&t, cpuStart, &out] {
        out.stamped = t.nsecsElapsed() / 1e6;
        out.cpu = processCpuMs() - cpuStart;
    });
}

LoadTimes bareEditor(const WebViewDeps& webViews) {
    LoadTimes out;
    const double cpuStart = processCpuMs();
    QElapsedTimer t;
    t.start();
    KindEditorView view(QStringLiteral("写清楚问题的描述，让大家踊跃投票吧！"), webViews);
    stampWhenLoaded(&view, t, cpuStart, out);
    view.resize(900, 300);
    view.show();
    if (benchLoaded(&view))
        out.polled = t.nsecsElapsed() / 1e6;
    return out;
}

LoadTimes circleEditor(const WebViewDeps& webViews, UserStoreSource& stores) {
    LoadTimes out;
    const double cpuStart = processCpuMs();
    QElapsedTimer t;
    t.start();
    auto* circle = new CreateColleagueCircle(2, webViews, stores);
    QWidget* w = circle;
    stampWhenLoaded(circle->editor(), t, cpuStart, out);
    w->show();
    if (benchLoaded(circle->editor()))
        out.polled = t.nsecsElapsed() / 1e6;
    delete w;
    return out;
}

// Click to request sent: the click runs the checks, gathers the department and starts the
// request before it returns.
template <class Editor>
double departmentPostMs(Editor* w, QLineEdit* title, KindEditorView* body, const char* okButton) {
    w->show();
    if (!benchLoaded(body))
        return -1;
    title->setText(QStringLiteral("全体通知"));
    body->setHtml(QStringLiteral("<p>周五下午全员大会。</p>"));
    w->template findChild<QRadioButton*>(QStringLiteral("m_pDepartmentRBtn"))->setChecked(true);
    QPushButton* ok = w->template findChild<QPushButton*>(QString::fromLatin1(okButton));
    QElapsedTimer t;
    t.start();
    ok->click();
    return t.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_post_editor HOME-FOLDER [pairs]\n");
        return 2;
    }
    const QString home = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(home + QStringLiteral("/Documents"));
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    const int pairs = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 15;
    WebOrigin::setProgramDirForTest(QStringLiteral(QV_BUILD_DIR "/bin/"));

    DemoServiceProcess service;
    const QString settings =
        service.start(home + QStringLiteral("/service"),
                      {QStringLiteral("--people"), QStringLiteral("10000"), QStringLiteral("--departments"),
                       QStringLiteral("500"), QStringLiteral("--quiet-peer")},
                      120000);
    if (settings.isEmpty()) {
        std::fprintf(stderr, "bench: %s\n", qPrintable(service.error()));
        return 1;
    }
    InstallSettings::setFilePath(settings);
    setUseHttpsScheme(false);
    FakeLoginPrompts loginPrompts;
    FakePostPrompts prompts;
    prompts.echo = true;

    // Signed in as user00000 of the top-level department everyone is below.
    {
        Workplace workplace;
        MainWindow& main = workplace.mainWindow();
        Login* login = main.loginWindow();
        if (!QTest::qWaitForWindowExposed(login))
            return 1;
        login->form().login_account->box()->lineEdit()->setText(QStringLiteral("user00000"));
        login->form().login_passwd->setText(QStringLiteral("Demo@2026"));
        QSignalSpy signedIn(&main, &MainWindow::sigSignedIn);
        QTest::keyClick(login, Qt::Key_Return);
        if (!signedIn.wait(60000)) {
            std::fprintf(stderr, "bench: the sign-in did not succeed\n");
            return 1;
        }
        if (!QTest::qWaitFor(
                [] {
                    return Im_UserListManager::instance() &&
                           Im_UserListManager::instance()->allUserItems().size() > 1000;
                },
                120000)) {
            std::fprintf(stderr, "bench: the organisation did not load\n");
            return 1;
        }
        QString deptId, deptName;
        if (!PostEditorSupport::mainDepartment(*DBManager::instance(), deptId, deptName)) {
            std::fprintf(stderr, "bench: the user %s has no department (%d people loaded)\n",
                         qPrintable(getUserId()), int(Im_UserListManager::instance()->allUserItems().size()));
            return 1;
        }
        const QStringList everyone = PostEditorSupport::departmentUserIds(deptId);
        std::fprintf(stderr, "bench: %s %s, %d people loaded\n", qPrintable(deptId), qPrintable(deptName),
                     int(Im_UserListManager::instance()->allUserItems().size()));
        // 1. Editor page loads, interleaved; one pair first to warm the caches.
        bareEditor(workplace.webViews());
        circleEditor(workplace.webViews(), *DBManager::instance());
        std::vector<double> ratios, bare, circle, cpuRatios, cpuBare, cpuCircle, polledRatios, polledBare,
            polledCircle;
        for (int i = 0; i < pairs; ++i) {
            LoadTimes a, b;
            if (i % 2 == 0) {
                a = bareEditor(workplace.webViews());
                b = circleEditor(workplace.webViews(), *DBManager::instance());
            } else {
                b = circleEditor(workplace.webViews(), *DBManager::instance());
                a = bareEditor(workplace.webViews());
            }
            if (a.stamped <= 0 || b.stamped <= 0 || a.polled <= 0 || b.polled <= 0) {
                std::fprintf(stderr, "bench: an editor page did not load\n");
                return 1;
            }
            bare.push_back(a.stamped);
            circle.push_back(b.stamped);
            ratios.push_back(b.stamped / a.stamped);
            cpuBare.push_back(a.cpu);
            cpuCircle.push_back(b.cpu);
            cpuRatios.push_back(b.cpu / a.cpu);
            polledBare.push_back(a.polled);
            polledCircle.push_back(b.polled);
            polledRatios.push_back(b.polled / a.polled);
        }
        std::printf("editor page loaded, stamped when the view reports it: bare view %.1f ms, "
                    "colleague-circle editor %.1f ms, "
                    "ratio %.3f (median of %d pairs)\n",
                    median(bare), median(circle), median(ratios), pairs);
        std::printf("  process CPU time to that report: bare view %.1f ms, colleague-circle editor %.1f ms, "
                    "ratio %.3f\n",
                    median(cpuBare), median(cpuCircle), median(cpuRatios));
        std::printf(
            "  polled until the event queue is empty (the window's first paint included): bare view %.1f ms, "
            "colleague-circle editor %.1f ms, ratio %.3f\n",
            median(polledBare), median(polledCircle), median(polledRatios));

        // 2. A 本部门 post of that department.
        std::vector<double> circleMs, postMs;
        for (int i = 0; i < pairs; ++i) {
            auto* c = new CreateColleagueCircle(0, workplace.webViews(), *DBManager::instance());
            circleMs.push_back(departmentPostMs(c, c->themeEdit(), c->editor(), "m_pOkPBtn"));
            auto* p = new CreateNewPost(0, workplace.webViews(), *DBManager::instance());
            postMs.push_back(departmentPostMs(p, p->themeEdit(), p->editor(), "m_pSubmitPBtn"));
            QTest::qWait(300); // the answers come in; the windows close
            delete c;
            delete p;
        }
        std::printf("本部门 post of %d people, click to request sent: colleague-circle editor %.1f ms, post "
                    "editor %.1f ms "
                    "(medians of %d)\n",
                    int(everyone.size()), median(circleMs), median(postMs), pairs);
        main.on_MainQuit();
        if (!QTest::qWaitFor([&] { return main.isQuitting(); }, 10000))
            std::fprintf(stderr, "bench: the window did not quit\n");
    }
    service.stop();
    return 0;
}
