#pragma once
// The link badge of a spear: opens the node's link.
#include "diagram/SvgItem.h"

class QQUORCORE_EXPORT LinkItem : public SvgItem {
    Q_OBJECT
public:
    explicit LinkItem(const QString& url);
    ~LinkItem() override;

    QString url() const;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QString m_url;
};
