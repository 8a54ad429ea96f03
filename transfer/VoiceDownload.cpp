#include "transfer/VoiceDownload.h"

#include "transfer/ActFileDownload.h"

std::function<void()> VoiceDownload::start(const QString& url, const QString& savePath,
                                           AudioPlayManager::DownloadDone done) {
    ActFileDownloadReq req;
    req.url = url;
    req.savePath = savePath;
    req.overwrite = true;
    req.renameIfExists = false;
    req.maxBytes = kMaxBytes;
    return ActFileDownload::startOnce(req, nullptr, 0, [done](const ActFileDownloadRsp& rsp) {
        if (!done)
            return;
        if (rsp.isCancel)
            done(AudioPlayManager::DownloadCancelled, QString());
        else if (rsp.isSucceed)
            done(AudioPlayManager::DownloadOk, rsp.savePath);
        else
            done(AudioPlayManager::DownloadFailed, QString());
    });
}
