#include "tools/ScreenshotService.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <memory>

#include "tools/ScreenshotWidget.h"

namespace {
QPointer<ScreenshotWidget>& runningTool() {
    static QPointer<ScreenshotWidget> tool;
    return tool;
}

// The window that was active when the capture began gets the activation back before the
// caller hears the result: the hot key's caller pastes into the chat window only when that is
// active, and the activation comes back from the X server a moment after the tool has gone.
// At most half a second is waited for it.
void reportAfterReactivation(const QPointer<QWidget>& window, const std::function<void(bool)>& done,
                             bool isok) {
    if (!window || !window->isVisible() || window->isActiveWindow()) {
        done(isok);
        return;
    }
    window->activateWindow();
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    auto left = std::make_shared<int>(50);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, window, done, isok, left] {
        if (window && window->isVisible() && !window->isActiveWindow() && --*left > 0)
            return;
        poll->stop();
        poll->deleteLater();
        done(isok);
    });
    poll->start();
}
} // namespace

namespace ScreenshotService {

bool start(std::function<void(bool isok)> done) {
    QPointer<ScreenshotWidget>& running = runningTool();
    if (running && running->shotState() != ScreenshotWidget::Idle)
        return false;
    if (running)
        running->deleteLater();
    const QPointer<QWidget> before = QApplication::activeWindow();
    auto* tool = new ScreenshotWidget(nullptr);
    running = tool;
    QObject::connect(tool, &ScreenshotWidget::sigShotScreenFinished, tool, [tool, done, before](bool isok) {
        tool->close();
        tool->deleteLater();
        if (runningTool() == tool)
            runningTool() = nullptr;
        if (done)
            reportAfterReactivation(before, done, isok);
    });
    tool->startScreenshot();
    return true;
}

ScreenshotWidget* current() { return runningTool(); }

} // namespace ScreenshotService
