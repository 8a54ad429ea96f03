#pragma once
// The expand badge of a spear: shows whether the spear's children are shown and toggles it,
// building the child spears the first time.
#include "diagram/SvgItem.h"

class QuorEditor;
class SpearItem;

class QQUORCORE_EXPORT ExpandItem : public SvgItem {
    Q_OBJECT
public:
    explicit ExpandItem(SpearItem* spear);
    ~ExpandItem() override;

    void updateSvgIcon();
    SpearItem* spear() const;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QuorEditor* editor() const;
    SpearItem* m_spear = nullptr;
};
