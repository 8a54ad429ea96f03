#pragma once
// The account actions' person store for tests: a map by user id. Like the organisation store it
// rewrites people it holds and never adds one.
#include "login/PersonStore.h"
#include "login/UserRecords.h"

#include <QMap>

class FakePersonStore : public PersonStore {
public:
    bool getPerson(const QString& userId, UserInfo& person) override {
        if (!people.contains(userId))
            return false;
        person = people.value(userId);
        return true;
    }
    bool updatePerson(const UserInfo& person) override {
        if (!people.contains(person.uuid))
            return false;
        people[person.uuid] = person;
        return true;
    }

    QMap<QString, UserInfo> people;
};
