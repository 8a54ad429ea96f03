#include "transfer/TaskFileTransferSession.h"

#include "transfer/FileDownTransferManager.h"
#include "transfer/TaskFileTransfer.h"
#include "transfer/TaskFileTransferCellWidget.h"

TaskFileTransferSession::TaskFileTransferSession(int opetype, const QString& path, TaskFileTransfer* transfer)
    : QObject(transfer), m_opetype(opetype), m_path(path), m_transfer(transfer) {
    if (m_opetype == 0)
        return;
    m_row = transfer->addRow(path);
    if (!m_row)
        return;
    connect(m_row, &TaskFileTransferCellWidget::sig_cancel, this, &TaskFileTransferSession::onFtcellCancel);
    connect(m_row, &TaskFileTransferCellWidget::sig_openfile, this, &TaskFileTransferSession::onOpenfile);
    connect(m_row, &TaskFileTransferCellWidget::sig_openfilefolder, this,
            &TaskFileTransferSession::onOPenfilefolder);
    connect(m_row, &TaskFileTransferCellWidget::sig_finishCancel, this,
            &TaskFileTransferSession::onFinishCancle);
    connect(m_row, &TaskFileTransferCellWidget::sig_againLoad, this, &TaskFileTransferSession::onAgainLoad);
}

void TaskFileTransferSession::onFtcellCancel() { m_transfer->remove(); }

void TaskFileTransferSession::onOpenfile() {
    if (!m_transfer->openFile() && m_row)
        m_row->setState(Deleted);
}

void TaskFileTransferSession::onOPenfilefolder() { m_transfer->openFolder(); }

void TaskFileTransferSession::onFinishCancle() { m_transfer->remove(); }

void TaskFileTransferSession::onFtcellAllCancel() {
    FileDownTransferManager::hideAndDelete(m_row);
    m_row = nullptr;
    deleteLater();
}

void TaskFileTransferSession::onAgainLoad() {
    if (m_row)
        m_row->setState(Downloading);
    if (!m_transfer->againLoad() && m_row)
        m_row->setState(Deleted);
}
