#pragma once
// Adds users to a department on the server.

#include "org/ActOrgMemberChange.h"

class ActOrgAddMember : public ActOrgMemberChange {
    Q_OBJECT
public:
    ActOrgAddMember();
};
