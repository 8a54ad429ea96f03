#include "web/SourceImageOpener.h"

#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

#include "app/CommonHelpers.h"
#include "app/FileLogger.h"
#include "app/MediaCache.h"
#include "app/UrlOpener.h"
#include "app/UserPaths.h"
#include "transfer/ActFileDownload.h"
#include "ui/frame/MessageBoxes.h"
#include "web/AttachmentOpenTypes.h"
#include "web/AttachmentPaths.h"
#include "web/ServiceAddress.h"

SourceImageOpener::SourceImageOpener(QObject* parent) : QObject(parent) {}

SourceImageOpener::~SourceImageOpener() {
    if (m_download) {
        disconnect(m_download, nullptr, this, nullptr);
        m_download->cancel();
        m_download->deleteLater();
    }
}

QString SourceImageOpener::cachePath(const QString& url) {
    const QString dir = userTempDir();
    if (dir.isEmpty())
        return QString();
    // The suffix is the address path's: a query ("a.png?v=2") is no part of the file's type.
    return dir + md5Hex(url) + QLatin1Char('.') + cacheFileSuffix(QUrl(url).path());
}

bool SourceImageOpener::isOpenablePicture(const QString& path) {
    if (!AttachmentPaths::isOpenableLocalFile(path))
        return false;
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    if (!suffix.isEmpty() && !QImageReader::supportedImageFormats().contains(suffix))
        return false;
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.canRead();
}

void SourceImageOpener::openLocal(const QString& path) {
    if (!AttachmentPaths::isOpenableLocalFile(path)) {
        qvLog(LogName::Info)->print(3, "[SourceImage] not opened: not a file of the user's temporary folder");
        execCloseBox(nullptr, tr("提示"), QStringLiteral("资源文件不在缓存目录中，未打开。"), 4);
        return;
    }
    // A picture must read as one; a document goes by its type, as an attachment does. A file
    // whose suffix claims a picture it is not, and every other type, shows its folder.
    const bool document =
        AttachmentOpenTypes::opensDirectly(path) && !AttachmentOpenTypes::isPictureType(path);
    if (document || isOpenablePicture(path)) {
        UrlOpener::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
        return;
    }
    AttachmentOpenTypes::showFolderOf(path);
}

void SourceImageOpener::openResource(const QString& url) {
    if (m_download)
        return;
    if (url.isEmpty()) {
        execCloseBox(nullptr, tr("提示"), QStringLiteral("资源路径为空！"), 4);
        emit sigFinished();
        return;
    }
    // Only an address of the service is fetched: a "file:" or other local address would be copied
    // into the user's folder (any readable file of the system) before it was ever judged, and a
    // page has no business making the client fetch and open another site's file.
    if (!ServiceAddress::isService(url)) {
        qvLog(LogName::Info)->print(3, "[SourceImage] not opened: not an address of the service");
        execCloseBox(nullptr, tr("提示"), QStringLiteral("资源地址不是本系统的地址，未打开。"), 4);
        emit sigFinished();
        return;
    }
    const QString path = cachePath(url);
    if (path.isEmpty()) {
        emit sigFinished();
        return;
    }
    if (QFileInfo::exists(path)) {
        openLocal(path);
        emit sigFinished();
        return;
    }
    ActFileDownloadReq req;
    req.url = url;
    req.savePath = path;
    m_download = new ActFileDownload(req);
    connect(m_download, &ActFileDownload::sigFiledownloadFinish, this, &SourceImageOpener::downloaded);
    m_download->start();
}

void SourceImageOpener::downloaded(const ActFileDownloadRsp& rsp) {
    if (m_download) {
        disconnect(m_download, nullptr, this, nullptr);
        m_download->deleteLater();
        m_download = nullptr;
    }
    if (rsp.isSucceed)
        openLocal(rsp.savePath);
    else
        execCloseBox(nullptr, tr("提示"), QStringLiteral("资源下载失败：") + rsp.msg, 4);
    emit sigFinished();
}
