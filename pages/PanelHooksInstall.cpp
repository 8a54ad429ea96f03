/*
 * Fills the hooks of the main window and the contacts hub with small lambdas that forward to the
 * authority manager, the two panels and the user list. Each lambda looks its target up through
 * instance() when it is called, not when it is installed, so the hooks can be set before those
 * objects exist. Without a target a query answers false and a command does nothing.
 */
#include "pages/PanelHooksInstall.h"

#include "contacts/ContactsHubHooks.h"
#include "contacts/Im_UserListManager.h"
#include "mainwindow/MainWindowHooks.h"
#include "pages/AuthorityManager.h"
#include "pages/CollapseOperatePanelWidget.h"
#include "pages/OperatePanelWidget.h"

void installPanelHooks() {
    MainWindowHooks& h = MainWindowHooks::instance();
    h.startAuthorityLoad = [] {
        AuthorityManager* auth = AuthorityManager::instance();
        if (!auth)
            return;
        // Connected before startQueries() so that an answer arriving during that call still
        // reaches the hub. The hub is also the connection's context object: Qt drops the
        // connection when the hub is destroyed, so the captured pointer is not used after that.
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
