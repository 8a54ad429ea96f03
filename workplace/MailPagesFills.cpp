#include "workplace/MailPagesFills.h"

#include "app/SessionValues.h"
#include "contacts/ContactsHubHooks.h"
#include "contacts/Im_UserListManager.h"
#include "im/sync/SyncHooks.h"
#include "mail/client/EmailCtrlModel.h"
#include "mail/storage/DbInBoxContact.h"
#include "pages/AlonePageManager.h"
#include "pages/AuthorityManager.h"

#include <QObject>
#include <QStringList>

namespace {
AlonePageManager* pages() { return AlonePageManager::instance(); }
} // namespace

void fillFromPages() {
    ContactsHubHooks& c = ContactsHubHooks::instance();
    c.showProinfoPage = [] {
        if (pages())
            pages()->showProinfoPage();
    };
    c.showSetHeadImgWidget = [] {
        if (pages())
            pages()->showSetHeadImgWidget();
    };
    c.showOtherPersonInfo = [](const QString& id) {
        if (pages())
            pages()->showOtherPersonInfo(id);
    };
    c.showMessageManager = [](const QString& id, int type) {
        if (pages())
            pages()->showMessageManager(id, type);
    };
    c.showCreateTaskWithMembers = [](const QStringList& ids) {
        if (pages())
            pages()->showCreateTaskWithMembers(ids);
    };
    c.createTaskForGroup = [](const QString& id) {
        if (pages())
            pages()->createTaskForGroup(id);
    };
    c.deleteAllChatRecords = [](const QString& id, int type) {
        if (pages())
            pages()->deleteAllChatRecords(id, type);
    };
}

void fillFromMailData() {
    SyncHooks& push = SyncHooks::instance();
    if (!push.mailContactNickName)
        push.mailContactNickName = &DbInBoxContact::signedInNickName;
}

void fillFromMailClient() {
    SyncHooks& push = SyncHooks::instance();
    if (!push.openMailDetail)
        push.openMailDetail = [](const QString& mailId, const QString& title) {
            EmailCtrlModel::instance()->openMailDetail(mailId, title);
        };
}

void fillFromPanel() {

    ContactsHubHooks& c = ContactsHubHooks::instance();
    c.isAdminUser = [](const QString& userId) {
        const AuthorityManager* auth = AuthorityManager::instance();
        return auth && auth->isAdmin(userId);
    };
    c.hasAuthority = [](const QString& userId) {
        const AuthorityManager* auth = AuthorityManager::instance();
        return auth && auth->hasAuthority(userId);
    };
    c.isManagerOf = [](const QString& userId, const QString& candidateId) {
        const AuthorityManager* auth = AuthorityManager::instance();
        return auth && auth->isManagerOf(userId, candidateId);
    };
}
