/*
 * Starts the deletion of a conversation's records and has the history window told when it
 * succeeds.
 */
#include "workplace/WorkplaceHistoryOps.h"

#include "im/history/Message_manager.h"

void WorkplaceHistoryOps::deleteAllChatRecords(Message_manager& window, const QString& chatObjId,
                                               UserChatWidgetType type) {
    if (!m_pages)
        return;
    // Connected before the deletion starts, so an immediate success is not missed;
    // UniqueConnection keeps a second deletion from notifying the window twice.
    QObject::connect(m_pages, &AlonePageManager::sigDeleteChatRecordSuccess, &window,
                     &Message_manager::slotDelRecordSuccessUpdate, Qt::UniqueConnection);
    m_pages->deleteAllChatRecords(chatObjId, int(type));
}
