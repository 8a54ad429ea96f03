/*
 * Wraps a node in a new parent, and unwraps it on undo, by moving rows in the model and
 * reparenting the spears to match.
 */
#include "diagram/InsertParent.h"

#include "diagram/EditSupport.h"
#include "diagram/SpearItem.h"
#include "diagram/TreeItem.h"

InsertParent::InsertParent(QAbstractItemModel* model, const QModelIndex& index)
    : UndoCommand(tr("Insert subject as parent")), m_model(model), m_refUuid(QuorEdit::uuidOfIndex(index)) {}

InsertParent::~InsertParent() = default;

QString InsertParent::insertedUuid() const { return m_uuid; }

// With children A, B, C and B at row 1, the new node N goes in at row 1, giving A, N, B, C. B now
// sits at row + 1 = 2 and is moved into N as its first child.
void InsertParent::redo() {
    QModelIndex reference = QuorEdit::indexByUuid(m_model, m_refUuid);
    // A diagram's head gets no parent: that would make a second head.
    if (!reference.isValid() || !reference.parent().isValid())
        return;
    const QModelIndex parent = reference.parent();
    const int row = reference.row();
    SpearItem* spear = QuorEdit::nodeOf(reference)->spear();
    const QModelIndex inserted = QuorEdit::insertNewNode(m_model, parent, row, m_uuid);
    if (!inserted.isValid())
        return;
    TreeItem* insertedNode = QuorEdit::nodeOf(inserted);
    // The new node needs its spear before the old one can be hung under it below.
    QuorEdit::createMissingSpears(m_model, parent);
    m_model->moveRows(parent, row + 1, 1, inserted, 0);
    if (spear && insertedNode->spear())
        spear->setParentItem(insertedNode->spear());
}

void InsertParent::undo() {
    const QModelIndex reference = QuorEdit::indexByUuid(m_model, m_refUuid);
    const QModelIndex inserted = QuorEdit::indexByUuid(m_model, m_uuid);
    // Undo goes ahead only while the node still sits directly under the inserted one.
    if (!reference.isValid() || !inserted.isValid() || reference.parent() != inserted)
        return;
    const QModelIndex grandparent = inserted.parent();
    const int insertedRow = inserted.row();
    SpearItem* spear = QuorEdit::nodeOf(reference)->spear();
    TreeItem* grandparentNode = QuorEdit::nodeOf(grandparent);
    if (!m_model->moveRows(inserted, reference.row(), 1, grandparent, insertedRow))
        return;
    if (spear && grandparentNode && grandparentNode->spear()) {
        spear->setParentItem(grandparentNode->spear());
        QuorEdit::restackChildSpears(grandparentNode);
    }
    // The node came back at insertedRow and pushed the inserted one down by one, so its index is
    // built afresh.
    QuorEdit::removeItemRow(m_model, m_model->index(insertedRow + 1, 0, grandparent));
}
