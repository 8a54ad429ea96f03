/*
 * Computes border hits, resize rectangles and title drags for self-drawn frames. A press is
 * classified by edgeRegion and measured by grabOffset; both results then feed resizeByEdge on
 * later moves. All but StripDrag is stateless; StripDrag needs press before move and keeps the
 * last cursor point between calls.
 */
#include "ui/frame/FrameGeometry.h"

#include "platform/ScreenGeometry.h"

#include <QWidget>

#include <algorithm>

namespace FrameGeometry {

int edgeRegion(const QPoint& pos, const QSize& size, int band) {
    const int x = pos.x();
    const int y = pos.y();
    const int w = size.width();
    const int h = size.height();
    int edge = EdgeNone;
    // With band 6 and width 100, x 0 to 5 is the left border and 94 to 99 the right.
    if (x <= band - 1)
        edge |= EdgeLeft;
    else if (x >= w - band)
        edge |= EdgeRight;
    if (y >= h - band)
        edge |= EdgeBottom;
    else if (y <= band - 1)
        edge |= EdgeTop;
    return edge;
}

Qt::CursorShape edgeCursorShape(int edge) {
    switch (edge) {
    case EdgeTop:
    case EdgeBottom:
        return Qt::SizeVerCursor;
    case EdgeRight:
    case EdgeLeft:
        return Qt::SizeHorCursor;
    case EdgeTop | EdgeRight:
    case EdgeLeft | EdgeBottom:
        return Qt::SizeBDiagCursor;
    case EdgeRight | EdgeBottom:
    case EdgeLeft | EdgeTop:
        return Qt::SizeFDiagCursor;
    // Also reached for EdgeNone, away from the borders.
    default:
        return Qt::ArrowCursor;
    }
}

static int axisOffset(int p, int extent, int band) {
    if (p <= band - 1)
        return p;
    // Measured from the far side: p 97 of extent 100 gives 3.
    if (extent - p <= band - 1)
        return extent - p;
    return 0;
}

QPoint grabOffset(const QPoint& pos, const QSize& size, int band) {
    return QPoint(axisOffset(pos.x(), size.width(), band), axisOffset(pos.y(), size.height(), band));
}

QRect resizeByEdge(const QRect& geometry, int edge, const QPoint& global, const QPoint& offset,
                   const QSize& minimumSize) {
    const int x1 = geometry.left();
    const int y1 = geometry.top();
    const int x2 = geometry.right();
    const int y2 = geometry.bottom();
    const int candLeft = global.x() - offset.x();
    const int candTop = global.y() - offset.y();
    // Tested before use, because moving the left edge changes the width. With the right edge at
    // 299 and a minimum of 200, a candidate of 99 gives width 201 and is taken; 100 gives 200 and
    // the current edge stays.
    const int newLeft = (x2 + 1 - candLeft > minimumSize.width()) ? candLeft : x1;
    const int newTop = (y2 + 1 - candTop > minimumSize.height()) ? candTop : y1;
    const int newRight = global.x() + offset.x();
    const int newBottom = global.y() + offset.y();

    int left = x1, top = y1, right = x2, bottom = y2;
    switch (edge) {
    case EdgeTop:
        top = newTop;
        break;
    case EdgeRight:
        right = newRight;
        break;
    case EdgeTop | EdgeRight:
        top = newTop;
        right = newRight;
        break;
    case EdgeBottom:
        bottom = newBottom;
        break;
    case EdgeRight | EdgeBottom:
        right = newRight;
        bottom = newBottom;
        break;
    case EdgeLeft:
        left = newLeft;
        break;
    case EdgeLeft | EdgeTop:
        left = newLeft;
        top = newTop;
        break;
    case EdgeLeft | EdgeBottom:
        left = newLeft;
        bottom = newBottom;
        break;
    default:
        break;
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

int restoredLeft(int globalX, int normalWidth, int availableWidth) {
    // No usable screen width: avoids dividing by zero.
    if (availableWidth <= 0)
        return globalX;
    // Cursor at 480 of 1920 is a quarter across, so an 800 wide window starts at 480 - 200 = 280.
    const double left = globalX - normalWidth * (double(globalX) / double(availableWidth));
    return static_cast<int>(left);
}

QSize clampToScreen(int w, int h, const QRect& available) {
    // The frame counts on both sides: 2 + 2 in width, 25 + 2 + 2 in height, so 800 x 600 becomes
    // 804 x 629.
    return QSize(std::min(w + 4, available.width()), std::min(h + 29, available.height()));
}

bool startsTitleDrag(const QPoint& pos, int titleWidth) {
    // For a title 100 wide, x from 6 to 94 qualifies.
    return pos.y() > 5 && pos.x() >= 6 && titleWidth - pos.x() > 5;
}

void StripDrag::press(const QPoint& global) {
    m_last = global;
    m_dragging = true;
}

bool StripDrag::move(const QPoint& global, QWidget* window, ScreenGeometry* screen) {
    if (!m_dragging || !window || !screen)
        return false;
    if (screen->availableGeometry().contains(global)) {
        m_accepted = global;
        window->move(window->pos() + (global - m_last));
        // Kept equal to m_accepted, so after the cursor is put back the next step is measured from
        // there and the window does not jump.
        m_last = global;
        return true;
    }
    screen->setCursorPos(m_accepted);
    return false;
}

} // namespace FrameGeometry
