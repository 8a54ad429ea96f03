#include "tools/CropImageWidget.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QVBoxLayout>

#include "app/CommonUtils.h"
#include "app/UserPaths.h"
#include "tools/CropView.h"
#include "tools/DialogPrompts.h"

void CropImageForm::setupUi(QWidget* content) {
    if (content->objectName().isEmpty())
        content->setObjectName(QStringLiteral("cropImageWidget"));
    verticalLayout = new QVBoxLayout(content);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    frame = new QFrame(content);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setMinimumSize(382, 425);
    vLayout = new QVBoxLayout(frame);
    vLayout->setObjectName(QStringLiteral("vLayout"));
    vLayout->setContentsMargins(0, 0, 0, 0);
    verticalLayout->addWidget(frame);
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(6);
    // Clear of the window's right and bottom edges.
    row->setContentsMargins(0, 8, 12, 10);
    row->addStretch(1);
    okBtn = new QPushButton(QStringLiteral("确定"), content);
    okBtn->setObjectName(QStringLiteral("okBtn"));
    okBtn->setFixedSize(65, 28);
    row->addWidget(okBtn);
    verticalLayout->addLayout(row);
}

CropImageWidget::CropImageWidget(int width, int height, const QString& path, QWidget* parent)
    : ComWidget(parent), m_ui(new CropImageForm) {
    m_ui->setupUi(centralWidget());
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/cropimagewidget.qss")));
    resize(clampToScreen(454, 510));
    m_view = new CropView(width, height, QPixmap());
    if (!path.isEmpty()) {
        m_view->setPixmap(QPixmap(path));
        m_path = path;
    }
    connect(m_ui->okBtn, &QPushButton::clicked, this, &CropImageWidget::handleSelected);
    m_ui->vLayout->addWidget(m_view);
    setWinTitle(QStringLiteral("截取头像"));
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
}

CropImageWidget::~CropImageWidget() { delete m_ui; }

void CropImageWidget::openLocal() {
    const QString chosen = DialogPrompts::current().openFileName(
        this, tr("打开本地图片"), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
        tr("Images (*.png *.jpg)"));
    if (chosen.isEmpty())
        return;
    m_view->setPixmap(QPixmap(chosen));
    m_path = chosen;
}

void CropImageWidget::handleSelected() {
    if (m_path.isEmpty()) {
        emit selectedPhoto(QString());
        return;
    }
    // A file of our own in the user's temporary folder: another program cannot have placed a
    // file or a link under a name we would choose.
    const QString folder = userTempDir();
    QDir().mkpath(folder);
    QTemporaryFile out(QDir(folder).filePath(QStringLiteral("XXXXXX-") + QFileInfo(m_path).fileName()));
    out.setAutoRemove(false);
    QString written;
    if (out.open()) {
        written = out.fileName();
        out.close();
        if (!m_view->saveCropped(written, QSize(100, 100))) {
            QFile::remove(written);
            written.clear();
        }
    }
    if (written.isEmpty())
        DialogPrompts::show(DialogPrompts::OkBox, this, QStringLiteral("提示"),
                            QStringLiteral("头像保存失败：图片无法读取或写入。"));
    emit selectedPhoto(written);
}

void CropImageWidget::closeEvent(QCloseEvent* event) {
    emit selectedPhoto(QString());
    QWidget::closeEvent(event);
}
