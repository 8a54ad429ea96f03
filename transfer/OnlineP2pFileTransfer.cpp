/*
 * Runs one peer-to-peer file transfer as a link between its row in the panel and the transport.
 * Clicks on the row become commands posted under m_id, and the transport's notifications come back
 * through onNotify. A receiver writes to a temporary file, which gets its final name once the
 * transport reports the file done; after a failure or the peer's cancel, a resume note can keep
 * the partial data for a later offer. Ends go through endWith, except the switch to offline, which
 * passes the row on.
 */
#include "transfer/OnlineP2pFileTransfer.h"

#include "app/CommonHelpers.h"
#include "app/Qv_PublicSignal.h"
#include "contacts/ChatDirectory.h"
#include "transfer/FileTransferCellWidget.h"
#include "transfer/FileTransferManager.h"
#include "transfer/FileTransferNames.h"
#include "transfer/TransferResumeNotes.h"
#include "transfer/udp/UdpProtocol.h"
#include "transfer/udp/UdpTransport.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

// An incoming file is always treated as coming from a user, whatever object type the setup names.
OnlineP2pFileTransfer::OnlineP2pFileTransfer(FileTransferManager* manager, const Setup& s)
    : m_id(s.id), m_peerUid(s.peerUid), m_fileName(s.fileName), m_filePath(s.filePath),
      m_fileSize(s.fileSize), m_sizeText(s.sizeText), m_isReceiver(s.isReceiver), m_manager(manager),
      m_objectType(s.isReceiver ? FT_OBJECT_USER : s.objectType) {}

OnlineP2pFileTransfer::~OnlineP2pFileTransfer() = default;

void OnlineP2pFileTransfer::createCell() {
    FileTransferCellInfo info;
    info.kind = m_isReceiver ? OnlineReceive : OnlineSend;
    info.fileName = m_fileName;
    info.totalSizeText = m_sizeText;
    DirectoryItem peer;
    const ChatDirectory* dir = m_manager ? m_manager->directory() : nullptr;
    if (dir && dir->findUser(m_peerUid, &peer))
        info.peerName = peer.name;
    info.timeText = QDateTime::currentDateTime().toString(QStringLiteral("hh:mm"));
    m_cell = m_manager->createTransferCell(info, m_isReceiver, m_objectType, m_peerUid);
    // The bound is inclusive: 1073741823 bytes keep the button, 1073741824 lose it, and so does an
    // empty file.
    if (m_cell && (m_fileSize == 0 || m_fileSize > FileTransferManager::kOfflineBound))
        m_cell->setButtonVisible(false);
    connectCell();
}

void OnlineP2pFileTransfer::attachCell(FileTransferCellWidget* cell) {
    if (!cell)
        return;
    m_cell = cell;
    connectCell();
}

// All four signals are connected for both directions; the handlers check m_isReceiver themselves
// and ignore a click that does not fit.
void OnlineP2pFileTransfer::connectCell() {
    if (!m_cell)
        return;
    connect(m_cell, &FileTransferCellWidget::sig_cancel, this, &OnlineP2pFileTransfer::onFtcellCancel);
    connect(m_cell, &FileTransferCellWidget::sig_receive, this, &OnlineP2pFileTransfer::onFtcellReceive);
    connect(m_cell, &FileTransferCellWidget::sig_saveas, this, &OnlineP2pFileTransfer::onFtcellSaveas);
    connect(m_cell, &FileTransferCellWidget::sig_translateOffline, this,
            &OnlineP2pFileTransfer::onFtcellTranslateOffline);
}

void OnlineP2pFileTransfer::disconnectCell() {
    // Cuts just the connections from the row to this object; other listeners of the row keep
    // theirs.
    if (m_cell)
        m_cell->disconnect(this);
}

void OnlineP2pFileTransfer::leaveMaps() {
    // The id entry goes only if it still points here, so another transfer stored under the same id
    // is left alone. A second call finds nothing to remove, which cancelHere relies on.
    if (m_manager->onlineById().value(m_id) == this)
        m_manager->onlineById().remove(m_id);
    m_manager->onlineByPeer().remove(m_peerUid, this);
}

// The common tail of every end: out of the maps, the row gone, one notice, the panel, and away.
void OnlineP2pFileTransfer::endWith(int notice, const QString& pathArgument, bool shown) {
    if (m_ended)
        return;
    m_ended = true;
    leaveMaps();
    FileTransferManager::releaseTransferCell(m_cell);
    m_cell = nullptr;
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance()) {
        if (shown)
            emit hub->sigFileOnlineTransfer(notice, m_peerUid, pathArgument, m_sizeText);
        else
            emit hub->sigNoShowFileOnlineTransfer(notice, m_peerUid, pathArgument, m_sizeText);
    }
    m_manager->onTransferRemoved(m_peerUid);
    deleteLater();
}

void OnlineP2pFileTransfer::accept() {
    // The transport is given the temporary path; the target name is not used until onFinished.
    m_manager->transport()->postCommand(m_id, udp::REQ_ACCEPT, QFile::encodeName(m_tempPath));
}

void OnlineP2pFileTransfer::onFtcellReceive() {
    if (!m_isReceiver || m_ended)
        return;
    m_saveAs = false;
    // A cut receive of this same offer continues in its kept file; one receive takes it.
    TransferResumeNotes::Note note;
    // The offer is recognised by peer, name and size together. A match brings back both the
    // partial file and the target chosen then, so no new temporary file is made.
    if (TransferResumeNotes::claim(m_peerUid, m_fileName, m_fileSize, note)) {
        m_tempPath = note.tempPath;
        m_filePath = note.targetPath;
    } else {
        m_filePath = FileTransferNames::receiveFolder() + m_fileName;
        m_tempPath = FileTransferNames::createTempFile(m_filePath);
    }
    if (m_tempPath.isEmpty()) {
        // Nowhere to write: declined, and said as a failed receive.
        m_manager->transport()->postCommand(m_id, udp::REQ_CANCEL, QByteArray());
        endWith(ONLINE_RECEIVE_FAILED, m_fileName);
        return;
    }
    accept();
}

void OnlineP2pFileTransfer::onFtcellSaveas(QString path) {
    if (!m_isReceiver || m_ended || path.isEmpty())
        return;
    m_saveAs = true;
    m_filePath = path;
    // The temporary file lies in the chosen file's own folder because std::rename in onFinished
    // cannot move a file across file systems.
    m_tempPath = FileTransferNames::createUuidTempFile(QFileInfo(path).absolutePath());
    if (m_tempPath.isEmpty()) {
        m_manager->transport()->postCommand(m_id, udp::REQ_CANCEL, QByteArray());
        endWith(ONLINE_RECEIVE_FAILED, m_fileName);
        return;
    }
    accept();
}

// Empty or malformed JSON yields an empty map, and notification types not listed here are ignored.
void OnlineP2pFileTransfer::onNotify(int type, int res, const QByteArray& json) {
    QVariantMap values;
    if (!json.isEmpty())
        values = QJsonDocument::fromJson(json).object().toVariantMap();
    switch (type) {
    case udp::NOTIFY_PROGRESS:
        onProgress(values);
        break;
    case udp::NOTIFY_DONE:
        onFinished();
        break;
    case udp::NOTIFY_CANCELLED:
        onRemoteCancelled();
        break;
    case udp::NOTIFY_FAILED:
        onFailed(res);
        break;
    case udp::NOTIFY_STARTED:
        // The peer accepted: the send can no longer become an offline one.
        if (m_cell)
            m_cell->setButtonVisible(false);
        break;
    case udp::NOTIFY_OFFLINE:
        onRemoteSwitchedOffline();
        break;
    default:
        break;
    }
}

void OnlineP2pFileTransfer::onProgress(const QVariantMap& values) {
    bool ok = false;
    // The value arrives as text and counts blocks, not bytes; text that is no number counts as 0.
    // Widening to 64 bits before the multiplication keeps large files from wrapping.
    const quint32 blocks = values.value(QStringLiteral("file_size")).toString().toUInt(&ok);
    const quint64 done = quint64(ok ? blocks : 0) * udp::PROGRESS_BLOCK_BYTES;
    // The last block may be partly filled, so the product can exceed the real size and is capped
    // for display.
    const quint64 shown = qMin(done, m_fileSize);
    if (!m_cell || m_fileSize == 0)
        return;
    const float share = qMin(float(done) / float(m_fileSize), 1.0f);
    m_cell->setProgress(int(share * 10000));
    m_cell->setProgressText(formatFileSize(shown));
}

void OnlineP2pFileTransfer::onFinished() {
    if (m_isReceiver && (m_tempPath.isEmpty() || !QFileInfo::exists(m_tempPath))) {
        // Reported whole, but the file is gone: that is no receive.
        endWith(ONLINE_RECEIVE_FAILED, m_fileName);
        return;
    }
    if (m_isReceiver) {
        // The file is whole and about to be renamed, so a resume note for its temporary path would
        // lead nowhere.
        TransferResumeNotes::forget(m_tempPath);
        // On POSIX systems std::rename replaces an existing target in one step, whereas
        // QFile::rename refuses to. If it fails, the notice names the temporary file, where the
        // data still is.
        if (m_saveAs) {
            // The chosen file is replaced only now that the new one is whole.
            if (std::rename(QFile::encodeName(m_tempPath).constData(),
                            QFile::encodeName(m_filePath).constData()) != 0)
                m_filePath = m_tempPath;
        } else {
            // With "a.txt" taken, the file becomes "a(1).txt", and the notice has to carry that
            // name.
            const QString named = FileTransferNames::renameToFreeName(m_tempPath, m_filePath);
            if (!named.isEmpty())
                m_filePath = named;
        }
    }
    endWith(m_isReceiver ? ONLINE_RECEIVED : ONLINE_SENT, m_filePath);
}

// The notice names what the peer was doing: a receiver reports a cancelled send, a sender a
// cancelled receive.
void OnlineP2pFileTransfer::onRemoteCancelled() {
    if (m_isReceiver) {
        // The peer may offer it again: the data so far stays for that.
        if (!m_tempPath.isEmpty() && QFileInfo::exists(m_tempPath))
            TransferResumeNotes::remember(m_peerUid, m_fileName, m_fileSize, m_tempPath, m_filePath);
        endWith(ONLINE_PEER_CANCELLED_SEND, m_fileName);
    } else {
        endWith(ONLINE_PEER_CANCELLED_RECEIVE, m_filePath);
    }
}

void OnlineP2pFileTransfer::onFailed(int res) {
    if (m_isReceiver && !m_tempPath.isEmpty()) {
        // A file that proved wrong is gone already; anything else is kept to continue later.
        if (res != udp::FAIL_DIGEST && QFileInfo::exists(m_tempPath))
            TransferResumeNotes::remember(m_peerUid, m_fileName, m_fileSize, m_tempPath, m_filePath);
        else
            QFile::remove(m_tempPath);
    }
    endWith(m_isReceiver ? ONLINE_RECEIVE_FAILED : ONLINE_SEND_FAILED, m_fileName);
}

void OnlineP2pFileTransfer::onRemoteSwitchedOffline() {
    // The path is empty for a sender and for an offer not yet accepted. Unlike after a failure,
    // the partial data is dropped, along with its note.
    if (!m_tempPath.isEmpty()) {
        QFile::remove(m_tempPath);
        TransferResumeNotes::forget(m_tempPath);
    }
    endWith(ONLINE_PEER_WENT_OFFLINE, m_fileName);
}

void OnlineP2pFileTransfer::cancelHere(bool shown) {
    if (m_ended)
        return;
    // Leaves the maps before posting, so a notification that answers the cancel no longer finds
    // this transfer by its id. m_ended is left to endWith, which would return at once if it were
    // already set here.
    leaveMaps();
    m_manager->transport()->postCommand(m_id, udp::REQ_CANCEL, QByteArray());
    // The user's own cancel: nothing is kept.
    if (m_isReceiver && !m_tempPath.isEmpty()) {
        QFile::remove(m_tempPath);
        TransferResumeNotes::forget(m_tempPath);
    }
    endWith(m_isReceiver ? ONLINE_RECEIVE_CANCELLED : ONLINE_SEND_CANCELLED, m_fileName, shown);
}

void OnlineP2pFileTransfer::onFtcellCancel() { cancelHere(true); }

void OnlineP2pFileTransfer::onFtcellCancelShowWidget() { cancelHere(false); }

// Turns a running send into an offline one. endWith is bypassed because it would remove the row
// and send a closing notice; m_ended is set by hand so that a later end does nothing.
void OnlineP2pFileTransfer::onFtcellTranslateOffline() {
    if (m_isReceiver || m_ended)
        return;
    m_ended = true;
    // Done before the hand-over, so that a click on the row reaches its new owner and not this
    // transfer as well.
    disconnectCell();
    leaveMaps();
    m_manager->transport()->postCommand(m_id, udp::REQ_OFFLINE, QByteArray());
    if (m_cell)
        m_cell->setProgress(0);
    // The manager is passed this object with the row still attached; m_cell is cleared only after
    // that.
    m_manager->switchToOffline(this);
    m_cell = nullptr;
    deleteLater();
}
