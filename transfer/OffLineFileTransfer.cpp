/*
 * Carries one offline upload or download from its row in the panel to its closing notice. start()
 * makes the row, or attachCell() adopts one; an upload then begins at once, while a download waits
 * for the user's receive or save-as click. Finish, failure and cancel share one pattern: m_ended
 * is set, the transfer leaves the manager's map, its row and actions are dropped, the public
 * signal hub gets a notice, the manager is told and the object deletes itself. Switching to online
 * differs in that the row lives on with its new owner.
 */
#include "transfer/OffLineFileTransfer.h"

#include "app/CommonHelpers.h"
#include "app/FileLogger.h"
#include "app/Qv_PublicSignal.h"
#include "contacts/ChatDirectory.h"
#include "transfer/ActFileDownload.h"
#include "transfer/ActFileUpload.h"
#include "transfer/FileTransferCellWidget.h"
#include "transfer/FileTransferManager.h"
#include "transfer/FileTransferNames.h"

#include <QDateTime>

OffLineFileTransfer::OffLineFileTransfer(FileTransferManager* manager, const Setup& s)
    : m_peerUid(s.peerUid), m_fileName(s.fileName), m_filePath(s.filePath), m_fileSize(s.fileSize),
      m_sizeText(s.sizeText), m_url(s.url), m_isDownload(s.isDownload), m_manager(manager),
      m_objectType(s.objectType) {}

OffLineFileTransfer::~OffLineFileTransfer() { dropActions(); }

// Runs at an end and again in the destructor, so the pointers are cleared to make the second run
// do nothing. The actions are deleted later because this can be running inside a call that the
// action itself made.
void OffLineFileTransfer::dropActions() {
    if (m_upload) {
        m_upload->cancel();
        m_upload->deleteLater();
        m_upload = nullptr;
    }
    if (m_download) {
        m_download->cancel();
        m_download->deleteLater();
        m_download = nullptr;
    }
}

void OffLineFileTransfer::start() {
    FileTransferCellInfo info;
    info.kind = m_isDownload ? OfflineReceive : OfflineSend;
    info.fileName = m_fileName;
    info.totalSizeText = m_sizeText;
    const ChatDirectory* dir = m_manager ? m_manager->directory() : nullptr;
    DirectoryItem item;
    bool found = false;
    if (dir) {
        // The peer's id is looked up according to the kind of conversation; when nothing is found,
        // the row simply gets no peer name.
        switch (m_objectType) {
        case FT_OBJECT_USER:
            found = dir->getUser(m_peerUid, &item);
            break;
        case FT_OBJECT_GROUP:
            found = dir->getGroup(m_peerUid, &item);
            break;
        case FT_OBJECT_DEPT:
            found = dir->findDept(m_peerUid, &item);
            break;
        case FT_OBJECT_OA:
            found = dir->findOA(m_peerUid, &item);
            break;
        }
    }
    if (found)
        info.peerName = item.name;
    info.timeText = QDateTime::currentDateTime().toString(QStringLiteral("hh:mm"));
    m_cell = m_manager->createTransferCell(info, m_isDownload, m_objectType, m_peerUid);
    // The connections are collected because onFtcellTranslateOnline must cut them while the row
    // itself stays alive.
    if (m_cell)
        m_cellConnections << connect(m_cell, &FileTransferCellWidget::sig_cancel, this,
                                     &OffLineFileTransfer::onFtcellCancel);
    // A download stops here: it has no target path until the user clicks receive or save-as.
    if (m_isDownload) {
        if (m_cell) {
            m_cellConnections << connect(m_cell, &FileTransferCellWidget::sig_receive, this,
                                         &OffLineFileTransfer::onFtcellReceive);
            m_cellConnections << connect(m_cell, &FileTransferCellWidget::sig_saveas, this,
                                         &OffLineFileTransfer::onFtcellSaveas);
        }
        return;
    }
    startUpload();
    // A refused file has ended the transfer inside the start.
    if (!m_ended && m_cell)
        m_cellConnections << connect(m_cell, &FileTransferCellWidget::sig_translateOnline, this,
                                     &OffLineFileTransfer::onFtcellTranslateOnline);
}

// The counterpart of start() for a row that exists already: no new cell is made, and a null cell
// leaves the transfer unstarted.
void OffLineFileTransfer::attachCell(FileTransferCellWidget* cell) {
    if (!cell)
        return;
    m_cell = cell;
    m_cellConnections << connect(m_cell, &FileTransferCellWidget::sig_cancel, this,
                                 &OffLineFileTransfer::onFtcellCancel);
    m_cellConnections << connect(m_cell, &FileTransferCellWidget::sig_translateOnline, this,
                                 &OffLineFileTransfer::onFtcellTranslateOnline);
    if (!m_isDownload)
        startUpload();
}

void OffLineFileTransfer::startUpload() {
    m_upload = new ActFileUpload;
    // The upload reports through plain function pointers, so `this` travels as the user data and
    // the static callbacks cast it back. That is why the upload has to be cancelled before this
    // object goes away.
    m_upload->startAsync(m_filePath, &OffLineFileTransfer::offlineUploadProgressCallback,
                         &OffLineFileTransfer::offlineUploadResultCallback, this, 1, QString());
}

void OffLineFileTransfer::offlineUploadProgressCallback(qint64 done, qint64 total, void* userData) {
    if (userData)
        static_cast<OffLineFileTransfer*>(userData)->onUploadProgress(done, total);
}

void OffLineFileTransfer::offlineUploadResultCallback(const ActFileUploadRsp& rsp, void* userData) {
    if (userData)
        static_cast<OffLineFileTransfer*>(userData)->fileUploadFinish(rsp);
}

// Removes just this transfer's entry; other transfers with the same peer stay in the multimap.
void OffLineFileTransfer::leaveMap() { m_manager->offlineByPeer().remove(m_peerUid, this); }

// The bar runs from 0 to 10000: 300 of 1200 bytes is a share of 0.25 and sets 2500. An unknown
// total (0 or less) leaves the row as it is and avoids the division, and a count beyond the total
// stays at 10000.
void OffLineFileTransfer::showProgress(qint64 done, qint64 total) {
    if (!m_cell || total <= 0)
        return;
    const float share = qMin(float(done) / float(total), 1.0f);
    m_cell->setProgress(int(share * 10000));
    m_cell->setProgressText(formatFileSize(quint64(qMax<qint64>(0, done))));
}

void OffLineFileTransfer::onUploadProgress(qint64 done, qint64 total) { showProgress(done, total); }

void OffLineFileTransfer::onDownloadProgress(qlonglong done, qlonglong total) { showProgress(done, total); }

void OffLineFileTransfer::fileUploadFinish(const ActFileUploadRsp& rsp) {
    // The first end wins: a result that arrives after a cancel or a switch to online must not send
    // a second notice.
    if (m_ended)
        return;
    m_ended = true;
    // Leaving the map comes before the notice and onTransferRemoved, so that whoever counts the
    // transfers then no longer finds this one.
    leaveMap();
    FileTransferManager::releaseTransferCell(m_cell);
    m_cell = nullptr;
    dropActions();
    Qv_PublicSignal* hub = Qv_PublicSignal::instance();
    if (rsp.error == 0) {
        if (hub)
            emit hub->sigFileOfflineTransfer(OFFLINE_UPLOADED, m_peerUid, m_filePath, m_fileSize, rsp.url,
                                             rsp.uuid, m_objectType);
    } else {
        if (hub)
            emit hub->sigFileOfflineTransfer(OFFLINE_UPLOAD_FAILED, m_peerUid, m_filePath, m_fileSize,
                                             QString(), QString(), m_objectType);
        qvLog()->print(3, "[OffLine File]fileUploadFinish Error [%s]  [%s] [%s]",
                       rsp.msg.toUtf8().constData(), rsp.url.toUtf8().constData(),
                       m_filePath.toUtf8().constData());
    }
    m_manager->onTransferRemoved(m_peerUid);
    // Deferred, since the upload's callback is still on the call stack.
    deleteLater();
}

void OffLineFileTransfer::startDownload(const ActFileDownloadReq& req) {
    m_download = new ActFileDownload(req);
    connect(m_download, &ActFileDownload::sigFiledownloadFinish, this,
            &OffLineFileTransfer::fileDownloadFinish);
    connect(m_download, &ActFileDownload::sigFiledownloadPrg, this, &OffLineFileTransfer::onDownloadProgress);
    qvLog()->print(3, "[OffLine File]onFtcellReceive %s", m_url.toUtf8().constData());
    m_download->start();
}

void OffLineFileTransfer::onFtcellReceive() {
    // A running download blocks a second click on receive or save-as, which would otherwise
    // overwrite m_download and lose the first action.
    if (!m_isDownload || m_ended || m_download)
        return;
    m_filePath = FileTransferNames::receiveFolder() + m_fileName;
    ActFileDownloadReq req;
    req.url = m_url;
    req.savePath = m_filePath;
    // The user chose no name here, so a file already there is kept and the new one gets another
    // name.
    req.overwrite = false;
    req.renameIfExists = true;
    startDownload(req);
}

void OffLineFileTransfer::onFtcellSaveas(QString path) {
    if (!m_isDownload || m_ended || m_download || path.isEmpty())
        return;
    m_filePath = path;
    ActFileDownloadReq req;
    req.url = m_url;
    req.savePath = path;
    // The download replaces the chosen file only with a complete one.
    req.overwrite = true;
    req.renameIfExists = false;
    startDownload(req);
}

void OffLineFileTransfer::fileDownloadFinish(ActFileDownloadRsp rsp) {
    if (m_ended)
        return;
    m_ended = true;
    leaveMap();
    FileTransferManager::releaseTransferCell(m_cell);
    m_cell = nullptr;
    Qv_PublicSignal* hub = Qv_PublicSignal::instance();
    if (rsp.isSucceed) {
        // The download may have saved under another name than the one asked for, so the notice
        // must carry the path it reports.
        m_filePath = rsp.savePath;
        dropActions();
        if (hub)
            emit hub->sigFileOfflineTransfer(OFFLINE_DOWNLOADED, m_peerUid, m_filePath, m_fileSize, QString(),
                                             QString(), m_objectType);
    } else {
        dropActions();
        if (hub)
            emit hub->sigFileOfflineTransfer(OFFLINE_DOWNLOAD_FAILED, m_peerUid, m_filePath, m_fileSize,
                                             QString(), QString(), m_objectType);
        qvLog()->print(3, "[OffLine File]fileDownloadFinish Error [%s]  [%s]",
                       m_filePath.toUtf8().constData(), rsp.msg.toUtf8().constData());
    }
    m_manager->onTransferRemoved(m_peerUid);
    deleteLater();
}

// Both cancels come here; `shown` merely picks the signal, so the chat side can tell a cancel to
// be shown from a silent one. Unlike the finish notices, these carry the file name and not the
// path.
void OffLineFileTransfer::cancelHere(bool shown) {
    if (m_ended)
        return;
    m_ended = true;
    leaveMap();
    FileTransferManager::releaseTransferCell(m_cell);
    m_cell = nullptr;
    dropActions();
    const int notice = m_isDownload ? OFFLINE_DOWNLOAD_CANCELLED : OFFLINE_UPLOAD_CANCELLED;
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance()) {
        if (shown)
            emit hub->sigFileOfflineTransfer(notice, m_peerUid, m_fileName, m_fileSize, QString(), QString(),
                                             m_objectType);
        else
            emit hub->sigNoShowFileOfflineTransfer(notice, m_peerUid, m_fileName, m_fileSize, m_objectType);
    }
    m_manager->onTransferRemoved(m_peerUid);
    deleteLater();
}

void OffLineFileTransfer::onFtcellCancel() { cancelHere(true); }

void OffLineFileTransfer::onFtcellCancelShowWidget() { cancelHere(false); }

// Hands a running upload's row to an online send. Downloads cannot switch. Setting m_ended first
// makes a late upload result return without effect, and no closing notice is sent because the file
// is still on its way.
void OffLineFileTransfer::onFtcellTranslateOnline() {
    if (m_isDownload || m_ended)
        return;
    m_ended = true;
    // The row outlives this transfer, so its old connections go before the new owner adds its own;
    // otherwise one cancel click would reach both.
    for (const QMetaObject::Connection& c : qAsConst(m_cellConnections))
        disconnect(c);
    m_cellConnections.clear();
    leaveMap();
    dropActions();
    if (m_cell)
        m_cell->setProgress(0);
    // The manager gets this object while its getters, cell() included, still answer; m_cell is
    // therefore cleared afterwards. releaseTransferCell is not called, as it would remove the row
    // being handed over.
    m_manager->switchToOnline(this);
    m_manager->onTransferRemoved(m_peerUid);
    m_cell = nullptr;
    deleteLater();
}
