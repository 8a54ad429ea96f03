/*
 * Keeps waiting and running picture downloads in one list, told apart by a flag. A request joins a
 * matching entry or appends one, and pump() then starts entries while the total and per-host
 * limits allow. Each completion comes back through finished(), which drops the entry, informs the
 * signal's receivers and the waiters, and pumps again. The running counters must change together
 * with the flag, and after a call that may delete the queue no member is touched until that is
 * checked.
 */
#include "im/chatview/MsgImageDownloadQueue.h"

#include "im/chatview/PictureDownloads.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

namespace {
// A host "A.com" without a port gives "a.com:-1", so it is counted apart from the same host with a
// port written out.
QString hostKey(const QString& url) {
    const QUrl u(url, QUrl::TolerantMode);
    return u.host().toLower() + QLatin1Char(':') + QString::number(u.port(-1));
}
} // namespace

MsgImageDownloadQueue::MsgImageDownloadQueue(PictureDownloads& downloads, QObject* parent)
    : QObject(parent), m_pictures(downloads) {}

MsgImageDownloadQueue::~MsgImageDownloadQueue() = default;

int MsgImageDownloadQueue::waitingCount() const {
    int n = 0;
    for (const Download& d : m_downloads)
        n += d.running ? 0 : 1;
    return n;
}

int MsgImageDownloadQueue::removeLeftovers(const QString& folder, qint64 idleMs) {
    int removed = 0;
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-idleMs);
    const QFileInfoList temps =
        QDir(folder).entryInfoList({QStringLiteral("*.temp")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& f : temps) {
        if (f.lastModified() < before && QFile::remove(f.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

quint64 MsgImageDownloadQueue::add(const QString& url, const QString& localPath, Done done) {
    const quint64 ticket = m_nextTicket++;
    const QString folder = QFileInfo(localPath).absolutePath();
    if (!m_swept.contains(folder)) {
        m_swept.insert(folder);
        // The idle time has a floor of two seconds: a stall time of 200 ms is raised to 1000 and
        // doubled to 2000.
        removeLeftovers(folder, 2 * qint64(qMax(1000, m_pictures.stallMs())));
    }
    for (Download& d : m_downloads) {
        // Both path and address must match. A late request also joins a download that is already
        // running.
        if (d.localPath == localPath && d.url == url) {
            d.waiters.append(qMakePair(ticket, std::move(done)));
            return ticket;
        }
    }
    Download d;
    d.url = url;
    d.localPath = localPath;
    d.host = hostKey(url);
    d.waiters.append(qMakePair(ticket, std::move(done)));
    m_downloads.append(d);
    // A download may report inside this call, so `done` can run before the caller has its ticket.
    pump();
    return ticket;
}

void MsgImageDownloadQueue::cancel(quint64 ticket) {
    for (int i = 0; i < m_downloads.size(); ++i) {
        Download& d = m_downloads[i];
        for (int w = 0; w < d.waiters.size(); ++w) {
            if (d.waiters.at(w).first != ticket)
                continue;
            d.waiters.removeAt(w);
            if (d.waiters.isEmpty() && !d.running)
                m_downloads.removeAt(i);
            return;
        }
    }
}

void MsgImageDownloadQueue::pump() {
    // A download may report inside its call, which lands here again: the outer loop goes on.
    if (m_pumping)
        return;
    m_pumping = true;
    QPointer<MsgImageDownloadQueue> self(this);
    // With four running for one host, its fifth is skipped and a later entry for another host
    // starts, as long as fewer than eight run in all.
    for (int i = 0; i < m_downloads.size() && m_runningCount < kRunning;) {
        Download& d = m_downloads[i];
        if (d.running || m_runningPerHost.value(d.host) >= kPerHost) {
            ++i;
            continue;
        }
        d.running = true;
        ++m_runningCount;
        ++m_runningPerHost[d.host];
        // Copied because a completion inside the call removes the entry, which would leave `d`
        // dangling.
        const QString url = d.url;
        const QString path = d.localPath;
        m_pictures.download(url, path, [self, url, path](bool ok) {
            if (self)
                self->finished(url, path, ok);
        });
        if (!self)
            return;
        // The list may have changed inside the call: look again from the start.
        i = 0;
    }
    m_pumping = false;
}

void MsgImageDownloadQueue::finished(const QString& url, const QString& localPath, bool ok) {
    int at = -1;
    for (int i = 0; i < m_downloads.size(); ++i) {
        const Download& d = m_downloads.at(i);
        if (d.running && d.localPath == localPath && d.url == url) {
            at = i;
            break;
        }
    }
    // A report that matches no running entry must not lower the counters.
    if (at < 0)
        return;
    const Download d = m_downloads.takeAt(at);
    // The cache is the user's like the rest of the folder: a picture a colleague sent is not for
    // other accounts of the machine.
    if (ok)
        QFile::setPermissions(d.localPath, QFile::ReadOwner | QFile::WriteOwner);
    --m_runningCount;
    if (--m_runningPerHost[d.host] <= 0)
        m_runningPerHost.remove(d.host);
    QPointer<MsgImageDownloadQueue> self(this);
    // Told after the bookkeeping: a waiter may add or cancel requests from its callback.
    emit sigPictureDone(d.url, d.localPath, ok);
    if (!self)
        return;
    for (const auto& w : d.waiters) {
        if (w.second)
            w.second(ok);
        if (!self)
            return;
    }
    pump();
}
