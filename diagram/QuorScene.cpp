/*
 * Tracks a current item from the selection and looks up views in Qt's own list; the editor sits in
 * a QPointer, so editor() gives null once it is destroyed.
 */
#include "diagram/QuorScene.h"

#include <QGraphicsItem>
#include <QGraphicsView>

#include "diagram/QuorEditor.h"

QuorScene::QuorScene(QObject* parent) : QGraphicsScene(parent) {}
QuorScene::~QuorScene() = default;

QGraphicsView* QuorScene::currentGraphicsView() const { return views().value(0, nullptr); }

QGraphicsView* QuorScene::viewOf(const QGraphicsScene* scene) {
    if (!scene)
        return nullptr;
    if (const auto* quorScene = qobject_cast<const QuorScene*>(scene))
        return quorScene->currentGraphicsView();
    return scene->views().value(0, nullptr);
}

QGraphicsItem* QuorScene::currentItem() const { return m_currentItem; }
QuorEditor* QuorScene::editor() const { return m_editor; }
void QuorScene::setEditor(QuorEditor* editor) { m_editor = editor; }

void QuorScene::handleSelectionChanged() {
    // Deselecting below would emit selectionChanged and could re-enter this slot.
    const bool blocked = blockSignals(true);
    QList<QGraphicsItem*> items = selectedItems();
    if (items.size() == 1) {
        m_currentItem = items.first();
    } else if (items.size() >= 2) {
        // With A current and A, B selected, A is deselected and B becomes current, whichever comes
        // first in the list.
        if (items.first() == m_currentItem)
            items.takeFirst()->setSelected(false);
        else
            items.takeLast()->setSelected(false);
        m_currentItem = items.first();
    }
    blockSignals(blocked);
}
