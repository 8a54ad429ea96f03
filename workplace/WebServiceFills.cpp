#include "workplace/WebServiceFills.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>

#include "im/chatview/ChatViewHooks.h"
#include "transfer/ActFileDownload.h"

namespace {
using Downloaded = std::function<void(bool ok)>;
using FileDone = std::function<void(bool ok, const QString& msg)>;

// The pictures named in messages come from any address a colleague writes: one that never ends
// must not fill the disk. No picture a chat shows is larger.
constexpr qint64 kMaxPictureBytes = 20 * 1024 * 1024;

QObject* jobParent() { return QCoreApplication::instance(); }

// Downloads into the path, replacing a file there only once the new one is complete. The
// returned function cancels: `done` is not called after it, and the half file is removed.
std::function<void()> startFileDownload(const QString& url, const QString& path, FileDone done,
                                        qint64 maxBytes = 0, int stallMs = 0) {
    ActFileDownloadReq req;
    req.url = url;
    req.savePath = path;
    req.overwrite = true;
    req.maxBytes = maxBytes;
    return ActFileDownload::startOnce(req, jobParent(), stallMs, [done](const ActFileDownloadRsp& rsp) {
        if (done)
            done(rsp.isSucceed, rsp.isSucceed ? QString() : rsp.msg);
    });
}

} // namespace

void fillFromWebServices() {
    ChatViewHooks& chat = ChatViewHooks::instance();
    if (!chat.downloadFile)
        chat.downloadFile = [](const QString& url, const QString& localPath, Downloaded done) {
            startFileDownload(
                url, localPath,
                [done, localPath](bool ok, const QString&) {
                    // Whatever the address served, only a picture is kept.
                    if (ok && !QImageReader(localPath).canRead()) {
                        QFile::remove(localPath);
                        ok = false;
                    }
                    if (done)
                        done(ok);
                },
                kMaxPictureBytes, ChatViewHooks::instance().pictureStallMs);
        };
}
