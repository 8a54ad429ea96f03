#pragma once
// An item model laid directly over a directory tree, using one view slot of the items for
// parents and rows. It never watches the items: the hub announces every structural change
// through the static notifications, which reach every live model whose tree holds the parent,
// as begin/end pairs around the change, so persistent indexes and selections stay valid.

#include "contacts/Im_Item.h"

#include <QAbstractItemModel>
#include <QList>

class Im_DirItem;
class Im_Item;

class Im_DirTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    Im_DirTreeModel(Im_DirItem* root, int slot, QObject* parent = nullptr);
    ~Im_DirTreeModel() override;

    Im_DirItem* root() const { return m_root; }
    void setRoot(Im_DirItem* root);
    int slot() const { return m_slot; }
    static Im_Item* itemOf(const QModelIndex& index);

    // The index of an item of this tree (invalid for the root or a stranger).
    QModelIndex indexOfItem(Im_Item* item) const;
    bool holds(Im_Item* dir) const;
    void resetAll();
    void refresh(Im_Item* item);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Around an insertion at `row` of `dir` or a removal of that row, for every model of
    // `slot` whose tree holds `dir`.
    static void aboutToInsert(int slot, Im_DirItem* dir, int row);
    static void inserted(int slot, Im_DirItem* dir, int row);
    static void aboutToRemove(int slot, Im_DirItem* dir, int row);
    static void removed(int slot, Im_DirItem* dir, int row);
    static void changed(int slot, Im_Item* item);
    static void resetSlot(int slot);

    // While one lives, every model of the slot is inside one reset: rows placed meanwhile are
    // announced once, by the reset at its end, instead of one by one (with the views making
    // their row widgets again after each, which made a large organisation load quadratic).
    class BulkChange {
    public:
        explicit BulkChange(int slot);
        ~BulkChange();
        BulkChange(const BulkChange&) = delete;
        BulkChange& operator=(const BulkChange&) = delete;

    private:
        int m_slot;
    };
    // The root is going away: models over it become empty.
    static void forgetRoot(Im_DirItem* root);

signals:
    // After an announced insertion or removal (the views re-install row widgets from there).
    void sigChildRowsChanged(Im_DirItem* dir, int firstRow);

protected:
    Im_DirItem* m_root = nullptr;
    int m_slot;

private:
    static QList<Im_DirTreeModel*>& registry();
    static bool inBulk(int slot);
    bool m_inBulkReset = false;
};
