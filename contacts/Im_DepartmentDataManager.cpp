/*
 * Keeps departments and companies in two maps by id and owns the items in both. The functions of
 * the common store interface work on departments alone; companies have their own add and remove
 * functions. Adding keeps the first item of an id, and removing only unlinks the item, except in
 * deleteDept, which also frees it.
 */
#include "contacts/Im_DepartmentDataManager.h"
#include "contacts/Im_Item.h"

#include "app/CommonTypes.h"
#include "app/MessageSummary.h"
#include "app/SessionValues.h"
#include "contacts/Im_DirItem.h"
#include "org/OrgRecords.h"

// An item must not be in both maps, or it would be deleted twice.
Im_DepartmentDataManager::~Im_DepartmentDataManager() {
    qDeleteAll(m_depts);
    qDeleteAll(m_companies);
}

Im_Item* Im_DepartmentDataManager::findItem(const QString& id) const { return m_depts.value(id); }

// Get the pointer before calling this: once unlinked, the item can no longer be found here to be
// deleted.
void Im_DepartmentDataManager::removeItemById(const QString& id) {
    if (!id.isEmpty())
        m_depts.remove(id);
}

// The pointer is compared as well as the id, so a second item with the same id can't push out the
// stored one.
void Im_DepartmentDataManager::removeItem(Im_Item* item) {
    if (item && m_depts.value(item->id()) == item)
        m_depts.remove(item->id());
}

// The cast gives null for a null item or another class. A refused item stays with the caller, and
// nothing reports the refusal.
void Im_DepartmentDataManager::addItem(Im_Item* item) {
    auto* dir = dynamic_cast<Im_DirItem*>(item);
    if (dir && !m_depts.contains(dir->id()))
        m_depts.insert(dir->id(), dir);
}

// A known id gives null and leaves the existing department unchanged, even if the record differs.
// Testing this before the allocation also means addItem won't refuse the new item and leak it.
Im_DirItem* Im_DepartmentDataManager::createDept(const DeptInfo& record, int level) {
    if (m_depts.contains(record.id))
        return nullptr;
    auto* dir = new Im_DirItem(record.id, record.name, level, false);
    dir->setExpanded(record.isOpen);
    dir->setNoDisturb(hasSessionSetting(record.id, DEPT_CHAT_WIDGET));
    addItem(dir);
    return dir;
}

// Unlinking comes first because it reads the department's id and must leave no dangling pointer in
// the map.
void Im_DepartmentDataManager::deleteDept(Im_DirItem* dept) {
    if (!dept)
        return;
    removeItem(dept);
    delete dept;
}

void Im_DepartmentDataManager::addCompany(Im_DirItem* company) {
    if (company && !m_companies.contains(company->id()))
        m_companies.insert(company->id(), company);
}

// If both maps hold the id, the department wins.
Im_DirItem* Im_DepartmentDataManager::findDeptOrCompany(const QString& id) const {
    if (Im_DirItem* d = m_depts.value(id))
        return d;
    return m_companies.value(id);
}

void Im_DepartmentDataManager::removeCompanyById(const QString& id) {
    if (!id.isEmpty())
        m_companies.remove(id);
}

void Im_DepartmentDataManager::removeCompany(Im_DirItem* company) {
    if (company && m_companies.value(company->id()) == company)
        m_companies.remove(company->id());
}

void Im_DepartmentDataManager::resetOnlineCounts() {
    for (Im_DirMap* map : {&m_depts, &m_companies}) {
        // qAsConst keeps the loop from detaching, and so copying, a map that shares its data.
        for (Im_DirItem* d : qAsConst(*map)) {
            d->setOnlineCount(0);
            d->refreshItemWidget();
        }
    }
}

// The two ints must hold values of the enums they are cast to. With a null department no summary
// is built.
void setDeptLastMessage(DirectoryLookup& directory, Im_DirItem* dept, const QString& chatObjId, int chatType,
                        const QString& senderId, const QString& content, int msgType) {
    if (dept)
        dept->setLastMessage(messageSummaryText(directory, UserChatWidgetType(chatType),
                                                UserChatMsgType(msgType), senderId, content, chatObjId,
                                                false));
}
