/*
 * Runs queued downloads one after another through a single ActFileDownload. The add methods all
 * end in addTask, which queues a task and wakes the timer if the queue was idle; downloadNext
 * moves the first task into m_current and starts it. httpFinished reports that task and calls
 * downloadNext again until the queue is empty. m_running covers the whole chain including the
 * timer's wait, while m_inFlight covers only an actual download. The mutex guards the queue alone.
 */
#include "transfer/Downloader.h"

#include <QMutexLocker>
#include <QTimer>
#include <QUuid>

#include "app/SessionValues.h"
#include "login/UserRecords.h"
#include "storage/DBManager.h"
#include "storage/DBUsers.h"
#include "transfer/ActFileDownload.h"

namespace {
Downloader* g_downloader = nullptr;
} // namespace

Downloader::Downloader(DBUsers* users, QObject* parent)
    : QObject(parent), m_users(users), m_download(new ActFileDownload(this)), m_timer(new QTimer(this)) {
    // Registered so that the records can travel through queued signal connections.
    qRegisterMetaType<DownloadRsp>();
    qRegisterMetaType<ActFileDownloadRsp>();
    m_timer->setSingleShot(true);
    m_timer->setInterval(300);
    connect(m_timer, &QTimer::timeout, this, &Downloader::downloadNext);
    connect(m_download, &ActFileDownload::sigFiledownloadFinish, this, &Downloader::httpFinished);
    // A further downloader works normally but does not replace the one instance() returns.
    if (!g_downloader)
        g_downloader = this;
}

Downloader::~Downloader() {
    m_timer->stop();
    if (g_downloader == this)
        g_downloader = nullptr;
}

Downloader* Downloader::instance() { return g_downloader; }

void Downloader::queueUserHead(const QString& userId, const QString& url, const PhotoPath& file) {
    addTask(1, userId, url, file);
}

void Downloader::queueCompanyLogo(const QString& companyId, const QString& url, const QString& savePath) {
    addCompanyLogo(companyId, url, savePath);
}

void Downloader::start() {
    if (m_started)
        return;
    m_started = true;
    // Set while the timer still waits, so tasks added in those 300 ms just join the queue instead
    // of restarting the timer.
    m_running = true;
    m_timer->start();
}

QString Downloader::addCompanyLogo(const QString& objectId, const QString& url, const QString& savePath) {
    return addTask(0, objectId, url, PhotoPath(QString(), savePath));
}

QString Downloader::addUserHeadIco(const QString& objectId, const QString& url, const QString& savePath) {
    return addTask(1, objectId, url, PhotoPath(QString(), savePath));
}

QString Downloader::addTaskAttach(const QString& objectId, const QString& url, const QString& savePath) {
    return addTask(2, objectId, url, PhotoPath(QString(), savePath));
}

QString Downloader::addOAAppIcon(const QString& objectId, const QString& url, const QString& savePath) {
    return addTask(3, objectId, url, PhotoPath(QString(), savePath));
}

QString Downloader::addTask(int kind, const QString& objectId, const QString& url, const PhotoPath& save) {
    DownloadTask task;
    task.taskId = QUuid::createUuid().toString();
    task.req.url = url;
    task.save = save;
    task.req.overwrite = true;
    task.objectId = objectId;
    task.kind = kind;
    {
        QMutexLocker lock(&m_mutex);
        // After the last task of the same or a higher priority, looked for from the end: a first
        // sign-in queues every person's picture, all of one priority.
        int at = m_queue.size();
        // Higher numbers run first and equals keep their order: adding 2 to the priorities 3, 2, 1
        // steps over the 1 and inserts at index 2, giving 3, 2, 2, 1.
        while (at > 0 && m_queue.at(at - 1).priority < task.priority)
            --at;
        m_queue.insert(at, task);
    }
    // Before start() tasks only pile up. Afterwards an idle queue needs a new push, since the
    // chain ended when downloadNext found nothing.
    if (m_started && !m_running) {
        m_running = true;
        m_timer->start();
    }
    return task.taskId;
}

int Downloader::queuedCount() const {
    QMutexLocker lock(&m_mutex);
    return m_queue.size();
}

int Downloader::pendingCount() const { return queuedCount() + (m_inFlight ? 1 : 0); }

bool Downloader::takeNext(DownloadTask& task) {
    QMutexLocker lock(&m_mutex);
    if (m_queue.isEmpty())
        return false;
    task = m_queue.takeFirst();
    return true;
}

bool Downloader::takeTask(const QString& taskId) {
    QMutexLocker lock(&m_mutex);
    for (int i = 0; i < m_queue.size(); ++i) {
        if (m_queue.at(i).taskId == taskId) {
            m_queue.removeAt(i);
            return true;
        }
    }
    return false;
}

// A running download is asked to stop, while a waiting one is simply dropped from the queue and no
// signal is emitted for it. An unknown id changes nothing.
void Downloader::cancelTask(const QString& taskId) {
    if (m_inFlight && m_current.taskId == taskId)
        m_download->cancel();
    else
        takeTask(taskId);
}

void Downloader::downloadNext() {
    if (!takeNext(m_current)) {
        m_running = false;
        return;
    }
    m_inFlight = true;
    // The path is worked out only now, not when the task was queued.
    m_current.req.savePath = m_current.save.path();
    // Logos, head pictures and application icons are small; an attachment may not be.
    m_download->setSmallDownload(m_current.kind != 2);
    m_download->setReq(m_current.req);
    m_download->start();
}

void Downloader::httpFinished(const ActFileDownloadRsp& result) {
    // Cleared before the signals go out, so a slot that asks pendingCount() no longer counts this
    // task.
    m_inFlight = false;
    DownloadRsp rsp;
    rsp.taskId = m_current.taskId;
    rsp.url = m_current.req.url;
    rsp.savePath = m_current.req.savePath;
    rsp.isCancel = result.isCancel;
    rsp.isSucceed = result.isSucceed;
    rsp.msg = result.msg;
    // savePath is the path that was asked for; realPath is the one the download reported.
    rsp.realPath = result.savePath;
    // Must come before downloadNext, which overwrites the m_current that dispatchResult reads. A
    // slot that adds a task meanwhile only queues it, as m_running is still true.
    dispatchResult(rsp);
    downloadNext();
}

// Stores the icon path in the signed-in user's saved record. The record is read whole and one
// field replaced, so the rest is written back as it was; without a store or a record nothing
// happens.
void Downloader::rememberIcon(bool company, const QString& path) {
    DBUsers* users = m_users ? m_users : DBManager::instance()->userDb();
    DBUserInfo info;
    if (!users || !users->getUserById(getUserId(), info))
        return;
    (company ? info.companyIcon : info.userIcon) = path;
    users->updateUser(info);
}

void Downloader::dispatchResult(const DownloadRsp& rsp) {
    const QString id = m_current.objectId;
    switch (m_current.kind) {
    case 0:
        if (rsp.isSucceed) {
            // Saved before the signal, so a slot that reads the record already finds the new path.
            rememberIcon(true, rsp.realPath);
            emit companyLogoDlFinish(id, rsp);
        }
        break;
    case 1:
        if (rsp.isSucceed) {
            // Only the signed-in user's own picture is remembered. The empty check keeps a task
            // without an id from matching an empty user id.
            if (!id.isEmpty() && id == getUserId())
                rememberIcon(false, rsp.realPath);
            emit userHeadicoDlFinish(id, rsp);
        }
        break;
    case 2:
        // Attachments are reported on failure and cancel too; the other kinds signal success only.
        emit taskAttachDlFinish(id, rsp);
        break;
    case 3:
        if (rsp.isSucceed)
            emit OAAppIconDlFinish(id, rsp);
        break;
    default:
        break;
    }
}
