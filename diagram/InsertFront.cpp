#include "diagram/InsertFront.h"

#include "diagram/EditSupport.h"
#include "diagram/SystemHelper.h"
#include "diagram/TreeItem.h"

InsertFront::InsertFront(QAbstractItemModel* model, const QModelIndex& index)
    : UndoCommand(tr("Insert subject front")), m_model(model), m_refUuid(QuorEdit::uuidOfIndex(index))
{
}

InsertFront::~InsertFront() = default;

QString InsertFront::insertedUuid() const { return m_uuid; }

void InsertFront::redo()
{
    const QModelIndex reference = QuorEdit::indexByUuid(m_model, m_refUuid);
    // A diagram's head has no siblings: a new one would be another diagram.
    if (!reference.isValid() || !reference.parent().isValid())
        return;
    const QModelIndex parent = reference.parent();
    const int row = reference.row() + 0;
    if (!m_model->insertRows(row, 1, parent))
        return;
    if (m_uuid.isEmpty())
        m_uuid = SystemHelper::randomUuid();
    if (TreeItem* node = QuorEdit::nodeOf(m_model->index(row, 0, parent)))
        node->setUuid(m_uuid);
    QuorEdit::createMissingSpears(m_model, parent);
}

void InsertFront::undo() { QuorEdit::removeItemRow(m_model, QuorEdit::indexByUuid(m_model, m_uuid)); }
