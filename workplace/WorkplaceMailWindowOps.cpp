/*
 * Passes a mail's subject, text and attachments to the task creation window, or does nothing
 * without a windows' manager.
 */
#include "workplace/WorkplaceMailWindowOps.h"

#include "pages/AlonePageManager.h"

void WorkplaceMailWindowOps::showCreateTaskFromMail(const QString& subject, const QString& content,
                                                    const QList<AttachItemInfo>& files) {
    if (AlonePageManager* pages = AlonePageManager::instance())
        pages->showCreateTaskFromMail(subject, content, files);
}
