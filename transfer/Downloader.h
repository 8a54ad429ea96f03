#pragma once
// The process-wide queue of small downloads after login (company logos, head icons, task
// attachments, office-application icons), run one at a time through one download action so
// they do not compete with the login traffic. Nothing runs before start().

#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QString>

#include "login/IconDownloads.h"
#include "login/PhotoPath.h"
#include "transfer/TransferRecords.h"

class ActFileDownload;
class DBUsers;
class QTimer;

struct DownloadTask {
    QString taskId;
    ActFileDownloadReq req; // its save path is made from `save` when the download starts
    PhotoPath save;
    QString objectId;
    int kind = 0; // 0 company logo, 1 user head icon, 2 task attachment, 3 application icon
    int priority = 2;
};

struct DownloadRsp {
    QString taskId;
    QString url;
    QString savePath;
    bool isCancel = false;
    bool isSucceed = false;
    QString msg;
    QString realPath;
};
Q_DECLARE_METATYPE(DownloadRsp)

class Downloader : public QObject, public IconDownloads {
    Q_OBJECT
public:
    // `users` is the remembered-accounts store; null means the one of DBManager.
    explicit Downloader(DBUsers* users = nullptr, QObject* parent = nullptr);
    ~Downloader() override;

    // The first downloader made and still alive (the sign-in's), or null. Main thread.
    static Downloader* instance();

    QString addCompanyLogo(const QString& objectId, const QString& url, const QString& savePath);
    QString addUserHeadIco(const QString& objectId, const QString& url, const QString& savePath);
    QString addTaskAttach(const QString& objectId, const QString& url, const QString& savePath);
    QString addOAAppIcon(const QString& objectId, const QString& url, const QString& savePath);
    void cancelTask(const QString& taskId);

    // The icons the login and organisation readers queue.
    void queueUserHead(const QString& userId, const QString& url, const PhotoPath& file) override;
    void queueCompanyLogo(const QString& companyId, const QString& url, const QString& savePath) override;

    int queuedCount() const;
    // Queued or running: 0 once every download asked for has ended.
    int pendingCount() const;

public slots:
    void start();

signals:
    void companyLogoDlFinish(QString id, DownloadRsp rsp);
    void userHeadicoDlFinish(QString id, DownloadRsp rsp);
    void taskAttachDlFinish(QString id, DownloadRsp rsp);
    void OAAppIconDlFinish(QString id, DownloadRsp rsp);

private slots:
    void downloadNext();
    void httpFinished(const ActFileDownloadRsp& rsp);

private:
    QString addTask(int kind, const QString& objectId, const QString& url, const PhotoPath& save);
    bool takeNext(DownloadTask& task);
    bool takeTask(const QString& taskId);
    void dispatchResult(const DownloadRsp& rsp);
    void rememberIcon(bool company, const QString& path);

    DBUsers* m_users;
    bool m_started = false;
    ActFileDownload* m_download;
    bool m_running = false;
    bool m_inFlight = false;
    DownloadTask m_current;
    mutable QMutex m_mutex;
    QList<DownloadTask> m_queue;
    QTimer* m_timer;
};
