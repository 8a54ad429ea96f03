#pragma once
// A scripted HTTP/1.1 server for tests, on 127.0.0.1 with a port chosen at run time.
// It records every request it receives and answers from scripted replies, with delays,
// stalls and slow delivery when a test asks. It never judges a request: anything that does
// not fit the script lands in mismatches(), which the test checks after the fact.
// Runs on the thread that made it (the test's event loop); no threads, no blocking.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class QTcpServer;
class QTcpSocket;

struct HttpTestPart {
    QString name;
    QString fileName;
    QByteArray contentType;
    QByteArray data;
    // A part of a spooled body: where its bytes lie in the spool file (data stays empty).
    QString spoolFile;
    qint64 spoolOffset = 0;
    qint64 spoolLength = -1;

    // The part's bytes, from memory or from its spool file.
    QByteArray bytes() const;
};

struct HttpTestRequest {
    QByteArray method;
    QString path;                         // decoded path, without the query
    QByteArray rawTarget;                 // the request target exactly as sent
    QByteArray rawQuery;                  // after "?", as sent
    QList<QPair<QString, QString>> query; // decoded pairs, in order; empty names kept
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
    QList<QPair<QString, QString>> form; // decoded url-encoded body pairs
    QList<HttpTestPart> parts;           // multipart/form-data parts

    QString queryValue(const QString& name) const;
    QString formValue(const QString& name) const;
    QStringList formNames() const;
};

struct HttpTestReply {
    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    int delayMs = 0;        // wait before sending anything
    int stallAfter = -1;    // 0: send nothing; n: the head and n body bytes, then nothing more
    int dripBytes = 0;      // send the body in pieces of this size ...
    int dripIntervalMs = 0; // ... this far apart
    bool closeWithoutReply = false;
    int cutAfter = -1; // send the head and n body bytes, then close the connection
    // A body streamed from a file (offset, length) instead of `body`.
    QString bodyFile{};
    qint64 bodyFileOffset = 0;
    qint64 bodyFileLength = -1;
    bool withoutLength = false; // no Content-Length: the body ends only when the connection does

    static HttpTestReply json(const QByteArray& body, int status = 200);
    static HttpTestReply redirect(const QByteArray& location, int status = 302);
};

Q_DECLARE_METATYPE(HttpTestReply)

class HttpTestServer : public QObject {
    Q_OBJECT
public:
    explicit HttpTestServer(QObject* parent = nullptr);
    ~HttpTestServer() override;

    bool start();
    // The same over TLS with the test certificate (TlsTestServer); baseUrl() then says https.
    bool startTls();
    quint16 port() const;
    // "127.0.0.1:<port>", the host text for the installation settings.
    QString hostAndPort() const;
    // "http://127.0.0.1:<port>" ("https://" after startTls)
    QString baseUrl() const;

    // Replies for a path (any method unless given): used in order, the last one repeats.
    void script(const QString& path, const HttpTestReply& reply, const QByteArray& method = QByteArray());
    void scriptSequence(const QString& path, const QList<HttpTestReply>& replies,
                        const QByteArray& method = QByteArray());
    // Replies made from the request itself (e.g. by a query value), for a path answered out of
    // order by several clients at once. Takes precedence over the scripts of that path.
    using Responder = std::function<HttpTestReply(const HttpTestRequest&)>;
    void respond(const QString& path, Responder responder);
    // Without a script, requests get 404 and a mismatch entry.
    void clear();
    // Bodies of requests to these paths (added to those named before) go to files in `folder` as they arrive
    // and are never held in memory or in the request log; their multipart parts name where their bytes lie.
    // A body above `maxBody` bytes is refused with 413.
    void spoolBodies(const QStringList& paths, const QString& folder, qint64 maxBody);

    QList<HttpTestRequest> requests() const { return m_requests; }
    int requestCount() const { return m_requests.size(); }
    QList<HttpTestRequest> requestsTo(const QString& path) const;
    QStringList mismatches() const { return m_mismatches; }
    // Waits in the event loop until n requests have arrived (or the time is up).
    bool waitForRequests(int n, int timeoutMs = 5000);

signals:
    void requestReceived(int index);

private:
    struct Conn;
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    bool parseOne(Conn& c, HttpTestRequest& req);
    void answer(QTcpSocket* socket, const HttpTestRequest& req);
    void sendReply(QTcpSocket* socket, const HttpTestReply& reply);
    void parseBody(HttpTestRequest& req);
    void parseSpooledBody(HttpTestRequest& req, const QString& file);
    bool continueSpool(QTcpSocket* socket, Conn& c);
    void streamFile(QTcpSocket* socket, const QByteArray& head, const HttpTestReply& reply);

    QTcpServer* m_server = nullptr;
    bool m_tls = false;
    QHash<QTcpSocket*, Conn*> m_conns;
    QMap<QString, QList<HttpTestReply>> m_scripts; // key: method + " " + path, or " " + path
    QMap<QString, Responder> m_responders;         // key: path
    QList<HttpTestRequest> m_requests;
    QStringList m_mismatches;
    QStringList m_spoolPaths;
    QString m_spoolFolder;
    qint64 m_spoolMax = 0;
    int m_spoolCount = 0;
};
