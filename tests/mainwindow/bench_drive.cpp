// By hand, through tests/mainwindow/bench_memory.sh: loaded into the real program (LD_PRELOAD of
// build/tests/qv_bench_drive.so), it signs in as a user does and reads the memory, so the figure is
// that of the program as started, with its module loaded at sign-in. It types QV_BENCH_ACCOUNT and
// the demo password into the login window and presses Enter; once the main window shows it
// waits 3 s and, with QV_BENCH_MODULES=1, presses every module of the work area's panel in turn
// (2 s each, the task list last), opens the task diagram from the task item's menu (4 s) and closes
// it; then QV_BENCH_SETTLE seconds (default 15) and the "signed in: …" lines of
// BenchProcessReport.h, the idle CPU with QV_BENCH_IDLE, and the program is told to quit. It knows
// the program's windows by class and object names only and calls none of its code: it drives any
// build of the program, and what it adds is its own few pages. Each step is a timer of the
// program's own event loop, never a loop of its own: a window closed inside a nested loop would
// wait there for its deferred deletion, and its pictures would count.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeView>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#include "tests/support/BenchProcessReport.h"

namespace {

// What a step returns besides the milliseconds to wait before the next one.
constexpr int kAgain = -1;  // not yet: the same step in 50 ms
constexpr int kFailed = -2; // the drive ends with 1

QWidget* shownTopLevel(const char* className) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits(className))
            return w;
    return nullptr;
}

int failed(const char* what) {
    std::fprintf(stderr, "bench drive: %s\n", what);
    return kFailed;
}

void click(QAbstractItemView* view, const QModelIndex& index) {
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &release);
}

int signIn() {
    QWidget* login = shownTopLevel("Login");
    if (!login)
        return kAgain;
    QWidget* accountBox = login->findChild<QWidget*>(QStringLiteral("login_account"));
    QLineEdit* account = accountBox ? accountBox->findChild<QLineEdit*>() : nullptr;
    auto* password = login->findChild<QLineEdit*>(QStringLiteral("login_passwd"));
    if (!account || !password)
        return failed("no account or password field");
    account->setText(qEnvironmentVariable("QV_BENCH_ACCOUNT", QStringLiteral("lina")));
    password->setText(QStringLiteral("Demo@2026"));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(login, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(login, &release);
    return 0;
}

// The panel's shown tree of modules (the panel's other trees are its contacts).
QTreeView* moduleTree() {
    QWidget* main = shownTopLevel("MainWindow");
    for (QWidget* panel : main ? main->findChildren<QWidget*>() : QList<QWidget*>())
        if (panel->inherits("OperatePanelWidget"))
            for (QTreeView* t : panel->findChildren<QTreeView*>())
                if (t->isVisible() && t->inherits("FunctionTreeWidget") && t->model())
                    return t;
    return nullptr;
}

// Every shown row a user can click, the contacts (a window of their own) among them, the task
// list last.
QList<QPersistentModelIndex> moduleRows(QTreeView* tree) {
    QList<QPersistentModelIndex> rows;
    QPersistentModelIndex tasks;
    QAbstractItemModel* model = tree->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        const QModelIndex row = model->index(r, 0);
        const QString name = row.data(Qt::ToolTipRole).toString();
        if (tree->isRowHidden(r, QModelIndex()))
            continue;
        if (name == QStringLiteral("任务"))
            tasks = row;
        else
            rows << row;
    }
    if (tasks.isValid())
        rows << tasks;
    return rows;
}

int openDiagram() {
    QAction* diagram = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* menu = qobject_cast<QMenu*>(w))
            for (QAction* a : menu->actions())
                if (a->text().trimmed() == QStringLiteral("任务图"))
                    diagram = a;
    if (!diagram)
        return failed("no diagram entry in the task menu");
    diagram->trigger();
    return 4000;
}

int closeDiagram() {
    QWidget* diagram = shownTopLevel("QuorWidget");
    if (!diagram)
        return failed("the diagram did not show");
    diagram->close();
    std::printf("every module and the task diagram opened once\n");
    return 1000 * (qEnvironmentVariableIsSet("QV_BENCH_SETTLE")
                       ? qEnvironmentVariableIntValue("QV_BENCH_SETTLE")
                       : 15);
}

class Drive {
public:
    using Step = std::function<int()>;

    Drive() {
        m_steps << [] { return signIn(); } << [this] { return mainWindowShown(); };
        if (qEnvironmentVariableIntValue("QV_BENCH_MODULES") > 0)
            m_steps << [this] { return pressModules(); } << [] { return openDiagram(); }
                    << [] { return closeDiagram(); };
        else
            m_steps << [] { return 1000 * qEnvironmentVariableIntValue("QV_BENCH_SETTLE"); };
        m_steps << [this] {
            printMemoryReading();
            return qEnvironmentVariableIntValue("QV_BENCH_IDLE") > 0 ? int(idleWaitMs(m_signedIn)) : 0;
        };
        if (const int idle = qEnvironmentVariableIntValue("QV_BENCH_IDLE"); idle > 0)
            m_steps << [this, idle] {
                m_idle.emplace(m_signedIn.elapsed());
                return 1000 * idle;
            } << [this] {
                m_idle->print();
                return 0;
            };
    }

    void start() { next(0); }

private:
    // The same step again (kAgain) for at most two minutes.
    void next(int ms) {
        QTimer::singleShot(ms, QCoreApplication::instance(), [this] {
            if (m_at == m_steps.size())
                return finish(0);
            if (!m_tried.isValid())
                m_tried.start();
            const int wait = m_steps.at(m_at)();
            if (wait == kAgain && m_tried.elapsed() < 120000)
                return next(50);
            if (wait < 0)
                return finish(wait == kAgain ? failed("waited two minutes") : 1);
            m_tried.invalidate();
            ++m_at;
            next(wait);
        });
    }

    void finish(int code) {
        std::fflush(stdout);
        // The rows' indexes go before the program's models do.
        m_steps.clear();
        QCoreApplication::exit(code == 0 ? 0 : 1);
    }

    int mainWindowShown() {
        if (!shownTopLevel("MainWindow"))
            return kAgain;
        m_signedIn.start();
        std::printf("main window shown\n");
        return qEnvironmentVariableIntValue("QV_BENCH_MODULES") > 0 ? 3000 : 0;
    }

    // One step per row, 2 s each, inserted after this one.
    int pressModules() {
        QTreeView* tree = moduleTree();
        if (!tree)
            return failed("no panel of modules");
        const QList<QPersistentModelIndex> rows = moduleRows(tree);
        if (rows.isEmpty() || rows.last().data(Qt::ToolTipRole).toString() != QStringLiteral("任务"))
            return failed("no task row in the panel");
        int at = m_at;
        for (const QPersistentModelIndex& row : rows)
            m_steps.insert(++at, [tree, row] {
                if (!row.isValid())
                    return failed("a module row went away");
                std::printf("module %s\n", qPrintable(row.data(Qt::ToolTipRole).toString()));
                click(tree, row);
                return 2000;
            });
        return 0;
    }

    QList<Step> m_steps;
    int m_at = 0;
    QElapsedTimer m_tried;
    QElapsedTimer m_signedIn;
    std::optional<IdleUse> m_idle;
};

void startDriving() {
    // Not into the processes the program starts.
    qunsetenv("LD_PRELOAD");
    static Drive drive;
    // Posted: the application is still being made.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { drive.start(); }, Qt::QueuedConnection);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startDriving)
