/*
 * Holds the one set of entries, created on first use with nothing installed, and reports the gaps
 * in it by name or in the log.
 */
#include "pages/PagesFactory.h"

#include "app/HookSlots.h"

#include "app/FileLogger.h"

PagesFactory& PagesFactory::instance() {
    static PagesFactory factory;
    return factory;
}

void PagesFactory::logMissing(const char* entry) {
    qvLog(LogName::Info)->print(3, "[AlonePage] %s is not available", entry);
}

// A new member of the struct must be added to this list too, or it is never reported when empty.
QStringList PagesFactory::emptyHooks() const {
    const HookSlot members[] = {
        QV_HOOK(groupManager),           QV_HOOK(openTaskResource),   QV_HOOK(fetchGroupMembers),
        QV_HOOK(fetchTaskPeople),        QV_HOOK(deleteChatOnServer), QV_HOOK(fetchProjectDetail),
        QV_HOOK(deleteLocalChatRecords), QV_HOOK(startTaskSync),      QV_HOOK(openProjectDetail),
    };
    return emptyHookNames<PagesFactory>(members);
}
