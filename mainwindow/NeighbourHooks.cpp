#include "mainwindow/NeighbourHooks.h"

#include "contacts/ContactsHooksInstall.h"
#include "contacts/Im_LatelyListView.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "im/chatmgr/ChatMgrHooks.h"
#include "im/chatmgr/ChatMgrSetup.h"
#include "im/chatmgr/ChatNoticePopupOf.h"
#include "im/chatmgr/MsgChatManager.h"
#include "im/chatview/ChatViewSetup.h"
#include "im/chatwin/ChatWinHooks.h"
#include "im/chatwin/MsgCarrierForm.h"
#include "im/chatwin/page/ChatPageHooks.h"
#include "im/history/HistorySetup.h"
#include "im/history/HistoryWindowHost.h"
#include "im/store/DBChatRecord.h"
#include "im/sync/PushNotice.h"
#include "im/sync/SyncHooks.h"
#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/MessageNoticeWidget.h"
#include "pages/PagesHooksInstall.h"
#include "pages/PanelHooksInstall.h"
#include "transfer/Downloader.h"
#include "web/WebSetup.h"

#include <QObject>

namespace {

// The chat manager makes the one chat window; the window and its pages ask the manager for its
// group cache and whether a conversation is the current one.
void installChatWindowHooks()
{
    ChatMgrHooks& mgr = ChatMgrHooks::instance();
    if (!mgr.makeCarrierForm)
        mgr.makeCarrierForm = []() -> ChatCarrierOps* { return new MsgCarrierForm(nullptr); };
    ChatWinHooks& win = ChatWinHooks::instance();
    if (!win.groupInfoFor)
        win.groupInfoFor = [](const QString& groupId, ChatGroupInfo& out) {
            const MsgChatManager* m = MsgChatManager::instance();
            return m && m->groupInfoFor(groupId, out);
        };
    ChatPageHooks& page = ChatPageHooks::instance();
    if (!page.isCurrentWhisperWith)
        page.isCurrentWhisperWith = [](const QString& chatObjId, int chatType) {
            const MsgChatManager* m = MsgChatManager::instance();
            return m && m->isCurrentWhisperWith(chatObjId, chatType);
        };
    if (!page.showMessageManager)
        page.showMessageManager = [](const QString& chatObjId, int chatType) {
            HistoryWindowHost::instance().showMessageManager(chatObjId, UserChatWidgetType(chatType));
        };
}

// The push manager's people come from the contacts hub, its pop-ups are the main window's
// notices. The mail ones wait for the mail client.
void installPushHooks()
{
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
                QObject::connect(hub, &Im_UserListManager::sigInitFinish, context, [onLoaded] { onLoaded(); });
            else // no hub to wait for
                QMetaObject::invokeMethod(context, [onLoaded] { onLoaded(); }, Qt::QueuedConnection);
        };
    if (!s.showNotice)
        s.showNotice = [](const PushNotice& n, int disappearMs) -> QObject* {
            auto* w = new MessageNoticeWidget(nullptr);
            w->setNoticeInfo(MessageNoticeInfo{n.id, n.type, n.photo, n.title, n.firstLine, n.secondLine});
            if (disappearMs > 0)
                w->startDisappearTimer(disappearMs);
            w->show();
            return w;
        };
}

} // namespace

void installNeighbourHooks()
{
    installContactsHooks();
    installWebHooks();
    installPanelHooks();
    installChatViewHooks();
    installHistoryHooks();
    DBChatRecord::installHubLookup();
    Downloader::instance()->installIconHooks();
    installPagesHooks();
    installChatManagerHooks(MainWindowHooks::instance().makeChatManager,
                            makeChatNoticePopup<MessageNoticeWidget, MessageNoticeInfo>);
    installChatWindowHooks();
    installPushHooks();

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
