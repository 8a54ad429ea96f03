#include "task/dialogs/TaskDialogsHooksInstall.h"

#include "im/chatview/ChatMenuHooks.h"
#include "pages/AlonePageManager.h"

void installTaskDialogsHooks() {
    ChatMenuHooks& menu = ChatMenuHooks::instance();
    if (!menu.showCreateTaskFromText)
        menu.showCreateTaskFromText = [](const QString& title, const QString& content, int source) {
            if (AlonePageManager* pages = AlonePageManager::instance())
                pages->showCreateTaskFromText(title, content, source);
        };
}
