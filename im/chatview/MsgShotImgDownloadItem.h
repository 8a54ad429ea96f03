#pragma once
// Fetches one picture to a local path through the picture download queue and reports once to a plain
// callback. A completion that arrives after the item is gone is dropped. The item may be deleted
// later than its queue (its job goes by deferred deletion): it then leaves the queue alone.

#include <QObject>
#include <QPointer>
#include <QString>

class MsgImageDownloadQueue;

class MsgShotImgDownloadItem : public QObject {
    Q_OBJECT
public:
    using Callback = void (*)(bool ok, const QString& url, const QString& localPath, void* context);

    // An empty local path means the image cache file of the address.
    MsgShotImgDownloadItem(MsgImageDownloadQueue& queue, const QString& url, const QString& localPath,
                           Callback callback, void* context, QObject* parent = nullptr);
    ~MsgShotImgDownloadItem() override;

    void start();
    // Reports at once when a file is already at the local path.
    void startIfMissing();
    QString url() const { return m_url; }
    QString localPath() const { return m_localPath; }
    // Its job is going: a download answering later tells no one.
    void detach();

private:
    void finished(bool ok);
    QPointer<MsgImageDownloadQueue> m_queue;
    QString m_url;
    QString m_localPath;
    Callback m_callback;
    void* m_context;
    bool m_started = false;
    bool m_reported = false;
    quint64 m_ticket = 0; // while queued or running
};
