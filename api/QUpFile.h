#pragma once
// A multipart upload body read as one stream: a small head, the file's bytes and a small tail,
// so a large file is never held in memory. Seekable, so a redirect can send it again.

#include <QByteArray>
#include <QIODevice>
#include <QString>

class QBuffer;
class QFile;

class QUpFile : public QIODevice {
    Q_OBJECT
public:
    QUpFile(const QString& path, const QByteArray& head, const QByteArray& tail, QObject* parent = nullptr);
    ~QUpFile() override;

    bool openAll();
    void closeAll();

    bool isSequential() const override { return false; }
    qint64 size() const override;
    bool seek(qint64 pos) override;

    // The part headers shared by every file upload: the session token as the first field, then
    // the file under `fileName`. `opening` and `separator` are the boundary delimiters.
    static QByteArray formHead(const QByteArray& opening, const QByteArray& separator, const QString& token,
                               const QString& fileName);
    // The name as a quoted-string value: '"', CR and LF are percent-encoded, so a name cannot
    // end the parameter or the header line.
    static QByteArray quotedFileName(const QString& fileName);

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    QFile* m_file;
    QBuffer* m_head;
    QBuffer* m_tail;
};
