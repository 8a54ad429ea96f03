#include "transfer/TaskFileTransferCellWidget.h"

#include "app/CommonUtils.h"
#include "transfer/TransferRowLook.h"
#include "ui_TaskFileTransferCellWidget.h"

TaskFileTransferCellWidget::TaskFileTransferCellWidget(const TaskFileTransferCellInfo& info, QWidget* parent)
    : QWidget(parent), ui(new Ui::TaskFileTransferCellWidget) {
    ui->setupUi(this);
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/filetransfer.qss")));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    ui->cometo_label->hide();
    ui->targetname_label->hide();

    m_info = info;
    m_info.directionText = tr("来自");
    m_info.cancelText = tr("取消");
    m_info.openFileText = tr("打开文件");
    m_info.openFolderText = tr("打开文件夹");
    m_info.cancelTipText = tr("已删除");
    m_info.retryText = tr("重新下载");
    m_info.iconPath = TransferRowLook::iconOrDefault(m_info.iconPath);

    TransferRowLook::showIcon(ui->icon_frame, m_info.iconPath);
    TransferRowLook::showFileName(ui->filename_label, m_info.fileName, 180);
    ui->process_label->setText(TransferRowLook::progressText(QStringLiteral("0"), m_info.totalSizeText));
    ui->cometo_label->setText(m_info.directionText);
    TransferRowLook::showPeerName(ui->targetname_label, m_info.peerName);
    ui->time_label->setText(m_info.timeText);
    ui->state_label->setText(m_info.stateText);
    ui->cancelTip_label->setText(m_info.cancelTipText);
    ui->clycleload_pushButton->setText(m_info.retryText);
    ui->cancel_pushButton->setText(m_info.cancelText);
    ui->openfile_pushbutton->setText(m_info.openFileText);
    ui->openfilefolder_pushbutton->setText(m_info.openFolderText);

    setState(m_info.state);
    for (QPushButton* b : {ui->openfile_pushbutton, ui->openfilefolder_pushbutton, ui->cancel_pushButton})
        b->setCursor(Qt::PointingHandCursor);
    ui->progressBar->setRange(0, 10000);
}

TaskFileTransferCellWidget::~TaskFileTransferCellWidget() { delete ui; }

void TaskFileTransferCellWidget::setState(int state) {
    if (state < Downloading || state > Failed)
        return;
    m_state = state;
    const bool downloading = state == Downloading;
    const bool finished = state == Finished;
    const bool ended = !downloading;
    ui->progressBar->setVisible(downloading);
    if (downloading)
        ui->progressBar->setValue(1);
    ui->time_label->setVisible(downloading || finished);
    ui->state_label->setVisible(downloading || finished);
    ui->process_label->setVisible(downloading || finished);
    ui->cancel_pushButton->setVisible(downloading);
    ui->openfile_pushbutton->setVisible(finished);
    ui->openfilefolder_pushbutton->setVisible(finished);
    ui->cancelTip_label->setVisible(state == Deleted);
    ui->downloadfaillabel->setVisible(state == Failed);
    ui->clycleload_pushButton->setVisible(state == Deleted || state == Failed);
    ui->finishcancel_pushbutton->setVisible(ended);
}

void TaskFileTransferCellWidget::setProgress(int value) { ui->progressBar->setValue(value); }

void TaskFileTransferCellWidget::setProgressText(const QString& doneText, const QString& totalText) {
    ui->process_label->setText(TransferRowLook::progressText(doneText, totalText));
}

void TaskFileTransferCellWidget::setDoneText(const QString& sizeText) { setProgressText(sizeText, sizeText); }

void TaskFileTransferCellWidget::on_cancel_pushButton_clicked() { emit sig_cancel(); }
void TaskFileTransferCellWidget::on_openfilefolder_pushbutton_clicked() { emit sig_openfilefolder(); }
void TaskFileTransferCellWidget::on_openfile_pushbutton_clicked() { emit sig_openfile(); }
void TaskFileTransferCellWidget::on_finishcancel_pushbutton_clicked() { emit sig_finishCancel(); }
void TaskFileTransferCellWidget::on_clycleload_pushButton_clicked() { emit sig_againLoad(); }
