/*
 * Forwards a single call, converting its signed size and plain module number to the types the
 * manager takes.
 */
#include "workplace/WorkplaceAttachmentOpener.h"

#include "pages/AlonePageManager.h"

void WorkplaceAttachmentOpener::openAttachment(const QString& url, const QString& fileId, const QString& name,
                                               qint64 size, int module) {
    // A negative size becomes 0 first, since -1 converted to unsigned would read as
    // 18446744073709551615.
    if (AlonePageManager* pages = AlonePageManager::instance())
        pages->openAttachment(url, fileId, name, qulonglong(qMax<qint64>(0, size)),
                              FileDownFromModule(module));
}
