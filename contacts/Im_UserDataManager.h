#pragma once
// The users: organisation users (main map, with a level index), kept users (left the
// organisation but still referred to) and placeholder users (made on demand, and the
// customer-service entry).

#include "contacts/Im_DataManagerInterface.h"

#include <QList>
#include <QMap>

class ContactsHubOps;
class DBOrg;
class DirectoryLookup;
class Im_UserItemData;
class Im_UserItem;
struct PersonInfo;

using Im_UserMap = QMap<QString, Im_UserItemData*>;

class Im_UserDataManager : public Im_DataManagerInterface {
public:
    // `ops` (may be null) says who is an administrator; it outlives the store.
    explicit Im_UserDataManager(const ContactsHubOps* ops = nullptr)
        : Im_DataManagerInterface(1), m_ops(ops) {}
    ~Im_UserDataManager() override;

    Im_Item* findItem(const QString& id) const override;
    void removeItemById(const QString& id) override;
    void removeItem(Im_Item* item) override;
    void addItem(Im_Item* item) override;

    void removeKeptUserById(const QString& id);
    void removeKeptUser(Im_UserItemData* user);
    void addKeptUser(Im_UserItemData* user);
    void removePlaceholderUserById(const QString& id);
    void removePlaceholderUser(Im_UserItemData* user);
    void addPlaceholderUser(Im_UserItemData* user);

    const Im_UserMap& allUsers() const { return m_users; }
    const Im_UserMap& keptUsers() const { return m_kept; }
    const Im_UserMap& placeholderUsers() const { return m_placeholders; }
    Im_UserItemData* findUser(const QString& id) const { return m_users.value(id); }
    Im_UserItemData* findKeptUser(const QString& id) const { return m_kept.value(id); }
    Im_UserItemData* findPlaceholderUser(const QString& id) const { return m_placeholders.value(id); }

    // Status 1 goes to the kept users, anything else to the organisation users.
    Im_UserItemData* createUser(const PersonInfo& person);
    void updateUserFromRecord(Im_UserItemData* user, const PersonInfo& person);
    // Organisation, kept, placeholder; a new placeholder only for the customer-service account.
    Im_UserItemData* getOrCreateUser(const QString& id);
    Im_UserItemData* findUserByMailAddress(const QString& mail) const;
    // Modes 0 and 1: every organisation user by pinyin, equal pinyin in descending id order.
    void usersSortedByPinyin(QList<Im_UserItemData*>& list, int mode) const;
    // The subordinates `db` (null: none) names that are organisation users.
    void usersManagedByFromStore(DBOrg* db, const QString& userId, QList<Im_UserItemData*>& list) const;
    void setUserLastMessage(DirectoryLookup& directory, Im_UserItem* user, const QString& chatObjId,
                            int chatType, const QString& senderId, const QString& content, int msgType);
    void clearKeptUsers();
    void directSubordinates(const QString& userId, QList<Im_UserItemData*>& list) const;
    void managerChain(const QString& userId, QList<Im_UserItemData*>& users) const;
    Im_UserItemData* managerOf(const QString& userId) const;
    QList<Im_UserItemData*> usersAtLevel(int level) const;

private:
    static void deleteWrappers(Im_UserItemData* user);
    static void addTo(Im_UserMap& map, Im_UserItemData* user);
    static void removeFrom(Im_UserMap& map, Im_UserItemData* user);

    const ContactsHubOps* m_ops = nullptr;
    Im_UserMap m_users;
    Im_UserMap m_kept;
    Im_UserMap m_placeholders;
};
