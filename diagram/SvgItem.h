#pragma once
// A picture item for the badges beside a spear: it shows one picture through a renderer of
// its own and keeps the arrow cursor while the mouse is over it.
#include <QGraphicsSvgItem>

#include "diagram/qquorcore_export.h"

class QSvgRenderer;

class QQUORCORE_EXPORT SvgItem : public QGraphicsSvgItem {
    Q_OBJECT
public:
    explicit SvgItem(QGraphicsItem* parent = nullptr);
    SvgItem(const QString& fileName, QGraphicsItem* parent);
    ~SvgItem() override;

    // An empty name keeps the current picture.
    virtual void setSvgFile(const QString& fileName);
    QSvgRenderer* ownRenderer() const;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    QSvgRenderer* m_renderer = nullptr;
    QString m_fileName;
};
