/*
 * Serves directory trees to Qt views straight from the items: an index carries the item pointer,
 * and parents and rows are read through the model's slot. Each live model sits in a static
 * registry, which the static notifications walk to find the models concerned. A single change
 * needs its about-to call before the tree is touched and its partner after. While a BulkChange is
 * open on a slot, these calls do nothing and one reset at its end covers all.
 */
#include "contacts/Im_DirTreeModel.h"
#include "contacts/Im_Item.h"

#include "contacts/Im_DirItem.h"

Im_DirTreeModel::Im_DirTreeModel(Im_DirItem* root, int slot, QObject* parent)
    : QAbstractItemModel(parent), m_root(root), m_slot(slot) {
    registry().append(this);
}

Im_DirTreeModel::~Im_DirTreeModel() { registry().removeOne(this); }

QList<Im_DirTreeModel*>& Im_DirTreeModel::registry() {
    static QList<Im_DirTreeModel*> models;
    return models;
}

namespace {
// Open bulk changes per view slot (0 to 2).
int g_bulkDepth[3] = {0, 0, 0};
} // namespace

bool Im_DirTreeModel::inBulk(int slot) { return slot >= 0 && slot < 3 && g_bulkDepth[slot] > 0; }

Im_DirTreeModel::BulkChange::BulkChange(int slot) : m_slot(slot) {
    // The range test comes first, so a bad slot never touches the array. Nested scopes only count:
    // depth 0 to 1 starts the reset, 1 to 2 does nothing.
    if (slot < 0 || slot >= 3 || g_bulkDepth[slot]++ > 0)
        return;
    for (Im_DirTreeModel* m : registry())
        if (m->m_slot == slot) {
            m->beginResetModel();
            m->m_inBulkReset = true;
        }
}

Im_DirTreeModel::BulkChange::~BulkChange() {
    if (m_slot < 0 || m_slot >= 3 || --g_bulkDepth[m_slot] > 0)
        return;
    for (Im_DirTreeModel* m : registry())
        if (m->m_slot == m_slot) {
            // A model made meanwhile heard nothing either: it is reset too.
            if (!m->m_inBulkReset)
                m->beginResetModel();
            // Cleared before the reset ends, so slots run by endResetModel can already refresh or
            // change the root normally.
            m->m_inBulkReset = false;
            m->endResetModel();
            emit m->sigChildRowsChanged(m->m_root, 0);
        }
}

void Im_DirTreeModel::setRoot(Im_DirItem* root) {
    // A reset is already open; a second begin and end here would close it too early.
    if (m_inBulkReset) {
        m_root = root;
        return;
    }
    beginResetModel();
    m_root = root;
    endResetModel();
}

Im_Item* Im_DirTreeModel::itemOf(const QModelIndex& index) {
    return index.isValid() ? static_cast<Im_Item*>(index.internalPointer()) : nullptr;
}

// Climbs to the root, which counts as held itself; null, or a model without a root, gives false.
bool Im_DirTreeModel::holds(Im_Item* dir) const {
    for (Im_Item* at = dir; at; at = at->parentItem(m_slot))
        if (at == m_root)
            return true;
    return false;
}

QModelIndex Im_DirTreeModel::indexOfItem(Im_Item* item) const {
    // An invalid index is how Qt names the top level, so announcing rows under the root works with
    // this result.
    if (!item || item == m_root || !m_root)
        return QModelIndex();
    Im_Item* parent = item->parentItem(m_slot);
    if (!parent || !holds(parent))
        return QModelIndex();
    return createIndex(item->row(m_slot), 0, item);
}

void Im_DirTreeModel::resetAll() {
    if (m_inBulkReset)
        return; // the bulk change's end resets
    beginResetModel();
    endResetModel();
}

void Im_DirTreeModel::refresh(Im_Item* item) {
    if (m_inBulkReset)
        return;
    const QModelIndex i = indexOfItem(item);
    if (i.isValid())
        emit dataChanged(i, i);
}

QModelIndex Im_DirTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    Im_Item* p = parent.isValid() ? itemOf(parent) : m_root;
    // The kind is checked before the cast: only these two kinds are directories, and users or
    // groups are leaves.
    if (!p || (p->kind() != IM_KIND_DIR && p->kind() != IM_KIND_COMPANY))
        return QModelIndex();
    Im_Item* child = static_cast<Im_DirItem*>(p)->childAt(row);
    if (!child)
        return QModelIndex();
    return createIndex(row, column, child);
}

QModelIndex Im_DirTreeModel::parent(const QModelIndex& index) const {
    Im_Item* item = itemOf(index);
    if (!item)
        return QModelIndex();
    Im_Item* p = item->parentItem(m_slot);
    if (!p || p == m_root)
        return QModelIndex();
    return createIndex(p->row(m_slot), 0, p);
}

int Im_DirTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0)
        return 0;
    Im_Item* p = parent.isValid() ? itemOf(parent) : m_root;
    if (!p || (p->kind() != IM_KIND_DIR && p->kind() != IM_KIND_COMPANY))
        return 0;
    return static_cast<Im_DirItem*>(p)->childCount();
}

int Im_DirTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant Im_DirTreeModel::data(const QModelIndex& index, int role) const {
    // Hands out a void pointer that began as an Im_Item, so cast it back to that type.
    if (role == Qt::UserRole + 1 && index.isValid())
        return QVariant::fromValue(index.internalPointer());
    return QVariant();
}

QVariant Im_DirTreeModel::headerData(int, Qt::Orientation, int) const { return QVariant(); }

Qt::ItemFlags Im_DirTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return QAbstractItemModel::flags(index) | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

// The row is where the item will go, as sortedPosition gives it, and the item must not be in the
// list yet. Until inserted is called, dir must keep its parents and no BulkChange on the slot may
// begin or end, or the begin and end calls would not pair up.
void Im_DirTreeModel::aboutToInsert(int slot, Im_DirItem* dir, int row) {
    if (inBulk(slot))
        return;
    for (Im_DirTreeModel* m : registry())
        if (m->m_slot == slot && m->holds(dir))
            m->beginInsertRows(m->indexOfItem(dir), row, row);
}

void Im_DirTreeModel::inserted(int slot, Im_DirItem* dir, int row) {
    if (inBulk(slot))
        return;
    for (Im_DirTreeModel* m : registry())
        if (m->m_slot == slot && m->holds(dir)) {
            m->endInsertRows();
            emit m->sigChildRowsChanged(dir, row);
        }
}

// The row must still be in the list here; take it out between this call and removed.
void Im_DirTreeModel::aboutToRemove(int slot, Im_DirItem* dir, int row) {
    if (inBulk(slot))
        return;
    for (Im_DirTreeModel* m : registry())
        if (m->m_slot == slot && m->holds(dir))
            m->beginRemoveRows(m->indexOfItem(dir), row, row);
}

void Im_DirTreeModel::removed(int slot, Im_DirItem* dir, int row) {
    if (inBulk(slot))
        return;
    for (Im_DirTreeModel* m : registry())
        if (m->m_slot == slot && m->holds(dir)) {
            m->endRemoveRows();
            emit m->sigChildRowsChanged(dir, row);
        }
}

void Im_DirTreeModel::changed(int slot, Im_Item* item) {
    if (inBulk(slot))
        return;
    for (Im_DirTreeModel* m : registry())
        if (m->m_slot == slot)
            m->refresh(item);
}

void Im_DirTreeModel::resetSlot(int slot) {
    if (inBulk(slot))
        return;
    for (Im_DirTreeModel* m : registry())
        if (m->m_slot == slot)
            m->resetAll();
}

// Checks models of every slot. Call it before the root is deleted, as models hold a plain pointer
// to it.
void Im_DirTreeModel::forgetRoot(Im_DirItem* root) {
    for (Im_DirTreeModel* m : registry())
        if (m->m_root == root)
            m->setRoot(nullptr);
}
