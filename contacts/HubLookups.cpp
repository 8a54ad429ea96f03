/*
 * Each lookup gets an item from the hub by id and copies its id, name and head image into the
 * caller's DirectoryItem, so callers hold no pointer into the hub. The && stops at a null hub
 * before it is dereferenced.
 */
#include "contacts/HubLookups.h"

#include "app/DirectoryItem.h"
#include "contacts/Im_AppItem.h"
#include "contacts/Im_DirItem.h"
#include "contacts/Im_GroupItem.h"
#include "contacts/Im_Item.h"
#include "contacts/Im_OAItem.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"

namespace {
// A null `out` is allowed and makes the lookup a plain existence test; on a miss `out` is left
// untouched.
bool fill(DirectoryItem* out, Im_Item* item, const QString& head) {
    if (!item)
        return false;
    if (out) {
        out->id = item->id();
        out->name = item->name();
        out->headImage = head;
    }
    return true;
}

// headImage() is called on the concrete item type, hence the template. The null test is needed
// here because the argument is evaluated before fill can reject the item.
template <typename Item> bool fillItem(DirectoryItem* out, Item* item) {
    return fill(out, item, item ? item->headImage() : QString());
}

Im_UserListManager* hub() { return Im_UserListManager::instance(); }
} // namespace

namespace HubLookups {
bool findUser(const QString& id, DirectoryItem* out) {
    return hub() && fillItem(out, hub()->findUserItem(id));
}
bool getUser(const QString& id, DirectoryItem* out) { return hub() && fillItem(out, hub()->getUserItem(id)); }
bool findGroup(const QString& id, DirectoryItem* out) {
    return hub() && fillItem(out, hub()->findGroupItem(id));
}
bool getGroup(const QString& id, DirectoryItem* out) {
    return hub() && fillItem(out, hub()->getGroupItem(id));
}
// Departments get one fixed icon from the resources, so this goes to fill directly.
bool findDept(const QString& id, DirectoryItem* out) {
    return hub() && fill(out, hub()->findDeptItem(id), QStringLiteral(":/defaultHeadImg/DeptGroup.png"));
}
bool findOA(const QString& id, DirectoryItem* out) { return hub() && fillItem(out, hub()->findOAItem(id)); }
bool findApp(const QString& id, DirectoryItem* out) { return hub() && fillItem(out, hub()->findAppItem(id)); }
} // namespace HubLookups
