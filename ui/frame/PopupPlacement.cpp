/*
 * Computes pop-up rectangles in global coordinates; an empty screen area means no limit.
 */
#include "ui/frame/PopupPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QRect popupScreenArea(const QPoint& point) {
    QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QRect keepPopupInside(const QRect& wanted, const QRect& area) {
    if (area.isEmpty())
        return wanted;
    // Cutting the size first lets both opposite edges fit. In an area 1920 wide from 0, a 200 wide
    // pop-up at 1800 moves to 1720.
    QRect r(wanted.topLeft(), wanted.size().boundedTo(area.size()));
    if (r.right() > area.right())
        r.moveRight(area.right());
    if (r.bottom() > area.bottom())
        r.moveBottom(area.bottom());
    if (r.left() < area.left())
        r.moveLeft(area.left());
    if (r.top() < area.top())
        r.moveTop(area.top());
    return r;
}

QRect popupUnderField(const QRect& field, const QSize& size, const QRect& area) {
    const QSize s(qMax(size.width(), field.width()), size.height());
    QRect r(QPoint(field.left(), field.bottom() + 1), s);
    // Flips above only if it fits there whole; otherwise keepPopupInside pushes it up, perhaps
    // over the field.
    if (!area.isEmpty() && r.bottom() > area.bottom() && field.top() - s.height() >= area.top())
        r.moveBottom(field.top() - 1);
    return keepPopupInside(r, area);
}

// The widget must not be null.
QRect globalRect(const QWidget* widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }
