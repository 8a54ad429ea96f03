#pragma once
// The people of the running contacts hub (asked at each call, so it may be installed before the
// hub exists) for the walk up a user's superiors. Main thread.

#include "login/ContactPersons.h"

class HubContactPersons : public ContactPersons {
public:
    bool findPerson(const QString& userId, ContactPerson& person) override;
};
