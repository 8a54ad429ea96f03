#include "updater/ActFileDownload.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace upd {

namespace {

constexpr qint64 kChunkBytes = 256 * 1024;

const QString kNetworkFailure = QStringLiteral("出错了！网络异常，请稍后重试。");

// "bytes <first>-<last>/<total>" naming exactly the rest of the file after `from`.
bool rangeMatches(const QByteArray& header, qint64 from, qint64 size) {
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

// A package named only by its MD5 has no announced size: this bounds what is written.
constexpr qint64 kMaxUnsizedBytes = qint64(8) * 1024 * 1024 * 1024;

bool isHex(const QString& text, int length) {
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]*$"));
    return text.size() == length && hex.match(text).hasMatch();
}

// The part is opened without following a link, and an existing one is used only when it is a
// plain file of ours with a single name: a planted link or hard link would otherwise have its
// target truncated and filled. A new part is created exclusively and owner-only.
int openPartFile(const QString& path, struct stat* st) {
    const QByteArray name = QFile::encodeName(path);
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST)
        fd = ::open(name.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::fstat(fd, st) != 0 || !S_ISREG(st->st_mode) || st->st_nlink != 1 || st->st_uid != ::geteuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Parts of other packages in the folder of `keep`: a superseded package is never resumed.
void removeOtherParts(const QString& keep) {
    static const QRegularExpression partName(QStringLiteral("^.+\\.[0-9a-f]{16}\\.part$"));
    const QFileInfo info(keep);
    const QDir dir(info.path());
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name == info.fileName() || !partName.match(name).hasMatch())
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        struct stat st {};
        // A link is removed itself, never what it points to.
        if (::lstat(path.constData(), &st) == 0 && st.st_uid == ::geteuid() &&
            (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
            ::unlink(path.constData());
    }
}

} // namespace

ActFileDownload::ActFileDownload(QObject* parent) : QObject(parent) {
    // Bytes wait in the socket rather than in the reply: each chunk handed over stays small,
    // so writing and hashing it never holds the event loop long.
    m_http.setReadBufferSize(kChunkBytes);
    connect(&m_http, &MyHttp::readyRead, this, &ActFileDownload::httpReadyRead);
    connect(&m_http, &MyHttp::downloadProgress, this, &ActFileDownload::httpUpdatePrg);
    connect(&m_http, &MyHttp::finished, this, &ActFileDownload::httpFinished);
}

ActFileDownload::ActFileDownload(const ActFileDownloadReq& req, DownloadProgressCallback progress,
                                 DownloadFinishedCallback finished, void* userData, QObject* parent)
    : ActFileDownload(parent) {
    m_req = req;
    m_progress = progress;
    m_finished = finished;
    m_userData = userData;
}

ActFileDownload::~ActFileDownload() {
    m_finished = nullptr;
    m_progress = nullptr;
    m_http.abort();
}

QString ActFileDownload::partPath(const QString& target, const QString& digest) {
    return target + QLatin1Char('.') + digest.left(16).toLower() + QStringLiteral(".part");
}

bool ActFileDownload::md5Only() const { return m_req.sha256.isEmpty(); }

bool ActFileDownload::download(QString* error) {
    m_cancelled = false;
    m_actualPath.clear();
    const bool described = m_req.size > 0 && isHex(m_req.sha256, 64);
    if (!described && !(m_req.sha256.isEmpty() && isHex(m_req.md5, 32))) {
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
    m_partPath = partPath(target, md5Only() ? m_req.md5 : m_req.sha256);
    removeOtherParts(m_partPath);
    struct stat st {};
    const int fd = openPartFile(m_partPath, &st);
    m_file = std::make_unique<QFile>();
    if (fd < 0 || !m_file->open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        if (error)
            *error = QStringLiteral("无法写入文件：") + m_partPath;
        m_file.reset();
        return false;
    }
    m_partDevice = quint64(st.st_dev);
    m_partInode = quint64(st.st_ino);
    // A part from an earlier run is resumed: its bytes are hashed again, the rest asked for.
    // Without an announced size there is nothing to resume against: such a part starts afresh.
    m_hash.reset();
    m_md5.reset();
    qint64 have = m_file->size();
    if (md5Only() || have >= m_req.size) {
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

void ActFileDownload::start(qint64 from) {
    m_resumeFrom = from;
    m_written = from;
    m_headChecked = false;
    m_restartAfresh = false;
    m_tooLong = false;
    m_writeFailed = false;
    if (from == 0) {
        m_file->resize(0);
        m_hash.reset();
        m_md5.reset();
    }
    m_file->seek(from);
    m_http.clearRawHeaders();
    if (from > 0)
        m_http.setRawHeader("Range", "bytes=" + QByteArray::number(from) + '-');
    m_http.get(m_req.url);
}

bool ActFileDownload::acceptHead() {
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

void ActFileDownload::httpReadyRead() {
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
    if (m_written + data.size() > (md5Only() ? kMaxUnsizedBytes : m_req.size)) {
        m_tooLong = true;
        m_http.abort();
        return;
    }
    if (m_file->write(data) != data.size() || !m_file->flush()) {
        m_writeFailed = true;
        m_http.abort();
        return;
    }
    if (md5Only())
        m_md5.addData(data);
    else
        m_hash.addData(data);
    m_written += data.size();
}

void ActFileDownload::httpUpdatePrg(qint64 received, qint64 total) {
    Q_UNUSED(received)
    Q_UNUSED(total)
    // Progress of the whole file, resumed bytes included.
    if (m_progress)
        m_progress(m_written, md5Only() ? total : m_req.size, m_userData);
}

void ActFileDownload::cancel() {
    m_cancelled = true;
    m_http.abort();
}

void ActFileDownload::dropPart() {
    if (m_file) {
        m_file->close();
        QFile::remove(m_partPath);
        m_file.reset();
    }
}

void ActFileDownload::httpFinished() {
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
        rsp.msg = md5Only() ? QStringLiteral("安装包过大，已停止下载并删除。")
                            : QStringLiteral("安装包比升级描述所说的大，已停止下载并删除。");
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
        // What arrived is kept for the next run, unless nothing did or it cannot be resumed.
        const bool empty = m_file->size() == 0 || md5Only();
        m_file->close();
        if (empty)
            QFile::remove(m_partPath);
        m_file.reset();
        rsp.msg = kNetworkFailure;
        finish(rsp);
        return;
    }
    if (md5Only()) {
        if (QString::fromLatin1(m_md5.result().toHex()).compare(m_req.md5, Qt::CaseInsensitive) != 0) {
            dropPart();
            rsp.msg = QStringLiteral("安装包校验失败：内容与服务器给出的 MD5 不符，已删除。");
            finish(rsp);
            return;
        }
    } else {
        const bool complete = m_written == m_req.size;
        const bool same = complete && QString::fromLatin1(m_hash.hexResult()) == m_req.sha256;
        if (!same) {
            dropPart();
            rsp.msg = complete ? QStringLiteral("安装包校验失败：内容与签名的描述不符，已删除。")
                               : QStringLiteral("安装包不完整：大小与签名的描述不符，已删除。");
            finish(rsp);
            return;
        }
    }
    m_file->close();
    m_file.reset();
    const QString target = m_actualPath.isEmpty() ? m_req.savePath : m_actualPath;
    // The name is renamed, not the file we wrote: it must still be that file.
    struct stat st {};
    if (::lstat(QFile::encodeName(m_partPath).constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
        quint64(st.st_dev) != m_partDevice || quint64(st.st_ino) != m_partInode) {
        rsp.msg = QStringLiteral("安装包无法保存到：") + target;
        finish(rsp);
        return;
    }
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

void ActFileDownload::finish(ActFileDownloadRsp rsp) {
    if (m_finished)
        m_finished(rsp, m_userData);
}

} // namespace upd
