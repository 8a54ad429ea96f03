/*
 * Holds the tree and spear operations on which the edit commands are built. Commands keep uuids
 * between runs, turn them into indexes through indexByUuid, change the model, and then bring the
 * spears into line. Two structures have to agree throughout: the nodes in the model and the
 * graphics items that show them, where a child's spear is a child item of its parent's spear. The
 * functions keep no state between calls.
 */
#include "diagram/EditSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QQueue>

#include "diagram/QuorKeys.h"
#include "diagram/QuorModel.h"
#include "diagram/SpearItem.h"
#include "diagram/SystemHelper.h"
#include "diagram/TreeItem.h"

namespace QuorEdit {

// An invalid index has no model, so the cast yields null and the model is not asked.
TreeItem* nodeOf(const QModelIndex& index) {
    const auto* model = qobject_cast<const QuorModel*>(index.model());
    return model ? model->getTreeItem(index) : nullptr;
}

QuorModel* quorModel(QAbstractItemModel* model) { return qobject_cast<QuorModel*>(model); }

// The "-1" fits indexByUuid, which turns it back into an invalid index, so a missing parent
// survives being stored as text.
QString uuidOfIndex(const QModelIndex& index) {
    const TreeItem* node = nodeOf(index);
    return node ? node->uuid() : QStringLiteral("-1");
}

// The search runs through column 0, where children hang, and the wanted column is applied to the
// result. An empty uuid is compared with the top-level rows alone.
QModelIndex indexByUuid(const QAbstractItemModel* model, const QString& uuid, int column) {
    if (!model || uuid == QLatin1String("-1"))
        return QModelIndex();
    // The head of a task diagram (the user's own node) has no task and so no uuid; no other node
    // is known by an empty one.
    if (uuid.isEmpty()) {
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            const TreeItem* node = nodeOf(index);
            if (node && node->uuid().isEmpty())
                return column == 0 ? index : index.sibling(index.row(), column);
        }
        return QModelIndex();
    }
    // Depth first, each node before its children, rows in order.
    QList<QModelIndex> stack;
    // Rows are pushed in reverse because the stack is emptied from its end: of rows 0, 1 and 2,
    // row 0 is pushed last and visited first.
    for (int row = model->rowCount() - 1; row >= 0; --row)
        stack << model->index(row, 0);
    while (!stack.isEmpty()) {
        const QModelIndex index = stack.takeLast();
        const TreeItem* node = nodeOf(index);
        if (node && node->uuid() == uuid)
            return column == 0 ? index : index.sibling(index.row(), column);
        for (int row = model->rowCount(index) - 1; row >= 0; --row)
            stack << model->index(row, 0, index);
    }
    return QModelIndex();
}

void detachSpears(TreeItem* node) {
    QList<TreeItem*> stack{node};
    while (!stack.isEmpty()) {
        TreeItem* n = stack.takeLast();
        if (!n)
            continue;
        if (n->spear())
            n->setSpear(nullptr, QModelIndex());
        stack << n->children();
    }
}

// The order matters: links are cleared while the nodes exist, then the spear is deleted together
// with its child items, and the row goes last, since removing it ends the node that led to the
// spear.
void removeItemRow(QAbstractItemModel* model, const QModelIndex& index) {
    if (!model || !index.isValid())
        return;
    if (TreeItem* node = nodeOf(index)) {
        SpearItem* spear = node->spear();
        if (spear && !spear->isHeader()) {
            detachSpears(node);
            delete spear;
        }
    }
    model->removeRows(index.row(), 1, index.parent());
}

// Works breadth first, since a spear needs its parent's spear to attach to. Only children that get
// a spear here are followed further; one that already has a spear is passed over together with its
// subtree.
void createMissingSpears(QAbstractItemModel* model, const QModelIndex& root) {
    if (!model || !root.isValid())
        return;
    QQueue<QModelIndex> queue;
    queue.enqueue(root);
    while (!queue.isEmpty()) {
        const QModelIndex p = queue.dequeue();
        TreeItem* parentNode = nodeOf(p);
        // A node that is not shown gets no spears below it.
        SpearItem* parentSpear = parentNode ? parentNode->spear() : nullptr;
        if (!parentSpear)
            continue;
        for (int row = 0; row < model->rowCount(p); ++row) {
            const QModelIndex c = model->index(row, 0, p);
            TreeItem* n = nodeOf(c);
            if (!n || n->spear())
                continue;
            auto* spear =
                new SpearItem(model->data(c, Qt::DisplayRole).toString(), 0, parentSpear->spearSize());
            n->setSpear(spear, c);
            spear->setParentItem(parentSpear);
            if (model->hasChildren(c))
                queue.enqueue(c);
        }
        // New spears join after the existing ones, so a node inserted at row 0 would otherwise
        // have its spear last.
        restackChildSpears(parentNode);
    }
}

// The uuid is made only after the model has accepted the row, so a refused insertion leaves an
// empty uuid empty.
QModelIndex insertNewNode(QAbstractItemModel* model, const QModelIndex& parent, int row, QString& uuid) {
    if (!model || !model->insertRows(row, 1, parent))
        return QModelIndex();
    if (uuid.isEmpty())
        uuid = SystemHelper::randomUuid();
    const QModelIndex inserted = model->index(row, 0, parent);
    if (TreeItem* node = nodeOf(inserted))
        node->setUuid(uuid);
    return inserted;
}

void insertSibling(QAbstractItemModel* model, const QString& refUuid, int offset, QString& uuid) {
    const QModelIndex reference = indexByUuid(model, refUuid);
    if (!reference.isValid() || !reference.parent().isValid())
        return;
    const QModelIndex parent = reference.parent();
    // With the reference at row 2, offset 0 inserts at 2 and pushes the reference to 3, while
    // offset 1 inserts at 3.
    if (insertNewNode(model, parent, reference.row() + offset, uuid).isValid())
        createMissingSpears(model, parent);
}

void restackChildSpears(TreeItem* parent) {
    if (!parent || !parent->spear())
        return;
    QList<SpearItem*> ordered;
    // Spears hanging elsewhere are left out because stackBefore works between siblings only.
    for (const TreeItem* child : parent->children())
        if (child->spear() && child->spear()->parentItem() == parent->spear())
            ordered << child->spear();
    if (ordered == parent->spear()->childSpears())
        return;
    // Runs from the back so each spear is placed before one already settled: for a, b, c first b
    // before c, then a before b. With fewer than two spears the loop does not run.
    for (int i = ordered.size() - 2; i >= 0; --i)
        ordered.at(i)->stackBefore(ordered.at(i + 1));
}

void renewUuids(TreeItem* top, const QString& pid) {
    if (!top)
        return;
    top->setUuid(SystemHelper::randomUuid());
    top->setPid(pid);
    QList<TreeItem*> stack{top};
    while (!stack.isEmpty()) {
        TreeItem* n = stack.takeLast();
        // A node has its new uuid before it is pushed, so the pid given to its children here is
        // already the final one.
        for (TreeItem* child : n->children()) {
            child->setUuid(SystemHelper::randomUuid());
            child->setPid(n->uuid());
            stack << child;
        }
    }
}

void makeUuidsDistinct(TreeItem* top, QSet<QString>& seen) {
    QList<TreeItem*> stack;
    if (top)
        stack << top;
    while (!stack.isEmpty()) {
        TreeItem* n = stack.takeLast();
        // Copied before any renaming. For nodes with uuids a, b, a in visiting order, the third is
        // renamed and the first two stay as they are.
        const QString uuid = n->uuid();
        if (uuid.isEmpty() || uuid == QLatin1String("-1") || seen.contains(uuid)) {
            n->setUuid(SystemHelper::randomUuid());
            for (TreeItem* child : n->children())
                child->setPid(n->uuid());
        }
        seen.insert(n->uuid());
        const QList<TreeItem*> children = n->children();
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            stack << *it;
    }
}

// QString's comparison treats a null and an empty string as equal, so nullness is compared
// separately.
bool sameText(const QString& a, const QString& b) { return a == b && a.isNull() == b.isNull(); }

// Visiting order does not matter here, as the result is a set; empty and "-1" uuids are added like
// others.
void collectUuids(const TreeItem* top, QSet<QString>& seen) {
    QList<const TreeItem*> stack;
    if (top)
        stack << top;
    while (!stack.isEmpty()) {
        const TreeItem* n = stack.takeLast();
        seen.insert(n->uuid());
        for (const TreeItem* child : n->children())
            stack << child;
    }
}

// An empty uuid string still counts as node form; a missing or null one does not.
bool isNodeForm(const QJsonObject& object) {
    const auto it = object.constFind(QLatin1String(QuorKeys::kUuid));
    return it != object.constEnd() && !it->isNull();
}

QList<QJsonObject> nodeObjects(const QJsonObject& set) {
    if (isNodeForm(set))
        return {set};
    QList<QJsonObject> objects;
    // An entry that is not an object becomes an empty one instead of being dropped, so positions
    // still match the array. Without a children array the list is empty.
    for (const QJsonValue& value : set.value(QLatin1String(QuorKeys::kChildren)).toArray())
        objects << value.toObject();
    return objects;
}

} // namespace QuorEdit
