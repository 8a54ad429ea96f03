#pragma once
// The model of a navigation list over a tree of records; the root is no row, its children are
// the top-level rows. Rows carry no display data: their entry widgets draw them.

#include <QAbstractItemModel>

class FunctionTreeItem;

class FunctionTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit FunctionTreeModel(FunctionTreeItem* root, QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    FunctionTreeItem* root() const { return m_root; }
    FunctionTreeItem* itemOf(const QModelIndex& index) const;
    QModelIndex indexOf(FunctionTreeItem* item) const;
    // Moves the child at `from` of `source` to `to` of `target` (the row index in the target's
    // list before the move); announced with beginMoveRows/endMoveRows.
    bool moveChild(FunctionTreeItem* source, int from, FunctionTreeItem* target, int to);

private:
    FunctionTreeItem* m_root;
};
