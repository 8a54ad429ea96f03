#include "transfer/TaskFileTransferManagerWidget.h"

#include "app/CommonUtils.h"
#include "transfer/TaskFileTransferCellWidget.h"
#include "transfer/TransferRowPrompts.h"
#include "ui_TaskFileTransferManagerWidget.h"

#include <QCloseEvent>

TaskFileTransferManagerWidget::TaskFileTransferManagerWidget(QWidget* parent)
    : ComWidget(parent), ui(new Ui::TaskFileTransferManagerWidget) {
    ui->setupUi(centralWidget());
    setWinTitle(tr("文件下载"));
    const QString sheet = readTextFile(QStringLiteral(":/qss/qss/filetransfer.qss"));
    setMinimumSize(clampToScreen(460, 540));
    setStyleSheet(sheet);
    // The slot's name matches no object of the form, so it is connected by hand.
    connect(ui->clear_pushButton, &QPushButton::clicked, this,
            &TaskFileTransferManagerWidget::on_pushButton_clicked);
}

TaskFileTransferManagerWidget::~TaskFileTransferManagerWidget() { delete ui; }

TaskFileTransferCellWidget*
TaskFileTransferManagerWidget::addTransferCell(const TaskFileTransferCellInfo& info) {
    auto* cell = new TaskFileTransferCellWidget(info, this);
    ui->cell_verticalLayout->insertWidget(0, cell);
    return cell;
}

QVBoxLayout* TaskFileTransferManagerWidget::cellLayout() const { return ui->cell_verticalLayout; }

void TaskFileTransferManagerWidget::on_pushButton_clicked() {
    if (TransferRowPrompts::current().question(this, tr("阔文任务管理软件"), tr("即将清空下载列表。"),
                                               tr("确定"), tr("取消")))
        emit sig_clearTaskList();
}

void TaskFileTransferManagerWidget::closeEvent(QCloseEvent* event) {
    // The manager ends the downloads and deletes the window; closing it here would leave the
    // manager with a window it still believes in.
    emit sig_releaseSelf();
    showMinimized();
    event->ignore();
}
