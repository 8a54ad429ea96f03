/*
 * Draws a selection box over its parent item that the user can move, or resize by the grip in the
 * lower right corner. A press inside gripArea sets m_resizing, which sends later moves to resizeBy
 * instead of Qt's own dragging until the button is released. Moves are held inside the parent by
 * itemChange.
 */
#include "tools/BoxItem.h"

#include <QCursor>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

BoxItem::BoxItem(double width, double height) : m_width(width), m_height(height) {
    // Without ItemSendsGeometryChanges, Qt would not report position changes to itemChange and the
    // box could leave its parent.
    setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
}

QRectF BoxItem::boundingRect() const { return QRectF(0, 0, m_width, m_height); }

// For a 100 by 80 box this is the square from (90, 70) to (100, 80), in the item's own
// coordinates.
QRectF BoxItem::gripArea() const { return QRectF(int(m_width) - 10, int(m_height) - 10, 10, 10); }

void BoxItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const int W = int(m_width), H = int(m_height);
    const QColor blue(10, 124, 202, 255);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(QBrush(blue), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // Fills the box with the part of the picture beneath it. The box's position serves directly as
    // pixmap coordinates, so the pixmap must start at the parent's origin.
    if (auto* picture = dynamic_cast<QGraphicsPixmapItem*>(parentItem())) {
        const QRect part(qRound(pos().x()), qRound(pos().y()), qRound(m_width), qRound(m_height));
        painter->setBrush(QBrush(picture->pixmap().copy(part)));
        painter->drawRect(0, 0, W, H);
    }
    painter->save();
    painter->setPen(QPen(QBrush(blue), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawLine(W - 13, H - 1, W, H - 13);
    painter->drawLine(W - 9, H - 1, W, H - 9);
    painter->drawLine(W - 5, H - 1, W, H - 5);
    painter->restore();
}

void BoxItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event) {
    if (gripArea().contains(event->pos()))
        setCursor(Qt::SizeFDiagCursor);
}

void BoxItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event) {
    setCursor(gripArea().contains(event->pos()) ? Qt::SizeFDiagCursor : Qt::ArrowCursor);
}

void BoxItem::hoverLeaveEvent(QGraphicsSceneHoverEvent*) { setCursor(Qt::ArrowCursor); }

void BoxItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    QGraphicsItem::mousePressEvent(event);
    if (gripArea().contains(event->pos())) {
        m_resizing = true;
        m_lastPos = event->buttonDownPos(Qt::LeftButton);
    }
}

void BoxItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    if (m_resizing) {
        resizeBy(event->lastPos());
        return;
    }
    QGraphicsItem::mouseMoveEvent(event);
}

void BoxItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    QGraphicsItem::mouseReleaseEvent(event);
    m_resizing = false;
}

// Only horizontal movement counts, and it changes both sides equally. In a 200 by 150 parent, a
// 100 by 100 box at (20, 30) with d = 10 becomes 110 by 110. With d = 30 its corner would be at
// (150, 160), outside, so the side becomes min(180, 120) = 120.
void BoxItem::resizeBy(const QPointF& lastPos) {
    const QGraphicsItem* parent = parentItem();
    if (!parent)
        return;
    const QRectF area = parent->boundingRect();
    const double W = area.width(), H = area.height();
    const double w = m_width, h = m_height, x = pos().x(), y = pos().y();
    if (W < w || H < h || w < kMinSide || h < kMinSide)
        return;
    const double d = lastPos.x() - m_lastPos.x();
    m_lastPos = lastPos;
    const double nw = w + d, nh = h + d;
    // Has to precede any change of size, or the scene would keep using the old bounding rectangle.
    prepareGeometryChange();
    if (nw > W || nh > H) {
        m_width = m_height = qMin(W, H);
    } else if (area.contains(QPointF(x + nw, y + nh))) {
        if (nw < kMinSide || nh < kMinSide) {
            m_width = m_height = kMinSide;
        } else {
            m_width += int(d);
            m_height += int(d);
        }
    } else {
        m_width = m_height = qMin(W - x, H - y);
    }
    if (QGraphicsScene* s = scene())
        s->update();
}

QVariant BoxItem::itemChange(GraphicsItemChange change, const QVariant& value) {
    if (change == ItemPositionChange && parentItem() && scene()) {
        const QRectF parentRect = parentItem()->boundingRect();
        // Holds the permitted positions of the top left corner, not the area covered. For a 100 by
        // 100 box in a 200 by 150 parent at the origin, x runs from 0 to 100 and y from 0 to 50,
        // so (120, -5) becomes (100, 0).
        const QRectF allowed(parentRect.left(), parentRect.top(), parentRect.width() - m_width,
                             parentRect.height() - m_height);
        QPointF p = value.toPointF();
        if (p.x() >= allowed.left() && p.x() <= allowed.left() + allowed.width() && p.y() >= allowed.top() &&
            p.y() <= allowed.top() + allowed.height())
            return p;
        p.setX(qBound(allowed.left(), p.x(), allowed.left() + allowed.width()));
        p.setY(qBound(allowed.top(), p.y(), allowed.top() + allowed.height()));
        return p;
    }
    return QGraphicsItem::itemChange(change, value);
}
