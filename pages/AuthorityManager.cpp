#include "pages/AuthorityManager.h"

#include "app/SessionValues.h"
#include "contacts/Im_UserListManager.h"
#include "org/DBOrg.h"
#include "storage/UserStoreSource.h"

namespace {
AuthorityManager* g_authorityManager = nullptr;
}

AuthorityManager::AuthorityManager(UserStoreSource& stores, QObject* parent)
    : QObject(parent), m_stores(stores) {
    g_authorityManager = this;
}

AuthorityManager::~AuthorityManager() {
    if (g_authorityManager == this)
        g_authorityManager = nullptr;
}

AuthorityManager* AuthorityManager::instance() { return g_authorityManager; }

void AuthorityManager::startQueries() {
    m_grantQuery = new ActAuthGrantToMe;
    connect(m_grantQuery, &ActAuthGrantToMe::sigGetHttpResult, this, &AuthorityManager::slotGrantToMeInit);
    m_grantQuery->start();

    m_authQuery = new ActAuthUserAuth;
    m_authQuery->setUserId(getUserId());
    connect(m_authQuery, &ActAuthUserAuth::sigGetHttpResult, this, &AuthorityManager::slotGetUserAuthInit);
    m_authQuery->start();

    m_adminQuery = new ActAuthUserList;
    m_adminQuery->setAuthorityName(QStringLiteral("MANAGER_LOGIN"));
    connect(m_adminQuery, &ActAuthUserList::sigGetHttpRes, this,
            &AuthorityManager::slotGetUserListOfAuthInit);
    m_adminQuery->start();

    m_docQuery = new ActAuthDocManagerList;
    connect(m_docQuery, &ActAuthDocManagerList::sigGetHttpResult, this,
            &AuthorityManager::slotGetDocManagerListOfAuthInit);
    m_docQuery->start();
}

template <typename Act> void AuthorityManager::dispose(Act*& query) {
    if (query)
        query->deleteLater();
    query = nullptr;
}

void AuthorityManager::slotGrantToMeInit(ActAuthGrantToMeRsp resp) {
    if (resp.header.error == 0) {
        m_grantedToMe = resp.list;
        emit sigGetGrantUserFinish();
    }
    dispose(m_grantQuery);
}

void AuthorityManager::slotGetUserAuthInit(ActAuthUserAuthRsp resp) {
    if (resp.header.error == 0) {
        m_authorities = resp.list;
        emit authGetFinish();
    }
    dispose(m_authQuery);
}

void AuthorityManager::slotGetUserListOfAuthInit(ActAuthUserListRsp resp) {
    if (resp.header.error == 0) {
        m_admins = resp.list;
        emit adminsGetFinish(m_admins);
    }
    dispose(m_adminQuery);
}

void AuthorityManager::slotGetDocManagerListOfAuthInit(ActAuthDocManagerListRsp resp) {
    if (resp.header.error == 0) {
        m_docManager = resp.list.contains(getUserId());
        emit sigHaveDocManagerAuth(m_docManager);
    }
    dispose(m_docQuery);
}

bool AuthorityManager::hasAuthority(const QString& userId) const { return m_grantedToMe.contains(userId); }

bool AuthorityManager::isAdmin(const QString& userId) const { return m_admins.contains(userId); }

bool AuthorityManager::hasAuthorityType(int code) const {
    for (const AuthorityRecord& r : m_authorities)
        if (r.code == code)
            return true;
    return false;
}

bool AuthorityManager::isManagerOf(const QString& userId, const QString& otherId) const {
    if (userId.isEmpty() || otherId.isEmpty() || userId == otherId)
        return false;
    DBOrg* store = m_stores.orgDb();
    // The store's walk visits each id once, so a cyclic chain ends with false.
    return store && store->isUnderManager(userId, otherId);
}

QList<Im_UserItemData*> AuthorityManager::authorizedUsers() const {
    QList<Im_UserItemData*> users;
    const Im_UserListManager* hub = Im_UserListManager::instance();
    if (!hub)
        return users;
    for (const QString& id : m_grantedToMe)
        if (Im_UserItemData* user = hub->findUserItem(id))
            users << user;
    return users;
}
