#include "contacts/HubChatDirectory.h"

#include "contacts/Im_AppItem.h"
#include "contacts/Im_DirItem.h"
#include "contacts/Im_GroupItem.h"
#include "contacts/Im_Item.h"
#include "contacts/Im_OAItem.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"

namespace {
bool copyItem(DirectoryItem* out, Im_Item* item, const QString& head) {
    if (!item)
        return false;
    if (out) {
        out->id = item->id();
        out->name = item->name();
        out->headImage = head;
    }
    return true;
}

template <typename Item> bool directoryItemOf(DirectoryItem* out, Item* item) {
    return copyItem(out, item, item ? item->headImage() : QString());
}

Im_UserListManager* runningHub() { return Im_UserListManager::instance(); }
} // namespace

bool HubChatDirectory::isLoaded() const { return runningHub() && runningHub()->isInitFinished(); }

bool HubChatDirectory::findUser(const QString& id, DirectoryItem* out) const {
    return runningHub() && directoryItemOf(out, runningHub()->findUserItem(id));
}

bool HubChatDirectory::getUser(const QString& id, DirectoryItem* out) const {
    return runningHub() && directoryItemOf(out, runningHub()->getUserItem(id));
}

bool HubChatDirectory::findGroup(const QString& id, DirectoryItem* out) const {
    return runningHub() && directoryItemOf(out, runningHub()->findGroupItem(id));
}

bool HubChatDirectory::getGroup(const QString& id, DirectoryItem* out) const {
    return runningHub() && directoryItemOf(out, runningHub()->getGroupItem(id));
}

bool HubChatDirectory::findDept(const QString& id, DirectoryItem* out) const {
    // A department has no picture of its own.
    return runningHub() &&
           copyItem(out, runningHub()->findDeptItem(id), QStringLiteral(":/defaultHeadImg/DeptGroup.png"));
}

bool HubChatDirectory::findOA(const QString& id, DirectoryItem* out) const {
    return runningHub() && directoryItemOf(out, runningHub()->findOAItem(id));
}

bool HubChatDirectory::findApp(const QString& id, DirectoryItem* out) const {
    return runningHub() && directoryItemOf(out, runningHub()->findAppItem(id));
}

void HubChatDirectory::selectLatelyEntry(const QString& id, int chatType) {
    if (Im_UserListManager* h = runningHub())
        h->selectLatelyEntry(id, chatType);
}
