#include "im/chatview/MsgShotImgDownloadItem.h"

#include "app/MediaCache.h"
#include "im/chatview/MsgImageDownloadQueue.h"

#include <QFileInfo>

MsgShotImgDownloadItem::MsgShotImgDownloadItem(MsgImageDownloadQueue& queue, const QString& url,
                                               const QString& localPath, Callback callback, void* context,
                                               QObject* parent)
    : QObject(parent), m_queue(&queue), m_url(url),
      m_localPath(localPath.isEmpty() ? imageCachePath(url) : localPath), m_callback(callback),
      m_context(context) {}

void MsgShotImgDownloadItem::start() {
    if (m_started)
        return;
    m_started = true;
    // Queued: a message of many pictures must not open a connection for each at once.
    if (!m_queue) {
        finished(false);
        return;
    }
    QPointer<MsgShotImgDownloadItem> self(this);
    const quint64 ticket = m_queue->add(m_url, m_localPath, [self](bool ok) {
        if (self) {
            self->m_ticket = 0;
            self->finished(ok);
        }
    });
    // Zero when it has reported already, inside add().
    if (self && !m_reported)
        m_ticket = ticket;
}

MsgShotImgDownloadItem::~MsgShotImgDownloadItem() {
    if (m_ticket && m_queue)
        m_queue->cancel(m_ticket);
}

void MsgShotImgDownloadItem::detach() {
    m_callback = nullptr;
    // Nobody wants the picture any more: one that has not started yet is not fetched at all.
    if (m_ticket && m_queue)
        m_queue->cancel(m_ticket);
    m_ticket = 0;
}

void MsgShotImgDownloadItem::startIfMissing() {
    if (QFileInfo::exists(m_localPath)) {
        m_started = true;
        finished(true);
        return;
    }
    start();
}

void MsgShotImgDownloadItem::finished(bool ok) {
    m_reported = true;
    // The receiver may delete this item inside the callback.
    if (m_callback)
        m_callback(ok, m_url, m_localPath, m_context);
}
