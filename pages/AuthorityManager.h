#pragma once
// What the signed-in user may do and see, as the server tells it once per login: who granted the
// user authority over their tasks, the user's own authority codes, who holds the management
// login and whether the user manages the document centre. Nothing is kept on disk.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "login/ActAuthority.h"

class Im_UserItemData;
class UserStoreSource;

class AuthorityManager : public QObject {
    Q_OBJECT
public:
    // isManagerOf asks the organisation store of `stores`, which outlive the manager.
    explicit AuthorityManager(UserStoreSource& stores, QObject* parent = nullptr);
    ~AuthorityManager() override;

    static AuthorityManager* instance();

    void startQueries();

    bool hasAuthority(const QString& userId) const;
    bool isAdmin(const QString& userId) const;
    bool hasDocManagerAuth() const { return m_docManager; }
    bool hasAuthorityType(int code) const;
    // True when `otherId` is met going up `userId`'s chain of managers.
    bool isManagerOf(const QString& userId, const QString& otherId) const;
    // The directory's users of the granted ids, in order; ids it does not know are left out.
    QList<Im_UserItemData*> authorizedUsers() const;

    QStringList grantedToMe() const { return m_grantedToMe; }
    QList<AuthorityRecord> authorities() const { return m_authorities; }
    QStringList admins() const { return m_admins; }

signals:
    void authGetFinish();
    void adminsGetFinish(QStringList& admins);
    void sigGetGrantUserFinish();
    void sigHaveDocManagerAuth(bool have);

public slots:
    void slotGetUserListOfAuthInit(ActAuthUserListRsp resp);
    void slotGetUserAuthInit(ActAuthUserAuthRsp resp);
    void slotGetDocManagerListOfAuthInit(ActAuthDocManagerListRsp resp);
    void slotGrantToMeInit(ActAuthGrantToMeRsp resp);

private:
    template <typename Act> void dispose(Act*& query);

    QStringList m_grantedToMe;
    QList<AuthorityRecord> m_authorities;
    QStringList m_admins;
    bool m_docManager = false;
    ActAuthGrantToMe* m_grantQuery = nullptr;
    ActAuthUserAuth* m_authQuery = nullptr;
    ActAuthUserList* m_adminQuery = nullptr;
    ActAuthDocManagerList* m_docQuery = nullptr;
    UserStoreSource& m_stores;
};
