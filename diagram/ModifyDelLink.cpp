/*
 * Clears a node's link and restores it on undo.
 */
#include "diagram/ModifyDelLink.h"

#include "diagram/EditSupport.h"
#include "diagram/TreeItem.h"

ModifyDelLink::ModifyDelLink(QAbstractItemModel* model, const QModelIndex& index)
    : UndoCommand(tr("Delete link")), m_model(model), m_uuid(QuorEdit::uuidOfIndex(index)) {}

ModifyDelLink::~ModifyDelLink() = default;

void ModifyDelLink::redo() {
    TreeItem* node = QuorEdit::nodeOf(QuorEdit::indexByUuid(m_model, m_uuid));
    // A missing node or an already empty link counts as no change. This must be worked out before
    // setUrl overwrites the old value.
    setChanged(node && !QuorEdit::sameText(node->url(), QString()));
    if (!node)
        return;
    m_oldUrl = node->url();
    node->setUrl(QString());
}

void ModifyDelLink::undo() {
    if (TreeItem* node = QuorEdit::nodeOf(QuorEdit::indexByUuid(m_model, m_uuid)))
        node->setUrl(m_oldUrl);
}
