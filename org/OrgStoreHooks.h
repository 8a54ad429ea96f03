#pragma once
// Connects the account actions of login to the organisation store: their one person
// (UserInfo) is read from and written to the store's PERSON and USER_REL rows.

#include "login/UserRecords.h"
#include "org/OrgRecords.h"

namespace OrgStoreHooks {

void toPerson(const UserInfo& user, PersonInfo& person);
void toUser(const PersonInfo& person, UserInfo& user);

// Installs login's OrgPersonHooks on the store DBManager::orgDb gives at the moment of each call.
void install();

} // namespace OrgStoreHooks
