/*
 * Replaces the display text of directory rows and leaves other roles and rows to the base model.
 */
#include "contacts/Im_ContactsListModel.h"
#include "contacts/Im_Item.h"

#include "contacts/Im_DirItem.h"

Im_ContactsListModel::Im_ContactsListModel(Im_DirItem* root, QObject* parent)
    : Im_UserOrgTreeModel(root, parent, 1) {}

QVariant Im_ContactsListModel::data(const QModelIndex& index, int role) const {
    Im_Item* item = itemOf(index);
    // The kind test is what makes the cast valid; a null item goes on to the base model.
    if (item && role == Qt::DisplayRole && item->kind() == IM_KIND_DIR)
        return static_cast<Im_DirItem*>(item)->listLabel();
    return Im_UserOrgTreeModel::data(index, role);
}
