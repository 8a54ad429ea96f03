#pragma once
// Drawing the user's attention to a window (the task-bar entry flashes) and the caret blink
// time that paces it. The Linux form asks the window manager through QApplication::alert.

class QWidget;

class WindowAttention {
public:
    virtual ~WindowAttention() = default;
    // Flashes `count` times at `intervalMs`.
    virtual void flash(QWidget* window, int intervalMs, int count) = 0;
    virtual void stop(QWidget* window) = 0;
    // Half a caret blink cycle in ms; 0 when the caret does not blink.
    virtual int caretBlinkMs() const = 0;
};

// The one in use: the Linux form unless a test installed another.
WindowAttention* windowAttention();
// Null restores the Linux form.
void setWindowAttention(WindowAttention* attention);
