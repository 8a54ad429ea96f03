/*
 * Appends a child under a parent that is looked up by uuid on each run. A redo takes one of three
 * ways: it reads back the saved copy, inserts the node supplied by the caller, or creates a new
 * node. All three end by recording the uuid of the last row, which undo uses to find and remove
 * the child.
 */
#include "diagram/InsertChild.h"

#include "diagram/EditSupport.h"
#include "diagram/SystemHelper.h"
#include "diagram/TreeItem.h"

InsertChild::InsertChild(QAbstractItemModel* model, const QModelIndex& parent)
    : UndoCommand(tr("Insert child subject")), m_model(model), m_parentUuid(QuorEdit::uuidOfIndex(parent)) {}

InsertChild::~InsertChild() = default;

void InsertChild::setTreeItem(TreeItem* item) { m_item = item; }
TreeItem* InsertChild::treeItem() const { return m_item; }
QString InsertChild::insertedUuid() const { return m_uuid; }

void InsertChild::redo() {
    const QModelIndex parent = QuorEdit::indexByUuid(m_model, m_parentUuid);
    if (!m_model || !parent.isValid())
        return;
    const int row = m_model->rowCount(parent);
    if (!m_copy.isEmpty()) {
        // The node given at the first run was freed by the undo; its copy comes back.
        QuorModel* model = QuorEdit::quorModel(m_model);
        if (!model)
            return;
        model->read(m_copy, QuorEdit::nodeOf(parent), row);
    } else if (m_item) {
        QuorModel* model = QuorEdit::quorModel(m_model);
        if (!model)
            return;
        // Undo finds the node by uuid: one without its own would be lost among the others.
        if (m_item->uuid().isEmpty() || m_item->uuid() == QLatin1String("-1"))
            m_item->setUuid(SystemHelper::randomUuid());
        // On failure the command keeps its pointer and saves no copy, so a later redo tries the
        // same node again.
        if (!model->insertExistItemRows(parent, {m_item}) || m_model->rowCount(parent) != row + 1)
            return;
        // The copy is taken after the uuid was settled, so the node that is read back can carry
        // the same one.
        QuorModel::write(m_copy, m_item, true);
        m_item = nullptr;
    } else {
        if (!QuorEdit::insertNewNode(m_model, parent, row, m_uuid).isValid())
            return;
    }
    m_uuid = QuorEdit::uuidOfIndex(m_model->index(m_model->rowCount(parent) - 1, 0, parent));
    QuorEdit::createMissingSpears(m_model, parent);
}

void InsertChild::undo() { QuorEdit::removeItemRow(m_model, QuorEdit::indexByUuid(m_model, m_uuid)); }
