#include "transfer/TaskFileTransfer.h"

#include "app/CommonHelpers.h"
#include "app/FileLogger.h"
#include "app/Qv_PublicSignal.h"
#include "app/UrlOpener.h"
#include "transfer/ActFileDownload.h"
#include "transfer/FileDownTransferManager.h"
#include "transfer/TaskFileTransferCellWidget.h"
#include "transfer/TaskFileTransferSession.h"
#include "transfer/TransferRowPrompts.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {
const char* const kRenameFailed = "文件重命名失败！";
}

TaskFileTransfer::TaskFileTransfer(FileDownTransferManager* manager, const QString& fileId,
                                   const QString& fileName, const QString& requestedPath,
                                   const QString& savePath, const QString& url, qint64 fileSize,
                                   int fromModule)
    : QObject(manager), m_fileId(fileId), m_sourceLabel(QStringLiteral("任务")), m_fileName(fileName),
      m_requestedPath(requestedPath), m_savePath(savePath), m_fileSize(fileSize),
      m_sizeText(formatFileSize(quint64(qMax<qint64>(0, fileSize)))), m_url(url), m_fromModule(fromModule),
      m_manager(manager) {}

TaskFileTransfer::~TaskFileTransfer() = default;

void TaskFileTransfer::makeDownload() {
    ActFileDownloadReq req;
    req.url = m_url;
    req.savePath = m_tempPath;
    req.overwrite = false;
    req.renameIfExists = true;
    req.fileId = m_fileId;
    m_download = new ActFileDownload(req, this);
    connect(m_download, &ActFileDownload::sigFiledownloadFinish, this, &TaskFileTransfer::fileDownloadFinish);
    connect(m_download, &ActFileDownload::sigFiledownloadPrg, this, &TaskFileTransfer::fileDownloadUpdatePrg);
    m_download->setFromModule(m_fromModule);
}

int TaskFileTransfer::start() {
    if (m_url.isEmpty() || m_savePath.isEmpty())
        return -1;
    m_tempPath = FileDownTransferManager::tempPathOf(m_savePath);
    if (!m_download)
        makeDownload();
    if (!m_download->start())
        return -1;
    m_running = true;
    return 0;
}

void TaskFileTransfer::openSession(const QString& path, int opetype) {
    if (!m_session) {
        m_session = new TaskFileTransferSession(opetype, path, this);
        return;
    }
    if (m_session->row())
        m_manager->raiseWindow();
}

TaskFileTransferCellWidget* TaskFileTransfer::addRow(const QString& path) {
    TaskFileTransferCellInfo info;
    info.state = Downloading;
    info.fileName = QFileInfo(path).fileName();
    info.totalSizeText = m_sizeText;
    info.peerName = m_sourceLabel;
    info.timeText = QDateTime::currentDateTime().toString(QStringLiteral("hh:mm"));
    return m_manager->addCell(info);
}

TaskFileTransferSession* TaskFileTransfer::session() const { return m_session; }

TaskFileTransferCellWidget* TaskFileTransfer::row() const { return m_session ? m_session->row() : nullptr; }

void TaskFileTransfer::dropDownload() {
    if (!m_download)
        return;
    // No result of a cancelled download reaches a transfer that is going away.
    disconnect(m_download, nullptr, this, nullptr);
    m_download->cancel();
    m_download->deleteLater();
    m_download = nullptr;
}

void TaskFileTransfer::dropRow() { FileDownTransferManager::hideAndDelete(row()); }

void TaskFileTransfer::release() {
    m_running = false;
    dropRow();
    dropDownload();
    deleteLater();
}

void TaskFileTransfer::remove() {
    m_running = false;
    dropRow();
    dropDownload();
    m_manager->forget(this);
    deleteLater();
}

bool TaskFileTransfer::againLoad() {
    if (m_running)
        return true;
    if (m_tempPath.isEmpty())
        m_tempPath = FileDownTransferManager::tempPathOf(m_savePath);
    if (!m_download)
        makeDownload();
    m_written = false;
    if (!m_download->start())
        return false;
    m_running = true;
    return true;
}

bool TaskFileTransfer::openFile() const {
    const QFileInfo file(m_savePath);
    if (!m_written || file.isSymLink() || !file.isFile())
        return false;
    return UrlOpener::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

bool TaskFileTransfer::openFolder() const {
    const QFileInfo folder(QFileInfo(m_savePath).absolutePath());
    if (!m_written || !folder.isDir())
        return false;
    return UrlOpener::openUrl(QUrl::fromLocalFile(folder.absoluteFilePath()));
}

void TaskFileTransfer::fileDownloadUpdatePrg(qlonglong readed, qlonglong total) {
    Q_UNUSED(total); // the announced size counts, as in the row's total
    TaskFileTransferCellWidget* cell = row();
    if (!m_running || !cell)
        return;
    const float ratio = m_fileSize > 0 ? float(readed) / float(m_fileSize) : 1.0f;
    cell->setProgress(int(qBound(0.0f, ratio * 10000.0f, 10000.0f)));
    cell->setProgressText(formatFileSize(quint64(qMax<qlonglong>(0, readed))), m_sizeText);
}

void TaskFileTransfer::fail(const QString& text) {
    if (!text.isEmpty())
        TransferRowPrompts::current().failure(tr("提示"), text);
    if (TaskFileTransferCellWidget* cell = row())
        cell->setState(Failed);
}

void TaskFileTransfer::fileDownloadFinish(ActFileDownloadRsp rsp) {
    m_running = false;
    if (!rsp.isSucceed) {
        qvLog(LogName::Info)
            ->print(3, "[TaskFile] download failed cancel=%d msg=%s", rsp.isCancel ? 1 : 0,
                    rsp.msg.toUtf8().constData());
        fail(rsp.isCancel ? QString() : rsp.msg);
        return;
    }
    QString written = m_savePath;
    if (FileDownTransferManager::renameToUnique(rsp.savePath, written) != 0) {
        // A complete file that cannot take its name is a failure, not a success under a name
        // nobody asked for; the retry downloads it again.
        QFile::remove(rsp.savePath);
        fail(QString::fromUtf8(kRenameFailed));
        return;
    }
    m_savePath = written;
    m_written = true;
    const int opetype = m_session ? m_session->opetype() : 0;
    const QString sessionPath = m_session ? m_session->path() : m_savePath;
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigAttachFileDownFinish(m_fileId, m_fileName, sessionPath, m_savePath, opetype);

    if (TaskFileTransferCellWidget* cell = row()) {
        cell->setDoneText(formatFileSize(quint64(QFileInfo(m_savePath).size())));
        if (opetype == 2) {
            if (m_manager->transfers().size() < 2)
                m_manager->onReleaseSelf();
            else
                remove();
            return;
        }
        cell->setState(Finished);
    }
    m_manager->markFinished(sessionPath, this);
}
