#include "workplace/MailPagesFills.h"

#include "app/SessionValues.h"
#include "contacts/ContactsHubHooks.h"
#include "contacts/GroupManager.h"
#include "contacts/Im_UserListManager.h"
#include "im/sync/SyncHooks.h"
#include "mail/client/EmailCtrlModel.h"
#include "mail/storage/DbInBoxContact.h"
#include "pages/AlonePageManager.h"
#include "pages/AuthorityManager.h"
#include "web/WebHooks.h"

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

    WebHooks& w = WebHooks::instance();
    w.openAttachment = [](const QString& url, const QString& fileId, const QString& name, qint64 size,
                          int module) {
        if (pages())
            pages()->openAttachment(url, fileId, name, qulonglong(qMax<qint64>(0, size)),
                                    FileDownFromModule(module));
    };
    w.saveAttachmentAs = [](const QString& url, const QString& fileId, const QString& name, qint64 size,
                            int module) {
        if (pages())
            pages()->saveAttachmentAs(url, fileId, name, qulonglong(qMax<qint64>(0, size)),
                                      FileDownFromModule(module));
    };
    w.startDiscussionGroup = [](const QString& name, const QList<QPair<QString, int>>& members) {
        GroupDetailInfo group;
        group.name = name;
        QList<GroupMemberInfo> list;
        for (const auto& m : members) {
            GroupMemberInfo member;
            member.userId = m.first;
            member.role = m.second;
            list.append(member);
        }
        auto* op = new GroupManager(group, list, GroupManager::ModeCreate, false, nullptr);
        QObject::connect(op, &GroupManager::sig_groupOperateFinished, op, &QObject::deleteLater);
        QMetaObject::invokeMethod(
            op, [op] { op->start(); }, Qt::QueuedConnection);
    };
    w.showCreateNewTask = [](int origin) {
        if (pages())
            pages()->showCreateNewTask(origin);
    };
    w.showCreatePost = [](int kind) {
        if (pages())
            pages()->showCreatePost(kind);
    };
    w.showCreateColleagueCircle = [](int kind) {
        if (pages())
            pages()->showCreateColleagueCircle(kind);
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
