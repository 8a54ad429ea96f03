/*
 * Turns the hub's organisation into QStandardItem rows and keeps check state and selection in step
 * on them. companyRow starts at hubCompany, and appendChildren descends from there, with the
 * caller's RowMaker creating each row. The tick functions take indexes from the items, so those
 * rows must already sit in the model the view shows.
 */
#include "task/selectors/OrgTreeRows.h"

#include "contacts/Im_DirItem.h"
#include "contacts/Im_UserListManager.h"

#include <QItemSelectionModel>
#include <QTreeView>

namespace OrgTreeRows {

Im_Item* hubCompany() {
    const Im_UserListManager* hub = Im_UserListManager::instance();
    Im_DirItem* root = hub ? hub->orgRootItem() : nullptr;
    return root ? root->childAt(0) : nullptr;
}

void appendChildren(const Im_DirItem* dir, QStandardItem* row, const RowMaker& make) {
    for (int i = 0; i < dir->childCount(); ++i) {
        const Im_Item* child = dir->childAt(i);
        if (!child)
            continue;
        if (child->kind() == IM_KIND_DIR || child->kind() == IM_KIND_COMPANY) {
            QStandardItem* folder = make(child, true);
            row->appendRow(folder);
            // The cast relies on kind() alone: items of the directory and company kinds must be
            // Im_DirItem objects.
            appendChildren(static_cast<const Im_DirItem*>(child), folder, make);
        } else if (child->kind() == IM_KIND_USER) {
            row->appendRow(make(child, false));
        }
    }
}

QStandardItem* companyRow(const RowMaker& make) {
    const Im_Item* company = hubCompany();
    if (!company)
        return nullptr;
    // No model owns this row yet, so it is up to the caller to add it to one or delete it.
    QStandardItem* row = make(company, true);
    if (company->kind() == IM_KIND_DIR || company->kind() == IM_KIND_COMPANY)
        appendChildren(static_cast<const Im_DirItem*>(company), row, make);
    return row;
}

void setBranchState(QTreeView* view, QStandardItem* item, Qt::CheckState state) {
    item->setData(state, Qt::CheckStateRole);
    view->selectionModel()->select(item->index(), state == Qt::Checked ? QItemSelectionModel::Select
                                                                       : QItemSelectionModel::Deselect);
    for (int i = 0; i < item->rowCount(); ++i)
        if (QStandardItem* child = item->child(i))
            setBranchState(view, child, state);
}

// Only the clicked row's state decides, so a partly checked row turns the whole branch checked.
void toggleBranch(QTreeView* view, QStandardItem* item) {
    const bool checked = item->data(Qt::CheckStateRole).toInt() == Qt::Checked;
    setBranchState(view, item, checked ? Qt::Unchecked : Qt::Checked);
}

QStandardItem* findLeaf(QStandardItem* item, const std::function<bool(const QStandardItem*)>& match) {
    for (int i = 0; i < item->rowCount(); ++i) {
        QStandardItem* child = item->child(i);
        if (!child)
            continue;
        if (!child->hasChildren()) {
            // The starting item itself is not tested, and a folder without rows also arrives here,
            // so match has to tell it from a person.
            if (match(child))
                return child;
        } else if (QStandardItem* hit = findLeaf(child, match)) {
            return hit;
        }
    }
    return nullptr;
}

void revealChecked(QTreeView* view, QStandardItem* item) {
    view->selectionModel()->select(item->index(), QItemSelectionModel::Select);
    item->setData(Qt::Checked, Qt::CheckStateRole);
    view->scrollTo(item->index(), QAbstractItemView::EnsureVisible);
    // parent() is null for a top-level row, which ends the walk.
    for (QStandardItem* p = item->parent(); p; p = p->parent())
        view->expand(p->index());
}

} // namespace OrgTreeRows
