#include "workplace/NeighbourFills.h"

#include "contacts/ContactsHubHooks.h"
#include "mainwindow/MainWindow.h"
#include "pages/AlonePageManager.h"
#include "posts/ActGetAppInfoList.h"
#include "task/selectors/SelectorHooks.h"

#include <memory>

namespace {

void fillContactsRequests() {
    ContactsHubHooks& h = ContactsHubHooks::instance();
    if (!h.requestAppList)
        h.requestAppList = [](std::function<void(const QList<HubAppEntry>&)> done) -> QObject* {
            // The hub releases the action once it has the list.
            auto* act = new ActGetAppInfoList;
            QObject::connect(act, &ActGetAppInfoList::sigGetHttpResult,
                             [done](const ActGetAppInfoListRsp& rsp) {
                                 QList<HubAppEntry> apps;
                                 for (const AppInfo& a : ActGetAppInfoList::appsToShow(rsp))
                                     apps.append(HubAppEntry{a.ico, a.appId, a.name, a.iconPath});
                                 done(apps);
                             });
            act->start();
            return act;
        };
}

} // namespace

void fillFromSelectors() {
    SelectorHooks& selectors = SelectorHooks::instance();
    if (!selectors.mainWindowSize)
        selectors.mainWindowSize = [] {
            const MainWindow* w = MainWindow::instance();
            return w ? w->size() : QSize();
        };
}

void fillFromPosts() { fillContactsRequests(); }
