#include "mainwindow/MainWindowHooks.h"

#include "app/HookSlots.h"

MainWindowHooks& MainWindowHooks::instance() {
    static MainWindowHooks hooks;
    return hooks;
}

QStringList MainWindowHooks::emptyHooks() const {
    const HookSlot members[] = {
        QV_HOOK(createListViews),
        QV_HOOK(loadInitialData),
        QV_HOOK(deptOpenStates),
        QV_HOOK(findUser),
        QV_HOOK(changeUserOnline),
        QV_HOOK(reloadOrganisation),
        QV_HOOK(latelyListView),
        QV_HOOK(isDataLoaded),
        QV_HOOK(onInitFinish),
        QV_HOOK(startPanels),
        QV_HOOK(setUnreadFlagVisible),
        QV_HOOK(makeTaskPage),
        QV_HOOK(makeMailPage),
        QV_HOOK(makeAppPage),
        QV_HOOK(loadAppPage),
        QV_HOOK(taskCommand),
        QV_HOOK(previewTask),
        QV_HOOK(initMailPage),
        QV_HOOK(syncInBox),
        QV_HOOK(openTaskDetail),
        QV_HOOK(closeTaskDetail),
        QV_HOOK(openAppDetail),
        QV_HOOK(openAppWindow),
        QV_HOOK(showProinfoPage),
        QV_HOOK(showProinfoPageSetOption),
        QV_HOOK(showSetHeadImgWidget),
        QV_HOOK(startAuthorityLoad),
        QV_HOOK(hasAuthorityType),
        QV_HOOK(mainMenuEntry),
        QV_HOOK(startUpdater),
        QV_HOOK(startMailLogin),
        QV_HOOK(startContactSync),
        QV_HOOK(startFileTransfer),
        QV_HOOK(stopFileTransfer),
        QV_HOOK(releaseImSync),
        QV_DEFAULTED_HOOK(saveDeptOpenStates),
        QV_DEFAULTED_HOOK(storedSessionSettings),
        QV_HOOK(requestHopeWords),
        QV_HOOK(requestSessionSettings),
        QV_HOOK(requestNotice),
        QV_HOOK(requestAppUpdate),
        QV_HOOK(startScreenshot),
    };
    return emptyHookNames<MainWindowHooks>(members);
}
