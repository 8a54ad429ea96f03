#include "transfer/UploadAttachmentWidget.h"

#include "app/CommonUtils.h"
#include "app/UserPaths.h"
#include "transfer/UploadAttachmentCell.h"
#include "transfer/UploadListPrompts.h"
#include "ui/frame/InteractionHelpers.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QStyle>

UploadAttachmentWidget::UploadAttachmentWidget(const QString& requestId, FileFilterE fileFilter, int maxCount,
                                               bool uploadNow, AttachmentOpener* opener, QWidget* parent)
    : AttachWindow(requestId, parent), m_opener(opener), m_maxCount(maxCount), m_uploadNow(uploadNow),
      m_fileFilter(fileFilter) {
    setUp();
}

UploadAttachmentWidget::UploadAttachmentWidget(const QList<AttachItemInfo>& attachList,
                                               const QString& requestId, FileFilterE fileFilter, int maxCount,
                                               bool uploadNow, AttachmentOpener* opener, QWidget* parent)
    : UploadAttachmentWidget(requestId, fileFilter, maxCount, uploadNow, opener, parent) {
    addAttachList(attachList);
}

UploadAttachmentWidget::UploadAttachmentWidget(const UploadAttachConfig& config, AttachmentOpener* opener,
                                               QWidget* parent)
    : AttachWindow(config.requestId, parent), m_opener(opener), m_maxCount(config.maxCount),
      m_mode(config.mode), m_uploadNow(config.uploadNow), m_fileFilter(config.fileFilter) {
    setUp();
    applyMode();
    addAttachList(config.attachList);
}

UploadAttachmentWidget::~UploadAttachmentWidget() { delete m_closeStyle; }

void UploadAttachmentWidget::buildForm() {
    QWidget* central = centralWidget();
    central->setObjectName(QStringLiteral("UploadAttachmentWidget"));
    auto* outer = new QVBoxLayout(central);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setContentsMargins(20, 10, 20, 9);
    auto* column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout"));
    outer->addLayout(column);

    m_pFilePromptLabel = new QLabel(central);
    m_pFilePromptLabel->setObjectName(QStringLiteral("m_pFilePromptLabel"));
    m_pFilePromptLabel->setFixedHeight(20);
    column->addWidget(m_pFilePromptLabel);

    auto* pick = new QHBoxLayout;
    pick->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_lineEdit = new QLineEdit(central);
    m_lineEdit->setObjectName(QStringLiteral("lineEdit"));
    m_lineEdit->setFixedHeight(35);
    QFont yahei = m_lineEdit->font();
    yahei.setFamily(QStringLiteral("Microsoft YaHei"));
    m_lineEdit->setFont(yahei);
    m_lineEdit->setPlaceholderText(tr("请选择所要添加的附件......"));
    pick->addWidget(m_lineEdit);
    pick->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    m_openFileButton = new QPushButton(tr("浏览"), central);
    m_openFileButton->setObjectName(QStringLiteral("openFileButton"));
    m_openFileButton->setFixedSize(70, 35);
    column->addLayout(pick);
    pick->addWidget(m_openFileButton);

    auto* gap = new QLabel(central);
    gap->setObjectName(QStringLiteral("label"));
    gap->setFixedHeight(20);
    column->addWidget(gap);

    m_failedLabel = new QLabel(tr("上传失败的附件："), central);
    m_failedLabel->setObjectName(QStringLiteral("label_upLoadFailed"));
    column->addWidget(m_failedLabel);
    m_failedArea = new QScrollArea(central);
    m_failedArea->setObjectName(QStringLiteral("scrollArea_upLoadFailed"));
    m_failedArea->setFrameShape(QFrame::NoFrame);
    m_failedArea->setWidgetResizable(true);
    m_failedArea->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    auto* failedContents = new QWidget;
    failedContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto* failedColumn = new QVBoxLayout(failedContents);
    failedColumn->setObjectName(QStringLiteral("verticalLayout_4"));
    m_failedLayout = new QVBoxLayout;
    m_failedLayout->setObjectName(QStringLiteral("layout_uploadfailed"));
    failedColumn->addLayout(m_failedLayout);
    m_failedArea->setWidget(failedContents);
    column->addWidget(m_failedArea);

    m_uploadingLabel = new QLabel(tr("已经添加的附件："), central);
    m_uploadingLabel->setObjectName(QStringLiteral("label_upLoading"));
    column->addWidget(m_uploadingLabel);
    m_uploadingArea = new QScrollArea(central);
    m_uploadingArea->setObjectName(QStringLiteral("scrollArea_upLoading"));
    m_uploadingArea->setFrameShape(QFrame::NoFrame);
    m_uploadingArea->setWidgetResizable(true);
    auto* uploadingContents = new QWidget;
    uploadingContents->setObjectName(QStringLiteral("scrollAreaWidgetContents_2"));
    auto* uploadingColumn = new QVBoxLayout(uploadingContents);
    uploadingColumn->setObjectName(QStringLiteral("verticalLayout_6"));
    m_uploadingLayout = new QVBoxLayout;
    m_uploadingLayout->setObjectName(QStringLiteral("layout_uploading"));
    uploadingColumn->addLayout(m_uploadingLayout);
    uploadingColumn->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_uploadingArea->setWidget(uploadingContents);
    column->addWidget(m_uploadingArea);

    auto* bottom = new QHBoxLayout;
    bottom->setObjectName(QStringLiteral("horizontalLayout_3"));
    bottom->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_closeButton = new QPushButton(tr("关闭"), central);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setFixedSize(70, 24);
    bottom->addWidget(m_closeButton);
    column->addLayout(bottom);

    connect(m_openFileButton, &QPushButton::clicked, this,
            &UploadAttachmentWidget::on_openFileButton_clicked);
    connect(m_closeButton, &QPushButton::clicked, this, &UploadAttachmentWidget::on_closeButton_clicked);
}

void UploadAttachmentWidget::setUp() {
    buildForm();
    setWinTitle(tr("添加附件"));
    setWindowTitle(tr("添加附件"));
    m_pFilePromptLabel->clear();
    m_failedLabel->hide();
    m_failedArea->hide();
    m_nextId = 0;
    const QString sheet = readTextFile(QStringLiteral(":/qss/qss/uploadattachment.qss"));
    resize(clampToScreen(550, 350));
    setStyleSheet(sheet);
    m_closeStyle = new ResultPbStyle(QList<QPushButton*>{m_closeButton});
}

void UploadAttachmentWidget::applyMode() {
    QString title = tr("添加附件");
    QString hint;
    if (m_mode == 0) {
        title = tr("添加普通附件");
        hint = tr("温馨提示：您可以发送50M以内的附件");
    } else if (m_mode == 1) {
        title = tr("添加超大附件");
        hint = tr("温馨提示：您可以发送1G以内的超大附件");
    }
    setWinTitle(title);
    setWindowTitle(title);
    m_pFilePromptLabel->setText(hint);
}

UploadAttachmentCell* UploadAttachmentWidget::addRow(const AttachItemInfo& info, bool large, bool chosen) {
    auto* row = new UploadAttachmentCell(info, m_nextId, large, m_opener);
    m_uploadingLayout->addWidget(row);
    connect(row, &UploadAttachmentCell::deleteBtnPressed, this, &UploadAttachmentWidget::handleDelete);
    if (chosen) {
        connect(row, &UploadAttachmentCell::actionFinished, this,
                &UploadAttachmentWidget::handleActionFinished);
        connect(row, &UploadAttachmentCell::retryButnClicked, this,
                &UploadAttachmentWidget::on_cellReTryBtnClicked);
    }
    m_rows.insert(m_nextId, row);
    ++m_nextId;
    return row;
}

void UploadAttachmentWidget::addAttachList(const QList<AttachItemInfo>& list) {
    for (const AttachItemInfo& info : list)
        addRow(info, false, false)->setProgressVisible(false);
}

bool UploadAttachmentWidget::hasRowFor(const QString& localPath) const {
    for (const UploadAttachmentCell* row : m_rows)
        if (row->attachInfo().localPath == localPath)
            return true;
    return false;
}

void UploadAttachmentWidget::showFolderOf(const QStringList& files) {
    if (files.size() < 2)
        return;
    m_folder = QDir::toNativeSeparators(QFileInfo(files.first()).absolutePath());
    m_lineEdit->setToolTip(m_folder);
    showFolder();
}

void UploadAttachmentWidget::showFolder() {
    if (m_folder.isEmpty())
        return;
    // The room the edit leaves its text: its text margins, its frame and its own side margins.
    const QMargins margins = m_lineEdit->textMargins();
    const int frame = m_lineEdit->hasFrame() ? m_lineEdit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth,
                                                                                nullptr, m_lineEdit)
                                             : 0;
    const int room = m_lineEdit->contentsRect().width() - margins.left() - margins.right() - 2 * frame - 4;
    m_lineEdit->setText(m_lineEdit->fontMetrics().elidedText(m_folder, Qt::ElideMiddle, room));
}

void UploadAttachmentWidget::resizeEvent(QResizeEvent* event) {
    AttachWindow::resizeEvent(event);
    // The edit has its new width once the layout has run, after this event.
    QMetaObject::invokeMethod(
        this, [this] { showFolder(); }, Qt::QueuedConnection);
}

int UploadAttachmentWidget::sortFiles(const QStringList& files, qint64 bound, QStringList& accepted) const {
    // A file already listed is skipped without a word; empty and too large ones are counted.
    int refused = 0;
    for (const QString& file : files) {
        if (hasRowFor(file) || accepted.contains(file))
            continue;
        const qint64 size = QFileInfo(file).size();
        if (size > bound || size == 0)
            ++refused;
        else
            accepted << file;
    }
    return refused;
}

void UploadAttachmentWidget::addFiles(const QStringList& files) {
    if (m_uploadNow)
        addLargeFiles(files);
    else
        addNormalFiles(files);
}

void UploadAttachmentWidget::on_openFileButton_clicked() {
    const QString filter =
        m_fileFilter == FileFilterImages ? tr("图片 (*.jpg;*.jpeg;*.png;)") : tr("All Files (*.*)");
    const QStringList files =
        UploadListPrompts::current().chooseFiles(tr("打开文件"), getOpenFilePath(), filter);
    if (files.isEmpty())
        return;
    setOpenFilePath(files.first());
    if (m_maxCount > 0 && m_maxCount < files.size() + m_rows.size()) {
        UploadListPrompts::current().notice(nullptr, tr("提示"),
                                            tr("附件个数限制：") + QString::number(m_maxCount) + tr("个"));
        return;
    }
    addFiles(files);
}

void UploadAttachmentWidget::addLargeFiles(const QStringList& files) {
    showFolderOf(files);
    QStringList accepted;
    const int refused = sortFiles(files, kLargeBound, accepted);
    if (refused > 0)
        UploadListPrompts::current().notice(
            this, tr("文件过大或为空"),
            QString::number(refused) + tr("个文件添加失败！目前暂时不提供空文件和1G以上大文件的提交。"));
    for (const QString& file : accepted) {
        AttachItemInfo info;
        info.name = QFileInfo(file).fileName();
        info.fileSize = QFileInfo(file).size();
        info.localPath = file;
        UploadAttachmentCell* row = addRow(info, m_mode == 1, true);
        row->startUpload();
    }
}

void UploadAttachmentWidget::addNormalFiles(const QStringList& files) {
    showFolderOf(files);
    QStringList accepted;
    const int refused = sortFiles(files, kListBound, accepted);
    UploadListPrompts& prompts = UploadListPrompts::current();
    if (refused > 0) {
        prompts.notice(this, tr("文件过大或为空"),
                       QString::number(refused) +
                           tr("个文件添加失败！目前暂时不提供空文件和50M以上大文件的提交。"));
        return;
    }
    qint64 total = 0;
    for (const UploadAttachmentCell* row : qAsConst(m_rows)) {
        const QString local = row->attachInfo().localPath;
        if (!local.isEmpty() && QFileInfo::exists(local))
            total += QFileInfo(local).size();
    }
    if (total > kListBound) {
        prompts.notice(this, tr("提示"), tr("上传文件总大小不能超过50M"));
        return;
    }
    bool someLeftOut = false;
    for (const QString& file : accepted) {
        const qint64 size = QFileInfo(file).size();
        if (total + size > kListBound) {
            someLeftOut = true;
            continue;
        }
        total += size;
        AttachItemInfo info;
        info.name = QFileInfo(file).fileName();
        info.fileSize = size;
        info.localPath = file;
        addRow(info, false, true)->setProgressVisible(false);
    }
    if (someLeftOut)
        prompts.notice(this, tr("提示"), tr("上传文件总大小不能超过50M"));
}

void UploadAttachmentWidget::handleDelete() {
    auto* row = qobject_cast<UploadAttachmentCell*>(sender());
    if (!row)
        return;
    if (m_rows.value(row->id()) == row)
        m_rows.remove(row->id());
    m_uploadingLayout->removeWidget(row);
    m_failedLayout->removeWidget(row);
    row->hide();
    row->deleteLater();
    updateFailedSection();
}

void UploadAttachmentWidget::handleActionFinished(bool isSuccess) {
    auto* row = qobject_cast<UploadAttachmentCell*>(sender());
    if (!isSuccess) {
        if (row)
            on_upLoadFailed(row);
        return;
    }
    if (!isUploading())
        emit allUploadFinished();
}

void UploadAttachmentWidget::updateFailedSection() {
    const bool any = m_failedLayout->count() > 0;
    m_failedLabel->setVisible(any);
    m_failedArea->setVisible(any);
    const QSizePolicy::Policy p =
        m_failedLayout->count() < 2 ? QSizePolicy::Preferred : QSizePolicy::Expanding;
    m_failedArea->setSizePolicy(p, p);
}

void UploadAttachmentWidget::on_upLoadFailed(UploadAttachmentCell* row) {
    m_uploadingLayout->removeWidget(row);
    m_failedLayout->addWidget(row);
    updateFailedSection();
}

void UploadAttachmentWidget::on_cellReTryBtnClicked() {
    auto* row = qobject_cast<UploadAttachmentCell*>(sender());
    if (!row)
        return;
    m_failedLayout->removeWidget(row);
    m_uploadingLayout->addWidget(row);
    QScrollBar* bar = m_uploadingArea->verticalScrollBar();
    bar->setValue(bar->maximum() + 100);
    updateFailedSection();
}

void UploadAttachmentWidget::on_closeButton_clicked() { close(); }

QList<UploadAttachmentCell*> UploadAttachmentWidget::rows() const { return m_rows.values(); }

bool UploadAttachmentWidget::isInFailedSection(const UploadAttachmentCell* row) const {
    return m_failedLayout->indexOf(const_cast<UploadAttachmentCell*>(row)) >= 0;
}

bool UploadAttachmentWidget::isUploading() const {
    for (const UploadAttachmentCell* row : m_rows)
        if (row->isUploading())
            return true;
    return false;
}

void UploadAttachmentWidget::releaseRows() {
    for (UploadAttachmentCell* row : qAsConst(m_rows)) {
        row->cancelUpload();
        delete row;
    }
    m_rows.clear();
}

void UploadAttachmentWidget::closeEvent(QCloseEvent* event) {
    if (isMinimized())
        showNormal();
    activateWindow();
    raise();
    if (isUploading() &&
        !UploadListPrompts::current().askYesNo(tr("关闭提示"), tr("现在还有文件上传中，确认关闭?"))) {
        event->ignore();
        return;
    }
    m_result.clear();
    for (const UploadAttachmentCell* row : qAsConst(m_rows)) {
        const AttachItemInfo info = row->attachInfo();
        if (!m_uploadNow || !info.id.isEmpty())
            m_result << info;
    }
    releaseRows();
    emit closeWidget();
    AttachWindow::closeEvent(event);
}

void UploadAttachmentWidget::getAttachList(QList<AttachItemInfo>& out) const { out = m_result; }

QList<AttachItemInfo> UploadAttachmentWidget::getAttachList() const { return m_result; }
