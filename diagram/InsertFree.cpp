#include "diagram/InsertFree.h"

#include "diagram/EditSupport.h"
#include "diagram/SystemHelper.h"
#include "diagram/TreeItem.h"

InsertFree::InsertFree(QAbstractItemModel* model) : UndoCommand(tr("Insert free subject")), m_model(model) {}

InsertFree::~InsertFree() = default;

QString InsertFree::insertedUuid() const { return m_uuid; }

void InsertFree::redo()
{
    if (!m_model)
        return;
    const int row = m_model->rowCount();
    if (!m_model->insertRows(row, 1))
        return;
    if (m_uuid.isEmpty())
        m_uuid = SystemHelper::randomUuid();
    if (TreeItem* node = QuorEdit::nodeOf(m_model->index(m_model->rowCount() - 1, 0)))
        node->setUuid(m_uuid);
}

void InsertFree::undo() { QuorEdit::removeItemRow(m_model, QuorEdit::indexByUuid(m_model, m_uuid)); }
