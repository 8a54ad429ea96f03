#pragma once
// What the chat text helpers, notices and mail actions read of the directory: the contacts hub's users,
// groups, departments and applications and the organisation store's people. Both sit above these helpers; the
// program's root makes the one lookup, on the hub's side, and passes it to its readers. Main thread.

#include "app/DirectoryItem.h"

#include <QString>
#include <QStringList>

class DirectoryLookup {
public:
    virtual ~DirectoryLookup() = default;
    // Each is false when nothing is found; `out` may be null.
    virtual bool getUser(const QString& id, DirectoryItem* out) = 0; // may make a placeholder
    virtual bool findGroup(const QString& id, DirectoryItem* out) = 0;
    virtual bool findDept(const QString& id, DirectoryItem* out) = 0;
    virtual bool findApp(const QString& id, DirectoryItem* out) = 0;
    virtual QString companyRootId() = 0; // empty when there is none
    // Ids of every user below a department, its sub-departments included.
    virtual QStringList deptUserIds(const QString& deptId) = 0;
    // The stored person's name; false when the organisation store does not hold the user.
    virtual bool personName(const QString& userId, QString* name) = 0;
    // The colleague with this mail address: the short id and the name; false when none has it
    // (a lookup that knows no addresses finds none).
    virtual bool findUserByMail(const QString& mail, QString* simpleId, QString* name) {
        Q_UNUSED(mail)
        Q_UNUSED(simpleId)
        Q_UNUSED(name)
        return false;
    }
};
