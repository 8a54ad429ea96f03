#include "transfer/documentFileUploadCell.h"

#include "app/CommonUtils.h"
#include "transfer/ActFileUpload.h"
#include "transfer/documentFileUploadManager.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>

documentFileUploadCell::documentFileUploadCell(const QString& localPath, int id, QWidget* parent)
    : QWidget(parent) {
    buildForm();
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/docucenter.qss")));
    setFileInfo(QString(), localPath, id);
}

documentFileUploadCell::documentFileUploadCell(const QString& fileId, const QString& localPath, int id,
                                               QWidget* parent)
    : QWidget(parent) {
    buildForm();
    setFileInfo(fileId, localPath, id);
}

documentFileUploadCell::~documentFileUploadCell() {
    if (m_upload) {
        m_upload->cancel();
        m_upload->deleteLater();
    }
}

void documentFileUploadCell::buildForm() {
    setObjectName(QStringLiteral("documentFileUploadCell"));
    resize(584, 32);
    setMinimumHeight(30);
    setMaximumHeight(32);
    auto* row = new QHBoxLayout(this);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(10);
    row->setContentsMargins(9, 3, 9, 0);
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("fileTypeIco"));
    m_icon->setFixedWidth(20);
    m_icon->setAlignment(Qt::AlignVCenter);
    row->addWidget(m_icon);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("fileName"));
    m_name->setFixedWidth(130);
    row->addWidget(m_name);
    m_size = new QLabel(this);
    m_size->setObjectName(QStringLiteral("currentFileSize"));
    m_size->setFixedWidth(100);
    row->addWidget(m_size);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("uploadProgressBar"));
    m_progress->setFixedSize(130, 5);
    m_progress->setTextVisible(false);
    row->addWidget(m_progress);
    m_success = new QLabel(tr("已上传"), this);
    m_success->setObjectName(QStringLiteral("uploadSuccessLabel"));
    m_success->setFixedWidth(60);
    row->addWidget(m_success);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_cancel = new QPushButton(tr("取消"), this);
    m_cancel->setObjectName(QStringLiteral("cancelBtn"));
    m_cancel->setFixedHeight(20);
    m_cancel->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_cancel);
    connect(m_cancel, &QPushButton::clicked, this, &documentFileUploadCell::on_cancelBtn_clicked);
}

void documentFileUploadCell::setFileInfo(const QString& fileId, const QString& localPath, int id) {
    m_fileId = fileId;
    m_localPath = localPath;
    m_id = id;
    m_uploading = false;
    const QFileInfo info(localPath);
    m_iconPath = documentFileUploadManager::typeIcon(localPath);
    m_icon->setPixmap(QPixmap(m_iconPath));
    m_totalText = documentFileUploadManager::formatFileSize(info.size());
    m_name->setText(QFontMetrics(m_name->font()).elidedText(info.fileName(), Qt::ElideRight, 120));
    m_name->setToolTip(info.fileName());
    m_size->setText(QStringLiteral("0/") + m_totalText);
    m_progress->setValue(0);
    m_success->hide();
}

QString documentFileUploadCell::sizeText() const { return m_size->text(); }

void documentFileUploadCell::startUpload(const QString& url) {
    if (!m_upload)
        m_upload = new ActFileUpload;
    m_uploading = true;
    m_upload->startAsync(m_localPath, &documentFileUploadCell::uploadProgress,
                         &documentFileUploadCell::uploadFinished, this, 1, url);
}

void documentFileUploadCell::cancelUpload() {
    if (!m_uploading || !m_upload)
        return;
    m_uploading = false;
    m_upload->cancel();
    emit sigCancelUpload();
}

void documentFileUploadCell::on_cancelBtn_clicked() { cancelUpload(); }

void documentFileUploadCell::setProgress(int value) { m_progress->setValue(value); }
void documentFileUploadCell::setProgressVisible(bool visible) { m_progress->setVisible(visible); }
void documentFileUploadCell::setSuccessVisible(bool visible) { m_success->setVisible(visible); }
void documentFileUploadCell::setCancelVisible(bool visible) { m_cancel->setVisible(visible); }

void documentFileUploadCell::uploadProgress(qint64 done, qint64 total, void* context) {
    if (context)
        static_cast<documentFileUploadCell*>(context)->onProgress(done, total);
}

void documentFileUploadCell::uploadFinished(const ActFileUploadRsp& rsp, void* context) {
    if (context)
        static_cast<documentFileUploadCell*>(context)->onFinished(rsp);
}

void documentFileUploadCell::onProgress(qint64 done, qint64 total) {
    if (total > 0)
        m_progress->setValue(int(qBound<qint64>(0, done * 100 / total, 100)));
    m_size->setText(documentFileUploadManager::formatFileSize(done) + QLatin1Char('/') +
                    documentFileUploadManager::formatFileSize(total));
}

void documentFileUploadCell::onFinished(const ActFileUploadRsp& rsp) {
    m_uploading = false;
    if (rsp.error != 0) {
        emit sigUploadFinished(false);
        return;
    }
    m_fileId = rsp.uuid;
    m_progress->hide();
    m_cancel->hide();
    m_success->show();
    m_size->setText(m_totalText);
    emit sigUploadFinished(true);
}
