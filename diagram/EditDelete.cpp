/*
 * Removes a set of nodes from the model and can read them back from their JSON form. redo finds
 * each node by uuid and notes its row and parent, and undo uses those notes to put it back. The
 * two lists run parallel to the nodes of the stored object, with -1 holding the place of a node
 * that was not found.
 */
#include "diagram/EditDelete.h"

#include "diagram/EditSupport.h"
#include "diagram/QuorKeys.h"
#include "diagram/TreeItem.h"

EditDelete::EditDelete(QuorModel* model, const QModelIndex& index)
    : UndoCommand(tr("Delete current selected")), m_model(model) {
    // The node is written out now, while it still exists; undo has only this object to rebuild it
    // from.
    if (model)
        QuorModel::write(m_object, model->getTreeItem(index), true);
}

EditDelete::EditDelete(QuorModel* model, const QJsonObject& object)
    : UndoCommand(tr("Delete selecteds")), m_model(model), m_object(object) {}

EditDelete::~EditDelete() = default;

void EditDelete::init(QuorModel* model, const QJsonObject& object) {
    m_model = model;
    m_object = object;
}

QList<int> EditDelete::removedRows() const { return m_rows; }

void EditDelete::redo() {
    m_rows.clear();
    m_parents.clear();
    bool removed = false;
    for (const QJsonObject& object : QuorEdit::nodeObjects(m_object)) {
        const QModelIndex index =
            QuorEdit::indexByUuid(m_model, object.value(QLatin1String(QuorKeys::kUuid)).toString());
        // Rows are noted as they stand after the earlier removals. Deleting neighbours at rows 1
        // and 2 records 1 and 1; undo inserts the second at 1, then the first at 1, which pushes
        // the second back to 2.
        m_rows << (index.isValid() ? index.row() : -1);
        // Where the node really hangs, not its stored "pid": that may be missing or "-1".
        m_parents << (index.isValid() ? QuorEdit::uuidOfIndex(index.parent()) : QString());
        removed = removed || index.isValid();
        QuorEdit::removeItemRow(m_model, index);
    }
    setChanged(removed);
}

void EditDelete::undo() {
    if (!m_model)
        return;
    const QList<QJsonObject> objects = QuorEdit::nodeObjects(m_object);
    // Restored last to first, each at its recorded row: siblings land back in their order.
    for (int i = qMin(objects.size(), m_rows.size()) - 1; i >= 0; --i) {
        if (m_rows.at(i) < 0)
            continue; // not found at redo: nothing was removed
        const QModelIndex parent = QuorEdit::indexByUuid(m_model, m_parents.at(i));
        TreeItem* parentNode = m_model->getTreeItem(parent);
        if (!parentNode)
            continue;
        m_model->read(objects.at(i), parentNode, m_rows.at(i));
        QuorEdit::createMissingSpears(m_model, parent);
    }
}
