#include "diagram/InsertBack.h"

#include "diagram/EditSupport.h"
#include "diagram/SystemHelper.h"
#include "diagram/TreeItem.h"

InsertBack::InsertBack(QAbstractItemModel* model, const QModelIndex& index)
    : UndoCommand(tr("Insert subject back")), m_model(model), m_refUuid(QuorEdit::uuidOfIndex(index))
{
}

InsertBack::~InsertBack() = default;

QString InsertBack::insertedUuid() const { return m_uuid; }

void InsertBack::redo()
{
    const QModelIndex reference = QuorEdit::indexByUuid(m_model, m_refUuid);
    // A diagram's head has no siblings: a new one would be another diagram.
    if (!reference.isValid() || !reference.parent().isValid())
        return;
    const QModelIndex parent = reference.parent();
    const int row = reference.row() + 1;
    if (!m_model->insertRows(row, 1, parent))
        return;
    if (m_uuid.isEmpty())
        m_uuid = SystemHelper::randomUuid();
    if (TreeItem* node = QuorEdit::nodeOf(m_model->index(row, 0, parent)))
        node->setUuid(m_uuid);
    QuorEdit::createMissingSpears(m_model, parent);
}

void InsertBack::undo() { QuorEdit::removeItemRow(m_model, QuorEdit::indexByUuid(m_model, m_uuid)); }
