#include "workplace/NeighbourHooks.h"

#include "app/FileLogger.h"
#include "app/Qv_PublicSignal.h"
#include "contacts/ContactsHubHooks.h"
#include "contacts/HubContactPersons.h"
#include "contacts/HubDirectoryLookup.h"
#include "contacts/Im_DirItem.h"
#include "contacts/Im_LatelyListView.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "im/chatmgr/MsgChatManager.h"
#include "im/chatview/ChatViewHooks.h"
#include "im/chatwin/ChatWinHooks.h"
#include "im/chatwin/MsgChatPageLink.h"
#include "im/groupacts/ActQmsgSettingGet.h"
#include "im/groupacts/GroupActHooks.h"
#include "im/store/DBChatRecord.h"
#include "im/sync/PushNotice.h"
#include "im/sync/SyncHooks.h"
#include "login/IconDownloads.h"
#include "login/UserRecords.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/MainWork.h"
#include "mainwindow/MessageNoticeWidget.h"
#include "mainwindow/StoreResetNotice.h"
#include "pages/AlonePageManager.h"
#include "pages/OperatePanelWidget.h"
#include "pages/PagesPrompts.h"
#include "posts/PostsHooks.h"
#include "sync/ImSyncMngr.h"
#include "sync/SyncStartup.h"
#include "task/pages/TaskPagesInstall.h"
#include "transfer/Downloader.h"
#include "transfer/FileTransferHooksInstall.h"
#include "ui/frame/GroupHelpers.h"
#include "web/AppWorkForm.h"
#include "web/WebAppModule.h"
#include "web/WebHooks.h"
#include "web/WebSetup.h"
#include "workplace/MailPagesFills.h"
#include "workplace/NeighbourFills.h"
#include "workplace/WebServiceFills.h"

#include <QObject>

namespace {

// The chat manager makes the one chat window; the window asks the manager for its group cache.
void installChatWindowHooks() {
    installChatWinPages();
    ChatWinHooks& win = ChatWinHooks::instance();
    if (!win.groupInfoFor)
        win.groupInfoFor = [](const QString& groupId, ChatGroupInfo& out) {
            const MsgChatManager* m = MsgChatManager::instance();
            return m && m->groupInfoFor(groupId, out);
        };
    // The own profile, a colleague's card and the feedback window are standalone windows.
    if (!win.showProinfoPage)
        win.showProinfoPage = [] {
            if (AlonePageManager* pages = AlonePageManager::instance())
                pages->showProinfoPage();
        };
    if (!win.showOtherPersonInfo)
        win.showOtherPersonInfo = [](const QString& uid) {
            if (AlonePageManager* pages = AlonePageManager::instance())
                pages->showOtherPersonInfo(uid);
        };
    if (!win.showAdviceWin)
        win.showAdviceWin = [] {
            if (AlonePageManager* pages = AlonePageManager::instance())
                pages->showAdviceWin();
        };
}

// The corner notice of a push event.
template <class Notice> MessageNoticeWidget* popNotice(const Notice& n, int disappearMs) {
    auto* w = new MessageNoticeWidget(nullptr);
    w->setNoticeInfo(MessageNoticeInfo{n.id, n.type, n.photo, n.title, n.firstLine, n.secondLine});
    if (disappearMs > 0)
        w->startDisappearTimer(disappearMs);
    w->show();
    return w;
}

// The push manager's people come from the contacts hub, its pop-ups are the main window's
// notices. The mail ones wait for the mail client.
void installPushHooks() {
    SyncHooks& s = SyncHooks::instance();
    const auto person = [](const Im_UserItemData* user, SyncHooks::Person* out) {
        if (!user)
            return false;
        if (out) {
            out->name = user->name();
            out->headImage = user->headImage();
        }
        return true;
    };
    if (!s.findUser)
        s.findUser = [person](const QString& id, SyncHooks::Person* out) {
            const Im_UserListManager* hub = Im_UserListManager::instance();
            return person(hub ? hub->findUserItem(id) : nullptr, out);
        };
    if (!s.findUserByMail)
        s.findUserByMail = [person](const QString& mail, SyncHooks::Person* out) {
            const Im_UserListManager* hub = Im_UserListManager::instance();
            return person(hub ? hub->findUserItemByMail(mail) : nullptr, out);
        };
    if (!s.whenContactsLoaded)
        s.whenContactsLoaded = [](QObject* context, std::function<void()> onLoaded) {
            if (Im_UserListManager* hub = Im_UserListManager::instance())
                QObject::connect(hub, &Im_UserListManager::sigInitFinish, context,
                                 [onLoaded] { onLoaded(); });
            else // no hub to wait for
                QMetaObject::invokeMethod(
                    context, [onLoaded] { onLoaded(); }, Qt::QueuedConnection);
        };
    if (!s.showNotice)
        s.showNotice = [](const PushNotice& n, int disappearMs) -> QObject* {
            return popNotice(n, disappearMs);
        };
    if (!s.updateNotice)
        s.updateNotice = [](QObject* shown, const PushNotice& n, int disappearMs) {
            auto* w = qobject_cast<MessageNoticeWidget*>(shown);
            if (!w)
                return;
            w->setNoticeInfo(MessageNoticeInfo{n.id, n.type, n.photo, n.title, n.firstLine, n.secondLine});
            w->keepShown(disappearMs);
        };
}

// The work area's module pages are the web module's forms; their links open its windows.
void installWorkAreaHooks() {
    MainWindowHooks& h = MainWindowHooks::instance();
    if (!h.makeAppPage)
        h.makeAppPage = [](int kind, QWidget* parent) -> QWidget* { return new AppWorkForm(kind, parent); };
    if (!h.loadAppPage)
        h.loadAppPage = [](QWidget* page) {
            if (auto* form = qobject_cast<AppWorkForm*>(page))
                form->loadAppPage();
        };
    if (!h.openAppDetail)
        h.openAppDetail = [](int kind, const QString& title, const QString& id) {
            WebAppModule::instance()->openAppDetailTab(kind, title, id);
        };
    if (!h.openAppWindow)
        h.openAppWindow = [](int kind, const QString& url, const QString& title) {
            WebAppModule::instance()->openAppWindow(kind, url, title, true, QString());
        };
}

// The session settings after login (the action also stores them), the organisation reload when
// the own user is back online, the first contact synchronisation and the release at quit.
void installSessionHooks() {
    MainWindowHooks& h = MainWindowHooks::instance();
    if (!h.requestSessionSettings)
        h.requestSessionSettings = [](QObject* context,
                                      std::function<void(bool, const QList<SettingContactInfo>&)> done) {
            auto* act = new ActQmsgSettingGet;
            QObject::connect(act, &ActQmsgSettingGet::sigGetHttpResult, context,
                             [done](const ActQmsgSettingGetRsp& rsp) { done(rsp.success, rsp.list); });
            act->setAutoDelete(true);
            act->start();
        };
    if (!h.reloadOrganisation)
        h.reloadOrganisation = [] {
            if (Im_UserListManager* hub = Im_UserListManager::instance())
                hub->slotUpdateData();
        };
    if (!h.startContactSync)
        h.startContactSync = [] { ImSyncMngr::instance()->syncContact(); };
    if (!h.releaseImSync)
        h.releaseImSync = [] { ImSyncMngr::release(); };
}

} // namespace

namespace {
bool g_installed = false;
} // namespace

bool neighbourHooksInstalled() { return g_installed; }

void installNeighbourHooks() {
    g_installed = true;
    MainWindow::installStartHooks();
    // The chat text helpers read names from the hub of the moment and the organisation store.
    static HubDirectoryLookup directory;
    DirectoryLookup::install(&directory);
    // The superiors' walk of the task details reads the hub's people.
    static HubContactPersons people;
    ContactPersons::install(&people);
    installGroupActionHooks();
    installWebHooks();
    fillFromWebServices();
    fillFromPanel();
    DBChatRecord::installHubLookup();
    IconDownloads::install(Downloader::instance());
    fillFromPages();
    installChatWindowHooks();
    fillFromSelectors();
    installPushHooks();
    installStoreResetNotice();
    fillFromMailData();
    fillFromMailClient();
    installTaskPagesHooks([] {
        const MainWindow* w = MainWindow::instance();
        return w && w->isQuitting();
    });
    fillFromPersonal();
    installFileTransferHooks();
    fillFromPosts();
    installWorkAreaHooks();
    installSessionHooks();

    MainWindowHooks& h = MainWindowHooks::instance();
    h.createListViews = [] {
        if (Im_UserListManager* hub = Im_UserListManager::instance())
            hub->createListViews();
    };
    h.loadInitialData = [] {
        if (Im_UserListManager* hub = Im_UserListManager::instance())
            hub->loadInitialData();
    };
    h.isDataLoaded = [] {
        const Im_UserListManager* hub = Im_UserListManager::instance();
        return hub && hub->isDataLoaded();
    };
    h.findUser = [](const QString& id, QString* name, QString* headImage) {
        const Im_UserListManager* hub = Im_UserListManager::instance();
        const Im_UserItemData* user = hub ? hub->findUserItem(id) : nullptr;
        if (!user)
            return false;
        if (name)
            *name = user->name();
        if (headImage)
            *headImage = user->headImage();
        return true;
    };
    h.changeUserOnline = [](const QString& uid, int status, int device, bool notice) {
        if (Im_UserListManager* hub = Im_UserListManager::instance())
            hub->changeUserOnline(uid, status, device, notice);
    };
    h.deptOpenStates = [] {
        QHash<QString, bool> states;
        if (const Im_UserListManager* hub = Im_UserListManager::instance())
            for (auto it = hub->allDeptItems().cbegin(); it != hub->allDeptItems().cend(); ++it)
                states.insert(it.key(), it.value()->isExpanded());
        return states;
    };
    h.latelyListView = []() -> QWidget* {
        const Im_UserListManager* hub = Im_UserListManager::instance();
        return hub ? hub->latelyListView() : nullptr;
    };
    h.onInitFinish = [](QObject* context, std::function<void()> fn) {
        if (Im_UserListManager* hub = Im_UserListManager::instance())
            QObject::connect(hub, &Im_UserListManager::sigInitFinish, context, [fn] { fn(); });
    };
    logEmptyHooks();
}

QList<HookTableGaps> emptyHooksByTable() {
    return {
        {QStringLiteral("MainWindowHooks"), MainWindowHooks::instance().emptyHooks()},
        {QStringLiteral("ContactsHubHooks"), ContactsHubHooks::instance().emptyHooks()},
        {QStringLiteral("ChatViewHooks"), ChatViewHooks::instance().emptyHooks()},
        {QStringLiteral("ChatWinHooks"), ChatWinHooks::instance().emptyHooks()},
        {QStringLiteral("SyncHooks"), SyncHooks::instance().emptyHooks()},
        {QStringLiteral("PagesPrompts"), PagesPrompts::instance().emptyHooks()},
        {QStringLiteral("PostsHooks"), PostsHooks::instance().emptyHooks()},
        {QStringLiteral("GroupOpActions"), GroupOpActions::instance().emptyHooks()},
        {QStringLiteral("WebHooks"), WebHooks::instance().emptyHooks()},
    };
}

void logEmptyHooks() {
    for (const HookTableGaps& t : emptyHooksByTable()) {
        const QString names = t.empty.isEmpty() ? QStringLiteral("none") : t.empty.join(QStringLiteral(", "));
        qvLog(LogName::Info)->print(3, "[Hooks] %s empty: %s", qPrintable(t.table), qPrintable(names));
    }
}
