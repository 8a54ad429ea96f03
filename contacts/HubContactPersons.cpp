/*
 * Copies a hub user's id, name and superior's id into the caller's record, so that a walk can
 * continue from managerId.
 */
#include "contacts/HubContactPersons.h"

#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"

bool HubContactPersons::findPerson(const QString& userId, ContactPerson& person) {
    const Im_UserListManager* hub = Im_UserListManager::instance();
    const Im_UserItemData* user = hub ? hub->findUserItem(userId) : nullptr;
    // On a miss `person` keeps its former contents.
    if (!user)
        return false;
    person.id = user->id();
    person.name = user->name();
    person.managerId = user->managerId();
    return true;
}
