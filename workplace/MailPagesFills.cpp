#include "workplace/MailPagesFills.h"

#include "app/SessionValues.h"
#include "contacts/ContactsHubHooks.h"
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
