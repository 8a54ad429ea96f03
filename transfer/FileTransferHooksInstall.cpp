#include "transfer/FileTransferHooksInstall.h"

#include "transfer/UploadAttachmentWidget.h"
#include "transfer/documentFileUploadManager.h"
#include "web/WebHooks.h"

void installFileTransferHooks() {
    WebHooks& web = WebHooks::instance();
    // The web views' windows upload at once; their records are what reached the server.
    web.makeAttachWindow = [](const QString& key, const QList<AttachItemInfo>& saved, bool imagesOnly,
                              int limit) -> AttachWindow* {
        return new UploadAttachmentWidget(saved, key, imagesOnly ? FileFilterImages : FileFilterAll, limit,
                                          true);
    };
    web.makeDocUploadWindow = []() -> DocUploadWindow* { return new documentFileUploadManager(nullptr); };
}
