/*
 * Answers requests to fetch an attachment by creating a TaskFileTransfer for each and showing them
 * in one shared window. m_transfers lists the started transfers by target path, and m_finished
 * marks those that are done; a finished one stays in both maps. A transfer is taken out of the
 * maps before release() is called on it, so neither keeps a stale pointer. The window is made with
 * the first cell and dropped by onReleaseSelf, which also releases every listed transfer.
 */
#include "transfer/FileDownTransferManager.h"

#include "app/Qv_PublicSignal.h"
#include "transfer/ActFileDownload.h"
#include "transfer/TaskFileTransfer.h"
#include "transfer/TaskFileTransferCellWidget.h"
#include "transfer/TaskFileTransferManagerWidget.h"

#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <limits>

FileDownTransferManager::FileDownTransferManager(QObject* parent) : QObject(parent) {
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        connect(hub, &Qv_PublicSignal::sigAttachFileOperate, this,
                &FileDownTransferManager::onAttachFileOperate);
}

FileDownTransferManager::~FileDownTransferManager() {
    // Taken first because onReleaseSelf sets m_window to null.
    TaskFileTransferManagerWidget* window = m_window;
    onReleaseSelf();
    // No event loop may be left to run the deferred deletion.
    delete window;
}

TaskFileTransferManagerWidget* FileDownTransferManager::window() const { return m_window; }

QString FileDownTransferManager::tempPathOf(const QString& path) { return path + QStringLiteral(".temp"); }

QString FileDownTransferManager::uniquePath(const QString& path) {
    return ActFileDownload::makeUniquePath(path);
}

// Returns 0 and writes the name actually used into target; on -1 target is unchanged.
int FileDownTransferManager::renameToUnique(const QString& source, QString& target) {
    if (source.isEmpty() || !QFileInfo::exists(source))
        return -1;
    const QString free = ActFileDownload::makeUniquePath(target);
    // rename refuses an existing name, so a file that appears meanwhile is never replaced.
    if (!QFile::rename(source, free))
        return -1;
    target = free;
    return 0;
}

void FileDownTransferManager::hideAndDelete(QWidget* widget) {
    if (!widget)
        return;
    widget->hide();
    widget->deleteLater();
}

// A name counts as taken if it is on disk or is the target of a listed transfer. The second test
// matters while a download runs, as its target file may not exist yet.
QString FileDownTransferManager::freeTarget(const QString& path) const {
    for (qint64 n = 0;; ++n) {
        const QString candidate = ActFileDownload::numberedPath(path, n);
        if (!QFileInfo::exists(candidate) && !m_transfers.contains(candidate))
            return candidate;
    }
}

void FileDownTransferManager::raiseWindow() {
    if (!m_window)
        return;
    // show() alone would leave a minimized window minimized.
    if (m_window->isMinimized())
        m_window->showNormal();
    else
        m_window->show();
    m_window->activateWindow();
    m_window->raise();
}

TaskFileTransferCellWidget* FileDownTransferManager::addCell(const TaskFileTransferCellInfo& info) {
    if (!m_window) {
        m_window = new TaskFileTransferManagerWidget;
        connect(m_window, &TaskFileTransferManagerWidget::sig_releaseSelf, this,
                &FileDownTransferManager::onReleaseSelf);
        connect(m_window, &TaskFileTransferManagerWidget::sig_clearTaskList, this,
                &FileDownTransferManager::onClearAllLoadFinishList);
    }
    raiseWindow();
    return m_window->addTransferCell(info);
}

void FileDownTransferManager::markFinished(const QString& path, TaskFileTransfer* transfer) {
    m_finished.insert(path, transfer);
}

// Searches by value, not by key, and goes through both maps. erase returns the next iterator, so
// the loop advances by itself only when it keeps an entry.
void FileDownTransferManager::forget(TaskFileTransfer* transfer) {
    for (QMap<QString, TaskFileTransfer*>* map : {&m_transfers, &m_finished}) {
        for (auto it = map->begin(); it != map->end();) {
            if (it.value() == transfer)
                it = map->erase(it);
            else
                ++it;
        }
    }
}

void FileDownTransferManager::onAttachFileOperate(QString fileid, QString url, QString savepath,
                                                  QString filename, qulonglong filesize, int opetype,
                                                  FileDownFromModule frommodule) {
    if (m_window && !m_transfers.isEmpty()) {
        // Loops over a copy, since forget removes entries from m_transfers on the way.
        const QList<TaskFileTransfer*> listed = m_transfers.values();
        for (TaskFileTransfer* t : listed) {
            // A request names the path it asked for; the running target may be a numbered
            // form of it.
            if (t->fileId() != fileid || (t->savePath() != savepath && t->requestedPath() != savepath))
                continue;
            // A repeated request for a running download only brings the window forward. A transfer
            // that has stopped is discarded, and a fresh one is started below.
            if (t->isRunning()) {
                raiseWindow();
                return;
            }
            forget(t);
            t->release();
        }
    }
    const QString target = freeTarget(savepath);
    auto* transfer = new TaskFileTransfer(
        this, fileid, filename, savepath, target, url,
        qint64(qMin<qulonglong>(filesize, qulonglong(std::numeric_limits<qint64>::max()))), int(frommodule));
    // A transfer that fails to start was never listed, so release() is all it needs.
    if (transfer->start() != 0) {
        transfer->release();
        return;
    }
    // Listed before the session opens, so anything the session sets off already finds this target
    // taken.
    m_transfers.insert(target, transfer);
    transfer->openSession(target, opetype);
}

void FileDownTransferManager::onReleaseSelf() {
    const QList<TaskFileTransfer*> listed = m_transfers.values();
    // Both maps are emptied before the releases, so a call back into this object during one of
    // them finds no half-released entries.
    m_transfers.clear();
    m_finished.clear();
    for (TaskFileTransfer* t : listed)
        t->release();
    // Deferred because this slot also runs from the window's own signal, and the sender must
    // survive until that returns.
    if (m_window)
        m_window->deleteLater();
    // The next addCell then builds a new window.
    m_window = nullptr;
}

void FileDownTransferManager::onClearAllLoadFinishList() {
    const QList<TaskFileTransfer*> done = m_finished.values();
    m_finished.clear();
    for (TaskFileTransfer* t : done) {
        // m_finished is already empty here; this call removes the transfer from m_transfers, where
        // finished ones stay listed too.
        forget(t);
        t->release();
    }
}
