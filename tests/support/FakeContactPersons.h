#pragma once
// The contacts hub's people for tests, given to the superiors' walk and the task pages: those
// added, or, with `everyoneKnown`, any id as a person of that name without a superior.

#include "login/ContactPersons.h"

#include <QMap>

class FakeContactPersons : public ContactPersons {
public:
    bool findPerson(const QString& userId, ContactPerson& person) override {
        if (everyoneKnown && !people.contains(userId)) {
            person = ContactPerson{userId, userId, QString()};
            return true;
        }
        if (!people.contains(userId))
            return false;
        person = people.value(userId);
        return true;
    }
    void add(const QString& id, const QString& name, const QString& managerId) {
        people.insert(id, ContactPerson{id, name, managerId});
    }

    QMap<QString, ContactPerson> people;
    bool everyoneKnown = false;
};
