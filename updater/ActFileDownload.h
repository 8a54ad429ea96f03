#pragma once
// The updater's package download. Bytes go to "<target>.<16 hex of the digest>.part" and are
// hashed as they are written. With a signed size and SHA-256 a later run resumes that file with
// Range, and the target is replaced only once size and SHA-256 match; a mismatch or an
// over-long body deletes the part, a cut or stalled transfer keeps it for the next run. With
// only the MD5 of the check reply the whole file is fetched each time and replaces the target
// once its MD5 matches; any failure deletes the part. The part is never a link, parts of other
// packages in the folder are removed, and it reports through plain callbacks.

#include <QCryptographicHash>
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

    // Where the bytes for `target` with this digest (SHA-256 or MD5, hex) collect.
    static QString partPath(const QString& target, const QString& digest);

private:
    void httpReadyRead();
    void httpUpdatePrg(qint64 received, qint64 total);
    void httpFinished();
    void start(qint64 from);
    bool acceptHead();
    void finish(ActFileDownloadRsp rsp);
    void dropPart();
    bool md5Only() const;

    ActFileDownloadReq m_req;
    DownloadProgressCallback m_progress = nullptr;
    DownloadFinishedCallback m_finished = nullptr;
    void* m_userData = nullptr;
    bool m_cancelled = false;
    QString m_actualPath;
    QString m_partPath;
    std::unique_ptr<QFile> m_file;
    Sha256Hasher m_hash;
    QCryptographicHash m_md5{QCryptographicHash::Md5};
    quint64 m_partDevice = 0;
    quint64 m_partInode = 0;
    qint64 m_resumeFrom = 0;
    qint64 m_written = 0;
    bool m_headChecked = false;
    bool m_restartAfresh = false;
    bool m_tooLong = false;
    bool m_writeFailed = false;
    MyHttp m_http;
};

} // namespace upd
