// By hand (not a test), under an X server: the time from starting the screenshot tool to its
// first painted frame, against a plain full-screen label showing a fresh grab of the root window
// (grab to first paint), in interleaved rounds; and the time of one selection drag step, from
// the mouse move to the repainted frame. Prints medians and the median of the per-round ratios.
//
//   Xvfb :99 -screen 0 3840x2160x24 & DISPLAY=:99 build/tests/bench_screenshot [rounds]
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "tools/ScreenshotWidget.h"
#include "tools/SelectRect.h"

namespace {
// Marks the first frame of a widget: the moment its first paint begins, the window mapped and
// exposed. (The paint itself takes a few milliseconds on either side; a mark after the flush
// would also count the repaints that follow, which the plain label has none of.)
class FramePainted : public QObject {
public:
    explicit FramePainted(QWidget* w) : m_widget(w) { w->installEventFilter(this); }
    bool done = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == m_widget && e->type() == QEvent::Paint)
            done = true;
        return false;
    }

private:
    QWidget* m_widget;
};

void waitFor(const bool& flag) {
    while (!flag)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
}

double plainRound() {
    QElapsedTimer t;
    t.start();
    const QPixmap grab = QGuiApplication::primaryScreen()->grabWindow(0);
    QLabel label;
    label.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    label.setPixmap(grab);
    FramePainted painted(&label);
    label.showFullScreen();
    waitFor(painted.done);
    return t.nsecsElapsed() / 1e6;
}

double toolRound(std::vector<double>* dragSteps) {
    // The callers make the tool first and then start it.
    ScreenshotWidget tool;
    FramePainted painted(&tool);
    QElapsedTimer t;
    t.start();
    tool.startScreenshot();
    waitFor(painted.done);
    const double start = t.nsecsElapsed() / 1e6;
    if (dragSteps) {
        SelectRect* layer = tool.selectRect();
        const auto send = [layer](QEvent::Type type, const QPoint& p, Qt::MouseButton b,
                                  Qt::MouseButtons bs) {
            QMouseEvent ev(type, QPointF(p), QPointF(p), QPointF(p), b, bs, Qt::NoModifier);
            QApplication::sendEvent(layer, &ev);
        };
        send(QEvent::MouseButtonPress, QPoint(200, 200), Qt::LeftButton, Qt::LeftButton);
        // Each step ends when the moved region has been painted.
        QWidget* region = tool.regionLabel();
        for (int i = 1; i <= 40; ++i) {
            FramePainted step(region);
            QElapsedTimer s;
            s.start();
            send(QEvent::MouseMove, QPoint(200 + 60 * i, 200 + 30 * i), Qt::NoButton, Qt::LeftButton);
            waitFor(step.done);
            dragSteps->push_back(s.nsecsElapsed() / 1e6);
        }
        send(QEvent::MouseButtonRelease, QPoint(2600, 1400), Qt::LeftButton, Qt::NoButton);
    }
    tool.endScreenshot();
    return start;
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    const QSize screen = QGuiApplication::primaryScreen()->size();
    std::vector<double> plain, tool, ratios, steps;
    plainRound(); // warm-up of both sides
    toolRound(nullptr);
    for (int r = 0; r < rounds; ++r) {
        // Interleaved, and the order flips each round.
        double p = 0, s = 0;
        if (r % 2) {
            s = toolRound(&steps);
            p = plainRound();
        } else {
            p = plainRound();
            s = toolRound(&steps);
        }
        plain.push_back(p);
        tool.push_back(s);
        ratios.push_back(s / p);
    }
    std::printf("screen %dx%d, %d rounds\n", screen.width(), screen.height(), rounds);
    std::printf("plain grab to first paint: median %.1f ms\n", median(plain));
    std::printf("startScreenshot to first paint: median %.1f ms\n", median(tool));
    std::printf("ratio (median of per-round ratios): %.2f\n", median(ratios));
    std::printf("selection drag step, move to repaint: median %.2f ms (%zu steps)\n", median(steps),
                steps.size());
    return 0;
}
