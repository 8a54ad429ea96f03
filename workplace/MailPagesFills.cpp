#include "workplace/MailPagesFills.h"

#include "app/SessionValues.h"
#include "contacts/GroupManager.h"
#include "contacts/Im_UserListManager.h"
#include "im/chatview/ChatViewHooks.h"
#include "im/sync/SyncHooks.h"
#include "mail/client/EmailBoxForm.h"
#include "mail/client/EmailCtrlModel.h"
#include "mail/storage/DbInBoxContact.h"
#include "mainwindow/MainMenu.h"
#include "mainwindow/MainWindowHooks.h"
#include "pages/AlonePageManager.h"
#include "pages/AuthorityManager.h"
#include "pages/CollapseOperatePanelWidget.h"
#include "pages/OperatePanelWidget.h"
#include "pages/PageServices.h"
#include "sync/SyncInBoxManager.h"
#include "web/WebAppModule.h"
#include "web/WebHooks.h"
#include "zul/ZulMsgManager.h"

#include <QObject>
#include <QStringList>

namespace {
AlonePageManager* pages() { return AlonePageManager::instance(); }
} // namespace

void fillFromPages() {
    MainWindowHooks& m = MainWindowHooks::instance();
    m.showProinfoPage = [] {
        if (pages())
            pages()->showProinfoPage();
    };
    m.showProinfoPageSetOption = [](int page) {
        if (pages())
            pages()->showProinfoPageSetOption(page);
    };
    m.showSetHeadImgWidget = [] {
        if (pages())
            pages()->showSetHeadImgWidget();
    };
    m.mainMenuEntry = [](int code) {
        AlonePageManager* p = pages();
        if (!p)
            return;
        switch (code) {
        case MainMenu::SeparationMgr:
            p->showSeparationMgr();
            break;
        case MainMenu::KpiTemplate:
            WebAppModule::instance()->openKpiTemplateEditor();
            break;
        case MainMenu::PresidentWishes:
            p->showPresidentWishes();
            break;
        case MainMenu::ProductBlog:
            p->openGuidePlat();
            break;
        case MainMenu::Advice:
            p->showAdviceWin();
            break;
        case MainMenu::About:
            p->showAboutWin();
            break;
        default:
            PageServices::logMissing("mainMenuEntry");
            break;
        }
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

    ChatViewHooks& chat = ChatViewHooks::instance();
    chat.saveAttachmentAs = [](const QString& url, const QString& fileId, const QString& name, quint64 size,
                               FileDownFromModule module) {
        if (pages())
            pages()->saveAttachmentAs(url, fileId, name, size, module);
    };
    chat.showGroupMsgUnreadList = [](const QString& msgId, const QString& chatObjId, int winType) {
        if (pages())
            pages()->showGroupMsgUnreadList(msgId, chatObjId, winType);
    };
    chat.showSmsPrompt = [] {
        if (pages())
            pages()->showSmsPrompt();
    };
}

void fillFromMailData() {
    SyncHooks& push = SyncHooks::instance();
    if (!push.mailContactNickName)
        push.mailContactNickName = &DbInBoxContact::signedInNickName;
}

void fillFromMailClient() {
    MainWindowHooks& main = MainWindowHooks::instance();
    if (!main.makeMailPage)
        main.makeMailPage = [](QWidget* parent) -> QWidget* { return new EmailBoxForm(parent); };
    if (!main.initMailPage)
        main.initMailPage = [](QWidget* page) {
            if (auto* box = qobject_cast<EmailBoxForm*>(page))
                box->initInbox();
        };
    if (!main.startMailLogin)
        main.startMailLogin = [](ZulMsgManager* engine) {
            if (engine)
                QObject::connect(engine, &ZulMsgManager::sigLogin, EmailCtrlModel::instance(),
                                 &EmailCtrlModel::on_userLogin, Qt::UniqueConnection);
        };
    if (!main.syncInBox)
        main.syncInBox = [] {
            if (SyncInBoxManager* sync = SyncInBoxManager::instance())
                sync->syncInBox();
        };

    SyncHooks& push = SyncHooks::instance();
    if (!push.openMailDetail)
        push.openMailDetail = [](const QString& mailId, const QString& title) {
            EmailCtrlModel::instance()->openMailDetail(mailId, title);
        };
}

void fillFromPanel() {
    MainWindowHooks& h = MainWindowHooks::instance();
    h.startAuthorityLoad = [] {
        AuthorityManager* auth = AuthorityManager::instance();
        if (!auth)
            return;
        if (Im_UserListManager* hub = Im_UserListManager::instance())
            QObject::connect(auth, &AuthorityManager::adminsGetFinish, hub,
                             [hub](QStringList& admins) { hub->createIsManager(admins); });
        auth->startQueries();
    };
    h.hasAuthorityType = [](int code) {
        const AuthorityManager* auth = AuthorityManager::instance();
        return auth && auth->hasAuthorityType(code);
    };
    h.startPanels = [] {
        if (CollapseOperatePanelWidget* collapsed = CollapseOperatePanelWidget::instance())
            collapsed->initDragDropWidget();
        if (OperatePanelWidget* panel = OperatePanelWidget::instance())
            panel->initFunctionTree();
    };
    h.setUnreadFlagVisible = [](int checkType, bool visible) {
        if (OperatePanelWidget* panel = OperatePanelWidget::instance())
            panel->setUnreadFlagVisible(CheckType(checkType), visible);
    };
}
