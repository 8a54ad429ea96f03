/*
 * Turns mouse events into one selection rectangle and signals about it. The press decides whether
 * a first selection, a move or a drawing stroke begins and stores the start values; moves then
 * update m_rect or the stroke's end point, and the release settles the result. The frame and the
 * handle places are derived from m_rect by updateFrame(), which has to run after setSelection()
 * too, since that only stores the rectangle.
 */
#include "tools/SelectRect.h"

#include <QMouseEvent>

#include "tools/PushPoint.h"

SelectRect::SelectRect(QWidget* parent) : QLabel(parent) {
    // It takes the mouse over the whole tool and paints nothing: no background of its own.
    setAttribute(Qt::WA_NoSystemBackground);
    // Without tracking, moves would arrive only while a button is down, and the cursor could not
    // change on hovering.
    setMouseTracking(true);
    for (int i = 0; i < 8; ++i) {
        auto* point = new PushPoint(this);
        point->setIndex(i);
        point->setActive(true);
        point->show();
        connect(point, &PushPoint::moved, this, &SelectRect::slotPointMoved);
        point->move(-100, -100);
        m_points << point;
    }
}

QRect SelectRect::frameOf(const QRect& r) {
    // Both sides grow or neither does: (10,20)-(109,69) becomes (9,19)-(109,69), while a selection
    // with left 0 and top 5 is returned as it is.
    if (r.left() - 1 < 0 || r.top() - 1 < 0)
        return r;
    return QRect(QPoint(r.left() - 1, r.top() - 1), r.bottomRight());
}

// Handles lie inside the frame, whose right and bottom edges are inclusive, hence the + 1 - w.
// With fx1 9, fx2 109 and w 8 the right ones cover 102 to 109 and the middle ones start at 9 + 93
// / 2 = 55.
QPoint SelectRect::handlePlace(int index, const QRect& f, int w, int h) {
    const int fx1 = f.left(), fy1 = f.top(), fx2 = f.right(), fy2 = f.bottom();
    const int cx = fx1 + (fx2 - fx1 - w + 1) / 2;
    const int cy = fy1 + (fy2 - fy1 - h + 1) / 2;
    switch (index) {
    case 0:
        return {fx1, fy1};
    case 1:
        return {fx2 + 1 - w, fy1};
    case 2:
        return {cx, fy1};
    case 3:
        return {fx1, fy2 + 1 - h};
    case 4:
        return {fx2 + 1 - w, fy2 + 1 - h};
    case 5:
        return {cx, fy2 + 1 - h};
    case 6:
        return {fx1, cy};
    case 7:
        return {fx2 + 1 - w, cy};
    default:
        return {-100, -100};
    }
}

void SelectRect::resetSelect() {
    if (QWidget* p = parentWidget())
        setGeometry(p->rect());
    show();
    setCursor(Qt::ArrowCursor);
    m_rect = QRect(QPoint(0, 0), QPoint(-1, -1));
    m_hasSelection = false;
    m_stroking = false;
    m_drawMode = false;
    m_moving = false;
    for (PushPoint* p : qAsConst(m_points)) {
        p->setActive(true);
        p->move(-100, -100);
    }
}

void SelectRect::setDrawMode(bool on) {
    m_drawMode = on;
    for (PushPoint* p : qAsConst(m_points))
        p->setActive(!on);
}

void SelectRect::updateFrame() {
    m_frameRect = frameOf(m_rect);
    for (PushPoint* p : qAsConst(m_points))
        p->move(handlePlace(p->index(), m_frameRect, p->width(), p->height()));
}

void SelectRect::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->ignore(); // the tool takes it
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->pos();
    const QPoint global = event->globalPos();
    m_startPoint = pos;
    if (m_drawMode) {
        // A stroke counts only when it begins inside the selection. The global position can stand
        // for a local one only while the layer's origin is the screen's.
        m_stroking = m_rect.contains(global);
        return;
    }
    m_pressedNoMove = true;
    if (m_hasSelection) {
        m_moving = m_rect.contains(global);
        if (m_moving) {
            m_pressOffset = global - geometry().topLeft();
            m_pressTopLeft = m_rect.topLeft();
        }
        return;
    }
    m_rect.setTopLeft(pos);
    event->accept();
}

void SelectRect::mouseMoveEvent(QMouseEvent* event) {
    m_pressedNoMove = false;
    const QPoint pos = event->pos();
    const bool left = event->buttons() & Qt::LeftButton;
    if (left && m_drawMode) {
        setCursor(Qt::ArrowCursor);
        if (!m_stroking)
            return;
        if (!m_rect.contains(pos)) {
            // The stroke ends at its last point inside the selection.
            m_stroking = false;
            // The flag is down before the signal, so the release that follows does not end the
            // stroke a second time.
            emit sigPaint(true);
        } else {
            m_endPoint = pos;
            emit sigPaint(false);
        }
        return;
    }
    if (left) {
        if (!m_hasSelection) {
            // Minimum and absolute value let the drag go in any direction: from (100,100) to
            // (150,130) the corners are (100,100) and (149,129), which is 50 x 30 pixels.
            const int x1 = qMin(m_startPoint.x(), pos.x());
            const int y1 = qMin(m_startPoint.y(), pos.y());
            m_rect = QRect(QPoint(x1, y1), QPoint(x1 + qAbs(pos.x() - m_startPoint.x()) - 1,
                                                  y1 + qAbs(pos.y() - m_startPoint.y()) - 1));
            updateFrame();
        } else if (m_moving) {
            const QPoint global = event->globalPos();
            const int W = width(), H = height();
            const int w = m_rect.width(), h = m_rect.height();
            // The top-left corner at the press plus the pointer's travel: pressed at (150,120) on
            // a selection at (100,100), a pointer at (170,110) gives (120,90). The clamps keep the
            // size, so a selection 200 wide on a layer of 1920 stops at x 1720.
            int x1 = qMax(global.x() + m_pressTopLeft.x() - m_pressOffset.x(), 0);
            if (x1 + w > W)
                x1 = W - w;
            int y1 = qMax(global.y() + m_pressTopLeft.y() - m_pressOffset.y(), 0);
            if (y1 + h > H)
                y1 = H - h;
            m_rect = QRect(QPoint(x1, y1), QPoint(qMin(W, x1 + w) - 1, qMin(H, y1 + h) - 1));
            updateFrame();
        }
        emit sigRectChanged(m_rect);
    }
    if (m_hasSelection) {
        if (!m_rect.contains(pos) || m_drawMode)
            setCursor(Qt::ArrowCursor);
        else
            setCursor(Qt::SizeAllCursor);
    }
}

void SelectRect::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (m_drawMode) {
        if (m_stroking) {
            m_endPoint = event->pos();
            m_stroking = false;
            emit sigPaint(true);
        }
        return;
    }
    if (m_hasSelection)
        return;
    // Below, right() - left() is the width less one, so one side must reach 7 pixels to count as a
    // drag; a long strip one pixel high passes.
    if (m_pressedNoMove) {
        m_hasSelection = true;
        emit sigReleaseWithoutMove();
    } else if (m_rect.right() - m_rect.left() > 5 || m_rect.bottom() - m_rect.top() > 5) {
        m_hasSelection = true;
        emit sigSelectrectFinished(m_rect);
    } else {
        // Too small to be meant: the window under the pointer is taken, and the next press
        // starts a new selection.
        emit sigReleaseWithoutMove();
        m_hasSelection = false;
    }
}

void SelectRect::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_rect.contains(event->pos())) {
        event->ignore(); // the tool's double click is OK
        return;
    }
    QLabel::mouseDoubleClickEvent(event);
}

void SelectRect::slotPointMoved(QPoint p) {
    auto* point = qobject_cast<PushPoint*>(sender());
    if (!point)
        return;
    const int w = point->width(), h = point->height();
    p.setX(qMax(p.x(), 0));
    p.setY(qMax(p.y(), 0));
    int x1 = m_rect.left(), y1 = m_rect.top(), x2 = m_rect.right(), y2 = m_rect.bottom();
    int X = p.x(), Y = p.y();
    const int i = point->index();
    // Corner handles belong to a column group and a row group and so move two edges. The limit
    // against the opposite edge keeps the selection at least one handle wide and high: with x2 109
    // and w 8, X stops at 102.
    if (i == 0 || i == 3 || i == 6) {
        X = qMin(p.x(), x2 + 1 - w);
        x1 = X;
    }
    if (i == 1 || i == 4 || i == 7) {
        X = qMax(p.x(), x1 + w);
        x2 = X - 1;
    }
    if (i == 0 || i == 1 || i == 2) {
        Y = qMin(p.y(), y2 + 1 - h);
        y1 = Y;
    }
    if (i == 3 || i == 4 || i == 5) {
        Y = qMax(p.y(), y1 + h);
        y2 = Y - 1;
    }
    m_rect = QRect(QPoint(x1, y1), QPoint(x2, y2));
    point->move(X, Y);
    updateFrame();
    emit sigRectChanged(m_rect);
}
