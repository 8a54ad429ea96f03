#pragma once
// Fetches one file over HTTP into a temporary file beside the target, chunk by chunk, and gives
// it the target name only once it is complete. One result per started download.

#include <QString>
#include <functional>

#include "api/ActBase.h"
#include "transfer/TransferRecords.h"

class ActFileDownload : public ActBase {
    Q_OBJECT
public:
    explicit ActFileDownload(QObject* parent = nullptr);
    explicit ActFileDownload(const ActFileDownloadReq& req, QObject* parent = nullptr);
    ~ActFileDownload() override;

    void setReq(const ActFileDownloadReq& req) { m_req = req; }
    ActFileDownloadReq req() const { return m_req; }
    void setFromModule(int module) { m_fromModule = module; }
    // A picture or an icon of a few kilobytes: it goes over the connections the thread's other
    // requests share instead of a manager and connections of its own.
    void setSmallDownload(bool small) { m_http.setSmallDownload(small); }

    // The path itself when free, else the first free of name(1).ext, name(2).ext, ...
    static QString makeUniquePath(const QString& path);
    // The n-th candidate of that search: "(n)" before the file name's last dot, or at the end
    // when the name has no dot; n = 0 is the path itself.
    static QString numberedPath(const QString& path, qint64 n);
    // Whether a URL points at one of the service's own API hosts: only those get the token.
    static bool isServiceUrl(const QString& url);
    // Starts one download that deletes itself when it ends, with a time-out without progress
    // when stallMs > 0. The returned function cancels it: `finished` is not called after that.
    static std::function<void()> startOnce(const ActFileDownloadReq& req, QObject* parent, int stallMs,
                                           std::function<void(const ActFileDownloadRsp&)> finished);

signals:
    void sigFiledownloadFinish(ActFileDownloadRsp rsp);
    void sigFiledownloadPrg(qlonglong received, qlonglong total);

protected:
    bool startAsync() override;
    void handleResult() override;

private slots:
    void httpReadyRead();

private:
    void connectHttp();
    // Makes the temporary file beside the target (and the target's folder when missing).
    bool openTemp();
    // Appends bytes to the temporary file; false when they could not all be written.
    bool writeTemp(const QByteArray& bytes);
    void closeTemp();
    void dropTemp();
    // Ends a download that says or shows it is larger than the request allows.
    bool overLimit(qint64 bytes);

    ActFileDownloadReq m_req;
    // The temporary file while a download runs: its name, and its descriptor (-1 when it could
    // not be made).
    QString m_tempPath;
    int m_tempFd = -1;
    bool m_writeFailed = false;
    bool m_tooLarge = false;
    qint64 m_received = 0;
    int m_fromModule = FILE_DOWN_FROM_OTHER;
};
