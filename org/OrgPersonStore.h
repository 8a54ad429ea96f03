#pragma once
// The account actions' person store on the organisation store: their one person (UserInfo) is
// read from and written to the store's PERSON and USER_REL rows.

#include "login/PersonStore.h"

class QObject;
class UserStoreSource;
struct PersonInfo;

class OrgPersonStore final : public PersonStore {
public:
    // On the organisation store `stores` answers at the moment of each call (none before sign-in
    // or once the stores are closed). It holds no state of its own; `stores` outlives it.
    explicit OrgPersonStore(UserStoreSource& stores) : m_stores(stores) {}

    // For one made with new and handed to an action that deletes itself and may outlive whoever
    // started it: this store goes when `action` does.
    void deleteWith(QObject* action);

    bool getPerson(const QString& userId, UserInfo& user) override;
    bool updatePerson(const UserInfo& user) override;

    static void toPerson(const UserInfo& user, PersonInfo& person);
    static void toUser(const PersonInfo& person, UserInfo& user);

private:
    UserStoreSource& m_stores;
};
