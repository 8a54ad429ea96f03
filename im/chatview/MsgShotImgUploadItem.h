#pragma once
// Uploads one local picture as a stored file and reports once to a plain callback: ok and the
// address of the uploaded file, or not ok. A completion that arrives after the item is gone is
// dropped with the upload.

#include "transfer/ActFileUpload.h"

#include <QObject>
#include <QString>

class MsgShotImgUploadItem : public QObject {
    Q_OBJECT
public:
    using Callback = void (*)(bool ok, const QString& url, const QString& source, void* context);

    MsgShotImgUploadItem(const QString& source, Callback callback, void* context, QObject* parent = nullptr);

    void start();
    QString source() const { return m_source; }
    // Its job is going: an upload answering later tells no one.
    void detach() { m_callback = nullptr; }
    // The file an image source names: the source read leniently as an address and written back
    // as a path.
    static QString uploadPath(const QString& source);

private:
    static void uploaded(const ActFileUploadRsp& rsp, void* self);

    ActFileUpload m_upload;
    QString m_source;
    QString m_path;
    Callback m_callback;
    void* m_context;
};
