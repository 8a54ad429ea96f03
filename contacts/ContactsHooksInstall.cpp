/*
 * Connects the hook sets to live data. Each directory hook asks for the current hub when it is
 * called, looks the id up and copies the result into the caller's item through fill, so no hub
 * pointer is kept between calls. Without a hub the lookups report false, an empty id or an empty
 * list. The person name hook goes to the organisation store instead and needs no hub.
 */
#include "contacts/ContactsHooksInstall.h"
#include "contacts/Im_Item.h"

#include "app/ContactsHooks.h"
#include "app/OrgHooks.h"
#include "contacts/ContactsHubHooks.h"
#include "contacts/Im_AppItem.h"
#include "contacts/Im_DirItem.h"
#include "contacts/Im_GroupItem.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "org/DBOrg.h"

namespace {
// Copies id, name and the given picture. A null `out` turns the call into a plain existence test,
// and on false `out` keeps what it held.
bool fill(DirectoryItem* out, Im_Item* item, const QString& head)
{
    if (!item)
        return false;
    if (out) {
        out->id = item->id();
        out->name = item->name();
        out->headImage = head;
    }
    return true;
}
} // namespace

void installContactsHooks()
{
    ContactsHooks& hooks = ContactsHooks::instance();
    hooks.getUserItem = [](const QString& id, DirectoryItem* out) {
        Im_UserListManager* hub = Im_UserListManager::instance();
        Im_UserItemData* u = hub ? hub->getUserItem(id) : nullptr;
        // The picture is passed on its own because fill sees only the common Im_Item.
        return fill(out, u, u ? u->headImage() : QString());
    };
    hooks.findGroupItem = [](const QString& id, DirectoryItem* out) {
        Im_UserListManager* hub = Im_UserListManager::instance();
        Im_GroupItem* g = hub ? hub->findGroupItem(id) : nullptr;
        return fill(out, g, g ? g->headImage() : QString());
    };
    hooks.findDeptItem = [](const QString& id, DirectoryItem* out) {
        Im_UserListManager* hub = Im_UserListManager::instance();
        // Departments share one fixed picture from the resources.
        return fill(out, hub ? hub->findDeptItem(id) : nullptr, QStringLiteral(":/defaultHeadImg/DeptGroup.png"));
    };
    hooks.findAppItem = [](const QString& id, DirectoryItem* out) {
        Im_UserListManager* hub = Im_UserListManager::instance();
        Im_AppItem* a = hub ? hub->findAppItem(id) : nullptr;
        return fill(out, a, a ? a->headImage() : QString());
    };
    hooks.companyRootId = [] {
        Im_UserListManager* hub = Im_UserListManager::instance();
        Im_DirItem* company = hub ? hub->companyRootItem() : nullptr;
        return company ? company->id() : QString();
    };
    hooks.collectDeptUserIds = [](const QString& deptId) {
        QStringList ids;
        if (Im_UserListManager* hub = Im_UserListManager::instance())
            hub->collectDeptUserIdsFallback(deptId, ids);
        return ids;
    };
    OrgHooks::instance().personName = [](const QString& userId, QString* name) {
        DBOrg* db = ContactsHubHooks::org();
        PersonInfo person;
        if (!db || !db->getPerson(userId, person))
            return false;
        // A caller may pass null to learn only whether the person is stored.
        if (name)
            *name = person.name;
        return true;
    };
}
