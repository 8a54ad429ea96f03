#include "workplace/NeighbourHooks.h"

#include "contacts/HubContactPersons.h"
#include "contacts/HubDirectoryLookup.h"
#include "im/store/DBChatRecord.h"
#include "login/IconDownloads.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/StoreResetNotice.h"
#include "pages/WorkHtmlJSMaker.h"
#include "task/pages/TaskPagesInstall.h"
#include "transfer/Downloader.h"
#include "web/WebSetup.h"
#include "workplace/WorkplaceAttachmentOpener.h"
#include "workplace/WorkplaceWebViewServices.h"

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
    // The work and task page views hand their pages' requests to the work-page bridge.
    static WorkHtmlJSMaker dispatchers;
    PageRequestDispatcherMaker::install(&dispatchers);
    // The upload lists open their attachments through the standalone windows.
    static WorkplaceAttachmentOpener attachments;
    AttachmentOpener::install(&attachments);
    DBChatRecord::installHubLookup();
    IconDownloads::install(Downloader::instance());
    installStoreResetNotice();
    installTaskPagesHooks([] {
        const MainWindow* w = MainWindow::instance();
        return w && w->isQuitting();
    });
}
