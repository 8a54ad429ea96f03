/*
 * Appends a node at the top level, where the invalid parent index stands for the root, and keeps
 * its uuid for the removal.
 */
#include "diagram/InsertFree.h"

#include "diagram/EditSupport.h"

InsertFree::InsertFree(QAbstractItemModel* model) : UndoCommand(tr("Insert free subject")), m_model(model) {}

InsertFree::~InsertFree() = default;

QString InsertFree::insertedUuid() const { return m_uuid; }

void InsertFree::redo() {
    if (m_model)
        QuorEdit::insertNewNode(m_model, QModelIndex(), m_model->rowCount(), m_uuid);
}

void InsertFree::undo() { QuorEdit::removeItemRow(m_model, QuorEdit::indexByUuid(m_model, m_uuid)); }
