/*
 * Sets a node's name through the model's edit role and restores the former name on undo.
 */
#include "diagram/ModifyName.h"

#include "diagram/EditSupport.h"

ModifyName::ModifyName(QAbstractItemModel* model, const QModelIndex& index, const QString& name)
    : UndoCommand(tr("Modify subject name")), m_model(model), m_uuid(QuorEdit::uuidOfIndex(index)),
      m_name(name) {}

ModifyName::~ModifyName() = default;

void ModifyName::redo() {
    const QModelIndex index = QuorEdit::indexByUuid(m_model, m_uuid);
    // Cleared first, so that both early returns report no change; only a run that reaches setData
    // reports one.
    setChanged(false);
    if (!index.isValid())
        return;
    m_oldName = m_model->data(index, Qt::DisplayRole).toString();
    if (QuorEdit::sameText(m_oldName, m_name))
        return;
    m_model->setData(index, m_name, Qt::EditRole);
    setChanged(true);
}

void ModifyName::undo() {
    const QModelIndex index = QuorEdit::indexByUuid(m_model, m_uuid);
    if (index.isValid())
        m_model->setData(index, m_oldName, Qt::EditRole);
}
