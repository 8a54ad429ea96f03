#include "personal/SetHeadImageWidget.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>

#include "app/CommonHelpers.h"
#include "app/CommonUtils.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "contacts/Im_UserListManager.h"
#include "login/UserRecords.h"
#include "org/DBOrg.h"
#include "storage/DBManager.h"
#include "storage/DBUsers.h"
#include "tools/ActionRelease.h"
#include "tools/CropImageWidget.h"
#include "tools/DialogPrompts.h"
#include "tools/HeadImageCache.h"
#include "transfer/ActFileDownload.h"
#include "ui/frame/InteractionHelpers.h"

void SetHeadImageForm::setupUi(QWidget* content) {
    content->setObjectName(QStringLiteral("SetHeadImageWidget"));
    content->setFixedSize(520, 320);
    m_pPromptHeadImgListLabel = new QLabel(QStringLiteral("使用下列头像："), content);
    m_pPromptHeadImgListLabel->setObjectName(QStringLiteral("m_pPromptHeadImgListLabel"));
    m_pPromptHeadImgListLabel->setGeometry(20, 10, 200, 20);
    m_pImgListScrollArea = new QScrollArea(content);
    m_pImgListScrollArea->setObjectName(QStringLiteral("m_pImgListScrollArea"));
    m_pImgListScrollArea->setWidgetResizable(false);
    m_pImgListScrollArea->setMinimumSize(0, 0);
    m_pImgListScrollArea->setGeometry(20, 35, 300, 220);
    m_pPromptCurHeadImgLabel = new QLabel(QStringLiteral("当前头像"), content);
    m_pPromptCurHeadImgLabel->setObjectName(QStringLiteral("m_pPromptCurHeadImgLabel"));
    m_pPromptCurHeadImgLabel->setGeometry(350, 10, 120, 20);
    m_pShowCurImgPBtn = new QPushButton(content);
    m_pShowCurImgPBtn->setObjectName(QStringLiteral("m_pShowCurImgPBtn"));
    m_pShowCurImgPBtn->setGeometry(350, 35, 124, 124);
    m_pLocalUploadPBtn = new QPushButton(QStringLiteral("本地上传"), content);
    m_pLocalUploadPBtn->setObjectName(QStringLiteral("m_pLocalUploadPBtn"));
    m_pLocalUploadPBtn->setGeometry(350, 170, 58, 26);
    m_pDeleteHeadImgPBtn = new QPushButton(QStringLiteral("删除头像"), content);
    m_pDeleteHeadImgPBtn->setObjectName(QStringLiteral("m_pDeleteHeadImgPBtn"));
    m_pDeleteHeadImgPBtn->setGeometry(416, 170, 58, 26);
    m_pOkPBtn = new QPushButton(QStringLiteral("确定"), content);
    m_pOkPBtn->setObjectName(QStringLiteral("m_pOkPBtn"));
    m_pOkPBtn->setGeometry(340, 280, 70, 26);
    m_pCancelPBtn = new QPushButton(QStringLiteral("取消"), content);
    m_pCancelPBtn->setObjectName(QStringLiteral("m_pCancelPBtn"));
    m_pCancelPBtn->setGeometry(420, 280, 70, 26);
}

QPoint SetHeadImageWidget::gridPlace(int index) { return QPoint(5 + (index % 3) * 86, 5 + (index / 3) * 86); }

SetHeadImageWidget::SetHeadImageWidget(UserStoreSource& stores, QWidget* parent)
    : ComDialog(parent), m_ui(new SetHeadImageForm), m_stores(stores) {
    m_ui->setupUi(centralWidget());
    setWinTitle(QStringLiteral("设置头像"));
    m_settings = new QSettings(userFilePath(1), QSettings::IniFormat);
    m_resultPbStyle = new ResultPbStyle(m_ui->m_pOkPBtn, m_ui->m_pCancelPBtn, nullptr);
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/changeheaderimage.qss")));
    setFixedSize(520, 350);
    setMinVisible(false);
    setMaxVisible(false);
    connect(m_ui->m_pLocalUploadPBtn, &QPushButton::clicked, this,
            &SetHeadImageWidget::slotClickedLocalUploadPBtn);
    connect(m_ui->m_pDeleteHeadImgPBtn, &QPushButton::clicked, this,
            &SetHeadImageWidget::slotClickedDelImgPBtn);
    connect(m_ui->m_pOkPBtn, &QPushButton::clicked, this, &SetHeadImageWidget::slotClickedOkPBtn);
    connect(m_ui->m_pCancelPBtn, &QPushButton::clicked, this, &SetHeadImageWidget::slotClickedCancelPBtn);
    m_showImgWgt = new QWidget;
    m_showImgWgt->setObjectName(QStringLiteral("m_pShowImgWgt"));
    m_showImgWgt->resize(281, 90);
    m_noImgPrompt = new QLabel(QStringLiteral("还没上传过头像哦！"), m_showImgWgt);
    m_noImgPrompt->setObjectName(QStringLiteral("m_pNoImgPromptLabel"));
    m_noImgPrompt->setAlignment(Qt::AlignCenter);
    m_noImgPrompt->setGeometry(0, 0, 281, 200);
    m_noImgPrompt->hide();
    m_ui->m_pImgListScrollArea->setWidget(m_showImgWgt);
    m_ui->m_pImgListScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    QString present = getUserHeadIco();
    if (!QFileInfo::exists(present))
        present = getUserSex() == 1 ? defaultWomanHead() : defaultManHead();
    showPreview(present);
    m_settings->setValue(QStringLiteral("currentheaderimageurl"), present);
    m_settings->sync();

    auto* list = new ActUserIcoGetAll;
    list->setAutoDelete(true);
    connect(list, &ActUserIcoGetAll::sigGetHttpResult, this, &SetHeadImageWidget::slotHttpUserIcoGetAll);
    list->start();
}

SetHeadImageWidget::~SetHeadImageWidget() {
    delete m_settings;
    m_resultPbStyle->deleteLater();
    for (const GridImage& g : qAsConst(m_images))
        g.button->deleteLater();
    for (const QPointer<ActFileDownload>& d : qAsConst(m_downloads))
        releaseAction(d, this);
    // The delete reports through its callback, which asks whether it is still the pending one.
    ActUserIcoDel* pendingDelete = m_delete;
    m_delete = nullptr;
    releaseAction(pendingDelete, this);
    releaseAction(m_upload, this);
    releaseAction(m_set, this);
    if (m_crop)
        m_crop->deleteLater();
    delete m_ui;
}

void SetHeadImageWidget::message(const QString& text) {
    DialogPrompts::show(DialogPrompts::OkBoxForObject, this, QStringLiteral("提示"), text);
}

void SetHeadImageWidget::setButtonsEnabled(bool enabled) {
    for (QPushButton* b : {m_ui->m_pLocalUploadPBtn, m_ui->m_pDeleteHeadImgPBtn, m_ui->m_pOkPBtn})
        b->setEnabled(enabled);
}

void SetHeadImageWidget::showPreview(const QString& path) {
    m_previewPath = path;
    const QSize room = m_ui->m_pShowCurImgPBtn->size() - QSize(4, 4);
    const QPixmap p = QPixmap(path).scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_ui->m_pShowCurImgPBtn->setIcon(QIcon(p));
    m_ui->m_pShowCurImgPBtn->setIconSize(p.size());
}

int SetHeadImageWidget::indexFromEnd(const QString& path) const {
    for (int i = m_images.size() - 1; i >= 0; --i)
        if (m_images.at(i).path == path)
            return i;
    return -1;
}

void SetHeadImageWidget::addImage(const QString& path, bool fromServer, const QString& id) {
    if (QFileInfo(path).suffix().isEmpty())
        return;
    const int n = m_images.size();
    if (indexFromEnd(path) < 0) {
        auto* button = new QPushButton(m_showImgWgt);
        button->setCheckable(true);
        button->setFixedSize(80, 80);
        button->move(gridPlace(n));
        button->setIconSize(QSize(76, 76));
        button->setIcon(QIcon(QPixmap(path).scaled(76, 76, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        connect(button, &QPushButton::clicked, this, &SetHeadImageWidget::slotClickedShowImgPBtn);
        button->show();
        m_images.append(GridImage{id, path, button, fromServer});
    }
    if (fromServer) {
        testCurrent(path);
    } else {
        const int i = indexFromEnd(path);
        m_clicked = m_images.at(i).button;
        select();
    }
    m_showImgWgt->setMinimumSize(281, (n / 3) * 86 + 90);
    m_showImgWgt->resize(m_showImgWgt->minimumSize());
}

void SetHeadImageWidget::testCurrent(const QString& path) {
    const QString head = getUserHeadIco();
    if (head.contains(defaultWomanHead()) || head.contains(defaultManHead()))
        return;
    const QString name = head.section(QStringLiteral("HeadIco/"), 1, -1);
    // Without a file name no history image can be the present one.
    if (name.isEmpty() || !path.contains(name))
        return;
    const int i = indexFromEnd(path);
    if (i < 0)
        return;
    QPushButton* b = m_images.at(i).button;
    b->setChecked(true);
    showPreview(path);
    m_settings->setValue(QStringLiteral("currentheaderimageurl"), path);
    m_settings->sync();
    m_currentPath = path;
    m_checked = b;
    m_clicked = b;
    m_ui->m_pDeleteHeadImgPBtn->setEnabled(false);
}

void SetHeadImageWidget::slotClickedShowImgPBtn() {
    m_clicked = qobject_cast<QPushButton*>(sender());
    select();
}

void SetHeadImageWidget::select() {
    if (!m_clicked)
        return;
    if (!m_checked)
        m_checked = m_clicked;
    m_clicked->setChecked(true);
    if (m_checked != m_clicked) {
        m_checked->setChecked(false);
        m_checked = m_clicked;
    }
    for (int i = m_images.size() - 1; i >= 0; --i) {
        if (m_images.at(i).button != m_clicked)
            continue;
        showPreview(m_images.at(i).path);
        m_ui->m_pDeleteHeadImgPBtn->setEnabled(m_images.at(i).path != m_currentPath);
        m_selected = i;
        return;
    }
}

ActFileDownload* SetHeadImageWidget::download(const QString& url, const QString& id, bool rename,
                                              void (SetHeadImageWidget::*done)(ActFileDownloadRsp)) {
    ActFileDownloadReq req;
    req.url = url;
    req.savePath = HeadImageCache::cachePath(url);
    req.overwrite = true;
    req.renameIfExists = rename;
    req.fileId = id;
    auto* d = new ActFileDownload(req);
    connect(d, &ActFileDownload::sigFiledownloadFinish, this, done);
    m_downloads << d;
    d->start();
    return d;
}

void SetHeadImageWidget::slotHttpUserIcoGetAll(ActUserIcoGetAllRsp rsp) {
    if (!rsp.isSucced) {
        message(QStringLiteral("获得历史头像失败：") + rsp.msg);
        return;
    }
    m_icons = rsp.icos;
    bool taken = false;
    for (const ActUserIcoInfo& icon : qAsConst(m_icons)) {
        if (icon.id.isEmpty() && !icon.url.startsWith(QLatin1String("http")) &&
            HeadImageCache::suffix(icon.url).isEmpty())
            continue;
        taken = true;
        const QString path = HeadImageCache::cachePath(icon.url);
        if (QFileInfo::exists(path))
            addImage(path, true, icon.id);
        else
            download(icon.url, icon.id, false, &SetHeadImageWidget::downloadImgActCallBack);
    }
    if (!taken)
        m_noImgPrompt->show();
}

void SetHeadImageWidget::downloadImgActCallBack(ActFileDownloadRsp actRsp) {
    if (actRsp.isCancel)
        return;
    if (actRsp.isSucceed)
        addImage(actRsp.savePath, true, QString());
    else
        message(QStringLiteral("下载头像失败：") + actRsp.msg);
}

void SetHeadImageWidget::slotClickedLocalUploadPBtn() {
    const QString start = m_settings
                              ->value(QStringLiteral("SetHeadImagePath"),
                                      QStandardPaths::writableLocation(QStandardPaths::PicturesLocation))
                              .toString();
    const QString file = DialogPrompts::current().openFileName(this, QStringLiteral("上传图片"), start,
                                                               QStringLiteral("image(*.png *.jpg)"));
    if (file.isEmpty())
        return;
    m_crop = new CropImageWidget(450, 450, file, this);
    m_crop->setWindowModality(Qt::ApplicationModal);
    m_crop->setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    m_crop->show();
    connect(m_crop, &CropImageWidget::selectedPhoto, this, &SetHeadImageWidget::slotInsSeleteImg);
    m_settings->setValue(QStringLiteral("SetHeadImagePath"), QFileInfo(file).absoluteFilePath());
    m_settings->sync();
}

void SetHeadImageWidget::slotInsSeleteImg(QString imgPath) {
    if (m_crop) {
        CropImageWidget* crop = m_crop;
        m_crop = nullptr;
        crop->disconnect(this);
        crop->deleteLater();
    }
    if (!imgPath.isEmpty())
        addImage(imgPath, false, QString());
}

void SetHeadImageWidget::slotClickedDelImgPBtn() {
    if (m_selected < 0 || m_selected >= m_images.size()) {
        message(QStringLiteral("没有可以删除的头像，赶快上传吧"));
        return;
    }
    setButtonsEnabled(false);
    const GridImage image = m_images.at(m_selected);
    if (!image.fromServer) {
        removeImage(m_selected, false);
        return;
    }
    ActUserIcoDel* previous = m_delete;
    m_delete = nullptr;
    releaseAction(previous, this);
    QString id = image.id;
    if (id.isEmpty())
        for (const ActUserIcoInfo& icon : qAsConst(m_icons))
            if (HeadImageCache::cachePath(icon.url) == image.path) {
                id = icon.id;
                break;
            }
    m_deleting = image.path;
    m_delete = new ActUserIcoDel;
    QPointer<SetHeadImageWidget> self(this);
    ActUserIcoDel* act = m_delete;
    m_delete->setRequest({id}, [self, act](const ActUserIcoDelRsp& rsp) {
        if (!self || self->m_delete != act)
            return;
        self->m_delete->deleteLater();
        self->m_delete = nullptr;
        if (rsp.isSucced) {
            const int i = self->indexFromEnd(self->m_deleting);
            if (i >= 0)
                self->removeImage(i, true);
            else
                self->setButtonsEnabled(true);
            return;
        }
        self->message(QStringLiteral("删除头像失败") + rsp.msg);
        self->setButtonsEnabled(true);
    });
    m_delete->start();
}

void SetHeadImageWidget::removeImage(int index, bool deleteFile) {
    const GridImage gone = m_images.takeAt(index);
    if (m_checked == gone.button)
        m_checked = nullptr;
    if (m_clicked == gone.button)
        m_clicked = nullptr;
    gone.button->hide();
    gone.button->deleteLater();
    if (deleteFile)
        QFile::remove(gone.path);
    if (gone.path == m_currentPath)
        m_currentPath.clear();
    setButtonsEnabled(true);
    for (int i = 0; i < m_images.size(); ++i)
        m_images.at(i).button->move(gridPlace(i));
    const int count = m_images.size();
    m_showImgWgt->setMinimumSize(281, count == 0 ? 90 : ((count - 1) / 3) * 86 + 90);
    m_showImgWgt->resize(m_showImgWgt->minimumSize());
    m_showImgWgt->updateGeometry();
    if (count == 0) {
        m_selected = -1;
        return;
    }
    m_checked = m_images.last().button;
    m_clicked = m_checked;
    select();
}

void SetHeadImageWidget::slotClickedOkPBtn() {
    if (m_selected < 0 || m_selected >= m_images.size()) {
        close();
        return;
    }
    const GridImage image = m_images.at(m_selected);
    if (image.path == m_currentPath) {
        close();
        return;
    }
    setButtonsEnabled(false);
    m_confirming = image.path;
    if (image.fromServer) {
        QString url;
        for (const ActUserIcoInfo& icon : qAsConst(m_icons))
            if (image.path.contains(HeadImageCache::cacheName(icon.url))) {
                url = icon.url;
                break;
            }
        if (url.isEmpty()) {
            message(QStringLiteral("修改头像失败：找不到这张头像的服务器地址，请重新打开窗口后再试。"));
            setButtonsEnabled(true);
            return;
        }
        makeCurrent(url);
        return;
    }
    releaseAction(m_upload, this);
    m_upload = new ActUserUploadIco;
    m_upload->setIconPath(image.path);
    connect(m_upload, &ActUserUploadIco::sigGetHttpResult, this, &SetHeadImageWidget::slotImgActCallBack);
    m_upload->start();
}

void SetHeadImageWidget::makeCurrent(const QString& url) {
    m_confirmingUrl = url;
    releaseAction(m_set, this);
    m_set = new ActUserUpdateIco;
    m_set->setIconUrl(url);
    connect(m_set, &ActUserUpdateIco::sigGetHttpResult, this,
            &SetHeadImageWidget::slotupdateCurSetImgActCallBack);
    m_set->start();
}

void SetHeadImageWidget::slotupdateCurSetImgActCallBack(ActUserUpdateIcoRsp actRsp) {
    if (m_set) {
        m_set->deleteLater();
        m_set = nullptr;
    }
    if (!actRsp.isSucced) {
        message(QStringLiteral("修改头像失败") + actRsp.msg);
        setButtonsEnabled(true);
        return;
    }
    // Recorded only now: the server has made it the head image.
    m_settings->setValue(QStringLiteral("currentheaderimageurl"), m_confirming);
    m_settings->sync();
    showAsOwnHead(m_confirmingUrl, m_confirming);
    finish(m_confirming);
}

void SetHeadImageWidget::slotImgActCallBack(ActUserUploadIcoRsp rsp) {
    if (m_upload) {
        m_upload->deleteLater();
        m_upload = nullptr;
    }
    if (!rsp.isSucced) {
        message(QStringLiteral("上传头像失败") + rsp.msg);
        setButtonsEnabled(true);
        return;
    }
    // An upload only adds to the history; the server takes it as the head image once it is
    // made current like a history image.
    m_confirmingUrl = rsp.url;
    const QString cached = HeadImageCache::cachePath(rsp.url);
    if (QFileInfo::exists(cached)) {
        m_confirming = cached;
        makeCurrent(rsp.url);
        return;
    }
    download(rsp.url, QString(), false, &SetHeadImageWidget::downloadImgActCallBackOnOkPBtn);
}

void SetHeadImageWidget::downloadImgActCallBackOnOkPBtn(ActFileDownloadRsp actRsp) {
    if (actRsp.isCancel)
        return;
    if (!actRsp.isSucceed) {
        message(QStringLiteral("头像下载失败") + actRsp.msg);
        setButtonsEnabled(true);
        return;
    }
    m_confirming = actRsp.savePath;
    makeCurrent(m_confirmingUrl);
}

void SetHeadImageWidget::showAsOwnHead(const QString& url, const QString& path) {
    const QString me = getUserId();
    // Where every head lookup looks for the picture of that address, so none downloads it again.
    QString head = UserRecords::iconCachePath(url);
    if (head.isEmpty() || (!QFileInfo::exists(head) && !QFile::copy(path, head)))
        head = path;
    // The stored profile answers 个人信息 and the organisation lookups until the next sync.
    if (DBOrg* org = m_stores.orgDb()) {
        PersonInfo person;
        if (org->getPerson(me, person) && person.userIcon != url) {
            person.userIcon = url;
            org->updatePerson(person);
        }
    }
    if (Im_UserListManager* contacts = Im_UserListManager::instance()) {
        contacts->on_HeadImgUpdate(me, head);
        return;
    }
    setUserHeadIco(head);
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigUserInfoUpdate(me);
}

void SetHeadImageWidget::finish(const QString& path) {
    DBUsers* users = DBManager::instance()->userDb();
    DBUserInfo info;
    if (users && users->getUserById(getUserId(), info)) {
        info.userIcon = path;
        users->saveUser(info);
    }
    close();
}

void SetHeadImageWidget::slotClickedCancelPBtn() { close(); }
