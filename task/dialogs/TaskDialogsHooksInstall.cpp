#include "task/dialogs/TaskDialogsHooksInstall.h"

#include "im/chatview/ChatMenuHooks.h"
#include "pages/AlonePageManager.h"
#include "pages/PagesFactory.h"
#include "task/dialogs/CloneNewTask.h"
#include "task/dialogs/CreateNewTaskEx.h"

void installTaskDialogsHooks()
{
    PagesFactory& f = PagesFactory::instance();
    if (!f.createNewTask)
        f.createNewTask = []() -> QWidget* {
            return new CreateNewTaskEx(0, QString(), QString(), QString(), QString(), nullptr);
        };
    if (!f.cloneTask)
        f.cloneTask = [](const QString& taskId, int groupType) -> QObject* { return new CloneNewTask(taskId, groupType); };
    ChatMenuHooks& menu = ChatMenuHooks::instance();
    if (!menu.showCreateTaskFromText)
        menu.showCreateTaskFromText = [](const QString& title, const QString& content, int source) {
            if (AlonePageManager* pages = AlonePageManager::instance())
                pages->showCreateTaskFromText(title, content, source);
        };
}
