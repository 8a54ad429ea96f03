#pragma once
// A picture item for the badges beside a spear: it shows one picture and keeps the arrow
// cursor while the mouse is over it. Items showing the same picture share one renderer.
#include <QGraphicsSvgItem>

#include "diagram/qquorcore_export.h"

class QQUORCORE_EXPORT SvgItem : public QGraphicsSvgItem {
    Q_OBJECT
public:
    explicit SvgItem(QGraphicsItem* parent = nullptr);
    SvgItem(const QString& fileName, QGraphicsItem* parent);
    ~SvgItem() override;

    // An empty name keeps the current picture.
    virtual void setSvgFile(const QString& fileName);
    // The picture shown; empty before the first one.
    QString svgFile() const;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    QString m_fileName;
};
