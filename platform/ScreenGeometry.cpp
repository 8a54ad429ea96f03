/*
 * Answers where the work area and the pointer are, through Qt unless another geometry is
 * installed. instance() prefers g_installedGeometry to its own static object; install() only swaps
 * that pointer and deletes nothing. Without a primary screen the available geometry is an empty
 * rectangle.
 */
#include "platform/ScreenGeometry.h"

#include <utility>

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace {
ScreenGeometry* g_installedGeometry = nullptr;
}

ScreenGeometry::~ScreenGeometry() = default;

ScreenGeometry* ScreenGeometry::instance() {
    static QtScreenGeometry real;
    return g_installedGeometry ? g_installedGeometry : &real;
}

ScreenGeometry* ScreenGeometry::install(ScreenGeometry* geometry) {
    return std::exchange(g_installedGeometry, geometry);
}

QRect QtScreenGeometry::availableGeometry() const {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QPoint QtScreenGeometry::cursorPos() const { return QCursor::pos(); }

void QtScreenGeometry::setCursorPos(const QPoint& globalPos) { QCursor::setPos(globalPos); }
