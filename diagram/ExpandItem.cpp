/*
 * Draws the badge that toggles a spear between expanded and contracted. A left press selects the
 * spear, has the editor build child spears where the tree node has children but the spear has
 * none, then flips the expand state and reloads the icon. The spear pointer is borrowed, and the
 * editor is looked up through the scene, so it is null while the badge is in no QuorScene.
 */
#include "diagram/ExpandItem.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>

#include "diagram/QuorEditor.h"
#include "diagram/QuorModel.h"
#include "diagram/QuorScene.h"
#include "diagram/SpearItem.h"
#include "diagram/TreeItem.h"

namespace {
// A null spear gets the expand icon, the same as a contracted one.
QString iconFor(const SpearItem* spear) {
    return spear && spear->isExpand() ? QStringLiteral(":/quorvaneDiagram/contract.svg")
                                      : QStringLiteral(":/quorvaneDiagram/expand.svg");
}
} // namespace

ExpandItem::ExpandItem(SpearItem* spear) : SvgItem(nullptr), m_spear(spear) {
    setSvgFile(iconFor(spear));
    setAcceptedMouseButtons(Qt::LeftButton);
}

ExpandItem::~ExpandItem() = default;

void ExpandItem::updateSvgIcon() {
    setSvgFile(iconFor(m_spear));
    update();
}

SpearItem* ExpandItem::spear() const { return m_spear; }

QuorEditor* ExpandItem::editor() const {
    // The editor that shows this badge, found through its scene.
    auto* quorScene = qobject_cast<QuorScene*>(scene());
    return quorScene ? quorScene->editor() : nullptr;
}

void ExpandItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event) {
    setCursor(Qt::PointingHandCursor);
    QGraphicsItem::hoverEnterEvent(event);
}

void ExpandItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The old selection is cleared first, so the press leaves this spear as the selected one.
    if (scene())
        scene()->clearSelection();
    if (!m_spear)
        return;
    m_spear->setSelected(true);
    const TreeItem* node = m_spear->treeItem();
    QuorEditor* quorEditor = editor();
    if (node && node->childCount() > 0 && m_spear->childCount() == 0 && quorEditor)
        if (auto* model = qobject_cast<QuorModel*>(quorEditor->model()))
            quorEditor->generateSpear(model, m_spear->modelIndex());
    m_spear->setExpand(!m_spear->isExpand());
    updateSvgIcon();
    // An ignored press goes on to the item beneath, and the badge does not become the mouse
    // grabber.
    event->ignore();
}
