/*
 * Moves nodes under another parent and keeps their spears, the graphics items that show them, in
 * step with the tree. redo records each node's row, parent and pid before moving it, and undo
 * walks those records backwards. Nodes and destination are held as uuids and looked up again each
 * time, because an index goes stale as soon as rows move.
 */
#include "diagram/EditMove.h"

#include "diagram/EditSupport.h"
#include "diagram/QuorKeys.h"
#include "diagram/SpearItem.h"
#include "diagram/TreeItem.h"

namespace {
QString uuidOf(const QJsonObject& object) { return object.value(QLatin1String(QuorKeys::kUuid)).toString(); }
} // namespace

EditMove::EditMove(QuorModel* model, const QModelIndex& destination, int row, const QJsonObject& object)
    : UndoCommand(tr("Move subjects")), m_model(model), m_destinationUuid(QuorEdit::uuidOfIndex(destination)),
      m_row(row), m_object(object) {}

EditMove::~EditMove() = default;

QList<int> EditMove::sourceRows() const { return m_rows; }

void EditMove::redo() {
    m_rows.clear();
    m_oldParents.clear();
    m_oldPids.clear();
    setChanged(false);
    // Without a destination there is nowhere to go.
    if (!QuorEdit::indexByUuid(m_model, m_destinationUuid).isValid())
        return;
    // Successive nodes take successive rows: two nodes coming from another parent with m_row 2
    // land at rows 2 and 3.
    int r = m_row;
    for (const QJsonObject& object : QuorEdit::nodeObjects(m_object)) {
        const QModelIndex source = QuorEdit::indexByUuid(m_model, uuidOf(object));
        // Looked up in each round, since the previous move may have shifted the destination's own
        // row.
        const QModelIndex destination = QuorEdit::indexByUuid(m_model, m_destinationUuid);
        m_rows << (source.isValid() ? source.row() : -1);
        // Where the node really hung, not its stored "pid": that may be missing or "-1".
        m_oldParents << (source.isValid() ? QuorEdit::uuidOfIndex(source.parent()) : QString());
        // Must be read before moveRows, which rewrites the pid.
        m_oldPids << (source.isValid() ? m_model->getTreeItem(source)->pid() : QString());
        if (source.isValid()) {
            TreeItem* node = m_model->getTreeItem(source);
            m_model->moveRows(source.parent(), source.row(), 1, destination, r);
            TreeItem* destinationNode = m_model->getTreeItem(destination);
            SpearItem* spear = node->spear();
            // A refused move (into its own subtree) leaves the node, and its spear, in place.
            const bool moved = node->parent() == destinationNode;
            if (moved)
                setChanged(true);
            if (moved && spear && destinationNode->spear()) {
                if (spear->parentItem() != destinationNode->spear())
                    spear->setParentItem(destinationNode->spear());
                // Needed even when the spear kept its parent, because a reorder changes the rows
                // but not the order of the spears.
                QuorEdit::restackChildSpears(destinationNode);
            } else if (moved && spear && !spear->isHeader()) {
                // Moved under a node that is not shown: its spears go.
                QuorEdit::detachSpears(node);
                delete spear;
            }
        }
        ++r;
    }
}

void EditMove::undo() {
    if (!m_model)
        return;
    const QList<QJsonObject> objects = QuorEdit::nodeObjects(m_object);
    // Last moved goes back first, so each recorded row is used in the same arrangement in which it
    // was taken.
    for (int i = qMin(objects.size(), m_rows.size()) - 1; i >= 0; --i) {
        if (m_rows.at(i) < 0)
            continue;
        const QModelIndex index = QuorEdit::indexByUuid(m_model, uuidOf(objects.at(i)));
        if (!index.isValid())
            continue;
        TreeItem* node = m_model->getTreeItem(index);
        SpearItem* spear = node->spear();
        const QModelIndex oldParent = QuorEdit::indexByUuid(m_model, m_oldParents.at(i));
        // Within one parent a move down counts its destination before the node leaves.
        int destinationRow = m_rows.at(i);
        // A node taken from row 3 to row 1 must go back to 3. While it still sits at 1, that place
        // is counted as 4, because its own departure shifts the later rows up by one. A node that
        // now sits below its old row needs no correction.
        if (index.parent() == oldParent && index.row() < destinationRow)
            ++destinationRow;
        m_model->moveRows(index.parent(), index.row(), 1, oldParent, destinationRow);
        // Set after the move, which would otherwise overwrite it.
        node->setPid(m_oldPids.at(i));
        TreeItem* oldParentNode = m_model->getTreeItem(oldParent);
        if (!spear)
            continue;
        if (!oldParentNode) {
            node->setSpear(nullptr, QModelIndex());
        } else if (oldParentNode->spear()) {
            spear->setParentItem(oldParentNode->spear());
            QuorEdit::restackChildSpears(oldParentNode);
        } else if (!spear->isHeader()) {
            QuorEdit::detachSpears(node);
            delete spear;
        }
    }
}
