#include "tools/MaskItem.h"

#include <QPainter>

void MaskItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setOpacity(0.4);
    painter->setBrush(QBrush(Qt::black, Qt::SolidPattern));
    painter->drawRect(0, 0, int(m_width), int(m_height));
}
