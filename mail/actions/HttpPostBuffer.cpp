#include "mail/actions/HttpPostBuffer.h"

#include "api/QUpFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {
const QByteArray kCrlf = QByteArrayLiteral("\r\n");
} // namespace

HttpPostBuffer::HttpPostBuffer(const ActEMailSendMailReq& req, const QByteArray& boundary)
    : m_req(req), m_boundary(boundary.isEmpty() ? randomBoundary() : boundary), m_file(new QFile) {
    build();
    restart();
}

HttpPostBuffer::~HttpPostBuffer() {
    if (isOpen())
        close();
    delete m_file;
}

QByteArray HttpPostBuffer::randomBoundary() {
    QRandomGenerator* random = QRandomGenerator::system();
    return QByteArrayLiteral("----QuorVaneMail") + QByteArray::number(random->generate64(), 16) +
           QByteArray::number(random->generate64(), 16);
}

QString HttpPostBuffer::contentType() const {
    return QStringLiteral("multipart/form-data; boundary=") + QString::fromLatin1(m_boundary);
}

QByteArray HttpPostBuffer::textPart(const QString& name, const QString& value) const {
    return "--" + m_boundary + "\r\nContent-Disposition: form-data; name=\"" + name.toUtf8() +
           "\"\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n" +
           value.toUtf8() + kCrlf;
}

QByteArray HttpPostBuffer::fileHeader(const QString& path) const {
    // Quoted as every upload of this client quotes a name: '"', CR and LF in a name would end
    // the parameter or the header line and let the name write headers of its own.
    return "--" + m_boundary + "\r\nContent-Disposition: form-data; name=\"file\";filename=\"" +
           QUpFile::quotedFileName(QFileInfo(path).fileName()) +
           "\"\r\nContent-Type: application/octet-stream\r\nContent-Transfer-Encoding: binary\r\n\r\n";
}

void HttpPostBuffer::build() {
    QByteArray& t = m_textParts;
    for (const QString& v : m_req.toList)
        t += textPart(QStringLiteral("to"), v);
    for (const QString& v : m_req.bccList)
        t += textPart(QStringLiteral("bcc"), v);
    for (const QString& v : m_req.toEveryoneList)
        t += textPart(QStringLiteral("to"), v);
    if (!m_req.toEveryoneList.isEmpty())
        t += textPart(QStringLiteral("type"), QStringLiteral("to_everyone"));
    for (const QString& v : m_req.fileUrls)
        t += textPart(QStringLiteral("file_url"), v);
    for (const QString& v : m_req.fileIds)
        t += textPart(QStringLiteral("file_id"), v);
    t += textPart(QStringLiteral("content"), m_req.content);
    t += textPart(QStringLiteral("title"), m_req.title);
    t += textPart(QStringLiteral("from"), m_req.from);
    for (const QString& v : m_req.copyList)
        t += textPart(QStringLiteral("copy"), v);

    m_total = t.size();
    qint64 fileBytes = 0;
    for (const QString& path : qAsConst(m_req.filePaths)) {
        const QFileInfo info(path);
        // A folder reads as readable but has no bytes to send.
        if (!info.isFile() || !info.isReadable()) {
            m_error = FileError;
            return;
        }
        if (info.size() == 0) {
            m_error = SizeError;
            return;
        }
        m_fileSizes << info.size();
        fileBytes += info.size();
        m_total += fileHeader(path).size() + kCrlf.size();
    }
    m_total += 4 + m_boundary.size() + fileBytes;
    if (fileBytes > kMaxFileBytes)
        m_error = SizeError;
}

void HttpPostBuffer::restart() {
    if (m_file->isOpen())
        m_file->close();
    m_pending = m_textParts;
    m_pendingPos = 0;
    m_nextFile = 0;
    m_fileLeft = 0;
    m_closed = false;
}

qint64 HttpPostBuffer::size() const { return m_total; }

bool HttpPostBuffer::seek(qint64 pos) {
    if (pos < 0 || pos > m_total || m_error != NoError)
        return false;
    // The body is produced, not stored: a seek produces it again from the start up to `pos`.
    restart();
    char skip[16384];
    for (qint64 left = pos; left > 0;) {
        const qint64 n = readData(skip, qMin<qint64>(left, sizeof skip));
        if (n <= 0)
            return false;
        left -= n;
    }
    return QIODevice::seek(pos);
}

qint64 HttpPostBuffer::hand(char* data, qint64 maxSize) {
    // From an offset: a long body read in small pieces must not move its rest every time.
    const qint64 n = qMin<qint64>(maxSize, m_pending.size() - m_pendingPos);
    memcpy(data, m_pending.constData() + m_pendingPos, size_t(n));
    m_pendingPos += int(n);
    if (m_pendingPos == m_pending.size()) {
        m_pending.clear();
        m_pendingPos = 0;
    }
    return n;
}

qint64 HttpPostBuffer::readData(char* data, qint64 maxSize) {
    if (maxSize == 0)
        return 0;
    if (m_error != NoError)
        return -1;
    if (!m_pending.isEmpty())
        return hand(data, maxSize);
    if (m_file->isOpen()) {
        const qint64 n = m_file->read(data, qMin(maxSize, m_fileLeft));
        if (n <= 0) {
            // Shorter than when the body was measured: the announced length cannot be kept.
            m_error = FileError;
            emit sigFileOpenError(m_file->fileName());
            return -1;
        }
        m_fileLeft -= n;
        if (m_fileLeft == 0) {
            m_file->close();
            m_pending = kCrlf;
        }
        return n;
    }
    if (m_nextFile >= m_req.filePaths.size()) {
        if (m_closed)
            return 0;
        m_closed = true;
        m_pending = "--" + m_boundary + "--";
        return hand(data, maxSize);
    }
    const QString path = m_req.filePaths.at(m_nextFile);
    const qint64 announced = m_fileSizes.value(m_nextFile);
    ++m_nextFile;
    m_file->setFileName(path);
    if (!m_file->open(QIODevice::ReadOnly) || m_file->size() != announced) {
        // Removed, replaced or changed since the body was measured.
        m_file->close();
        m_error = FileError;
        emit sigFileOpenError(path);
        return -1;
    }
    m_fileLeft = announced;
    m_pending = fileHeader(path);
    return hand(data, maxSize);
}

qint64 HttpPostBuffer::writeData(const char*, qint64) { return -1; }
