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
#include "im/chatview/MsgShotImgUpload.h"
#include "im/chatwin/ChatWinHooks.h"
#include "im/chatwin/MsgCarrierForm.h"
#include "im/chatwin/page/ChatPageHooks.h"
#include "im/history/HistorySetup.h"
#include "im/history/HistoryWindowHost.h"
#include "im/store/DBChatRecord.h"
#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/MessageNoticeWidget.h"
#include "pages/AlonePageManager.h"
#include "pages/PagesHooksInstall.h"
#include "pages/PanelHooksInstall.h"
#include "transfer/Downloader.h"
#include "web/WebSetup.h"

#include <QObject>

namespace {

using ImagesUploaded = std::function<void(bool ok, const QString& key, const QString& html)>;

// One picture upload of a message: the job and whom to tell; it goes once it has told.
struct MessageImageUpload {
    MsgShotImgUpload* job = nullptr;
    ImagesUploaded done;

    static void finished(bool ok, const QString& key, const QString& html, void* context)
    {
        auto* self = static_cast<MessageImageUpload*>(context);
        const ImagesUploaded done = std::move(self->done);
        self->job->deleteLater();
        delete self;
        if (done)
            done(ok, key, html);
    }
};

void uploadMessageImages(const QString& key, const QString& html, ImagesUploaded done)
{
    auto* upload = new MessageImageUpload;
    upload->done = std::move(done);
    upload->job = new MsgShotImgUpload(key, html, upload);
    upload->job->setFinishedCallback(&MessageImageUpload::finished);
    upload->job->start();
}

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
    ChatPageHooks& page = ChatPageHooks::instance();
    if (!page.isCurrentWhisperWith)
        page.isCurrentWhisperWith = [](const QString& chatObjId, int chatType) {
            const MsgChatManager* m = MsgChatManager::instance();
            return m && m->isCurrentWhisperWith(chatObjId, chatType);
        };
    if (!page.uploadMessageImages)
        page.uploadMessageImages = &uploadMessageImages;
    if (!page.showMessageManager)
        page.showMessageManager = [](const QString& chatObjId, int chatType) {
            HistoryWindowHost::instance().showMessageManager(chatObjId, UserChatWidgetType(chatType));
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
