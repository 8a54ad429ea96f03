/*
 * Passes the chat side's item lookups to HubLookups, which fills the caller's DirectoryItem from
 * the hub or returns false. The loaded check and the selection of a recent entry have no
 * counterpart there, so they fetch the hub themselves and test it for null. Nothing is cached
 * here.
 */
#include "contacts/HubChatDirectory.h"

#include "contacts/HubLookups.h"
#include "contacts/Im_UserListManager.h"

// A hub that exists but is still initialising also counts as not loaded.
bool HubChatDirectory::isLoaded() const {
    Im_UserListManager* hub = Im_UserListManager::instance();
    return hub && hub->isInitFinished();
}

bool HubChatDirectory::findUser(const QString& id, DirectoryItem* out) const {
    return HubLookups::findUser(id, out);
}

// Unlike findUser, this may make a placeholder for an unknown id, so it can change the hub
// although the method is const.
bool HubChatDirectory::getUser(const QString& id, DirectoryItem* out) const {
    return HubLookups::getUser(id, out);
}

bool HubChatDirectory::findGroup(const QString& id, DirectoryItem* out) const {
    return HubLookups::findGroup(id, out);
}

bool HubChatDirectory::getGroup(const QString& id, DirectoryItem* out) const {
    return HubLookups::getGroup(id, out);
}

bool HubChatDirectory::findDept(const QString& id, DirectoryItem* out) const {
    return HubLookups::findDept(id, out);
}

bool HubChatDirectory::findOA(const QString& id, DirectoryItem* out) const {
    return HubLookups::findOA(id, out);
}

bool HubChatDirectory::findApp(const QString& id, DirectoryItem* out) const {
    return HubLookups::findApp(id, out);
}

void HubChatDirectory::selectLatelyEntry(const QString& id, int chatType) {
    if (Im_UserListManager* hub = Im_UserListManager::instance())
        hub->selectLatelyEntry(id, chatType);
}
