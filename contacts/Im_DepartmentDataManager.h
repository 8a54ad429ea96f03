/*
 * Departments and companies are stored apart, so findItem and findDept don't see a company;
 * findDeptOrCompany searches both. Pointers handed out still belong to the store.
 */
#pragma once
// The departments (main map) and the company department (companies map).

#include "contacts/Im_DataManagerInterface.h"

#include <QMap>

class DirectoryLookup;
class Im_DirItem;
struct DeptInfo;

using Im_DirMap = QMap<QString, Im_DirItem*>;

class Im_DepartmentDataManager : public Im_DataManagerInterface {
public:
    Im_DepartmentDataManager() : Im_DataManagerInterface(3) {}
    ~Im_DepartmentDataManager() override;

    Im_Item* findItem(const QString& id) const override;
    void removeItemById(const QString& id) override;
    void removeItem(Im_Item* item) override;
    void addItem(Im_Item* item) override;

    // This is a reference to the live map, so don't add or remove departments while iterating over
    // it.
    const Im_DirMap& allDepts() const { return m_depts; }
    const Im_DirMap& companies() const { return m_companies; }
    // Gives null for an unknown id and, unlike the map's operator[], inserts nothing.
    Im_DirItem* findDept(const QString& id) const { return m_depts.value(id); }
    // `level` is the department's depth below the company (1 for a top department).
    Im_DirItem* createDept(const DeptInfo& record, int level);
    // The pointer is invalid afterwards; the other removals leave the item alive for the caller to
    // delete.
    void deleteDept(Im_DirItem* dept);
    void addCompany(Im_DirItem* company);
    Im_DirItem* findCompany(const QString& id) const { return m_companies.value(id); }
    Im_DirItem* findDeptOrCompany(const QString& id) const;
    void removeCompanyById(const QString& id);
    void removeCompany(Im_DirItem* company);
    void resetOnlineCounts();

private:
    // QMap sorts by key, so iteration follows the ids and not the order in which departments were
    // added.
    Im_DirMap m_depts;
    Im_DirMap m_companies;
};

void setDeptLastMessage(DirectoryLookup& directory, Im_DirItem* dept, const QString& chatObjId, int chatType,
                        const QString& senderId, const QString& content, int msgType);
