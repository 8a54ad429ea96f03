#include "api/QUpFile.h"

#include <QBuffer>
#include <QFile>

QUpFile::QUpFile(const QString& path, const QByteArray& head, const QByteArray& tail, QObject* parent)
    : QIODevice(parent), m_file(new QFile(path, this)), m_head(new QBuffer(this)), m_tail(new QBuffer(this)) {
    m_head->setData(head);
    m_tail->setData(tail);
}

QUpFile::~QUpFile() = default;

bool QUpFile::openAll() {
    if (!m_file->open(QIODevice::ReadOnly) || !m_head->open(QIODevice::ReadOnly) ||
        !m_tail->open(QIODevice::ReadOnly))
        return false;
    return open(QIODevice::ReadOnly);
}

void QUpFile::closeAll() {
    for (QIODevice* d : {static_cast<QIODevice*>(m_file), static_cast<QIODevice*>(m_head),
                         static_cast<QIODevice*>(m_tail)}) {
        if (d->isOpen())
            d->close();
    }
    if (isOpen())
        close();
}

qint64 QUpFile::size() const { return m_head->size() + m_file->size() + m_tail->size(); }

bool QUpFile::seek(qint64 pos) { return pos >= 0 && pos <= size() && QIODevice::seek(pos); }

qint64 QUpFile::readData(char* data, qint64 maxSize) {
    if (!m_file->isOpen() && !m_head->isOpen() && !m_tail->isOpen())
        return -1;
    const qint64 headSize = m_head->size();
    const qint64 fileSize = m_file->size();
    const qint64 tailSize = m_tail->size();
    qint64 p = pos();
    qint64 done = 0;
    if (done < maxSize && p < headSize) {
        m_head->seek(p);
        const qint64 n = m_head->read(data + done, qMin(maxSize - done, headSize - p));
        if (n > 0) {
            done += n;
            p += n;
        }
    }
    if (done < maxSize && p >= headSize && p < headSize + fileSize) {
        m_file->seek(p - headSize);
        const qint64 n = m_file->read(data + done, qMin(maxSize - done, headSize + fileSize - p));
        // A file that shrank since the size was announced ends the body early.
        if (n <= 0)
            return done > 0 ? done : -1;
        done += n;
        p += n;
    }
    if (done < maxSize && p >= headSize + fileSize && p < headSize + fileSize + tailSize) {
        const qint64 t = p - headSize - fileSize;
        m_tail->seek(t);
        const qint64 n = m_tail->read(data + done, qMin(maxSize - done, tailSize - t));
        if (n > 0)
            done += n;
    }
    return done;
}

qint64 QUpFile::writeData(const char*, qint64) { return -1; }

QByteArray QUpFile::quotedFileName(const QString& fileName) {
    QByteArray out = fileName.toUtf8();
    out.replace('"', "%22");
    out.replace('\r', "%0D");
    out.replace('\n', "%0A");
    return out;
}

QByteArray QUpFile::formHead(const QByteArray& opening, const QByteArray& separator, const QString& token,
                             const QString& fileName) {
    return opening + "Content-Disposition: form-data; name=\"token\"\r\n\r\n" + token.toUtf8() + separator +
           "Content-Disposition: form-data; name=\"file\"; filename=\"" + quotedFileName(fileName) +
           "\"\r\n" + "Content-Type: application/octet-stream\r\n\r\n";
}
