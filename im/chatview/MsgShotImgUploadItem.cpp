/*
 * Carries one picture through an upload: the source becomes a file path on construction, start()
 * sends it, and uploaded() passes the outcome on with the original source, by which the receiver
 * finds its entries.
 */
#include "im/chatview/MsgShotImgUploadItem.h"

#include <QUrl>

MsgShotImgUploadItem::MsgShotImgUploadItem(const QString& source, Callback callback, void* context,
                                           QObject* parent)
    : QObject(parent), m_source(source), m_path(uploadPath(source)), m_callback(callback),
      m_context(context) {}

QString MsgShotImgUploadItem::uploadPath(const QString& source) {
    const QUrl url(source, QUrl::TolerantMode);
    if (url.isLocalFile())
        return url.toLocalFile();
    return url.toDisplayString(QUrl::PrettyDecoded);
}

void MsgShotImgUploadItem::start() {
    // Kind 1: the service keeps the file, so the address stays valid for the receivers.
    m_upload.startAsync(m_path, nullptr, &MsgShotImgUploadItem::uploaded, this, 1);
}

void MsgShotImgUploadItem::uploaded(const ActFileUploadRsp& rsp, void* self) {
    auto* item = static_cast<MsgShotImgUploadItem*>(self);
    // An answer without an address counts as failed; otherwise the job would write a tag with an
    // empty source.
    const bool ok = rsp.error == 0 && !rsp.url.isEmpty();
    if (item->m_callback)
        item->m_callback(ok, ok ? rsp.url : QString(), item->m_source, item->m_context);
}
