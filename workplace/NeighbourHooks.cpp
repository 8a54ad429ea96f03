#include "workplace/NeighbourHooks.h"

#include "app/FileLogger.h"
#include "app/Qv_PublicSignal.h"
#include "contacts/HubContactPersons.h"
#include "contacts/HubDirectoryLookup.h"
#include "contacts/Im_UserListManager.h"
#include "im/store/DBChatRecord.h"
#include "login/IconDownloads.h"
#include "login/UserRecords.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWork.h"
#include "mainwindow/StoreResetNotice.h"
#include "pages/OperatePanelWidget.h"
#include "task/pages/TaskPagesInstall.h"
#include "transfer/Downloader.h"
#include "web/WebSetup.h"
#include "workplace/WorkplaceWebViewServices.h"

#include <QObject>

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
    installStoreResetNotice();
    installTaskPagesHooks([] {
        const MainWindow* w = MainWindow::instance();
        return w && w->isQuitting();
    });

    logEmptyHooks();
}

QList<HookTableGaps> emptyHooksByTable() { return {}; }

void logEmptyHooks() {
    for (const HookTableGaps& t : emptyHooksByTable()) {
        const QString names = t.empty.isEmpty() ? QStringLiteral("none") : t.empty.join(QStringLiteral(", "));
        qvLog(LogName::Info)->print(3, "[Hooks] %s empty: %s", qPrintable(t.table), qPrintable(names));
    }
}
