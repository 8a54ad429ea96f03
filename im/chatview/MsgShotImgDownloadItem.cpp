#include "im/chatview/MsgShotImgDownloadItem.h"

#include "app/MediaCache.h"
#include "im/chatview/ChatViewHooks.h"

#include <QFileInfo>

MsgShotImgDownloadItem::MsgShotImgDownloadItem(const QString& url, const QString& localPath, Callback callback,
                                               void* context, QObject* parent)
    : QObject(parent)
    , m_url(url)
    , m_localPath(localPath.isEmpty() ? imageCachePath(url) : localPath)
    , m_callback(callback)
    , m_context(context)
{
}

void MsgShotImgDownloadItem::start()
{
    if (m_started)
        return;
    m_started = true;
    const auto& download = ChatViewHooks::instance().downloadFile;
    if (!download) {
        finished(false);
        return;
    }
    QPointer<MsgShotImgDownloadItem> self(this);
    download(m_url, m_localPath, [self](bool ok) {
        if (self)
            self->finished(ok);
    });
}

void MsgShotImgDownloadItem::startIfMissing()
{
    if (QFileInfo::exists(m_localPath)) {
        m_started = true;
        finished(true);
        return;
    }
    start();
}

void MsgShotImgDownloadItem::finished(bool ok)
{
    // The receiver may delete this item inside the callback.
    if (m_callback)
        m_callback(ok, m_url, m_localPath, m_context);
}
