#pragma once
// What the chat text helpers read of the contacts hub, which is built elsewhere. The hub installs
// its lookups at start-up; while a hook is empty every lookup finds nothing.

#include "app/DirectoryItem.h"

#include <QString>
#include <QStringList>

#include <functional>

struct ContactsHooks {
    using Find = std::function<bool(const QString& id, DirectoryItem* out)>;
    Find getUserItem; // may make a placeholder for an unknown id
    Find findGroupItem;
    Find findDeptItem;
    Find findAppItem;
    std::function<QString()> companyRootId; // empty when there is none
    // Ids of every user below a department, its sub-departments included.
    std::function<QStringList(const QString& deptId)> collectDeptUserIds;

    // The members nobody filled, by name (a defaulted member is no gap).
    QStringList emptyHooks() const;
    static ContactsHooks& instance();

    // Calls the hook; false when it is empty or finds nothing.
    static bool find(const Find& hook, const QString& id, DirectoryItem* out);
};
