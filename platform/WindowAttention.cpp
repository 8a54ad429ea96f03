#include "platform/WindowAttention.h"

#include <QApplication>
#include <QPointer>
#include <QStyleHints>
#include <QWidget>

namespace {

class LinuxWindowAttention : public WindowAttention {
public:
    void flash(QWidget* window, int intervalMs, int count) override {
        if (!window)
            return;
        // The window manager decides how an urgent window looks; only the duration is ours.
        QApplication::alert(window, qMax(1, intervalMs * count));
        m_flashing = window;
    }

    void stop(QWidget* window) override {
        // Qt has no call to clear the hint; a 1 ms alert ends it at once. Only a window we
        // flashed is touched, so a quiet window never blinks from a stop.
        if (!window || m_flashing != window)
            return;
        QApplication::alert(window, 1);
        m_flashing = nullptr;
    }

    int caretBlinkMs() const override {
        // Qt gives the whole on+off cycle; the pacing uses one half of it.
        const int cycle = QGuiApplication::styleHints()->cursorFlashTime();
        return cycle > 0 ? cycle / 2 : 0;
    }

private:
    QPointer<QWidget> m_flashing;
};

WindowAttention* g_installedAttention = nullptr;

} // namespace

WindowAttention* windowAttention() {
    static LinuxWindowAttention defaultForm;
    return g_installedAttention ? g_installedAttention : &defaultForm;
}

void setWindowAttention(WindowAttention* attention) { g_installedAttention = attention; }
