/*
 * Answers from two sources: names by user id come from the organisation database, while items, the
 * company root, department members and mail searches come from the hub. When a source is absent
 * the caller gets false, an empty string or an empty list.
 */
#include "contacts/HubDirectoryLookup.h"

#include "contacts/HubLookups.h"
#include "contacts/Im_DirItem.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "org/DBOrg.h"
#include "org/OrgRecords.h"
#include "storage/UserStoreSource.h"

bool HubDirectoryLookup::getUser(const QString& id, DirectoryItem* out) {
    return HubLookups::getUser(id, out);
}

bool HubDirectoryLookup::findGroup(const QString& id, DirectoryItem* out) {
    return HubLookups::findGroup(id, out);
}

bool HubDirectoryLookup::findDept(const QString& id, DirectoryItem* out) {
    return HubLookups::findDept(id, out);
}

bool HubDirectoryLookup::findApp(const QString& id, DirectoryItem* out) {
    return HubLookups::findApp(id, out);
}

QString HubDirectoryLookup::companyRootId() {
    const Im_UserListManager* hub = Im_UserListManager::instance();
    const Im_DirItem* company = hub ? hub->companyRootItem() : nullptr;
    return company ? company->id() : QString();
}

// The hub appends to the local list by reference; with no hub the list stays empty.
QStringList HubDirectoryLookup::deptUserIds(const QString& deptId) {
    QStringList ids;
    if (Im_UserListManager* hub = Im_UserListManager::instance())
        hub->collectDeptUserIdsFallback(deptId, ids);
    return ids;
}

// The database is asked for at each call because orgDb() may give null. A null `name` turns the
// call into a test of whether the person exists.
bool HubDirectoryLookup::personName(const QString& userId, QString* name) {
    DBOrg* db = m_stores.orgDb();
    PersonInfo person;
    if (!db || !db->getPerson(userId, person))
        return false;
    if (name)
        *name = person.name;
    return true;
}

// Either output may be null, and both are written only on a hit. The id handed out is simpleId(),
// not id().
bool HubDirectoryLookup::findUserByMail(const QString& mail, QString* simpleId, QString* name) {
    const Im_UserListManager* hub = Im_UserListManager::instance();
    const Im_UserItemData* user = hub ? hub->findUserItemByMail(mail) : nullptr;
    if (!user)
        return false;
    if (simpleId)
        *simpleId = user->simpleId();
    if (name)
        *name = user->name();
    return true;
}
