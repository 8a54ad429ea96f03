#pragma once
// Removes users from a department on the server.

#include "org/ActOrgMemberChange.h"

class ActOrgDeleteMember : public ActOrgMemberChange {
    Q_OBJECT
public:
    ActOrgDeleteMember();
};
