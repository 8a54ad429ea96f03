/*
 * Adds a sibling at offset 1 from the reference node, and on undo looks the new node up by its
 * uuid to remove its row.
 */
#include "diagram/InsertBack.h"

#include "diagram/EditSupport.h"

InsertBack::InsertBack(QAbstractItemModel* model, const QModelIndex& index)
    : UndoCommand(tr("Insert subject back")), m_model(model), m_refUuid(QuorEdit::uuidOfIndex(index)) {}

InsertBack::~InsertBack() = default;

QString InsertBack::insertedUuid() const { return m_uuid; }

void InsertBack::redo() { QuorEdit::insertSibling(m_model, m_refUuid, 1, m_uuid); }

void InsertBack::undo() { QuorEdit::removeItemRow(m_model, QuorEdit::indexByUuid(m_model, m_uuid)); }
