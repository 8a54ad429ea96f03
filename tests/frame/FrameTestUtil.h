#pragma once
// Helpers shared by the frame tests: synthetic mouse events with chosen local and global points,
// and running a modal box with an action done on it once it is shown.

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <functional>

inline void sendMouse(QWidget* w, QEvent::Type type, const QPoint& local, const QPoint& global,
                      Qt::MouseButton button = Qt::LeftButton, Qt::MouseButtons buttons = Qt::LeftButton) {
    QMouseEvent ev(type, QPointF(local), QPointF(local), QPointF(global), button,
                   type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

inline void sendMove(QWidget* w, const QPoint& local, const QPoint& global, bool pressed = true) {
    QMouseEvent ev(QEvent::MouseMove, QPointF(local), QPointF(local), QPointF(global), Qt::NoButton,
                   pressed ? Qt::MouseButtons(Qt::LeftButton) : Qt::MouseButtons(), Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

// Calls act with the first visible top-level widget of type T once the event loop shows it.
template <typename T> void whenShown(std::function<void(T*)> act, int triesLeft = 200) {
    QTimer::singleShot(5, [act, triesLeft]() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* t = qobject_cast<T*>(w)) {
                if (t->isVisible()) {
                    act(t);
                    return;
                }
            }
        }
        if (triesLeft > 0)
            whenShown<T>(act, triesLeft - 1);
    });
}
