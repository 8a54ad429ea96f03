#include "transfer/UploadAttachmentCell.h"

#include "app/CommonTypes.h"
#include "transfer/ActFileUpload.h"
#include "transfer/AttachmentOpener.h"
#include "transfer/UploadListPrompts.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>

UploadAttachmentCell::UploadAttachmentCell(const AttachItemInfo& info, int id, bool large,
                                           AttachmentOpener* opener, QWidget* parent)
    : QWidget(parent), m_opener(opener), m_large(large) {
    buildForm();
    setAttachInfo(info, id);
}

UploadAttachmentCell::~UploadAttachmentCell() {
    // A completion must never reach a row that is gone.
    if (m_upload) {
        m_upload->cancel();
        m_upload->deleteLater();
    }
}

void UploadAttachmentCell::buildForm() {
    setObjectName(QStringLiteral("UploadAttachmentCell"));
    setFixedSize(460, 30);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout_2"));
    row->setSpacing(6);
    outer->addLayout(row);
    m_imageLabel = new QLabel(this);
    m_imageLabel->setObjectName(QStringLiteral("imageLabel"));
    m_imageLabel->setFixedSize(20, 20);
    m_imageLabel->setScaledContents(true);
    m_imageLabel->setPixmap(QPixmap(QStringLiteral(":/task/addAttach.png")));
    row->addWidget(m_imageLabel);
    auto* column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout"));
    m_fileNameLabel = new QPushButton(this);
    m_fileNameLabel->setObjectName(QStringLiteral("fileNameLabel"));
    m_fileNameLabel->setFlat(true);
    m_fileNameLabel->setMinimumHeight(25);
    m_fileNameLabel->setCursor(Qt::PointingHandCursor);
    column->addWidget(m_fileNameLabel);
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setFixedHeight(5);
    m_progressBar->setTextVisible(false);
    m_progressBar->setValue(0);
    column->addWidget(m_progressBar);
    row->addLayout(column);
    m_deleteButton = new QPushButton(tr("删除"), this);
    m_deleteButton->setObjectName(QStringLiteral("deleteButton"));
    m_deleteButton->setFlat(true);
    m_deleteButton->setFixedWidth(40);
    m_deleteButton->setCursor(Qt::PointingHandCursor);
    QFont yahei = m_deleteButton->font();
    yahei.setFamily(QStringLiteral("Microsoft YaHei"));
    m_deleteButton->setFont(yahei);
    row->addWidget(m_deleteButton);
    m_retryButton = new QPushButton(tr("重新上传"), this);
    m_retryButton->setObjectName(QStringLiteral("button_retry"));
    m_retryButton->setFlat(true);
    m_retryButton->setFixedWidth(50);
    m_retryButton->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_retryButton);
    connect(m_deleteButton, &QPushButton::clicked, this, &UploadAttachmentCell::on_deleteButton_clicked);
    connect(m_fileNameLabel, &QPushButton::clicked, this, &UploadAttachmentCell::on_fileNameLabel_clicked);
    connect(m_retryButton, &QPushButton::clicked, this, &UploadAttachmentCell::on_button_retry_clicked);
}

QString UploadAttachmentCell::sizeText(const QString& name, qint64 size) {
    QString amount;
    if (size < 1024)
        amount = QString::number(size) + QLatin1Char('B');
    else if (size < 1048576)
        amount = QString::number(size / 1024) + QLatin1Char('K');
    else if (size < 1073741824)
        amount = QString::number(size / 1048576) + QLatin1Char('M');
    else
        amount = QString::number(size / 1073741824) + QLatin1Char('G');
    return name + QStringLiteral(" (") + amount + QLatin1Char(')');
}

void UploadAttachmentCell::setAttachInfo(const AttachItemInfo& info, int id) {
    m_info = info;
    m_id = id;
    m_uploading = false;
    const QString text = sizeText(info.name, info.fileSize);
    m_fileNameLabel->setText(QFontMetrics(QApplication::font()).elidedText(text, Qt::ElideMiddle, 300));
    m_fileNameLabel->setToolTip(text);
    m_progressBar->setValue(0);
    m_retryButton->hide();
}

void UploadAttachmentCell::startUpload() {
    if (m_upload) {
        m_upload->cancel();
        m_upload->deleteLater();
    }
    m_upload = new ActFileUpload;
    m_uploading = true;
    m_fileNameLabel->setEnabled(false);
    m_fileNameLabel->setCursor(Qt::ArrowCursor);
    m_upload->startAsync(m_info.localPath, &UploadAttachmentCell::uploadProgress,
                         &UploadAttachmentCell::uploadFinished, this, m_large ? 0 : 1, QString());
}

void UploadAttachmentCell::cancelUpload() {
    if (m_uploading && m_upload)
        m_upload->cancel();
    m_uploading = false;
}

void UploadAttachmentCell::setProgress(int value) { m_progressBar->setValue(value); }

void UploadAttachmentCell::setProgressVisible(bool visible) { m_progressBar->setVisible(visible); }

void UploadAttachmentCell::uploadProgress(qint64 done, qint64 total, void* context) {
    if (context)
        static_cast<UploadAttachmentCell*>(context)->onProgress(done, total);
}

void UploadAttachmentCell::uploadFinished(const ActFileUploadRsp& rsp, void* context) {
    if (context)
        static_cast<UploadAttachmentCell*>(context)->onFinished(rsp);
}

void UploadAttachmentCell::onProgress(qint64 done, qint64 total) {
    // A report without a total says nothing about the share.
    if (total > 0)
        m_progressBar->setValue(int(qBound<qint64>(0, done * 100 / total, 100)));
}

void UploadAttachmentCell::onFinished(const ActFileUploadRsp& rsp) {
    m_uploading = false;
    m_fileNameLabel->setEnabled(true);
    m_fileNameLabel->setCursor(Qt::PointingHandCursor);
    if (rsp.error != 0) {
        m_retryButton->show();
        m_deleteButton->hide();
        m_progressBar->hide();
        emit actionFinished(false);
        return;
    }
    m_info.id = rsp.uuid;
    m_info.path = rsp.url;
    m_info.time = rsp.time;
    m_progressBar->hide();
    emit actionFinished(true);
}

void UploadAttachmentCell::on_deleteButton_clicked() {
    if (UploadListPrompts::current().askDefaultFirst(tr("提示"), tr("即将删除所选附件。"), tr("删除"),
                                                     tr("取消")) != 1)
        return;
    cancelUpload();
    emit deleteBtnPressed();
}

void UploadAttachmentCell::on_fileNameLabel_clicked() {
    UploadListPrompts& prompts = UploadListPrompts::current();
    if (!m_info.localPath.isEmpty()) {
        if (QFileInfo::exists(m_info.localPath))
            prompts.openUrl(QUrl::fromLocalFile(m_info.localPath));
        else
            prompts.notice(this, tr("提示"), tr("文件不存在"));
        return;
    }
    if (!m_info.path.isEmpty() && m_opener)
        m_opener->openAttachment(m_info.path, m_info.id, m_info.name, m_info.fileSize,
                                 FILE_DOWN_FROM_WORK_PAGE);
}

void UploadAttachmentCell::on_button_retry_clicked() {
    emit retryButnClicked();
    m_progressBar->setValue(0);
    m_progressBar->show();
    m_retryButton->hide();
    m_deleteButton->show();
    startUpload();
}
