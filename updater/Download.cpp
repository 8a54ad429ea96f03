#include "updater/Download.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include "ui_Download.h"
#include "updater/ConfigXml.h"
#include "updater/PackageInstaller.h"
#include "updater/UpdMessageBox.h"

namespace upd {

void downloadProgressCallback(qint64 received, qint64 total, void* window) {
    if (window)
        static_cast<Download*>(window)->setProgress(received, total);
}

void downloadFinishedCallback(const ActFileDownloadRsp& rsp, void* window) {
    if (window)
        static_cast<Download*>(window)->finished(rsp);
}

namespace {

QString documentsFolder() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

} // namespace

Download::Download(const UpdatePatchInfo& patch, const UpdateManifest& manifest, QWidget* parent)
    : ComWidget(parent), m_ui(new Ui::Download) {
    m_ui->setupUi(centralWidget());
    QMetaObject::connectSlotsByName(this);
    setFixedContentSize(400, 200);
    hideMaxButton();
    setStyleSheet(readTextFile(QStringLiteral(":/qss/update.qss")));
    setTitle(QStringLiteral("软件下载"));
    m_ui->stackedWidget->setCurrentWidget(m_ui->downloadRequest_page);
    m_patch = patch;
    m_manifest = manifest;
    m_packageUrl = patch.url;
    // With a signed description the saved name is the signed one, never one from the address.
    m_packageName = isSignedPackage() ? manifest.file : QFileInfo(QUrl(patch.url).path()).fileName();
    m_ui->startDownload_pushBtn->setEnabled(false);
    m_ui->pathEdit_lineEdit->setText(documentsFolder() + QLatin1Char('/') + m_packageName);
    m_action.setProgressCallback(&downloadProgressCallback);
    m_action.setFinishedCallback(&downloadFinishedCallback);
    m_action.setUserData(this);
}

Download::~Download() {
    m_action.setFinishedCallback(nullptr);
    m_action.setProgressCallback(nullptr);
    delete m_ui;
}

void Download::on_pathEdit_lineEdit_textChanged(const QString& text) {
    const QFileInfo info(text);
    QString message;
    const QString wanted = QFileInfo(m_packageName).suffix();
    if (info.path().isEmpty() || info.fileName().isEmpty())
        message = QStringLiteral("路径不合法，请重新输入！");
    else if (!QFileInfo(info.path()).isDir())
        message = QStringLiteral("保存路径不存在，请重新输入！");
    else if (info.suffix() != wanted)
        message = QStringLiteral("文件格式错误，应当保存为") + QLatin1Char('"') + wanted + QLatin1Char('"') +
                  QStringLiteral("格式，请重新输入！");
    m_ui->pathErrorPrompt_label->setText(message);
    m_ui->startDownload_pushBtn->setEnabled(message.isEmpty());
}

void Download::on_pathEdit_pushBtn_clicked() {
    const QFileInfo info(m_ui->pathEdit_lineEdit->text());
    const QString folder = QFileInfo(info.path()).isDir() ? info.path() : documentsFolder();
    const QString name = info.fileName().isEmpty() ? m_packageName : info.fileName();
    const QString chosen =
        QFileDialog::getSaveFileName(this, QStringLiteral("选择保存路径"), folder + QLatin1Char('/') + name,
                                     QStringLiteral("所有文件 (*.*)"));
    if (!chosen.isEmpty())
        m_ui->pathEdit_lineEdit->setText(chosen);
}

void Download::on_startDownload_pushBtn_clicked() {
    setTitle(QStringLiteral("安装包下载"));
    ActFileDownloadReq req;
    req.url = m_packageUrl;
    req.savePath = m_ui->pathEdit_lineEdit->text();
    req.overwrite = true;
    req.renameIfExists = false;
    req.size = m_manifest.size;
    req.sha256 = m_manifest.sha256;
    if (!isSignedPackage())
        req.md5 = m_patch.md5;
    m_action.setReq(req);
    QString error;
    if (m_action.download(&error))
        m_ui->stackedWidget->setCurrentWidget(m_ui->downloading_page);
    else
        execOkBox(this, QStringLiteral("安装包下载失败"), error);
}

void Download::on_cancel_pushBtn_clicked() { close(); }

void Download::on_download_prgBar_valueChanged(int value) {
    m_ui->prgValue_label->setText(QStringLiteral(" ") + QString::number(value) + QStringLiteral("%"));
}

void Download::on_dl_minipsuhBtn_clicked() { showMinimized(); }

void Download::closeEvent(QCloseEvent* event) {
    const int answer =
        askYesNoPlain(this, QStringLiteral("软件更新"),
                      QStringLiteral("您的应用必须更新才能使用，停止更新将会退出应用，是否停止更新？"));
    if (answer != 1) {
        event->ignore();
        return;
    }
    m_action.cancel();
    emit sigMainQuit();
    event->accept();
}

void Download::showRequestPage() { m_ui->stackedWidget->setCurrentWidget(m_ui->downloadRequest_page); }

void Download::setProgress(qint64 received, qint64 total) {
    if (total == 0)
        return;
    m_ui->download_prgBar->setValue(int(received * 100 / total));
}

void Download::finished(const ActFileDownloadRsp& rsp) {
    if (rsp.cancelled)
        return;
    if (!rsp.isSucced) {
        showRequestPage();
        execOkBox(this, QStringLiteral("安装包下载失败"), rsp.msg);
        emit sigMainQuit();
        return;
    }
    if (!isSignedPackage()) {
        // The MD5 matched: the file is the installer.
        if (!PackageInstaller::startPackage(rsp.path)) {
            showRequestPage();
            execOkBox(this, QStringLiteral("安装包运行失败"), QStringLiteral("安装包运行失败"));
        }
        emit sigMainQuit();
        return;
    }
    QString message;
    switch (PackageInstaller::install(rsp.path, m_manifest, &message)) {
    case PackageInstaller::Installed:
    case PackageInstaller::Kept:
        execOkBox(this, QStringLiteral("软件升级"), message);
        break;
    case PackageInstaller::Started:
        break;
    case PackageInstaller::Failed:
        showRequestPage();
        execOkBox(this,
                  message == QLatin1String("安装包运行失败") ? message : QStringLiteral("安装包安装失败"),
                  message);
        break;
    }
    emit sigMainQuit();
}

} // namespace upd
