#include "transfer/documentFileUploadManager.h"

#include "app/CommonUtils.h"
#include "transfer/UploadListPrompts.h"
#include "transfer/documentFileUploadCell.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QFileInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>

documentFileUploadManager::documentFileUploadManager(QWidget* parent) : DocUploadWindow(parent) {
    buildForm();
    setTitle(tr("上传附件"));
    m_allCancel->setEnabled(false);
    const QString sheet = readTextFile(QStringLiteral(":/qss/qss/docucenter.qss"));
    resize(clampToScreen(580, 450));
    setStyleSheet(sheet);
}

documentFileUploadManager::~documentFileUploadManager() = default;

void documentFileUploadManager::buildForm() {
    QWidget* central = centralWidget();
    central->setObjectName(QStringLiteral("documentFileUploadManager"));
    auto* outer = new QVBoxLayout(central);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(12, 20, 12, 9);
    auto* top = new QHBoxLayout;
    top->setObjectName(QStringLiteral("horizontalLayout"));
    top->setContentsMargins(0, 0, 12, 0);
    top->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_allCancel = new QPushButton(tr("全部取消"), central);
    m_allCancel->setObjectName(QStringLiteral("AllCancelBtn"));
    m_allCancel->setCursor(Qt::PointingHandCursor);
    top->addWidget(m_allCancel);
    outer->addLayout(top, 1);
    auto* list = new QVBoxLayout;
    list->setObjectName(QStringLiteral("verticalLayout_2"));
    auto* scroll = new QScrollArea(central);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto* column = new QVBoxLayout(contents);
    column->setObjectName(QStringLiteral("verticalLayout_3"));
    column->setContentsMargins(0, 0, 0, 0);
    m_cellLayout = new QVBoxLayout;
    m_cellLayout->setObjectName(QStringLiteral("cellVerticalLayout"));
    column->addLayout(m_cellLayout);
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    scroll->setWidget(contents);
    list->addWidget(scroll);
    outer->addLayout(list, 12);
    connect(m_allCancel, &QPushButton::clicked, this, &documentFileUploadManager::on_AllCancelBtn_clicked);
}

QString documentFileUploadManager::formatFileSize(qint64 size) {
    if (size < 1024)
        return QString::number(size) + QStringLiteral("B");
    if (size < 1048576)
        return QString::number(size / 1024) + QStringLiteral("KB");
    if (size < 1073741824)
        return QString::number(size / 1048576) + QStringLiteral("MB");
    if (size < 1099511627776LL)
        return QString::number(size / 1073741824) + QStringLiteral("GB");
    return QString();
}

QString documentFileUploadManager::typeIcon(const QString& path) {
    const QString s = QFileInfo(path).suffix().toLower();
    auto in = [&s](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (s == QLatin1String(n))
                return true;
        return false;
    };
    if (in({"mp3", "wma"}))
        return QStringLiteral(":/public/audiotypeico.png");
    if (in({"mp4", "avi", "flv", "wmv"}))
        return QStringLiteral(":/public/videotypeico.png");
    if (in({"pdf"}))
        return QStringLiteral(":/public/pdftypeico.png");
    if (in({"doc", "docx"}))
        return QStringLiteral(":/public/doctypeico.png");
    if (in({"xls"}))
        return QStringLiteral(":/public/exceltypeico.png");
    if (in({"txt", "rtf", "plist"}))
        return QStringLiteral(":/public/txttypeico.png");
    if (in({"torrent"}))
        return QStringLiteral(":/public/torrenttypeico.png");
    if (in({"ppt", "pptx"}))
        return QStringLiteral(":/public/ppttypeico.png");
    if (in({"exe", "dmg"}))
        return QStringLiteral(":/public/apptypeico.png");
    if (in({"jpg", "png", "jpeg", "bmp"}))
        return QStringLiteral(":/public/imgtypeico.png");
    if (in({"rar", "zip", "gz", "bz2"}))
        return QStringLiteral(":/public/compressedfiletypeico.png");
    return QStringLiteral(":/public/commonfiletypeico.png");
}

void documentFileUploadManager::setTitle(const QString& title) {
    m_title = title;
    setWinTitle(title);
    setWindowTitle(title);
}

int documentFileUploadManager::uploadingCount() const {
    int n = 0;
    for (const documentFileUploadCell* row : m_rows)
        n += row->isUploading() ? 1 : 0;
    return n;
}

void documentFileUploadManager::showState() {
    const int running = uploadingCount();
    if (running > 0) {
        setTitle(tr("正在上传") + QString::number(running) + tr("项内容"));
        m_allCancel->setEnabled(true);
    } else {
        setTitle(tr("上传附件"));
        m_allCancel->setEnabled(false);
    }
}

void documentFileUploadManager::uploadFiles(const QStringList& files, const QString& url) {
    QStringList accepted;
    int refused = 0;
    for (const QString& file : files) {
        const qint64 size = QFileInfo(file).size();
        if (size == 0 || size > kDocumentBound)
            ++refused;
        else
            accepted << file;
    }
    if (refused > 0)
        UploadListPrompts::current().notice(
            this, tr("文件过大或为空"),
            QString::number(refused) + tr("个文件添加失败！目前暂时不提供空文件和40M以上大文件的提交。"));
    for (const QString& file : accepted) {
        auto* row = new documentFileUploadCell(file, m_nextId);
        m_cellLayout->addWidget(row);
        connect(row, &documentFileUploadCell::sigCancelUpload, this,
                &documentFileUploadManager::handleCancelUpload);
        connect(row, &documentFileUploadCell::sigUploadFinished, this,
                &documentFileUploadManager::handleUploadFinished);
        m_rows.insert(m_nextId, row);
        ++m_nextId;
        row->startUpload(url);
    }
    showState();
}

void documentFileUploadManager::handleCancelUpload() {
    auto* row = qobject_cast<documentFileUploadCell*>(sender());
    if (row && m_rows.value(row->id()) == row) {
        m_rows.remove(row->id());
        m_cellLayout->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    const int running = uploadingCount();
    showState();
    if (running == 0 && !m_rows.isEmpty())
        emit allUploadFinished(true);
}

void documentFileUploadManager::handleUploadFinished(bool isSuccess) {
    showState();
    if (uploadingCount() == 0)
        emit allUploadFinished(isSuccess);
}

void documentFileUploadManager::collectUploadedFiles() {
    m_uploaded.clear();
    for (const documentFileUploadCell* row : qAsConst(m_rows))
        if (!row->fileId().isEmpty())
            m_uploaded.insert(row->fileId(), row->localPath());
}

void documentFileUploadManager::cancelAllUploads() {
    QList<documentFileUploadCell*> running;
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        documentFileUploadCell* row = it.value();
        if (row->isUploading()) {
            running << row;
            ++it;
        } else {
            m_cellLayout->removeWidget(row);
            row->hide();
            row->deleteLater();
            it = m_rows.erase(it);
        }
    }
    for (documentFileUploadCell* row : running)
        row->cancelUpload();
}

void documentFileUploadManager::on_AllCancelBtn_clicked() {
    if (uploadingCount() == 0)
        return;
    if (!UploadListPrompts::current().askYesNo(tr("关闭提示"), tr("确认取消全部正在上传的文件?")))
        return;
    collectUploadedFiles();
    cancelAllUploads();
    emit allUploadFinished(false);
    m_allCancel->setEnabled(false);
    setTitle(tr("上传附件"));
}

void documentFileUploadManager::closeEvent(QCloseEvent* event) {
    if (isMinimized())
        showNormal();
    else
        show();
    activateWindow();
    raise();
    if (uploadingCount() > 0) {
        if (!UploadListPrompts::current().askYesNo(tr("关闭提示"), tr("现在还有文件上传中，确认关闭?"))) {
            event->ignore();
            return;
        }
        collectUploadedFiles();
        cancelAllUploads();
        emit allUploadFinished(false);
    } else {
        collectUploadedFiles();
        cancelAllUploads();
    }
    emit closeWidget();
    DocUploadWindow::closeEvent(event);
}
