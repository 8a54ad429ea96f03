#pragma once
// The account actions' person store on the organisation store: their one person (UserInfo) is
// read from and written to the store's PERSON and USER_REL rows.

#include "login/PersonStore.h"

struct PersonInfo;

class OrgPersonStore final : public PersonStore {
public:
    // The signed-in user's organisation store, as DBManager::orgDb gives it at the moment of each
    // call (none before sign-in, the next user's after a switch). It holds no state of its own.
    static PersonStore& ofSignedInUser();

    bool getPerson(const QString& userId, UserInfo& user) override;
    bool updatePerson(const UserInfo& user) override;

    static void toPerson(const UserInfo& user, PersonInfo& person);
    static void toUser(const PersonInfo& person, UserInfo& user);
};
