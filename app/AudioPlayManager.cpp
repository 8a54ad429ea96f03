#include "app/AudioPlayManager.h"

#include "app/CommonHelpers.h"
#include "app/FileLogger.h"
#include "app/InstallSettings.h"
#include "app/UserPaths.h"
#include "platform/AudioPlayerProcess.h"

#include <QFileInfo>
#include <QPointer>
#include <QUrl>

namespace {
AudioPlayManager* g_audioPlayManager = nullptr;
}

AudioPlayManager* AudioPlayManager::instance() { return g_audioPlayManager; }

AudioPlayManager::AudioPlayManager(DownloadStarter downloads, FailureNotifier failed, QObject* parent)
    : QObject(parent), m_downloadStarter(std::move(downloads)), m_failureNotifier(std::move(failed)) {
    if (!g_audioPlayManager)
        g_audioPlayManager = this;
}

AudioPlayManager::~AudioPlayManager() {
    if (g_audioPlayManager == this)
        g_audioPlayManager = nullptr;
    if (m_cancelDownload)
        m_cancelDownload();
}

QString AudioPlayManager::playerProgram() {
    return InstallSettings::text(QStringLiteral("audio/playerProgram"), QStringLiteral("ffplay"));
}

QString AudioPlayManager::safeSuffix(const QString& url) {
    // The suffix comes from a message sent by someone else and becomes part of a local path.
    const QUrl u(url);
    const QString path = u.isValid() && !u.path().isEmpty() ? u.path(QUrl::FullyDecoded) : url;
    const QString suffix = QFileInfo(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1)).suffix();
    QString out;
    for (const QChar c : suffix) {
        if (out.size() == 8)
            break;
        if (c.unicode() < 128 && c.isLetterOrNumber())
            out.append(c);
    }
    return out;
}

QString AudioPlayManager::soundFilePath(const QString& url) {
    const QString dir = soundDir();
    if (dir.isEmpty())
        return QString();
    return dir + md5Hex(url) + QLatin1Char('.') + safeSuffix(url);
}

void AudioPlayManager::play(const QString& chatObjId, UserChatWidgetType winType, const QString& msgId,
                            const QString& source, bool download) {
    if (source.isEmpty())
        return;
    if (m_process) {
        // Its end is announced with the previous message's ids.
        QProcess* old = m_process;
        old->kill();
        old->waitForFinished(300);
    }
    if (m_cancelDownload) {
        auto cancel = std::move(m_cancelDownload);
        m_cancelDownload = nullptr;
        ++m_downloadTicket; // a late result of that download is ignored
        cancel();
    }
    m_chatObjId = chatObjId;
    m_winType = winType;
    m_msgId = msgId;
    if (!download) {
        startPlayer(source);
        return;
    }
    const QString savePath = soundFilePath(source);
    if (savePath.isEmpty() || !m_downloadStarter) {
        downloadFinished(m_downloadTicket, DownloadFailed, QString());
        return;
    }
    const quint64 ticket = ++m_downloadTicket;
    QPointer<AudioPlayManager> self(this);
    auto cancel = m_downloadStarter(source, savePath, [self, ticket](DownloadResult r, const QString& saved) {
        if (self)
            self->downloadFinished(ticket, r, saved);
    });
    // The starter may have finished synchronously already.
    if (ticket == m_downloadTicket)
        m_cancelDownload = std::move(cancel);
}

void AudioPlayManager::downloadFinished(quint64 ticket, DownloadResult result, const QString& savedPath) {
    if (ticket != m_downloadTicket)
        return;
    m_cancelDownload = nullptr;
    ++m_downloadTicket;
    if (result == DownloadCancelled)
        return;
    if (result == DownloadOk) {
        startPlayer(savedPath);
        return;
    }
    if (m_failureNotifier)
        m_failureNotifier();
    else
        qvLog()->print(3, "[AudioPlayManager] voice download failed, nobody to tell");
}

void AudioPlayManager::startPlayer(const QString& path) {
    auto* process = new QProcess(this);
    m_process = process;
    connect(process, &QProcess::started, this, &AudioPlayManager::slotProcessStarted);
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &AudioPlayManager::slotProcessFinished);
    // A player that never starts sends no finished; forget it so the next play is clean.
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart)
            return;
        process->deleteLater();
        if (m_process == process)
            m_process = nullptr;
    });
    startAudioPlayer(process, playerProgram(), path);
}

void AudioPlayManager::slotProcessStarted() { emit sigPlayStart(m_chatObjId, m_winType, m_msgId); }

void AudioPlayManager::slotProcessFinished(int, QProcess::ExitStatus) {
    auto* ended = qobject_cast<QProcess*>(sender());
    if (ended) {
        ended->deleteLater();
        if (m_process == ended)
            m_process = nullptr;
    }
    emit sigPlayEnd(m_chatObjId, m_winType, m_msgId);
}
