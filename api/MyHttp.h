#pragma once
// One HTTP exchange at a time, living on the main thread, on the access manager shared by its
// thread's exchanges (a transfer takes one of its own, a small download does not). The owner
// starts a request, waits for finished(), reads readAll(), errorCode() and errorString();
// redirects are followed here.

#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include "app/CommonUtils.h"

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;

// Ordered (name, value) pairs of a form request; a name may repeat.
using ParamList = HttpParamList;

class MyHttp : public QObject {
    Q_OBJECT
public:
    enum RequestKind { Get, Post, PostStream, Delete };

    // Codes of our own endings, beside QNetworkReply's error values.
    static constexpr int kTimeoutCode = 4;
    static constexpr int kMaxRedirects = 5;

    explicit MyHttp(QObject* parent = nullptr);
    ~MyHttp() override;

    void setRawHeader(const QByteArray& name, const QByteArray& value);
    bool hasRawHeader(const QByteArray& name) const;
    void setContentType(const QString& type);
    void setContentLength(qint64 length);
    // Inactivity time-out in ms for requests started afterwards; 0 means none.
    void setTimeout(int ms);
    int timeout() const { return m_timeoutMs; }
    // Bytes a reply may hold unread for requests started afterwards; 0 means no bound. With a
    // bound the socket is read only as fast as the reader takes the bytes.
    void setReadBufferSize(qint64 bytes) { m_readBufferSize = bytes; }
    // A small download (a head picture, a logo, an icon) for requests started afterwards: read at
    // the reader's pace or not, it stays on the shared manager and its open connections.
    void setSmallDownload(bool small) { m_smallDownload = small; }
    bool smallDownload() const { return m_smallDownload; }
    // Whether the next request goes out on the manager its thread's exchanges share.
    bool onSharedManager() const;
    // The running reply's Content-Length, -1 when it has none (or there is no reply).
    qint64 replyContentLength() const;

    void get(const QString& url);
    void post(const QString& url, const QByteArray& body);
    // The device must stay alive (and seekable, if the server redirects) until finished().
    void postStream(const QString& url, QIODevice* body);
    void getForm(const QString& url, const ParamList& params);
    void postForm(const QString& url, const ParamList& params);
    void deleteForm(const QString& url, const ParamList& params);

    // Ends the running request; finished() comes before this returns. No-op when idle.
    void abort();

    QByteArray readAll();
    int errorCode() const { return m_errorCode; }
    QString errorString() const { return m_errorString; }
    // The URL the last request was finally sent to (after redirects).
    QString url() const { return m_url; }
    int redirectCount() const { return m_redirects; }

    // Query and form building, shared with the callers that build addresses themselves.
    static QString buildQueryUrl(const QString& url, const ParamList& params);
    static QByteArray buildFormBody(const ParamList& params);
    // Where a redirect from `from` to `location` may go: the same origin (scheme, host and port).
    // An invalid URL when the redirect is refused.
    static QUrl checkedRedirect(const QUrl& from, const QString& location);

signals:
    void readyRead();
    void uploadProgress(qlonglong uploaded, qlonglong total);
    void downloadProgress(qlonglong downloaded, qlonglong total);
    void finished();

private slots:
    void slotTimeout();
    void slotReadyRead();
    void slotUploadProgress(qlonglong uploaded, qlonglong total);
    void slotDownloadProgress(qlonglong downloaded, qlonglong total);
    void slotFinished();

private:
    void startRequest(RequestKind kind, const QString& url, const QByteArray& body, QIODevice* device,
                      bool isRedirect);
    void restartTimer();
    bool isRedirectReply() const;
    void finishWith(int code, const QString& text);
    void followRedirect(const QString& location);

    QNetworkRequest m_request;
    RequestKind m_requestKind = Get;
    QString m_url;
    QByteArray m_postBody;
    QIODevice* m_postDevice = nullptr;
    QTimer m_timer;
    int m_timeoutMs = 0;
    qint64 m_readBufferSize = 0;
    bool m_smallDownload = false;
    bool m_timedOut = false;
    bool m_aborted = false;
    QNetworkReply* m_reply = nullptr;
    int m_errorCode = 0;
    QString m_errorString;
    QNetworkAccessManager* m_manager = nullptr;
    int m_redirects = 0;
};
