#pragma once
// The people the contacts hub keeps in memory, as the walk up a user's superiors reads them. The
// hub sits above; the program's root makes its side and hands it to the task pages, which pass
// it to every walk they start. Main thread.

#include <QString>

// One person as the contacts hub knows it.
struct ContactPerson {
    QString id;
    QString name;
    QString managerId;
};

class ContactPersons {
public:
    virtual ~ContactPersons() = default;
    // False when the hub does not know the user.
    virtual bool findPerson(const QString& userId, ContactPerson& person) = 0;
};
