/*
 * Adds a sibling at offset 0, which puts it in the reference node's place, and removes it again by
 * its uuid on undo.
 */
#include "diagram/InsertFront.h"

#include "diagram/EditSupport.h"

InsertFront::InsertFront(QAbstractItemModel* model, const QModelIndex& index)
    : UndoCommand(tr("Insert subject front")), m_model(model), m_refUuid(QuorEdit::uuidOfIndex(index)) {}

InsertFront::~InsertFront() = default;

QString InsertFront::insertedUuid() const { return m_uuid; }

void InsertFront::redo() { QuorEdit::insertSibling(m_model, m_refUuid, 0, m_uuid); }

void InsertFront::undo() { QuorEdit::removeItemRow(m_model, QuorEdit::indexByUuid(m_model, m_uuid)); }
