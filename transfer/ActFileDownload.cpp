#include "transfer/ActFileDownload.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QPointer>
#include <QUrl>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "api/ApiUrls.h"
#include "api/JsonReply.h"
#include "app/FileLogger.h"
#include "app/InstallSettings.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"

namespace {
const char* const kRenameFailed = "文件重命名失败！";
const char* const kWriteFailed = "文件写入失败！";
const char* const kDownloadTooLarge = "文件过大，已停止下载。";
// What a reply may hold unread: the file is written as the bytes come, never gathered whole.
constexpr qint64 kDownloadReadBuffer = 1 << 20;

int defaultPort(const QUrl& u) {
    return u.port(u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.isValid() && b.isValid() && !a.host().isEmpty() &&
           a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && defaultPort(a) == defaultPort(b);
}

// rename(2) replaces an existing target in one step, so the old file stays whole until the new
// one takes its place.
bool replaceFile(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}
} // namespace

ActFileDownload::ActFileDownload(QObject* parent) : ActBase(parent) { connectHttp(); }

ActFileDownload::ActFileDownload(const ActFileDownloadReq& req, QObject* parent)
    : ActBase(parent), m_req(req) {
    connectHttp();
}

ActFileDownload::~ActFileDownload() {
    if (!m_tempPath.isEmpty()) {
        // Destroyed mid-download: leave no half file behind.
        m_http.abort();
        dropTemp();
    }
}

void ActFileDownload::connectHttp() {
    m_http.setReadBufferSize(kDownloadReadBuffer);
    connect(&m_http, &MyHttp::readyRead, this, &ActFileDownload::httpReadyRead);
    connect(&m_http, &MyHttp::downloadProgress, this, &ActFileDownload::sigFiledownloadPrg);
}

QString ActFileDownload::numberedPath(const QString& path, qint64 n) {
    if (n <= 0)
        return path;
    const QString marker = QStringLiteral("(%1)").arg(n);
    // Only a dot of the file name counts: one in a folder name would move the file elsewhere.
    const bool nameHasDot = QFileInfo(path).fileName().contains(QLatin1Char('.'));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (!nameHasDot || dot <= 0)
        return path + marker;
    return path.left(dot) + marker + path.mid(dot);
}

QString ActFileDownload::makeUniquePath(const QString& path) {
    QString candidate = path;
    for (qint64 n = 1; QFileInfo::exists(candidate); ++n)
        candidate = numberedPath(path, n);
    return candidate;
}

bool ActFileDownload::isServiceUrl(const QString& url) {
    // The two API addresses come from the installation settings file, parsed again for each of
    // them, and every picture of a first sign-in asks: they are parsed again only when the
    // scheme, the file's path or its bytes differ from the last time.
    struct Origins {
        QMutex mutex;
        bool known = false;
        bool https = false;
        QString file;
        QByteArray bytes;
        QUrl task;
        QUrl msg;
    };
    static Origins origins;
    const bool https = useHttpsScheme();
    const QString file = InstallSettings::filePath();
    QByteArray bytes;
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        char chunk[4096];
        for (;;) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            bytes.append(chunk, int(n));
        }
        ::close(fd);
    }
    QUrl task, msg;
    {
        QMutexLocker lock(&origins.mutex);
        if (!origins.known || origins.https != https || origins.file != file || origins.bytes != bytes) {
            origins.task = QUrl(getApiBaseUrl(0));
            origins.msg = QUrl(getApiBaseUrl(1));
            origins.known = true;
            origins.https = https;
            origins.file = file;
            origins.bytes = bytes;
        }
        task = origins.task;
        msg = origins.msg;
    }
    const QUrl u(url, QUrl::TolerantMode);
    return sameOrigin(u, task) || sameOrigin(u, msg);
}

bool ActFileDownload::startAsync() {
    qvLog()->print(3, "[Action] ActFileDownload startAsync url=%s savePath=%s",
                   m_req.url.toUtf8().constData(), m_req.savePath.toUtf8().constData());
    if (!m_req.overwrite && !m_req.renameIfExists && QFileInfo::exists(m_req.savePath)) {
        // With overwrite the old file stays until the new one is complete.
        qvLog()->print(3, "[Action] ActFileDownload startAsync isSucced=%d msg=File is exists", 0);
        m_busy = false;
        ActFileDownloadRsp rsp;
        rsp.msg = QStringLiteral("File is exists");
        emit sigFiledownloadFinish(rsp);
        if (m_autoDelete)
            deleteLater();
        return false;
    }
    openTemp();
    m_writeFailed = false;
    m_tooLarge = false;
    m_received = 0;

    if (isServiceUrl(m_req.url)) {
        ParamList params;
        appendCommonParams(params);
        if (m_fromModule == FILE_DOWN_FROM_APP_PAGE) {
            params.append({QStringLiteral("document_id"), m_req.fileId});
            params.append({QStringLiteral("from_pan"), QStringLiteral("1")});
        } else {
            params.append({QStringLiteral("from_pan"), QStringLiteral("0")});
        }
        m_http.getForm(m_req.url, params);
    } else {
        // A foreign address gets nothing of the session: not the token, not the company.
        m_http.get(m_req.url);
    }
    qvLog()->print(3, "[Action] ActFileDownload startAsync succeed");
    return true;
}

bool ActFileDownload::overLimit(qint64 bytes) {
    if (m_req.maxBytes <= 0 || bytes <= m_req.maxBytes)
        return false;
    m_tooLarge = true;
    m_http.abort();
    return true;
}

bool ActFileDownload::openTemp() {
    const QFileInfo target(m_req.savePath);
    m_tempPath = target.path() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces) +
                 QStringLiteral(".temp");
    // Head pictures, logos and task files fetched into a user's folder are that user's data:
    // made owner-only, and the rename keeps the mode.
    const mode_t mode = isInUsersData(m_tempPath) ? 0600 : 0666;
    const QByteArray path = QFile::encodeName(m_tempPath);
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
    m_tempFd = ::open(path.constData(), flags, mode);
    if (m_tempFd < 0 && errno == ENOENT) {
        // Only a missing folder costs a look at the folder tree.
        QDir().mkpath(target.absolutePath());
        m_tempFd = ::open(path.constData(), flags, mode);
    }
    return m_tempFd >= 0;
}

bool ActFileDownload::writeTemp(const QByteArray& bytes) {
    if (m_tempFd < 0)
        return false;
    // Written as the bytes come, unbuffered: one system call for a chunk.
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_tempFd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

void ActFileDownload::closeTemp() {
    if (m_tempFd >= 0)
        ::close(m_tempFd);
    m_tempFd = -1;
}

void ActFileDownload::httpReadyRead() {
    if (m_tooLarge || overLimit(m_http.replyContentLength()))
        return;
    const QByteArray chunk = m_http.readAll();
    if (m_tempPath.isEmpty() || chunk.isEmpty())
        return;
    m_received += chunk.size();
    if (overLimit(m_received))
        return;
    if (!writeTemp(chunk))
        m_writeFailed = true;
}

void ActFileDownload::dropTemp() {
    if (m_tempPath.isEmpty())
        return;
    const bool made = m_tempFd >= 0;
    closeTemp();
    if (made)
        ::unlink(QFile::encodeName(m_tempPath).constData());
    m_tempPath.clear();
}

void ActFileDownload::handleResult() {
    ActFileDownloadRsp rsp;
    if (m_tooLarge) {
        // Aborted by us: no partial file, and a failure, never a success.
        dropTemp();
        rsp.msg = QString::fromUtf8(kDownloadTooLarge);
        qvLog()->print(3, "[Action] ActFileDownload httpFinished over %lld bytes",
                       static_cast<long long>(m_req.maxBytes));
    } else if (m_cancelled) {
        dropTemp();
        rsp.isCancel = true;
        qvLog()->print(3, "[Action] ActFileDownload httpFinished cancel");
    } else if (m_http.errorCode() != 0) {
        dropTemp();
        rsp.msg = networkFailureText();
        qvLog()->print(3, "[Action] ActFileDownload httpFinished error=%d msg=%s", m_http.errorCode(),
                       m_http.errorString().toUtf8().constData());
    } else {
        // Bytes that came with the end of the reply.
        m_received += m_replyData.size();
        const bool over = m_req.maxBytes > 0 && m_received > m_req.maxBytes;
        if (!over && !m_tempPath.isEmpty() && !m_replyData.isEmpty() && !writeTemp(m_replyData))
            m_writeFailed = true;
        if (over || m_writeFailed) {
            dropTemp();
            rsp.msg = QString::fromUtf8(over ? kDownloadTooLarge : kWriteFailed);
        } else {
            const QString tempPath = m_tempPath;
            const bool opened = m_tempFd >= 0;
            closeTemp();
            const QString finalPath = m_req.overwrite ? m_req.savePath : makeUniquePath(m_req.savePath);
            const bool renamed = opened && (m_req.overwrite ? replaceFile(tempPath, finalPath)
                                                            : QFile::rename(tempPath, finalPath));
            if (renamed) {
                rsp.isSucceed = true;
                rsp.url = m_req.url;
                rsp.savePath = finalPath;
            } else {
                rsp.msg = QString::fromUtf8(kRenameFailed);
            }
        }
        qvLog()->print(3, "[Action] ActFileDownload httpFinished isSucced=%d msg=%s", rsp.isSucceed ? 1 : 0,
                       rsp.msg.toUtf8().constData());
    }
    m_tempPath.clear();
    emit sigFiledownloadFinish(rsp);
}

std::function<void()> ActFileDownload::startOnce(const ActFileDownloadReq& req, QObject* parent, int stallMs,
                                                 std::function<void(const ActFileDownloadRsp&)> finished) {
    auto* action = new ActFileDownload(req, parent);
    if (stallMs > 0)
        action->setTimeout(stallMs);
    connect(action, &ActFileDownload::sigFiledownloadFinish, action,
            [action, finished = std::move(finished)](const ActFileDownloadRsp& rsp) {
                // Copied first: the disconnect destroys this closure.
                const auto tell = finished;
                disconnect(action, &ActFileDownload::sigFiledownloadFinish, nullptr, nullptr);
                action->deleteLater();
                if (tell)
                    tell(rsp);
            });
    action->start();
    QPointer<ActFileDownload> guard(action);
    return [guard] {
        if (!guard)
            return;
        disconnect(guard.data(), &ActFileDownload::sigFiledownloadFinish, nullptr, nullptr);
        guard->cancel();
        guard->deleteLater();
    };
}
