/*
 * Maps the record tree to model indexes, each carrying its record as the internal pointer, so
 * records must outlive the indexes made for them. The root stands for the invalid index in both
 * directions. moveChild is the one place here where the tree changes.
 */
#include "pages/FunctionTreeModel.h"

#include "pages/FunctionTreeItem.h"

FunctionTreeModel::FunctionTreeModel(FunctionTreeItem* root, QObject* parent)
    : QAbstractItemModel(parent), m_root(root) {}

FunctionTreeItem* FunctionTreeModel::itemOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<FunctionTreeItem*>(index.internalPointer()) : nullptr;
}

QModelIndex FunctionTreeModel::indexOf(FunctionTreeItem* item) const {
    // Null, the root and a record without a parent all give the invalid index, which callers can
    // pass on as the top level.
    if (!item || item == m_root || !item->parent())
        return QModelIndex();
    return createIndex(item->row(), 0, item);
}

QModelIndex FunctionTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    FunctionTreeItem* p = parent.isValid() ? itemOf(parent) : m_root;
    if (!p || row >= p->childItems().size())
        return QModelIndex();
    return createIndex(row, column, p->childItems().at(row));
}

QModelIndex FunctionTreeModel::parent(const QModelIndex& index) const {
    FunctionTreeItem* item = itemOf(index);
    if (!item)
        return QModelIndex();
    FunctionTreeItem* p = item->parent();
    // A top-level row's parent is the root, which has no index of its own.
    if (!p || p == m_root || !p->parent())
        return QModelIndex();
    return createIndex(p->row(), 0, p);
}

int FunctionTreeModel::rowCount(const QModelIndex& parent) const {
    // By Qt's convention only column 0 has children.
    if (parent.column() > 0)
        return 0;
    FunctionTreeItem* p = parent.isValid() ? itemOf(parent) : m_root;
    return p ? p->childItems().size() : 0;
}

int FunctionTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant FunctionTreeModel::data(const QModelIndex& index, int role) const {
    FunctionTreeItem* item = itemOf(index);
    if (role == Qt::ToolTipRole && item && item != m_root)
        return item->name();
    return QVariant();
}

QVariant FunctionTreeModel::headerData(int, Qt::Orientation, int) const { return QVariant(); }

Qt::DropActions FunctionTreeModel::supportedDropActions() const {
    return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
}

Qt::ItemFlags FunctionTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return QAbstractItemModel::flags(index) | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled |
           Qt::ItemIsDropEnabled;
}

bool FunctionTreeModel::moveChild(FunctionTreeItem* source, int from, FunctionTreeItem* target, int to) {
    // Within one parent the last allowed place is size - 1, since the record leaves a gap; in
    // another parent it may also be size, which appends.
    if (!source || !target || from < 0 || from >= source->childItems().size() || to < 0 ||
        to >= target->childItems().size() + (source == target ? 0 : 1))
        return false;
    if (source == target && from == to)
        return true;
    // beginMoveRows counts the destination before the removal: moving down in the same parent
    // names the row after the place the record lands on.
    const int destination = (source == target && to > from) ? to + 1 : to;
    // Moving row 1 to place 3 in the same parent passes 4 here. Qt refuses moves it considers
    // invalid, and the lists are then still untouched because they change only after this call.
    if (!beginMoveRows(indexOf(source), from, from, indexOf(target), destination))
        return false;
    FunctionTreeItem* item = source->childItems().takeAt(from);
    target->childItems().insert(to, item);
    // The parent pointer must follow the lists, since parent() and row() read it.
    item->setParent(target);
    endMoveRows();
    return true;
}
