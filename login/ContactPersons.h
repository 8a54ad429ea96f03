#pragma once
// The people the contacts hub keeps in memory, as the walk up a user's superiors reads them. The
// hub sits above; the program's root installs its side. While none is installed every user is
// unknown locally. Main thread.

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

    // The installed one, or null.
    static ContactPersons* instance();
    // Installs `persons` (null: none) and hands back the one it replaces.
    static ContactPersons* install(ContactPersons* persons);
};
