#pragma once
// Sends one local file as a streamed multipart form (the session token, then the file) and
// reports the server's description of the stored file. Not an ActBase: started by a direct
// call, it reports through plain callbacks and a signal. One upload per object at a time.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

#include "api/MyHttp.h"
#include "transfer/TransferRecords.h"

class QUpFile;

class ActFileUpload : public QObject {
    Q_OBJECT
public:
    // Files above this are refused; exactly this size is accepted.
    static constexpr qint64 kMaxUploadSize = 1073741824;

    ActFileUpload();
    ~ActFileUpload() override;

    // type 1: a stored file ("file.json"), else a temporary file ("file/temp.json"). A non-empty
    // url is a path with its own query under the first API host. Refusals reach the callback
    // and the signal before this returns.
    void startAsync(const QString& filePath, UploadProgressCallback progress, UploadResultCallback result,
                    void* userData, int type, const QString& url = QString());
    // Nothing is reported for a cancelled upload.
    void cancel();

    QString boundary() const { return m_boundary; }

    // The reply parsers, apart from the wiring.
    static ActFileUploadRsp parseFileReply(const QByteArray& body);
    static ActFileUploadRsp parseTempReply(const QByteArray& body);

signals:
    void sigGetHttpResult(ActFileUploadRsp rsp);
    void sigGetHttpUpLoadPrg(qlonglong readed, qlonglong total);

private slots:
    void httpReadyRead();
    void httpUpdatePrg(qlonglong sent, qlonglong total);
    void httpFinished();

private:
    void refuse(const QString& msg);
    void deliverResult(const ActFileUploadRsp& rsp);

    QString m_filePath;
    UploadProgressCallback m_progress = nullptr;
    UploadResultCallback m_result = nullptr;
    void* m_userData = nullptr;
    bool m_cancelled = false;
    QByteArray m_reply;
    // The body outlives the request that reads it: declared before m_http, so the reply goes
    // first; a finished body is retired only after the next request has replaced the reply.
    std::unique_ptr<QUpFile> m_body;
    MyHttp m_http;
    QString m_boundary;
    QByteArray m_opening;
    QByteArray m_separator;
    QByteArray m_closing;
    int m_type = 1;
};
