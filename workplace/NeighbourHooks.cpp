#include "workplace/NeighbourHooks.h"

#include "app/FileLogger.h"
#include "app/Qv_PublicSignal.h"
#include "contacts/HubContactPersons.h"
#include "contacts/HubDirectoryLookup.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "im/chatwin/ChatWinHooks.h"
#include "im/store/DBChatRecord.h"
#include "im/sync/PushNotice.h"
#include "im/sync/SyncHooks.h"
#include "login/IconDownloads.h"
#include "login/UserRecords.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWork.h"
#include "mainwindow/MessageNoticeWidget.h"
#include "mainwindow/StoreResetNotice.h"
#include "pages/OperatePanelWidget.h"
#include "sync/SyncStartup.h"
#include "task/pages/TaskPagesInstall.h"
#include "transfer/Downloader.h"
#include "web/WebSetup.h"
#include "workplace/MailPagesFills.h"
#include "workplace/WorkplaceWebViewServices.h"

#include <QObject>

namespace {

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
    installWebHooks();
    // The web views reach the standalone windows, the source-image opener and the picture jobs.
    static WorkplaceWebViewServices webServices;
    WebViewServices::install(&webServices);
    DBChatRecord::installHubLookup();
    IconDownloads::install(Downloader::instance());
    installPushHooks();
    installStoreResetNotice();
    fillFromMailData();
    fillFromMailClient();
    installTaskPagesHooks([] {
        const MainWindow* w = MainWindow::instance();
        return w && w->isQuitting();
    });

    logEmptyHooks();
}

QList<HookTableGaps> emptyHooksByTable() {
    return {
        {QStringLiteral("ChatWinHooks"), ChatWinHooks::instance().emptyHooks()},
        {QStringLiteral("SyncHooks"), SyncHooks::instance().emptyHooks()},
    };
}

void logEmptyHooks() {
    for (const HookTableGaps& t : emptyHooksByTable()) {
        const QString names = t.empty.isEmpty() ? QStringLiteral("none") : t.empty.join(QStringLiteral(", "));
        qvLog(LogName::Info)->print(3, "[Hooks] %s empty: %s", qPrintable(t.table), qPrintable(names));
    }
}
