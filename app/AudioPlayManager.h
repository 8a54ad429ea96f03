#pragma once
// Plays chat voice messages one at a time with the external audio player (a setting of the
// installation, "ffplay" by default), downloading the file into the user's sound folder first
// when needed. Announces the start and the end of each playback. Main thread only.
//
// instance() is the first one made and still alive (the workplace's), or null.

#include "app/CommonTypes.h"

#include <QObject>
#include <QProcess>
#include <QString>

#include <functional>

class AudioPlayManager : public QObject {
    Q_OBJECT
public:
    enum DownloadResult { DownloadOk, DownloadFailed, DownloadCancelled };
    using DownloadDone = std::function<void(DownloadResult result, const QString& savedPath)>;
    // Starts a download of url to savePath (overwriting, never renaming) and returns a function
    // that cancels it. Installed by the owner of the file transfers.
    using DownloadStarter =
        std::function<std::function<void()>(const QString& url, const QString& savePath, DownloadDone done)>;

    // Tells the user that a voice file could not be fetched. Installed by the owner of the
    // program's boxes, so that a test answers it instead of a modal box nobody closes.
    using FailureNotifier = std::function<void()>;

    static AudioPlayManager* instance();

    // Without a starter, a voice message not yet on disk is not fetched and fails; without a
    // notifier, a failure is only logged.
    explicit AudioPlayManager(DownloadStarter downloads = {}, FailureNotifier failed = {},
                              QObject* parent = nullptr);
    ~AudioPlayManager() override;

    // source is a local path (download false) or the file's URL (download true).
    void play(const QString& chatObjId, UserChatWidgetType winType, const QString& msgId,
              const QString& source, bool download);

    // Playback goes through the player process, which has no volume of ours: -1, and setting
    // it does nothing.
    int volume() const { return -1; }
    void setVolume(int) {}

    // The player program: the setting "audio/playerProgram", default "ffplay".
    static QString playerProgram();
    // Where a voice file of that URL is kept: sound folder + md5 of the URL + "." + suffix.
    static QString soundFilePath(const QString& url);
    // The suffix of the URL's file name reduced to at most 8 ASCII letters and digits.
    static QString safeSuffix(const QString& url);

    bool isPlaying() const { return m_process != nullptr; }
    bool isDownloading() const { return bool(m_cancelDownload); }

signals:
    void sigPlayStart(QString chatObjId, UserChatWidgetType winType, QString msgId);
    void sigPlayEnd(QString chatObjId, UserChatWidgetType winType, QString msgId);

public slots:
    void slotProcessStarted();
    void slotProcessFinished(int exitCode, QProcess::ExitStatus exitStatus);

private:
    void startPlayer(const QString& path);
    void downloadFinished(quint64 ticket, DownloadResult result, const QString& savedPath);

    QProcess* m_process = nullptr;
    std::function<void()> m_cancelDownload;
    quint64 m_downloadTicket = 0;
    QString m_chatObjId;
    UserChatWidgetType m_winType = USER_CHAT_WIDGET;
    QString m_msgId;
    DownloadStarter m_downloadStarter;
    FailureNotifier m_failureNotifier;
};
