#pragma once
// The stored copy of one person that the account actions read and refresh. The organisation
// store sits above this folder, so the actions are given it; tests give them a map.

#include <QString>

struct UserInfo;

class PersonStore {
public:
    virtual ~PersonStore() = default;
    // False when the store does not hold the user; the manager fields of `person` are set either
    // way, to what the store knows (nothing without a store).
    virtual bool getPerson(const QString& userId, UserInfo& person) = 0;
    // Rewrites a stored person; false when there is no store to write to.
    virtual bool updatePerson(const UserInfo& person) = 0;
};
