#include "workplace/WorkplaceWebViewServices.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QRegExp>
#include <QUrl>
#include <QUuid>

#include "app/ChatTextHelpers.h"
#include "app/UserPaths.h"
#include "im/chatview/MsgShotImgDownload.h"
#include "im/chatview/MsgShotImgDownloadItem.h"
#include "im/chatview/MsgShotImgUpload.h"
#include "im/chatview/MsgShotImgUploadItem.h"
#include "pages/AlonePageManager.h"
#include "web/AttachmentPaths.h"
#include "web/SourceImageOpener.h"

namespace {
// A job and whom to tell. The job reports once through a plain callback with the holder as its
// context; the holder goes with the report and the job right after it. Jobs hang off the
// application, so those still running at exit are destroyed without reporting.
template <typename Job, typename Done> struct JobHolder {
    Job* job = nullptr;
    Done done;

    template <typename... Args> static void finish(void* context, Args... args) {
        auto* self = static_cast<JobHolder*>(context);
        const Done done = std::move(self->done);
        self->job->deleteLater();
        delete self;
        if (done)
            done(args...);
    }
};

using UploadDone = std::function<void(bool ok, const QString& url)>;
using HtmlDownloaded = std::function<void(const QString& html)>;
using HtmlUploaded = std::function<void(bool ok, const QString& html)>;
using Downloaded = std::function<void(bool ok)>;

AlonePageManager* pages() { return AlonePageManager::instance(); }

qulonglong sizeOf(qint64 size) { return qulonglong(qMax<qint64>(0, size)); }

QObject* jobParent() { return QCoreApplication::instance(); }

bool insideOwnFolder(const QString& folder, const QString& path) {
    const QString root = QFileInfo(folder).canonicalFilePath();
    return !root.isEmpty() && AttachmentPaths::isInsideFolder(root, QFileInfo(path).canonicalFilePath());
}

// Pasted HTML names local files by its own choice; only pictures the client wrote (temporary and
// image folders) that decode as pictures are uploaded. Other local picture tags are dropped, so
// the upload job never sends a file the user did not mean to share.
QString withoutForeignLocalPictures(const QString& html) {
    QRegExp tag(imageTagPattern(), Qt::CaseInsensitive);
    tag.setMinimal(true);
    QString out = html;
    int pos = 0;
    int at;
    while ((at = tag.indexIn(html, pos)) >= 0) {
        pos = at + tag.matchedLength();
        const QString src = tag.cap(1);
        if (src.startsWith(QLatin1String(":/")) || src.startsWith(QLatin1String("qrc:/")) ||
            src.startsWith(QLatin1String("http")))
            continue;
        const QUrl url(src, QUrl::TolerantMode);
        const QString local =
            url.isLocalFile() ? url.toLocalFile() : (QFileInfo::exists(src) ? src : QString());
        if (local.isEmpty())
            continue;
        const bool own = insideOwnFolder(userTempDir(), local) || insideOwnFolder(userImageDir(), local);
        if (!own || !QImageReader(local).canRead())
            out.replace(tag.cap(0), QString());
    }
    return out;
}
} // namespace

void WorkplaceWebViewServices::openAttachment(const QString& url, const QString& fileId, const QString& name,
                                              qint64 size, int module) {
    if (pages())
        pages()->openAttachment(url, fileId, name, sizeOf(size), FileDownFromModule(module));
}

void WorkplaceWebViewServices::saveAttachmentAs(const QString& url, const QString& fileId,
                                                const QString& name, qint64 size, int module) {
    if (pages())
        pages()->saveAttachmentAs(url, fileId, name, sizeOf(size), FileDownFromModule(module));
}

void WorkplaceWebViewServices::saveAttachmentsTo(const QList<AttachSaveItem>& items, int module) {
    if (pages())
        pages()->saveAttachmentsTo(items, FileDownFromModule(module));
}

void WorkplaceWebViewServices::showCreateNewTask(int origin) {
    if (pages())
        pages()->showCreateNewTask(origin);
}

void WorkplaceWebViewServices::showCreatePost(int kind) {
    if (pages())
        pages()->showCreatePost(kind);
}

void WorkplaceWebViewServices::showCreateColleagueCircle(int kind) {
    if (pages())
        pages()->showCreateColleagueCircle(kind);
}

void WorkplaceWebViewServices::openResource(const QString& url) {
    auto* opener = new SourceImageOpener(jobParent());
    QObject::connect(opener, &SourceImageOpener::sigFinished, opener, &QObject::deleteLater);
    opener->openResource(url);
}

void WorkplaceWebViewServices::uploadImage(const QString& localPath, UploadDone done) {
    using Holder = JobHolder<MsgShotImgUploadItem, UploadDone>;
    auto* h = new Holder{nullptr, std::move(done)};
    h->job = new MsgShotImgUploadItem(
        localPath,
        [](bool ok, const QString& url, const QString&, void* context) { Holder::finish(context, ok, url); },
        h, jobParent());
    h->job->start();
}

void WorkplaceWebViewServices::downloadHtmlImages(const QString& html, HtmlDownloaded done) {
    using Holder = JobHolder<MsgShotImgDownload, HtmlDownloaded>;
    auto* h = new Holder{nullptr, std::move(done)};
    // Mode 2: the pictures of other sites are fetched; those of the service stay addresses.
    h->job = new MsgShotImgDownload(
        m_pictures, html, QUuid::createUuid().toString(),
        [](const QString&, const QString& rewritten, void* context) { Holder::finish(context, rewritten); },
        h, 2, jobParent());
    h->job->start();
}

void WorkplaceWebViewServices::uploadHtmlImages(const QString& html, HtmlUploaded done) {
    using Holder = JobHolder<MsgShotImgUpload, HtmlUploaded>;
    auto* h = new Holder{nullptr, std::move(done)};
    h->job = new MsgShotImgUpload(QUuid::createUuid().toString(), withoutForeignLocalPictures(html), h,
                                  jobParent());
    // Scan mode 1, the one of web pages: built-in pictures are sent as files too.
    h->job->setScanMode(1);
    h->job->setFinishedCallback([](bool ok, const QString&, const QString& rewritten, void* context) {
        Holder::finish(context, ok, rewritten);
    });
    h->job->start();
}

void WorkplaceWebViewServices::downloadImage(const QString& url, const QString& path, Downloaded done) {
    using Holder = JobHolder<MsgShotImgDownloadItem, Downloaded>;
    auto* h = new Holder{nullptr, std::move(done)};
    h->job = new MsgShotImgDownloadItem(
        m_pictures, url, path,
        [](bool ok, const QString&, const QString&, void* context) { Holder::finish(context, ok); }, h,
        jobParent());
    h->job->start();
}
