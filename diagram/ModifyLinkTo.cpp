/*
 * Replaces a node's link and puts the former one back on undo.
 */
#include "diagram/ModifyLinkTo.h"

#include "diagram/EditSupport.h"
#include "diagram/TreeItem.h"

ModifyLinkTo::ModifyLinkTo(QAbstractItemModel* model, const QModelIndex& index, const QString& url)
    : UndoCommand(tr("Modify link to")), m_model(model), m_uuid(QuorEdit::uuidOfIndex(index)), m_url(url) {}

ModifyLinkTo::~ModifyLinkTo() = default;

void ModifyLinkTo::redo() {
    TreeItem* node = QuorEdit::nodeOf(QuorEdit::indexByUuid(m_model, m_uuid));
    // Compared before the link is overwritten; a missing node or an equal link is reported as no
    // change.
    setChanged(node && !QuorEdit::sameText(node->url(), m_url));
    if (!node)
        return;
    m_oldUrl = node->url();
    node->setUrl(m_url);
}

void ModifyLinkTo::undo() {
    if (TreeItem* node = QuorEdit::nodeOf(QuorEdit::indexByUuid(m_model, m_uuid)))
        node->setUrl(m_oldUrl);
}
