/*
 * Holds the one set of hooks, made at the first instance() call, and reports which are still
 * empty.
 */
#include "web/WebHooks.h"

#include "app/HookSlots.h"

WebHooks& WebHooks::instance() {
    static WebHooks hooks;
    return hooks;
}

QStringList WebHooks::emptyHooks() const {
    // A hook added to the struct must be listed here too, or its gap goes unreported.
    const HookSlot members[] = {
        QV_HOOK(openAttachment), QV_HOOK(saveAttachmentAs),          QV_HOOK(showCreateNewTask),
        QV_HOOK(showCreatePost), QV_HOOK(showCreateColleagueCircle), QV_HOOK(openResource),
        QV_HOOK(uploadImage),    QV_HOOK(downloadHtmlImages),        QV_HOOK(uploadHtmlImages),
        QV_HOOK(downloadImage),  QV_HOOK(makeAttachWindow),          QV_HOOK(makeDocUploadWindow),
        QV_HOOK(downloadFile),   QV_HOOK(startDiscussionGroup),
    };
    return emptyHookNames<WebHooks>(members);
}
