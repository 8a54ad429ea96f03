#include "tools/ChangeHeaderImage.h"

#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QStandardPaths>

#include "app/CommonHelpers.h"
#include "app/CommonUtils.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "storage/DBManager.h"
#include "storage/DBUsers.h"
#include "tools/ActionRelease.h"
#include "tools/CropImageWidget.h"
#include "tools/DialogPrompts.h"
#include "tools/HeadImageCache.h"
#include "transfer/ActFileDownload.h"
#include "ui/frame/InteractionHelpers.h"

namespace {
QPushButton* chiButton(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setCursor(Qt::PointingHandCursor);
    b->setFont(QFont(QStringLiteral("Microsoft YaHei")));
    return b;
}
} // namespace

void ChangeHeaderImageForm::setupUi(QWidget* content) {
    content->setObjectName(QStringLiteral("ChangeHeaderImage"));
    chi_border_widget = new QWidget(content);
    chi_border_widget->setObjectName(QStringLiteral("chi_border_widget"));
    chi_border_widget->setGeometry(0, 0, 520, 320);
    chi_if_showlabel = new QLabel(QStringLiteral("使用下列头像："), chi_border_widget);
    chi_if_showlabel->setObjectName(QStringLiteral("chi_if_showlabel"));
    chi_if_showlabel->setGeometry(20, 10, 200, 20);
    image_frame = new QFrame(chi_border_widget);
    image_frame->setObjectName(QStringLiteral("image_frame"));
    image_frame->setFrameShape(QFrame::StyledPanel);
    image_frame->setFrameShadow(QFrame::Raised);
    image_frame->setStyleSheet(QStringLiteral("QFrame#image_frame{border: 1px solid gray;}"));
    image_frame->setGeometry(20, 35, 282, 202);
    chi_if_currentimage_label = new QLabel(QStringLiteral("当前头像"), chi_border_widget);
    chi_if_currentimage_label->setObjectName(QStringLiteral("chi_if_currentimage_label"));
    chi_if_currentimage_label->setGeometry(340, 10, 120, 20);
    currentimage_border_frame = new QFrame(chi_border_widget);
    currentimage_border_frame->setObjectName(QStringLiteral("currentimage_border_frame"));
    currentimage_border_frame->setFrameShape(QFrame::StyledPanel);
    currentimage_border_frame->setFrameShadow(QFrame::Raised);
    currentimage_border_frame->setGeometry(340, 35, 124, 124);
    currentimage_show_pushButton = new QPushButton(currentimage_border_frame);
    currentimage_show_pushButton->setObjectName(QStringLiteral("currentimage_show_pushButton"));
    currentimage_show_pushButton->setGeometry(2, 2, 120, 120);
    chi_uploadpushButton = chiButton(chi_border_widget, "chi_uploadpushButton", QStringLiteral("本地上传"));
    chi_uploadpushButton->setGeometry(340, 170, 58, 26);
    chi_deletepushButton = chiButton(chi_border_widget, "chi_deletepushButton", QStringLiteral(" 删除头像"));
    chi_deletepushButton->setGeometry(406, 170, 58, 26);
    label = new QLabel(
        QStringLiteral(
            "<html><head/><body><p>多传几张自己的照片，<br>让同事们更快认识你！</p></body></html>"),
        chi_border_widget);
    label->setObjectName(QStringLiteral("label"));
    label->setEnabled(false);
    label->setGeometry(340, 200, 160, 40);
    chi_makesurepushButton = chiButton(chi_border_widget, "chi_makesurepushButton", QStringLiteral("确定"));
    chi_makesurepushButton->setGeometry(340, 270, 70, 26);
    chi_cancelpushButton = chiButton(chi_border_widget, "chi_cancelpushButton", QStringLiteral("取消"));
    chi_cancelpushButton->setGeometry(420, 270, 70, 26);
}

QString ChangeHeaderImage::normalStyle() {
    return QStringLiteral(
        "QPushButton { border-style: solid;border-width: 2px;border-radius: 5px;border-color: "
        "rgb(255,255,255);background-color: rgba(255,255,255,0);} QPushButton:hover {border-style: "
        "solid;border-radius: 5px;border-width: 2px; background-color: lightblue; border-color: lightblue;}");
}

QString ChangeHeaderImage::selectedStyle() {
    return QStringLiteral("QPushButton { border-style: solid;border-width: 2px;border-radius: "
                          "5px;border-color: rgb(134, 182, 251);}");
}

ChangeHeaderImage::ChangeHeaderImage(UserStoreSource& stores, IconDownloads* icons, QWidget* parent)
    : ComDialog(parent), m_ui(new ChangeHeaderImageForm), m_people(stores),
      m_userGet(QString(), m_people, icons) {
    m_ui->setupUi(centralWidget());
    connect(m_ui->chi_uploadpushButton, &QPushButton::clicked, this,
            &ChangeHeaderImage::on_chi_uploadpushButton_clicked);
    connect(m_ui->chi_deletepushButton, &QPushButton::clicked, this,
            &ChangeHeaderImage::on_chi_deletepushButton_clicked);
    connect(m_ui->chi_cancelpushButton, &QPushButton::clicked, this,
            &ChangeHeaderImage::on_chi_cancelpushButton_clicked);
    connect(m_ui->chi_makesurepushButton, &QPushButton::clicked, this,
            &ChangeHeaderImage::on_chi_makesurepushButton_clicked);
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/changeheaderimage.qss")));
    setMinVisible(false);
    setMaxVisible(false);
    setFixedSize(520, 350);
    setWinTitle(QStringLiteral("设置头像"));
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        connect(hub, &Qv_PublicSignal::sigUserInfoUpdate, this, &ChangeHeaderImage::on_UserInfoUpdate);
    m_container = new QWidget(m_ui->image_frame);
    m_scroll = new QScrollArea(m_ui->image_frame);
    m_scroll->setGeometry(0, 0, 280, 200);
    m_scroll->setMaximumSize(281, 201);
    m_scroll->setWidget(m_container);
    m_scroll->setBackgroundRole(QPalette::Base);
    m_container->setAutoFillBackground(true);
    m_scroll->setWidgetResizable(true);
    m_defaultImage = getUserSex() == 1 ? defaultWomanHead() : defaultManHead();
    m_emptyLabel = new QLabel(QStringLiteral("还没上传过头像哦！"), m_container);
    m_emptyLabel->setStyleSheet(QStringLiteral("border:0px; color: gray;"));
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    m_emptyLabel->setGeometry(0, 0, 278, 198);
    m_emptyLabel->hide();
    connect(&m_userGet, &ActUserGet::sigGetHttpResult, this, &ChangeHeaderImage::getUserInfo);
    connect(&m_history, &ActUserIcoGetAll::sigGetHttpResult, this, &ChangeHeaderImage::getusericoall);
    requestUserInfo();
    m_resultPbStyle = new ResultPbStyle(m_ui->chi_makesurepushButton, m_ui->chi_cancelpushButton, nullptr);
}

ChangeHeaderImage::~ChangeHeaderImage() {
    if (m_settings)
        m_settings->deleteLater();
    for (const QPointer<ActFileDownload>& d : qAsConst(m_downloads))
        releaseAction(d, this);
    releaseAction(m_set, this);
    releaseAction(m_upload, this);
    if (m_delete)
        m_delete->deleteLater();
    if (m_crop)
        m_crop->deleteLater();
    if (m_resultPbStyle)
        m_resultPbStyle->deleteLater();
    m_userGet.disconnect(this);
    m_history.disconnect(this);
    m_userGet.cancel();
    m_history.cancel();
    delete m_ui;
}

void ChangeHeaderImage::requestUserInfo() {
    m_userGet.setUserId(getUserId());
    m_userGet.start(2);
}

void ChangeHeaderImage::getUserInfo(ActUserGetRsp rsp) {
    if (!rsp.isSucced)
        return;
    if (!m_settings)
        m_settings = new QSettings(userFilePath(1), QSettings::IniFormat);
    const QString url = rsp.user.ico;
    const QString current =
        HeadImageCache::isUsableUrl(url) ? HeadImageCache::cachePath(url) : m_defaultImage;
    m_settings->setValue(QStringLiteral("currentheaderimageurl"), current);
    m_settings->sync();
    showCurrentImage();
    m_history.start();
}

void ChangeHeaderImage::showCurrentImage() {
    m_currentPath =
        m_settings ? m_settings->value(QStringLiteral("currentheaderimageurl"), m_defaultImage).toString()
                   : m_defaultImage;
    m_ui->currentimage_show_pushButton->setIcon(QIcon());
    m_ui->currentimage_show_pushButton->setStyleSheet(QStringLiteral("QPushButton {border-image: url(") +
                                                      m_currentPath + QStringLiteral(")}"));
}

void ChangeHeaderImage::getusericoall(ActUserIcoGetAllRsp rsp) {
    if (!rsp.isSucced) {
        DialogPrompts::show(DialogPrompts::OkBox, this, QStringLiteral("提示"),
                            QStringLiteral("获取历史图片失败"));
        return;
    }
    m_icons = rsp.icos;
    bool any = false;
    for (const ActUserIcoInfo& icon : qAsConst(m_icons))
        any = any || HeadImageCache::isUsableUrl(icon.url);
    m_emptyLabel->setVisible(!any);
    if (any)
        loadHistoryImages();
}

void ChangeHeaderImage::startDownload(const QString& url,
                                      void (ChangeHeaderImage::*done)(ActFileDownloadRsp)) {
    ActFileDownloadReq req;
    req.url = url;
    req.savePath = HeadImageCache::cachePath(url);
    req.overwrite = true;
    req.renameIfExists = true;
    auto* download = new ActFileDownload(req);
    connect(download, &ActFileDownload::sigFiledownloadFinish, this, done);
    m_downloads << download;
    download->start();
}

void ChangeHeaderImage::loadHistoryImages() {
    for (const ActUserIcoInfo& icon : qAsConst(m_icons)) {
        if (!HeadImageCache::isUsableUrl(icon.url))
            continue;
        const QString path = HeadImageCache::cachePath(icon.url);
        if (QFileInfo::exists(path))
            addImageEntry(path, true);
        else
            startDownload(icon.url, &ChangeHeaderImage::actFileDownloadFinishCallback);
    }
}

void ChangeHeaderImage::actFileDownloadFinishCallback(ActFileDownloadRsp rsp) {
    if (rsp.isCancel)
        return;
    if (rsp.isSucceed)
        addImageEntry(rsp.savePath, true);
    else
        DialogPrompts::show(DialogPrompts::CloseBox, this, QStringLiteral("提示"),
                            QStringLiteral("头像下载错误: ") + rsp.msg);
}

int ChangeHeaderImage::indexOf(QPushButton* button) const {
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).button == button)
            return i;
    return -1;
}

void ChangeHeaderImage::addImageEntry(const QString& path, bool fromServer) {
    if (QFileInfo(path).suffix().isEmpty())
        return;
    int existing = -1;
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).path == path)
            existing = i;
    QPushButton* button = nullptr;
    if (existing < 0) {
        const int k = m_count;
        button = new QPushButton(m_container);
        button->setFixedSize(80, 80);
        button->move((k % 3) * 86 + 5, (k / 3) * 86 + 5);
        button->setStyleSheet(normalStyle());
        button->setCursor(Qt::PointingHandCursor);
        const QPixmap thumb = QPixmap(path).scaled(76, 76, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        button->setIcon(QIcon(thumb));
        button->setIconSize(thumb.size());
        button->show();
        connect(button, &QPushButton::clicked, this, &ChangeHeaderImage::get_clicked);
        if (k % 3 == 0)
            m_container->setMinimumHeight((k / 3) * 86 + 96);
        m_count = k + 1;
        m_entries.append(Entry{button, path, fromServer});
    }
    if (fromServer || existing >= 0) {
        if (QPushButton* current = findCurrentEntry(m_currentPath)) {
            if (existing >= 0 && m_highlighted && m_highlighted != current)
                m_highlighted->setStyleSheet(normalStyle());
            current->setStyleSheet(selectedStyle());
            m_currentButton = current;
            m_selectedButton = current;
            m_highlighted = current;
            m_selected = indexOf(current);
            showCurrentImage();
            updateDeleteEnabled(current);
        }
    } else {
        if (m_highlighted)
            m_highlighted->setStyleSheet(normalStyle());
        button->setStyleSheet(selectedStyle());
        m_selectedButton = button;
        m_highlighted = button;
        m_selected = indexOf(button);
        updateDeleteEnabled(button);
    }
    m_emptyLabel->setVisible(m_entries.isEmpty());
}

QPushButton* ChangeHeaderImage::findCurrentEntry(const QString& path) const {
    const QString tail = path.section(QStringLiteral("personalimage"), 1, -1);
    for (const Entry& e : m_entries)
        if (e.path.contains(tail))
            return e.button;
    return nullptr;
}

void ChangeHeaderImage::updateDeleteEnabled(QPushButton* button) {
    m_ui->chi_deletepushButton->setEnabled(button != m_currentButton);
}

void ChangeHeaderImage::preview(const QString& path) {
    const QSize size = m_ui->currentimage_show_pushButton->size();
    const QPixmap p = QPixmap(path).scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_ui->currentimage_show_pushButton->setStyleSheet(QString());
    m_ui->currentimage_show_pushButton->setIcon(QIcon(p));
    m_ui->currentimage_show_pushButton->setIconSize(p.size());
}

void ChangeHeaderImage::get_clicked() {
    auto* button = qobject_cast<QPushButton*>(sender());
    m_selectedButton = button;
    m_selected = indexOf(button);
    if (m_selected < 0)
        return;
    preview(m_entries.at(m_selected).path);
    if (m_selectedButton != m_highlighted) {
        m_selectedButton->setStyleSheet(selectedStyle());
        if (m_highlighted)
            m_highlighted->setStyleSheet(normalStyle());
        m_highlighted = m_selectedButton;
    }
    updateDeleteEnabled(m_selectedButton);
}

void ChangeHeaderImage::on_chi_uploadpushButton_clicked() {
    const QString path = DialogPrompts::current().openFileName(
        this, tr("打开本地图片"), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
        tr("Images (*.png *.jpg)"));
    if (path.isEmpty())
        return;
    if (!m_crop) {
        m_crop = new CropImageWidget(450, 450, path, nullptr);
        connect(m_crop, &CropImageWidget::selectedPhoto, this, &ChangeHeaderImage::on_getSelectPhotoSig);
    }
    m_crop->show();
}

void ChangeHeaderImage::on_getSelectPhotoSig(QString path) {
    if (m_crop)
        m_crop->deleteLater();
    m_crop = nullptr;
    if (path.isEmpty())
        return;
    addImageEntry(path, false);
    preview(path);
}

void ChangeHeaderImage::setActionsEnabled(bool enabled) {
    for (QPushButton* b :
         {m_ui->chi_uploadpushButton, m_ui->chi_deletepushButton, m_ui->chi_makesurepushButton})
        b->setEnabled(enabled);
}

int ChangeHeaderImage::selectedServerIconId() const {
    if (m_selected < 0 || m_selected >= m_entries.size())
        return -1;
    const QString n = m_entries.at(m_selected).path.section(QStringLiteral("personalimage/"), 1, -1);
    for (const ActUserIcoInfo& icon : m_icons)
        if (HeadImageCache::isUsableUrl(icon.url) && HeadImageCache::cacheName(icon.url) == n) {
            bool ok = false;
            const int id = icon.id.toInt(&ok, 10);
            return ok ? id : -1;
        }
    return -1;
}

QString ChangeHeaderImage::selectedServerIconUrl() const {
    if (m_selected < 0 || m_selected >= m_entries.size())
        return QString();
    const QString n = m_entries.at(m_selected).path.section(QStringLiteral("personalimage/"), 1, -1);
    for (const ActUserIcoInfo& icon : m_icons)
        if (HeadImageCache::isUsableUrl(icon.url) && HeadImageCache::cacheName(icon.url) == n)
            return icon.url;
    return QString();
}

void ChangeHeaderImage::on_chi_makesurepushButton_clicked() {
    setActionsEnabled(false);
    if (m_selected < 0 || m_selected >= m_entries.size()) {
        setActionsEnabled(true);
        DialogPrompts::show(DialogPrompts::OneButtonBox, this, QStringLiteral("提示"),
                            QStringLiteral("选择头像错误"), QStringLiteral("确定"));
        closeSelf();
        return;
    }
    const Entry entry = m_entries.at(m_selected);
    if (!entry.fromServer) {
        if (m_upload)
            return;
        m_skip = true;
        m_upload = new ActUserUploadIco;
        m_upload->setIconPath(entry.path);
        connect(m_upload, &ActUserUploadIco::sigGetHttpResult, this,
                &ChangeHeaderImage::slotActUserUploadIcoRes);
        m_upload->start();
        return;
    }
    if (selectedServerIconId() == -1) {
        setActionsEnabled(true);
        DialogPrompts::show(DialogPrompts::OneButtonBox, this, QStringLiteral("提示"),
                            QStringLiteral("选择头像错误"), QStringLiteral("确定"));
        closeSelf();
        return;
    }
    if (m_set)
        return;
    const QString url = selectedServerIconUrl();
    if (url.isEmpty())
        return;
    m_skip = true;
    m_set = new ActUserUpdateIco;
    m_set->setIconUrl(url);
    connect(m_set, &ActUserUpdateIco::sigGetHttpResult, this, &ChangeHeaderImage::slotActUserUpdateIcoRes);
    m_set->start();
}

void ChangeHeaderImage::slotActUserUploadIcoRes(ActUserUploadIcoRsp rsp) {
    if (!rsp.isSucced) {
        failAndClose(tr("上传头像时发生错误！"));
        return;
    }
    releaseAction(m_upload, this);
    m_upload = nullptr;
    startDownload(rsp.url, &ChangeHeaderImage::downLoadIcoFinishCallback);
}

void ChangeHeaderImage::downLoadIcoFinishCallback(ActFileDownloadRsp rsp) {
    if (rsp.isCancel)
        return;
    if (rsp.isSucceed)
        applyHeadImage(rsp.savePath);
    else
        failAndClose(tr("获取新头像时发生错误！"));
}

void ChangeHeaderImage::slotActUserUpdateIcoRes(ActUserUpdateIcoRsp rsp) {
    if (!rsp.isSucced) {
        failAndClose(tr("更新头像时发生错误！"));
        return;
    }
    releaseAction(m_set, this);
    m_set = nullptr;
    if (m_selected >= 0 && m_selected < m_entries.size())
        applyHeadImage(m_entries.at(m_selected).path);
}

void ChangeHeaderImage::applyHeadImage(const QString& path) {
    saveAccountIcon(path);
    if (!m_settings)
        m_settings = new QSettings(userFilePath(1), QSettings::IniFormat);
    m_settings->setValue(QStringLiteral("currentheaderimageurl"), path);
    m_settings->sync();
    emit sig_delete_headerimageself();
    close();
}

void ChangeHeaderImage::saveAccountIcon(const QString& path) {
    DBUsers* users = DBManager::instance()->userDb();
    DBUserInfo info;
    if (!users || !users->getUserById(getUserId(), info))
        return;
    info.userIcon = path;
    users->saveUser(info);
}

void ChangeHeaderImage::on_chi_deletepushButton_clicked() {
    if (m_entries.isEmpty() || m_selected < 0 || m_selected >= m_count) {
        DialogPrompts::show(DialogPrompts::OneButtonBox, this, QStringLiteral("提示"),
                            QStringLiteral("没有可删除头像"), QStringLiteral("确定"));
        return;
    }
    setActionsEnabled(false);
    if (!m_entries.at(m_selected).fromServer) {
        removeSelectedEntry();
        return;
    }
    const int id = selectedServerIconId();
    if (id < 0) {
        setActionsEnabled(true);
        DialogPrompts::show(DialogPrompts::OneButtonBox, this, QStringLiteral("提示"),
                            QStringLiteral("删除头像错误"), QStringLiteral("确定"));
        closeSelf();
        return;
    }
    if (m_delete)
        return;
    m_delete = new ActUserIcoDel;
    QPointer<ChangeHeaderImage> self(this);
    m_delete->setRequest({QString::number(id)}, [self](const ActUserIcoDelRsp& rsp) {
        if (!self)
            return;
        if (!rsp.isSucced) {
            self->failAndClose(tr("删除头像时发生错误！"));
            return;
        }
        self->m_delete->deleteLater();
        self->m_delete = nullptr;
        self->removeSelectedEntry();
    });
    m_delete->start();
}

void ChangeHeaderImage::removeSelectedEntry() {
    if (m_selected < 0 || m_selected >= m_entries.size())
        return;
    Entry gone = m_entries.takeAt(m_selected);
    if (gone.button == m_currentButton)
        m_currentButton = nullptr;
    gone.button->close();
    delete gone.button;
    m_highlighted = nullptr;
    --m_count;
    if (m_count % 3 == 0)
        m_container->setMinimumHeight((m_count / 3) * 86 + 10);
    for (const Entry& e : qAsConst(m_entries))
        e.button->hide();
    for (int j = 0; j < m_entries.size(); ++j) {
        m_entries.at(j).button->move((j % 3) * 86 + 5, (j / 3) * 86 + 5);
        m_entries.at(j).button->show();
    }
    m_selected = m_count - 1;
    if (m_entries.isEmpty()) {
        m_selectedButton = nullptr;
        setActionsEnabled(true);
        m_emptyLabel->show();
        return;
    }
    // The last entry is selected; the head image itself stays what it was.
    const Entry& last = m_entries.last();
    preview(last.path);
    m_selectedButton = last.button;
    m_highlighted = last.button;
    last.button->setStyleSheet(selectedStyle());
    setActionsEnabled(true);
    updateDeleteEnabled(last.button);
}

void ChangeHeaderImage::on_UserInfoUpdate(QString uid) {
    if (m_skip) {
        m_skip = false;
        return;
    }
    if (uid == getUserId())
        requestUserInfo();
}

void ChangeHeaderImage::failAndClose(const QString& message) {
    setActionsEnabled(true);
    DialogPrompts::show(DialogPrompts::OneButtonBox, this, QStringLiteral("提示"), message,
                        QStringLiteral("确定"));
    closeSelf();
}

void ChangeHeaderImage::closeSelf() {
    if (m_crop)
        m_crop->deleteLater();
    m_crop = nullptr;
    emit sig_delete_headerimageself();
    close();
}

void ChangeHeaderImage::on_chi_cancelpushButton_clicked() { closeSelf(); }
