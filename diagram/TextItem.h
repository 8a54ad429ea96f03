#pragma once
// The title of a spear: a read-only text item that paints in its spear's style.
#include <QGraphicsTextItem>

#include "diagram/qquorcore_export.h"

class QQUORCORE_EXPORT TextItem : public QGraphicsTextItem {
public:
    TextItem(const QString& text, QGraphicsItem* parent);
    ~TextItem() override;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    void setCursorFromHover(const QPointF& scenePos);
};
