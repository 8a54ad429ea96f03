/*
 * Builds the line's widgets and ties one upload to them. startUpload, run at construction and on
 * each retry, passes `this` as the context of two static callbacks, which move the bar or settle
 * the state. Success hides the pages and keeps the file id, failure shows the retry page, and
 * removal is left to whoever receives the deleted signal.
 */
#include "task/dialogs/AttachItem.h"

#include "ui/frame/MessageBoxes.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>

// Uses the largest unit that fits, in steps of 1024: 1536 gives "1.50KB" and 1023 stays "1023B".
// Rounding comes after the unit is chosen, so 1048575, one byte short of a megabyte, reads
// "1024.00KB".
QString AttachItem::sizeText(qint64 n) {
    constexpr qint64 kKb = 1024, kMb = kKb * 1024, kGb = kMb * 1024;
    if (n >= kGb)
        return QString::number(double(n) / kGb, 'f', 2) + QStringLiteral("GB");
    if (n >= kMb)
        return QString::number(double(n) / kMb, 'f', 2) + QStringLiteral("MB");
    if (n >= kKb)
        return QString::number(double(n) / kKb, 'f', 2) + QStringLiteral("KB");
    return QString::number(n) + QStringLiteral("B");
}

AttachItem::AttachItem(const QString& filePath, QWidget* parent) : QWidget(parent), m_filePath(filePath) {
    setFixedHeight(20);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(this);
    icon->setPixmap(QPixmap(QStringLiteral(":/task/addAttach.jpg")));
    layout->addWidget(icon);
    const QFileInfo info(filePath);
    m_name = new QLabel(info.fileName() + QLatin1Char('(') + sizeText(info.size()) + QLatin1Char(')'), this);
    layout->addWidget(m_name);

    // The order of adding fixes the page numbers used elsewhere: 0 waiting, 1 progress, 2 failed
    // with the retry button.
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(new QLabel(QStringLiteral("等待上传"), m_pages));
    m_progress = new QProgressBar(m_pages);
    m_progress->setFixedWidth(100);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_pages->addWidget(m_progress);
    auto* failed = new QWidget(m_pages);
    auto* failedRow = new QHBoxLayout(failed);
    failedRow->setContentsMargins(0, 0, 0, 0);
    failedRow->addWidget(new QLabel(QStringLiteral("上传失败"), failed));
    auto* retry = new QPushButton(QStringLiteral("重试"), failed);
    retry->setCursor(Qt::PointingHandCursor);
    connect(retry, &QPushButton::clicked, this, &AttachItem::retryClicked);
    failedRow->addWidget(retry);
    m_pages->addWidget(failed);
    layout->addWidget(m_pages);

    auto* remove = new QPushButton(QStringLiteral("删除"), this);
    remove->setCursor(Qt::PointingHandCursor);
    connect(remove, &QPushButton::clicked, this, &AttachItem::delAttachClicked);
    layout->addWidget(remove);
    // Comes last because it switches m_pages and its callbacks write to m_progress, so both must
    // exist by now.
    startUpload();
}

QString AttachItem::nameText() const { return m_name->text(); }

void AttachItem::startUpload() {
    m_pages->show();
    m_pages->setCurrentIndex(1);
    m_state = Uploading;
    m_upload.startAsync(m_filePath, &AttachItem::onProgress, &AttachItem::onFinished, this, 1, QString());
}

void AttachItem::onProgress(qint64 done, qint64 total, void* context) {
    if (!context)
        return;
    auto* self = static_cast<AttachItem*>(context);
    // Sizes are 64-bit but the bar takes int, so both values are capped at INT_MAX before the
    // cast. A total of 0 makes the range 0 to 0, which Qt draws as a busy indicator.
    self->m_progress->setMaximum(int(qMin<qint64>(total, INT_MAX)));
    self->m_progress->setValue(int(qMin<qint64>(done, INT_MAX)));
}

void AttachItem::onFinished(const ActFileUploadRsp& rsp, void* context) {
    if (!context)
        return;
    auto* self = static_cast<AttachItem*>(context);
    if (rsp.error != 0) {
        self->m_pages->setCurrentIndex(2);
        self->m_state = Failed;
        // Not modal: the upload's callback must not wait inside a box of its own.
        showOkBox(self, QStringLiteral("文件上传失败"), self->m_filePath + QLatin1Char('\n') + rsp.msg, 1);
        return;
    }
    // The id is stored before the state becomes Uploaded, since AttachBox reads fileId() from
    // lines in that state.
    self->m_fileId = rsp.uuid;
    self->m_pages->hide();
    self->m_state = Uploaded;
}

void AttachItem::retryClicked(bool) { startUpload(); }

void AttachItem::delAttachClicked(bool) {
    // Only a running upload needs cancelling; a failed or finished one goes straight to the
    // signal.
    if (m_state == Uploading)
        m_upload.cancel();
    emit deleted(this);
}
