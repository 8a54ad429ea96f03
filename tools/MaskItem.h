#pragma once
// The darkening over the whole picture of the head-image crop window.

#include <QGraphicsItem>

class MaskItem : public QGraphicsItem {
public:
    MaskItem(double width, double height) : m_width(width), m_height(height) {}
    QRectF boundingRect() const override { return QRectF(0, 0, m_width, m_height); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    double m_width;
    double m_height;
};
