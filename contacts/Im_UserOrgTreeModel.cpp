/*
 * Hands out the item pointer under a custom role and builds tool tips for users and groups. Every
 * other role gets an empty value, so the standard painting finds no text or icon and the rows'
 * content must be drawn elsewhere.
 */
#include "contacts/Im_UserOrgTreeModel.h"
#include "contacts/Im_Item.h"

#include "app/ChatListHelpers.h"
#include "contacts/Im_GroupItem.h"
#include "contacts/Im_UserItem.h"

Im_UserOrgTreeModel::Im_UserOrgTreeModel(Im_DirItem* root, QObject* parent, int slot)
    : Im_DirTreeModel(root, slot, parent) {}

QVariant Im_UserOrgTreeModel::data(const QModelIndex& index, int role) const {
    Im_Item* item = itemOf(index);
    if (!item)
        return QVariant();
    if (role == Qt::UserRole + 1)
        return QVariant::fromValue(static_cast<void*>(item));
    // Other kinds fall through to the empty value and show no tip.
    if (role == Qt::ToolTipRole) {
        if (item->kind() == IM_KIND_USER)
            return wrapToolTipText(static_cast<Im_UserItem*>(item)->signature(), 30);
        if (item->kind() == IM_KIND_GROUP)
            return wrapToolTipText(static_cast<Im_GroupItem*>(item)->lastMessage(), 30);
    }
    return QVariant();
}
