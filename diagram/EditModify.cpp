/*
 * Applies a prepared item to the node that had the given uuid at construction. The item is neither
 * copied nor deleted here, so it must outlive redo.
 */
#include "diagram/EditModify.h"

#include "diagram/EditSupport.h"

EditModify::EditModify(QuorModel* model, const QModelIndex& index, TreeItem* item)
    : UndoCommand(tr("Modify Item")), m_model(model), m_uuid(QuorEdit::uuidOfIndex(index)), m_item(item) {}

EditModify::~EditModify() = default;

void EditModify::redo() {
    const QModelIndex index = QuorEdit::indexByUuid(m_model, m_uuid);
    if (m_model && index.isValid() && m_item)
        m_model->updateItem(index, m_item);
}

void EditModify::undo() {}
