#include "contacts/Im_UserDataManager.h"
#include "contacts/Im_Item.h"

#include "app/CommonHelpers.h"
#include "app/CommonTypes.h"
#include "app/CustomerService.h"
#include "app/MessageSummary.h"
#include "app/SessionValues.h"
#include "contacts/ContactsHubOps.h"
#include "contacts/Im_UserItemWrapper.h"
#include "org/DBOrg.h"
#include "org/OrgRecords.h"

#include <QMultiMap>
#include <QSet>

Im_UserDataManager::~Im_UserDataManager() {
    for (Im_UserMap* map : {&m_users, &m_kept, &m_placeholders}) {
        for (Im_UserItemData* user : qAsConst(*map)) {
            deleteWrappers(user);
            delete user;
        }
        map->clear();
    }
}

void Im_UserDataManager::deleteWrappers(Im_UserItemData* user) {
    qDeleteAll(user->wrappers());
    user->wrappers().clear();
}

void Im_UserDataManager::addTo(Im_UserMap& map, Im_UserItemData* user) {
    if (user && !map.contains(user->id()))
        map.insert(user->id(), user);
}

void Im_UserDataManager::removeFrom(Im_UserMap& map, Im_UserItemData* user) {
    if (!user)
        return;
    deleteWrappers(user);
    auto it = map.find(user->id());
    if (it != map.end() && it.value() == user)
        map.erase(it);
}

Im_Item* Im_UserDataManager::findItem(const QString& id) const { return m_users.value(id); }

void Im_UserDataManager::removeItemById(const QString& id) {
    if (id.isEmpty())
        return;
    if (Im_UserItemData* user = m_users.value(id))
        removeItem(user);
}

void Im_UserDataManager::removeItem(Im_Item* item) {
    auto* user = dynamic_cast<Im_UserItemData*>(item);
    if (!user)
        return;
    deleteWrappers(user);
    auto it = m_users.find(user->id());
    if (it != m_users.end() && it.value() == user)
        m_users.erase(it);
}

void Im_UserDataManager::addItem(Im_Item* item) {
    auto* user = dynamic_cast<Im_UserItemData*>(item);
    if (!user || m_users.contains(user->id()))
        return;
    m_users.insert(user->id(), user);
}

void Im_UserDataManager::removeKeptUserById(const QString& id) {
    if (!id.isEmpty())
        removeFrom(m_kept, m_kept.value(id));
}

void Im_UserDataManager::removeKeptUser(Im_UserItemData* user) { removeFrom(m_kept, user); }

void Im_UserDataManager::addKeptUser(Im_UserItemData* user) { addTo(m_kept, user); }

void Im_UserDataManager::removePlaceholderUserById(const QString& id) {
    if (!id.isEmpty())
        removeFrom(m_placeholders, m_placeholders.value(id));
}

void Im_UserDataManager::removePlaceholderUser(Im_UserItemData* user) { removeFrom(m_placeholders, user); }

void Im_UserDataManager::addPlaceholderUser(Im_UserItemData* user) { addTo(m_placeholders, user); }

Im_UserItemData* Im_UserDataManager::createUser(const PersonInfo& p) {
    // Person records carry no level; every organisation user sorts on level 0.
    auto* user = new Im_UserItemData(p.id, p.name, p.email, p.cellphone, p.signature, p.headImagePath, 0);
    user->setAdmin(m_ops && m_ops->isAdminUser(p.id));
    user->setSimpleId(p.simpleId);
    user->setManagerId(p.managerId);
    user->setStatus(p.status);
    user->setSex(p.sex);
    user->setMobileInstalled(p.isInstallMobile);
    user->setJob(p.job);
    user->setMailAddress(p.fEmail);
    user->setJobNumber(p.jobNum);
    user->setHireDate(p.hireDate);
    if (p.status == 0)
        user->setNoDisturb(hasSessionSetting(p.id, USER_CHAT_WIDGET));
    if (p.status == 1) {
        if (m_kept.contains(p.id)) {
            delete user;
            return m_kept.value(p.id);
        }
        addKeptUser(user);
    } else {
        if (m_users.contains(p.id)) {
            // The first user of an id stays filed; a second record updates it instead of leaking.
            Im_UserItemData* existing = m_users.value(p.id);
            delete user;
            updateUserFromRecord(existing, p);
            return existing;
        }
        addItem(user);
    }
    return user;
}

void Im_UserDataManager::updateUserFromRecord(Im_UserItemData* user, const PersonInfo& p) {
    if (!user)
        return;
    user->setName(p.name);
    user->setManagerId(p.managerId);
    user->setEmail(p.email);
    user->setJob(p.job);
    user->setSex(p.sex);
    user->setStatus(p.status);
    user->setSignature(p.signature);
    user->setMobileInstalled(p.isInstallMobile);
    user->setMailAddress(p.fEmail);
    user->setJobNumber(p.jobNum);
    user->setHireDate(p.hireDate);
    if (!p.headImagePath.isEmpty())
        user->setHeadImage(p.headImagePath);
}

Im_UserItemData* Im_UserDataManager::getOrCreateUser(const QString& id) {
    if (Im_UserItemData* u = m_users.value(id))
        return u;
    if (Im_UserItemData* u = m_kept.value(id))
        return u;
    if (Im_UserItemData* u = m_placeholders.value(id))
        return u;
    // Only the customer-service account talks to people outside its organisation.
    if (id.isEmpty() || getUserId() != CustomerService::customerServiceChatId())
        return nullptr;
    auto* user = new Im_UserItemData(id, QStringLiteral("用户") + id, QString(), QString(), QString(),
                                     defaultManHead(), 1);
    user->setAdmin(m_ops && m_ops->isAdminUser(id));
    user->setStatus(0);
    user->setSex(2);
    user->setMobileInstalled(false);
    user->setNoDisturb(hasSessionSetting(id, USER_CHAT_WIDGET));
    addPlaceholderUser(user);
    return user;
}

Im_UserItemData* Im_UserDataManager::findUserByMailAddress(const QString& mail) const {
    for (Im_UserItemData* u : m_users)
        if (u->mailAddress() == mail)
            return u;
    return nullptr;
}

void Im_UserDataManager::usersSortedByPinyin(QList<Im_UserItemData*>& list, int mode) const {
    if (mode != 0 && mode != 1)
        return;
    // Walking in id order and inserting each before its equals leaves equal pinyin in
    // descending id order.
    QMultiMap<QString, Im_UserItemData*> byPinyin;
    for (Im_UserItemData* u : m_users)
        byPinyin.insert(u->namePinyin(), u);
    for (Im_UserItemData* u : qAsConst(byPinyin))
        list.append(u);
}

void Im_UserDataManager::usersManagedByFromStore(DBOrg* db, const QString& userId,
                                                 QList<Im_UserItemData*>& list) const {
    if (userId.isEmpty())
        return;
    if (!db)
        return;
    QList<QString> ids;
    db->getSubordinateIds(userId, ids);
    for (const QString& id : qAsConst(ids))
        if (Im_UserItemData* u = m_users.value(id))
            list.append(u);
}

void Im_UserDataManager::setUserLastMessage(DirectoryLookup& directory, Im_UserItem* user,
                                            const QString& chatObjId, int chatType, const QString& senderId,
                                            const QString& content, int msgType) {
    const bool known = getOrCreateUser(senderId) != nullptr;
    const QString summary =
        known ? messageSummaryText(directory, UserChatWidgetType(chatType), UserChatMsgType(msgType),
                                   senderId, content, chatObjId, false)
              : messageSummaryText(directory, UserChatWidgetType(chatType), UserChatMsgType(msgType),
                                   QString(), QString(), chatObjId, false);
    if (user) {
        user->setLastMessage(summary);
        user->setDirty(true);
    }
}

void Im_UserDataManager::clearKeptUsers() {
    for (Im_UserItemData* u : qAsConst(m_kept)) {
        deleteWrappers(u);
        delete u;
    }
    m_kept.clear();
}

void Im_UserDataManager::directSubordinates(const QString& userId, QList<Im_UserItemData*>& list) const {
    Im_UserItemData* user = m_users.value(userId);
    if (!user)
        return;
    const int below = user->level() + 1;
    for (Im_UserItemData* u : m_users)
        if (u->level() == below && u->managerId() == userId)
            list.append(u);
}

QList<Im_UserItemData*> Im_UserDataManager::usersAtLevel(int level) const {
    // A walk instead of an index by level: every organisation user shares one level, and an index
    // held a node a person for the few callers.
    QList<Im_UserItemData*> users;
    for (Im_UserItemData* u : m_users)
        if (u->level() == level)
            users.append(u);
    return users;
}

void Im_UserDataManager::managerChain(const QString& userId, QList<Im_UserItemData*>& users) const {
    QSet<QString> visited{userId};
    Im_UserItemData* at = m_users.value(userId);
    while (at) {
        const QString managerId = at->managerId();
        if (managerId.isEmpty() || visited.contains(managerId))
            return;
        Im_UserItemData* manager = m_users.value(managerId);
        if (!manager)
            return;
        users.append(manager);
        visited.insert(managerId);
        at = manager;
    }
}

Im_UserItemData* Im_UserDataManager::managerOf(const QString& userId) const {
    Im_UserItemData* user = m_users.value(userId);
    return user ? m_users.value(user->managerId()) : nullptr;
}
