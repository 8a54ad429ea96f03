#pragma once
// The square box of the head-image crop window: it shows the picture undarkened inside a blue
// frame, moves within the picture and is resized, square, by the grip at its bottom-right.

#include <QGraphicsItem>
#include <QPointF>
#include <QSizeF>

class BoxItem : public QGraphicsItem {
public:
    static constexpr double kMinSide = 25;

    BoxItem(double width, double height);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    QSizeF size() const { return QSizeF(m_width, m_height); }
    bool isResizing() const { return m_resizing; }
    // The grip square in the box's own coordinates.
    QRectF gripArea() const;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void resizeBy(const QPointF& lastPos);

    double m_width;
    double m_height;
    bool m_resizing = false;
    QPointF m_lastPos;
};
