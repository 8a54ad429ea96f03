#pragma once
// The updater's package download. Bytes go to "<target>.<16 hex of sha256>.part" and are
// hashed as they are written; a later run resumes that file with Range. The target is replaced
// only once size and SHA-256 match the request; a mismatch or an over-long body deletes the
// part, a cut or stalled transfer keeps it for the next run. Reports through plain callbacks.

#include <QFile>
#include <QObject>
#include <QString>

#include <memory>

#include "updater/MyHttp.h"
#include "updater/Sha256Hasher.h"
#include "updater/UpdateRecords.h"

namespace upd {

using DownloadProgressCallback = void (*)(qint64 received, qint64 total, void* userData);
using DownloadFinishedCallback = void (*)(const ActFileDownloadRsp& rsp, void* userData);

class ActFileDownload : public QObject {
    Q_OBJECT
public:
    explicit ActFileDownload(QObject* parent = nullptr);
    ActFileDownload(const ActFileDownloadReq& req, DownloadProgressCallback progress,
                    DownloadFinishedCallback finished, void* userData, QObject* parent = nullptr);
    ~ActFileDownload() override;

    void setReq(const ActFileDownloadReq& req) { m_req = req; }
    void setProgressCallback(DownloadProgressCallback f) { m_progress = f; }
    void setFinishedCallback(DownloadFinishedCallback f) { m_finished = f; }
    void setUserData(void* data) { m_userData = data; }
    MyHttp& http() { return m_http; }

    // Prepares the part file and starts the transfer; false with the reason when it cannot.
    bool download(QString* error);
    void cancel();

    // Where the bytes for `target` with this digest collect.
    static QString partPath(const QString& target, const QString& sha256);

private:
    void httpReadyRead();
    void httpUpdatePrg(qint64 received, qint64 total);
    void httpFinished();
    void start(qint64 from);
    bool acceptHead();
    void finish(ActFileDownloadRsp rsp);
    void dropPart();

    ActFileDownloadReq m_req;
    DownloadProgressCallback m_progress = nullptr;
    DownloadFinishedCallback m_finished = nullptr;
    void* m_userData = nullptr;
    bool m_cancelled = false;
    QString m_actualPath;
    QString m_partPath;
    std::unique_ptr<QFile> m_file;
    Sha256Hasher m_hash;
    qint64 m_resumeFrom = 0;
    qint64 m_written = 0;
    bool m_headChecked = false;
    bool m_restartAfresh = false;
    bool m_tooLong = false;
    bool m_writeFailed = false;
    MyHttp m_http;
};

} // namespace upd
