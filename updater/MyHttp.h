#pragma once
// The updater's HTTP exchange: one GET at a time on its own access manager, on the GUI thread.
// A reply that makes no progress for the stall time-out (30 s unless set) ends with
// QNetworkReply::TimeoutError; an HTTP status outside 2xx ends with an error code too, so a
// caller never mistakes an error page for the file it asked for.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTimer>

class QNetworkAccessManager;
class QNetworkReply;

namespace upd {

class MyHttp : public QObject {
    Q_OBJECT
public:
    static constexpr int kStallTimeoutMs = 30000;
    // Our code for a status outside 2xx that Qt did not report as an error (e.g. a redirect).
    static constexpr int kHttpStatusCode = 1000;

    explicit MyHttp(QObject* parent = nullptr);
    ~MyHttp() override;

    // Headers of the requests started afterwards.
    void setRawHeader(const QByteArray& name, const QByteArray& value);
    void clearRawHeaders();
    // 0: no stall time-out.
    void setStallTimeout(int ms) { m_stallMs = ms; }
    // Bytes a reply may hold unread, for requests started afterwards; 0: no bound.
    void setReadBufferSize(qint64 bytes) { m_readBufferSize = bytes; }
    int stallTimeout() const { return m_stallMs; }

    void get(const QString& url);
    // Ends the running request; finished() comes before this returns. No-op when idle.
    void abort();
    bool isRunning() const { return m_reply != nullptr; }

    QByteArray readAll();
    int errorCode() const { return m_errorCode; }
    QString errorString() const { return m_errorString; }
    bool timedOut() const { return m_timedOut; }
    // Of the running or last reply; 0 before the head has arrived.
    int httpStatus() const { return m_status; }
    QByteArray replyHeader(const QByteArray& name) const;

signals:
    void readyRead();
    void downloadProgress(qint64 received, qint64 total);
    void finished();

private:
    void slotReadyRead();
    void slotFinished();
    void slotStalled();
    void takeHead();
    void restartStall();

    QNetworkAccessManager* m_manager = nullptr;
    QNetworkReply* m_reply = nullptr;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    QList<QPair<QByteArray, QByteArray>> m_replyHeaders;
    QTimer m_stall;
    int m_stallMs = kStallTimeoutMs;
    qint64 m_readBufferSize = 0;
    int m_errorCode = 0;
    int m_status = 0;
    QString m_errorString;
    bool m_timedOut = false;
};

} // namespace upd
