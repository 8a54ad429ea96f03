#include "workplace/WorkplacePanelOps.h"

#include "mail/client/MailBoxCommands.h"
#include "pages/AuthorityManager.h"
#include "task/pages/TaskMorePersonList.h"

void WorkplacePanelOps::mailCommand(int command) { runMailBoxCommand(command); }

QWidget*
WorkplacePanelOps::makeSubordinatePopup(QWidget* parent,
                                        std::function<void(const QString& name, const QString& uid)> chosen) {
    const AuthorityManager* auth = AuthorityManager::instance();
    auto* popup = new TaskMorePersonList(parent, auth ? auth->authorizedUsers() : QList<Im_UserItemData*>());
    QObject::connect(popup, &TaskMorePersonList::sigGetSubordinateSelect, popup,
                     [chosen](const QString& name, const QString& uid) {
                         if (chosen)
                             chosen(name, uid);
                     });
    return popup;
}
