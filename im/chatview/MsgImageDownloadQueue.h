#pragma once
// The picture downloads of the chat view, a few at a time: a message may name hundreds of
// pictures, and each running download holds a connection, a file and the network manager's
// thread. Waiting downloads start in the order they came, at most kPerHost for one host and
// kRunning in all. Two requests for the same local file share one download. GUI thread.

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

class PictureDownloads;

class MsgImageDownloadQueue : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(bool ok)>;
    static constexpr int kPerHost = 4;
    static constexpr int kRunning = 8;

    explicit MsgImageDownloadQueue(PictureDownloads& downloads, QObject* parent = nullptr);
    ~MsgImageDownloadQueue() override;

    // What it downloads through; the transcript's bridge fetches through the same.
    PictureDownloads& downloads() const { return m_pictures; }

    // Downloads url to localPath through the picture downloads when its turn comes and
    // calls done once with the outcome. Returns a ticket for cancel().
    quint64 add(const QString& url, const QString& localPath, Done done);
    // The request's done is never called; a download nobody else waits for is dropped if it has
    // not started (a running one ends by itself: the download bounds it).
    void cancel(quint64 ticket);

    int runningCount() const { return m_runningCount; }
    // Removes the ".temp" files of downloads that ended without cleaning up (a client that was
    // killed): those that have not grown for twice the stall time. Done for each folder the
    // first time a picture goes there.
    static int removeLeftovers(const QString& folder, qint64 idleMs);
    int waitingCount() const;

signals:
    // A download ended, whoever asked for it: the views that show pictures of `url` while it
    // runs look at `localPath` now.
    void sigPictureDone(const QString& url, const QString& localPath, bool ok);

private:
    struct Download {
        QString url;
        QString localPath;
        QString host;
        bool running = false;
        QList<QPair<quint64, Done>> waiters;
    };
    void pump();
    void finished(const QString& url, const QString& localPath, bool ok);

    PictureDownloads& m_pictures;
    QList<Download> m_downloads; // in order of arrival
    QHash<QString, int> m_runningPerHost;
    QSet<QString> m_swept;
    int m_runningCount = 0;
    quint64 m_nextTicket = 1;
    bool m_pumping = false;
};
