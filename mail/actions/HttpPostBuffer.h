#pragma once
// The multipart/form-data body of one mail to send, read as one stream: the text fields laid out
// in memory at construction, the attachment files opened one after another while the body is
// read, and the exact length known beforehand for the Content-Length header.
//
// Check errorCode() after construction: a body with a non-zero code is not sent. A rewind
// (seek, reset) starts the stream again, so the body can be sent again after a redirect.
// Main thread, like the exchange that reads it.

#include "mail/actions/MailActionRecords.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

class QFile;

class HttpPostBuffer : public QIODevice {
    Q_OBJECT
public:
    enum Error {
        NoError = 0,
        SizeError = 1, // an empty file, or more than kMaxFileBytes in all
        FileError = 2, // a file cannot be read
    };
    static constexpr qint64 kMaxFileBytes = 52428800; // 50 MiB of attachments

    // `boundary` empty: a random one, which no file's bytes contain by chance.
    explicit HttpPostBuffer(const ActEMailSendMailReq& req, const QByteArray& boundary = QByteArray());
    ~HttpPostBuffer() override;

    static QByteArray randomBoundary();
    QByteArray boundary() const { return m_boundary; }
    // "multipart/form-data; boundary=..."
    QString contentType() const;
    int errorCode() const { return m_error; }

    qint64 size() const override;
    bool isSequential() const override { return false; }
    bool seek(qint64 pos) override;

signals:
    void sigFileOpenError(QString strFileName);

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    void build();
    void restart();
    QByteArray textPart(const QString& name, const QString& value) const;
    QByteArray fileHeader(const QString& path) const;
    qint64 hand(char* data, qint64 maxSize);

    ActEMailSendMailReq m_req;
    QByteArray m_boundary;
    QByteArray m_textParts;
    QList<qint64> m_fileSizes; // as announced, per file of m_req.filePaths
    qint64 m_total = 0;
    int m_error = NoError;

    // Stream state.
    QByteArray m_pending; // produced, not yet handed over from m_pendingPos on
    int m_pendingPos = 0;
    int m_nextFile = 0;
    qint64 m_fileLeft = 0; // of the open file
    bool m_closed = false; // the closing delimiter is out
    QFile* m_file;
};
