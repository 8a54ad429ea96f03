#include "mainwindow/NeighbourHooks.h"

#include "contacts/ContactsHooksInstall.h"
#include "contacts/Im_LatelyListView.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "im/chatview/ChatViewSetup.h"
#include "im/store/DBChatRecord.h"
#include "mainwindow/MainWindowHooks.h"
#include "pages/PanelHooksInstall.h"
#include "transfer/Downloader.h"
#include "web/WebSetup.h"

#include <QObject>

void installNeighbourHooks()
{
    installContactsHooks();
    installWebHooks();
    installPanelHooks();
    installChatViewHooks();
    DBChatRecord::installHubLookup();
    Downloader::instance()->installIconHooks();

    MainWindowHooks& h = MainWindowHooks::instance();
    // Head pictures and logos queued while the organisation loads are fetched once it is in.
    h.makeContactsHub = [](QObject* parent) -> QObject* {
        auto* hub = new Im_UserListManager(parent);
        QObject::connect(hub, &Im_UserListManager::sigInitFinish, Downloader::instance(), &Downloader::start);
        return hub;
    };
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
    h.latelyListView = []() -> QWidget* {
        const Im_UserListManager* hub = Im_UserListManager::instance();
        return hub ? hub->latelyListView() : nullptr;
    };
    h.onInitFinish = [](QObject* context, std::function<void()> fn) {
        if (Im_UserListManager* hub = Im_UserListManager::instance())
            QObject::connect(hub, &Im_UserListManager::sigInitFinish, context, [fn] { fn(); });
    };
}
