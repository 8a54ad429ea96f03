/*
 * Connects the audio player, the main window and the chat windows to the file transfer by filling
 * their hooks with functions. Voice downloads go straight to ActFileDownload, while the other
 * hooks look up the current FileTransferManager at each call, so they also work before it is made
 * and after it is deleted.
 */
#include "transfer/FileTransferHooksInstall.h"

#include "app/AudioPlayManager.h"
#include "im/chatwin/ChatWinHooks.h"
#include "mainwindow/MainWindowHooks.h"
#include "transfer/ActFileDownload.h"
#include "transfer/FileTransferManager.h"

namespace {

// Voice messages are short recordings; a sender cannot make us fill the disk with one.
constexpr qint64 kMaxVoiceBytes = 20 * 1024 * 1024;

// A voice file of a chat message, fetched into the sound folder before it plays. The returned
// function cancels: `done` is not called after it.
std::function<void()> startVoiceDownload(const QString& url, const QString& savePath,
                                         AudioPlayManager::DownloadDone done) {
    ActFileDownloadReq req;
    req.url = url;
    req.savePath = savePath;
    // Together with renameIfExists off, a repeated download lands on the same path instead of
    // making a numbered copy.
    req.overwrite = true;
    req.renameIfExists = false;
    req.maxBytes = kMaxVoiceBytes;
    return ActFileDownload::startOnce(req, nullptr, 0, [done](const ActFileDownloadRsp& rsp) {
        // Calling an empty std::function would throw, so a caller without interest in the result
        // is allowed.
        if (!done)
            return;
        // Cancel is tested first, so a cancelled download is not reported as a failed one. Only
        // success passes a path on.
        if (rsp.isCancel)
            done(AudioPlayManager::DownloadCancelled, QString());
        else if (rsp.isSucceed)
            done(AudioPlayManager::DownloadOk, rsp.savePath);
        else
            done(AudioPlayManager::DownloadFailed, QString());
    });
}

} // namespace

void installFileTransferHooks() {
    AudioPlayManager::instance()->setDownloadStarter(&startVoiceDownload);

    MainWindowHooks& main = MainWindowHooks::instance();
    main.startFileTransfer = [](const QString&) {
        // A second start keeps the running manager and its transfers.
        if (FileTransferManager::instance())
            return;
        auto* manager = new FileTransferManager(nullptr);
        manager->startTransport();
    };
    // Deleting null is harmless, and the destructor clears the instance, so stop may be called
    // twice and a later start makes a new manager.
    main.stopFileTransfer = [] { delete FileTransferManager::instance(); };

    ChatWinHooks& win = ChatWinHooks::instance();
    win.cancelUserFileTransferJob = [](const QString& peerId) {
        FileTransferManager* m = FileTransferManager::instance();
        // Without a manager there is nothing to cancel, and the caller gets the same answer as for
        // a peer without transfers.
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
}
