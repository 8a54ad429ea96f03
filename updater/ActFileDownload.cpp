#include "updater/ActFileDownload.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <cstdio>

namespace upd {

namespace {

constexpr qint64 kChunkBytes = 256 * 1024;

const QString kNetworkFailure = QStringLiteral("出错了！网络异常，请稍后重试。");

// "bytes <first>-<last>/<total>" naming exactly the rest of the file after `from`.
bool rangeMatches(const QByteArray& header, qint64 from, qint64 size)
{
    const QByteArray h = header.trimmed();
    if (!h.startsWith("bytes "))
        return false;
    const QByteArray rangeText = h.mid(6);
    const int dash = rangeText.indexOf('-');
    const int slash = rangeText.indexOf('/');
    if (dash <= 0 || slash <= dash)
        return false;
    bool ok1 = false;
    bool ok2 = false;
    bool ok3 = false;
    const qint64 first = rangeText.left(dash).toLongLong(&ok1);
    const qint64 last = rangeText.mid(dash + 1, slash - dash - 1).toLongLong(&ok2);
    const qint64 total = rangeText.mid(slash + 1).toLongLong(&ok3);
    return ok1 && ok2 && ok3 && first == from && last == size - 1 && total == size;
}

} // namespace

ActFileDownload::ActFileDownload(QObject* parent) : QObject(parent)
{
    // Bytes wait in the socket rather than in the reply: each chunk handed over stays small,
    // so writing and hashing it never holds the event loop long.
    m_http.setReadBufferSize(kChunkBytes);
    connect(&m_http, &MyHttp::readyRead, this, &ActFileDownload::httpReadyRead);
    connect(&m_http, &MyHttp::downloadProgress, this, &ActFileDownload::httpUpdatePrg);
    connect(&m_http, &MyHttp::finished, this, &ActFileDownload::httpFinished);
}

ActFileDownload::ActFileDownload(const ActFileDownloadReq& req, DownloadProgressCallback progress,
                                 DownloadFinishedCallback finished, void* userData, QObject* parent)
    : ActFileDownload(parent)
{
    m_req = req;
    m_progress = progress;
    m_finished = finished;
    m_userData = userData;
}

ActFileDownload::~ActFileDownload()
{
    m_finished = nullptr;
    m_progress = nullptr;
    m_http.abort();
}

QString ActFileDownload::partPath(const QString& target, const QString& sha256)
{
    return target + QLatin1Char('.') + sha256.left(16) + QStringLiteral(".part");
}

bool ActFileDownload::download(QString* error)
{
    m_cancelled = false;
    m_actualPath.clear();
    if (m_req.size <= 0 || m_req.sha256.size() != 64) {
        if (error)
            *error = QStringLiteral("没有可信的升级包描述，不能下载。");
        return false;
    }
    // The address comes unsigned with the check reply: only an HTTP fetch is made of it.
    const QString scheme = QUrl(m_req.url).scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        if (error)
            *error = QStringLiteral("安装包地址无效：") + m_req.url;
        return false;
    }
    const QFileInfo info(m_req.savePath);
    QString target = m_req.savePath;
    if (info.exists()) {
        if (m_req.overwrite) {
            // The file there stays until the verified download replaces it.
        } else if (m_req.renameIfExists) {
            const QString stem = info.path() + QLatin1Char('/') + info.baseName() + QLatin1Char('(');
            for (int n = 1;; ++n) {
                const QString candidate =
                    stem + QString::number(n) + QStringLiteral(").") + info.completeSuffix();
                if (!QFileInfo::exists(candidate)) {
                    m_actualPath = candidate;
                    target = candidate;
                    break;
                }
            }
        } else {
            if (error)
                *error = QStringLiteral("file:") + m_req.savePath + QStringLiteral(" is exist!");
            return false;
        }
    } else if (!QDir().mkpath(QFileInfo(info.absoluteFilePath()).path())) {
        if (error)
            *error = QStringLiteral("无法创建保存目录：") + info.path();
        return false;
    }
    m_partPath = partPath(target, m_req.sha256);
    m_file = std::make_unique<QFile>(m_partPath);
    if (!m_file->open(QIODevice::ReadWrite)) {
        if (error)
            *error = QStringLiteral("无法写入文件：") + m_partPath;
        m_file.reset();
        return false;
    }
    // A part from an earlier run is resumed: its bytes are hashed again, the rest asked for.
    m_hash.reset();
    qint64 have = m_file->size();
    if (have >= m_req.size) {
        m_file->resize(0);
        have = 0;
    }
    if (have > 0) {
        char buffer[1 << 16];
        qint64 n = 0;
        qint64 total = 0;
        while ((n = m_file->read(buffer, sizeof buffer)) > 0) {
            m_hash.addData(QByteArray(buffer, int(n)));
            total += n;
        }
        if (total != have) {
            m_file->resize(0);
            m_hash.reset();
            have = 0;
        }
    }
    start(have);
    return true;
}

void ActFileDownload::start(qint64 from)
{
    m_resumeFrom = from;
    m_written = from;
    m_headChecked = false;
    m_restartAfresh = false;
    m_tooLong = false;
    m_writeFailed = false;
    if (from == 0) {
        m_file->resize(0);
        m_hash.reset();
    }
    m_file->seek(from);
    m_http.clearRawHeaders();
    if (from > 0)
        m_http.setRawHeader("Range", "bytes=" + QByteArray::number(from) + '-');
    m_http.get(m_req.url);
}

bool ActFileDownload::acceptHead()
{
    m_headChecked = true;
    const int status = m_http.httpStatus();
    if (m_resumeFrom > 0) {
        if (status == 206 && rangeMatches(m_http.replyHeader("Content-Range"), m_resumeFrom, m_req.size))
            return true;
        if (status == 200) {
            // The server sends the whole file: start over in the same part.
            m_file->resize(0);
            m_file->seek(0);
            m_hash.reset();
            m_written = 0;
            m_resumeFrom = 0;
            return true;
        }
        if (status == 206) {
            m_restartAfresh = true;
            m_http.abort();
            return false;
        }
        return false;
    }
    return status == 200;
}

void ActFileDownload::httpReadyRead()
{
    if (!m_file)
        return;
    if (!m_headChecked && !acceptHead())
        return;
    const int status = m_http.httpStatus();
    if (status != 200 && status != 206)
        return;
    const QByteArray data = m_http.readAll();
    if (data.isEmpty())
        return;
    if (m_written + data.size() > m_req.size) {
        m_tooLong = true;
        m_http.abort();
        return;
    }
    if (m_file->write(data) != data.size() || !m_file->flush()) {
        m_writeFailed = true;
        m_http.abort();
        return;
    }
    m_hash.addData(data);
    m_written += data.size();
}

void ActFileDownload::httpUpdatePrg(qint64 received, qint64 total)
{
    Q_UNUSED(received)
    Q_UNUSED(total)
    // Progress of the whole file, resumed bytes included.
    if (m_progress)
        m_progress(m_written, m_req.size, m_userData);
}

void ActFileDownload::cancel()
{
    m_cancelled = true;
    m_http.abort();
}

void ActFileDownload::dropPart()
{
    if (m_file) {
        m_file->close();
        m_file->remove();
        m_file.reset();
    }
}

void ActFileDownload::httpFinished()
{
    if (!m_file)
        return;
    if (m_restartAfresh && !m_cancelled) {
        start(0);
        return;
    }
    if (m_http.errorCode() == 0 && !m_tooLong && !m_writeFailed && !m_cancelled)
        httpReadyRead(); // the last bytes
    ActFileDownloadRsp rsp;
    if (m_cancelled) {
        dropPart();
        rsp.cancelled = true;
        finish(rsp);
        return;
    }
    if (m_tooLong) {
        dropPart();
        rsp.msg = QStringLiteral("安装包比升级描述所说的大，已停止下载并删除。");
        finish(rsp);
        return;
    }
    if (m_writeFailed) {
        dropPart();
        rsp.msg = QStringLiteral("安装包无法写入磁盘：") + m_partPath;
        finish(rsp);
        return;
    }
    if (m_http.errorCode() != 0) {
        // What arrived is kept for the next run, unless nothing did.
        const bool empty = m_file->size() == 0;
        m_file->close();
        if (empty)
            m_file->remove();
        m_file.reset();
        rsp.msg = kNetworkFailure;
        finish(rsp);
        return;
    }
    const bool complete = m_written == m_req.size;
    const bool same = complete && QString::fromLatin1(m_hash.hexResult()) == m_req.sha256;
    if (!same) {
        dropPart();
        rsp.msg = complete ? QStringLiteral("安装包校验失败：内容与签名的描述不符，已删除。")
                           : QStringLiteral("安装包不完整：大小与签名的描述不符，已删除。");
        finish(rsp);
        return;
    }
    m_file->close();
    m_file.reset();
    const QString target = m_actualPath.isEmpty() ? m_req.savePath : m_actualPath;
    // rename(2) replaces the old file in one step: the target is never half-written.
    if (std::rename(QFile::encodeName(m_partPath).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(m_partPath);
        rsp.msg = QStringLiteral("安装包无法保存到：") + target;
        finish(rsp);
        return;
    }
    rsp.isSucced = true;
    rsp.path = target;
    finish(rsp);
}

void ActFileDownload::finish(ActFileDownloadRsp rsp)
{
    if (m_finished)
        m_finished(rsp, m_userData);
}

} // namespace upd
