#include "pages/PanelHooksInstall.h"

#include <QMetaObject>

#include "contacts/ContactsHubHooks.h"
#include "contacts/Im_UserListManager.h"
#include "mainwindow/MainWindowHooks.h"
#include "pages/AuthorityManager.h"
#include "pages/CollapseOperatePanelWidget.h"
#include "pages/OperatePanelWidget.h"

namespace {
// The work area is reached by slot name: it lives in the main window's library, above this one.
void relay(QObject* target, const char* slot)
{
    QMetaObject::invokeMethod(target, slot);
}
} // namespace

void installPanelHooks()
{
    MainWindowHooks& h = MainWindowHooks::instance();
    h.makeAuthorityManager = [](QObject* parent) -> QObject* { return new AuthorityManager(parent); };
    h.startAuthorityLoad = [] {
        AuthorityManager* auth = AuthorityManager::instance();
        if (!auth)
            return;
        if (Im_UserListManager* hub = Im_UserListManager::instance())
            QObject::connect(auth, &AuthorityManager::adminsGetFinish, hub,
                             [hub](QStringList& admins) { hub->createIsManager(admins); });
        auth->startQueries();
    };
    h.hasAuthorityType = [](int code) {
        const AuthorityManager* auth = AuthorityManager::instance();
        return auth && auth->hasAuthorityType(code);
    };
    h.makeOperatePanel = [](QWidget* parent) -> QWidget* { return new OperatePanelWidget(parent); };
    h.makeCollapsePanel = [](QWidget* parent) -> QWidget* { return new CollapseOperatePanelWidget(parent); };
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
    h.connectPanel = [](QWidget* widget, QObject* mainWork) {
        auto* panel = qobject_cast<OperatePanelWidget*>(widget);
        if (!panel || !mainWork)
            return;
        QObject::connect(panel, &OperatePanelWidget::sigCurTabChanged, mainWork, [mainWork](int page) {
            QMetaObject::invokeMethod(mainWork, "setCurWidget", Q_ARG(int, page));
        });
        QObject::connect(panel, &OperatePanelWidget::sigShowOtherPersonTask, mainWork, [mainWork](QString uid) {
            QMetaObject::invokeMethod(mainWork, "setViewOtherTask", Q_ARG(QString, uid));
        });
        QObject::connect(panel, &OperatePanelWidget::sigCreateNewTask, mainWork,
                         [mainWork] { relay(mainWork, "slotCreateNewTask"); });
        QObject::connect(panel, &OperatePanelWidget::sigSortString, mainWork, [mainWork](QString key) {
            QMetaObject::invokeMethod(mainWork, "slotSortString", Q_ARG(QString, key));
        });
        QObject::connect(panel, &OperatePanelWidget::sigSetTaskRead, mainWork,
                         [mainWork] { relay(mainWork, "slotAllReadTask"); });
        QObject::connect(panel, &OperatePanelWidget::sigViewDocCenterLog, mainWork,
                         [mainWork] { relay(mainWork, "slotViewDocCenterLog"); });
        QObject::connect(panel, &OperatePanelWidget::sigNavigationItemRefresh, mainWork, [mainWork](CheckType type) {
            QMetaObject::invokeMethod(mainWork, "slotNavigationItemRefresh", Q_ARG(int, int(type)));
        });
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
