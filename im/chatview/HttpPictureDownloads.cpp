#include "im/chatview/HttpPictureDownloads.h"

#include "transfer/ActFileDownload.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>

// The download hangs off the application, so one still running at exit goes without reporting.
void HttpPictureDownloads::download(const QString& url, const QString& localPath, Done done) {
    ActFileDownloadReq req;
    req.url = url;
    req.savePath = localPath;
    req.overwrite = true;
    req.maxBytes = kMaxBytes;
    ActFileDownload::startOnce(req, QCoreApplication::instance(), m_stallMs,
                               [done, localPath](const ActFileDownloadRsp& rsp) {
                                   bool ok = rsp.isSucceed;
                                   // Whatever the address served, only a picture is kept.
                                   if (ok && !QImageReader(localPath).canRead()) {
                                       QFile::remove(localPath);
                                       ok = false;
                                   }
                                   if (done)
                                       done(ok);
                               });
}
