#include "transfer/FileTransferHooksInstall.h"

#include "im/chatwin/ChatWinHooks.h"
#include "mainwindow/MainWindowHooks.h"
#include "transfer/FileTransferManager.h"
#include "transfer/UploadAttachmentWidget.h"
#include "transfer/documentFileUploadManager.h"
#include "web/WebHooks.h"

void installFileTransferHooks()
{
    MainWindowHooks& main = MainWindowHooks::instance();
    main.startFileTransfer = [](const QString&) {
        if (FileTransferManager::instance())
            return;
        auto* manager = new FileTransferManager(nullptr);
        manager->startTransport();
    };
    main.stopFileTransfer = [] { delete FileTransferManager::instance(); };

    ChatWinHooks& win = ChatWinHooks::instance();
    win.cancelUserFileTransferJob = [](const QString& peerId) {
        FileTransferManager* m = FileTransferManager::instance();
        return m ? int(m->cancelUserFileTransferJob(peerId)) : int(CLOSE_CHECK_NOTHING);
    };
    win.cancelAllFileTransferJob = [] {
        FileTransferManager* m = FileTransferManager::instance();
        return m ? int(m->cancelAllFileTransferJob()) : int(CLOSE_CHECK_NOTHING);
    };
    win.resetTransferPanel = [] {
        if (FileTransferManager* m = FileTransferManager::instance())
            m->resetTransferPanel();
    };

    WebHooks& web = WebHooks::instance();
    // The web views' windows upload at once; their records are what reached the server.
    web.makeAttachWindow = [](const QString& key, const QList<AttachItemInfo>& saved, bool imagesOnly,
                              int limit) -> AttachWindow* {
        return new UploadAttachmentWidget(saved, key, imagesOnly ? FileFilterImages : FileFilterAll, limit, true);
    };
    web.makeDocUploadWindow = []() -> DocUploadWindow* { return new documentFileUploadManager(nullptr); };
}
