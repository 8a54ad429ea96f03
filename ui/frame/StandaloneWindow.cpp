/*
 * Reaches the Qt object behind the interface by a cross-cast from this, and restores, shows and
 * raises the widget found that way.
 */
#include "ui/frame/StandaloneWindow.h"

#include <QWidget>

#include "ui/frame/ComWinWidget.h"

StandaloneWindow::StandaloneWindow() = default;
StandaloneWindow::~StandaloneWindow() = default;

QObject* StandaloneWindow::windowObject() { return dynamic_cast<QObject*>(this); }

QWidget* StandaloneWindow::windowWidget() { return dynamic_cast<QWidget*>(this); }

void StandaloneWindow::restoreWidget(QWidget* widget) {
    // The frameless frame keeps its own normal geometry; Qt's restore would lose it.
    if (auto* frame = qobject_cast<ComWinWidget*>(widget))
        frame->showNormal();
    else
        widget->showNormal();
}

void StandaloneWindow::raiseWindow() {
    QWidget* w = windowWidget();
    // A controller has no widget, so this default does nothing for it; such a class needs its own
    // override to react.
    if (!w)
        return;
    if (w->isMinimized())
        restoreWidget(w);
    else
        w->show();
    w->activateWindow();
    w->raise();
}
