/*
 * Appends copies of the stored nodes to the target's children and removes them again on undo. The
 * first redo renews the uuids and replaces the stored object with the renewed copies, so later
 * redos bring back nodes with the same uuids. Undo, and commands that refer to a copy by uuid,
 * depend on that.
 */
#include "diagram/EditPaste.h"

#include <QJsonArray>

#include "diagram/EditSupport.h"
#include "diagram/QuorKeys.h"
#include "diagram/TreeItem.h"

EditPaste::EditPaste(QuorModel* model, const QModelIndex& target, const QJsonObject& object)
    : UndoCommand(tr("Paste from clipborad")), m_model(model), m_targetUuid(QuorEdit::uuidOfIndex(target)),
      m_object(object) {}

EditPaste::~EditPaste() = default;

QStringList EditPaste::pastedUuids() const { return m_pasted; }

void EditPaste::redo() {
    const QModelIndex target = QuorEdit::indexByUuid(m_model, m_targetUuid);
    m_pasted.clear();
    TreeItem* targetNode = m_model ? m_model->getTreeItem(target) : nullptr;
    // Leaving before m_renewed is set keeps the stored set as it was, so a later redo still counts
    // as the first run.
    if (!targetNode)
        return;
    const bool nodeForm = QuorEdit::isNodeForm(m_object);
    const QList<QJsonObject> objects = QuorEdit::nodeObjects(m_object);
    QList<QJsonObject> renewed;
    for (const QJsonObject& object : objects) {
        // Taken afresh for each node so the set keeps its order: with two children present, three
        // copies go to rows 2, 3 and 4.
        const int row = targetNode->childCount();
        m_model->read(object, targetNode, row);
        TreeItem* pasted = targetNode->childAtIndex(row);
        if (!pasted)
            continue;
        // The first run gives the copies uuids of their own (the originals may still be in the
        // diagram); later runs read back those same copies.
        if (!m_renewed) {
            QuorEdit::renewUuids(pasted, targetNode->uuid());
            QJsonObject copy;
            QuorModel::write(copy, pasted, true);
            renewed << copy;
        }
        if (nodeForm)
            m_pasted << pasted->uuid();
        else
            m_pasted.prepend(pasted->uuid());
    }
    if (!m_renewed) {
        m_renewed = true;
        // The stored object keeps its form, so later runs treat it alike. If nothing was pasted,
        // an empty list is stored and later runs add nothing.
        if (nodeForm && !renewed.isEmpty()) {
            m_object = renewed.first();
        } else {
            QJsonArray array;
            for (const QJsonObject& copy : renewed)
                array.append(copy);
            m_object = QJsonObject{{QLatin1String(QuorKeys::kChildren), array}};
        }
    }
    QuorEdit::createMissingSpears(m_model, target);
}

void EditPaste::undo() {
    // A copy that is already gone gives an invalid index, which removeItemRow ignores.
    for (const QString& uuid : m_pasted)
        QuorEdit::removeItemRow(m_model, QuorEdit::indexByUuid(m_model, uuid));
}
