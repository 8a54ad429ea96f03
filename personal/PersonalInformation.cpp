#include "personal/PersonalInformation.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "app/CommonHelpers.h"
#include "app/CommonUtils.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "org/DBOrg.h"
#include "org/OrgPersonStore.h"
#include "personal/HotKeyEdit.h"
#include "personal/ImageFrame.h"
#include "personal/ModifyLoginName.h"
#include "personal/ModifyUserPwdWidget.h"
#include "personal/PersonalInformationForm.h"
#include "personal/ViewPermissionsWidget.h"
#include "storage/UserStoreSource.h"
#include "tools/ActionRelease.h"
#include "tools/DialogPrompts.h"
#include "tools/HeadImageCache.h"
#include "tools/TextLimit.h"
#include "transfer/ActFileDownload.h"
#include "ui/frame/RoundImageWidget.h"

namespace {
const QString kSelectedPage = QStringLiteral("QPushButton {background: #c6c6c6; border:0px;color:white;}");
const QString kPlainPage = QStringLiteral("QPushButton {background: transparent; border:0px; color:white;} "
                                          "QPushButton:hover {background: #E3E3E3;}");
const QString kLineStyle = QStringLiteral("background-color:#aaaaaa;");

void showRaised(QWidget* w) {
    w->show();
    w->raise();
    w->activateWindow();
}
} // namespace

PersonalInformation::PersonalInformation(UserStoreSource& stores, IconDownloads* icons, QWidget* parent)
    : ComWidget(parent), m_ui(new PersonalInformationForm), m_stores(stores), m_people(stores),
      m_icons(icons) {
    m_ui->setupUi(centralWidget());
    QMetaObject::connectSlotsByName(this);
    setWinTitle(QStringLiteral("个人信息"));
    m_settings = new QSettings(userFilePath(1), QSettings::IniFormat);
    initWindow();
    initPages();
    initHotKeyEdit();
    refreshUserInfo();
    initConnections();
    m_ui->endfiletransnotice_checkBox->hide();
    m_ui->getgroupsharefilenotice_checkBox->hide();
}

PersonalInformation::~PersonalInformation() {
    releaseAction(m_download, this);
    releaseAction(m_update, this);
    releaseAction(m_authQuery, this);
    delete m_settings;
    for (QWidget* w : std::initializer_list<QWidget*>{m_pwdDialog, m_loginNameDialog, m_permissions,
                                                      m_bindPhone, m_bindMail})
        if (w)
            w->deleteLater();
    delete m_ui;
}

void PersonalInformation::initWindow() {
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/personalinformation.qss")));
    setMaxButtonVisible(false);
    setFixedSize(clampToScreen(810, 560));
    m_ui->tabWidget->tabBar()->hide();
    m_ui->image_frame->setCursor(Qt::PointingHandCursor);
    for (QFrame* line : {m_ui->m_pPersonLine, m_ui->m_pGeneralLine, m_ui->m_pConverLine, m_ui->m_pMainLine,
                         m_ui->m_pUserMsgSplitLine})
        line->setStyleSheet(kLineStyle);
    m_ui->m_pSignatureTEdit->setAcceptRichText(false);
    m_ui->m_pSummaryTEdit->setAcceptRichText(false);
}

void PersonalInformation::initPages() {
    showPage(0);
    loadGeneralSettings();
    loadConversationSettings();
    loadNoticeSettings();
}

void PersonalInformation::initConnections() {
    connect(m_ui->image_frame, &ImageFrame::sig_clicked, this,
            &PersonalInformation::on_getImageFrameClickedSig);
    Qv_PublicSignal* hub = Qv_PublicSignal::instance();
    if (hub) {
        connect(this, &PersonalInformation::sigChangeTrayToolTipContents, hub,
                &Qv_PublicSignal::on_getTrayToolTipContentChangeSig);
        connect(hub, &Qv_PublicSignal::sigCloseVoice, this, &PersonalInformation::slotCloseHintVoice);
        connect(hub, &Qv_PublicSignal::sigCurrSignChange, this, &PersonalInformation::slotChangeSignature);
        connect(this, &PersonalInformation::sigIdleTimeOnoff, hub, &Qv_PublicSignal::sigIdleTimeOnoff);
        connect(this, &PersonalInformation::sigIdleTimeCountValue, hub,
                &Qv_PublicSignal::sigIdleTimeCountValue);
        connect(hub, &Qv_PublicSignal::sigUserInfoUpdate, this, &PersonalInformation::slotUpdateUserInfo);
        connect(hub, &Qv_PublicSignal::sigDeptInfoUpdate, this, &PersonalInformation::slotUpdateDeptInfo);
    }
    if (Im_UserListManager* contacts = Im_UserListManager::instance())
        connect(contacts, &Im_UserListManager::sigOrgReloadFinish, this,
                &PersonalInformation::slotorgReloadFinish);
}

// ---- pages

int PersonalInformation::currentPage() const { return m_ui->tabWidget->currentIndex(); }

void PersonalInformation::showPage(int page) {
    const QList<QPushButton*> buttons{m_ui->m_pPersonalMsgPBtn, m_ui->m_pGeneralPBtn,
                                      m_ui->m_pConversationPBtn, m_ui->m_pNoticePBtn};
    if (page < 0 || page >= buttons.size())
        return;
    m_ui->tabWidget->setCurrentIndex(page);
    for (int i = 0; i < buttons.size(); ++i)
        buttons.at(i)->setStyleSheet(i == page ? kSelectedPage : kPlainPage);
}

void PersonalInformation::setCurrentPage(int page) { showPage(page); }
void PersonalInformation::on_m_pPersonalMsgPBtn_clicked() { showPage(0); }
void PersonalInformation::on_m_pGeneralPBtn_clicked() { showPage(1); }
void PersonalInformation::on_m_pConversationPBtn_clicked() { showPage(2); }
void PersonalInformation::on_m_pNoticePBtn_clicked() { showPage(3); }
void PersonalInformation::on_m_pCancelPBtn_clicked() { close(); }

// ---- profile

void PersonalInformation::refreshUserInfo() {
    m_ui->m_pPermissionsPBtn->setEnabled(false);
    m_ui->m_pPermissionsPBtn->setText(QStringLiteral("普通权限"));
    m_ui->m_pPermissionsPBtn->setCursor(Qt::ArrowCursor);
    releaseAction(m_authQuery, this);
    m_authQuery = new ActAuthUserAuth;
    m_authQuery->setUserId(getUserId());
    connect(m_authQuery, &ActAuthUserAuth::sigGetHttpResult, this, &PersonalInformation::slotGetUserAuth);
    m_authQuery->start();
    // It deletes itself and may outlive the window: it has a person store of its own.
    auto* people = new OrgPersonStore(m_stores);
    auto* get = new ActUserGet(getUserId(), *people, m_icons);
    people->deleteWith(get);
    connect(get, &ActUserGet::sigGetHttpResult, this, &PersonalInformation::slotHandleUserInfo);
    get->setAutoDelete(true);
    get->start(2);
}

void PersonalInformation::slotGetUserAuth(ActAuthUserAuthRsp rsp) {
    if (rsp.header.error != 0) {
        DialogPrompts::show(DialogPrompts::OkBoxForObject, this, QStringLiteral("提示"),
                            QStringLiteral("获取用户权限信息失败: ") + rsp.header.msg);
    } else if (!rsp.list.isEmpty()) {
        m_ui->m_pPermissionsPBtn->setEnabled(true);
        m_ui->m_pPermissionsPBtn->setText(QStringLiteral("查看权限"));
        m_ui->m_pPermissionsPBtn->setCursor(Qt::PointingHandCursor);
    }
    if (m_authQuery && sender() == m_authQuery) {
        m_authQuery->deleteLater();
        m_authQuery = nullptr;
    }
}

void PersonalInformation::slotHandleUserInfo(ActUserGetRsp rsp) {
    if (!rsp.isSucced) {
        DialogPrompts::show(DialogPrompts::CloseBox, this, QStringLiteral("提示"),
                            QStringLiteral("获取个人信息失败: ") + rsp.msg);
        close();
        return;
    }
    m_profile = rsp.user;
    showUserInfo();
    chooseHeadImage();
}

void PersonalInformation::showUserInfo() {
    const UserInfo& p = m_profile;
    m_ui->m_pNmaeLabel->setText(p.nick_name);
    QFont nameFont(QStringLiteral("Microsoft YaHei"));
    nameFont.setPixelSize(17);
    m_ui->m_pShowNameLabel->setText(QFontMetrics(nameFont).elidedText(p.nick_name, Qt::ElideRight, 120));
    if (p.sex == 2)
        m_ui->m_pSexPBtn->setStyleSheet(
            QStringLiteral("QPushButton#m_pSexPBtn{ background-image: url(:/public/man.png);}"));
    else if (p.sex == 1)
        m_ui->m_pSexPBtn->setStyleSheet(
            QStringLiteral("QPushButton#m_pSexPBtn{ background-image: url(:/public/woman.png);}"));
    else
        m_ui->m_pSexPBtn->setText(QString());
    m_ui->m_pLoginIdLabel->setText(p.id);
    m_ui->m_pLoginNameLabel->setText(p.login_name);
    m_ui->m_pJobNumberLabel->setText(p.job_num);
    m_ui->m_pJobNameLabel->setText(p.job_name);
    if (Im_UserListManager* contacts = Im_UserListManager::instance()) {
        const Im_UserItemData* leader = contacts->findUserItem(p.manager_id);
        m_ui->m_pLeaderLabel->setText(leader ? leader->name() : QString());
    }
    QList<DeptInfo> depts;
    if (DBOrg* org = m_stores.orgDb())
        org->getMainDeptOfUser(getUserId(), depts);
    m_ui->m_pDepartmentLabel->setText(depts.isEmpty() ? QString() : depts.first().name);
    // A profile without a hire date carries the epoch.
    const bool hired = p.hire_date.isValid() && p.hire_date.toMSecsSinceEpoch() != 0;
    m_ui->m_pDatasEmployedLabel->setText(hired ? p.hire_date.toString(QStringLiteral("yyyy-MM-dd"))
                                               : QString());
    m_ui->m_pBindingCellPhonePBtn->setText(p.mobile.isEmpty() ? QStringLiteral("立即绑定")
                                                              : QStringLiteral("修改手机"));
    m_ui->m_pCellPhoneLabel->setText(p.mobile);
    m_ui->m_pBindingMailBoxPBtn->setText(p.email.isEmpty() ? QStringLiteral("立即绑定")
                                                           : QStringLiteral("修改邮箱"));
    m_ui->m_pMailBoxLabel->setText(p.email);
    for (QLabel* prompt : {m_ui->m_pBindingCellPhonePromptLabel, m_ui->m_pBindingMailBoxPromptLabel}) {
        prompt->setText(QStringLiteral("绑定后用于找回密码"));
        prompt->setEnabled(false);
    }
    m_ui->m_pTelePhoneLEdit->setText(p.phone);
    m_ui->m_pSignatureTEdit->setPlainText(p.signature);
    m_profile.signature.replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_ui->m_pShowSignatureLabel->setText(
        m_ui->m_pShowSignatureLabel->fontMetrics().elidedText(m_profile.signature, Qt::ElideRight, 180));
    m_ui->m_pSummaryTEdit->setPlainText(p.summary);
}

void PersonalInformation::chooseHeadImage() {
    const QString fallback = m_profile.sex == 1 ? defaultWomanHead() : defaultManHead();
    const QString url = m_profile.ico;
    if (!HeadImageCache::isUsableUrl(url)) {
        setHeadImage(fallback);
        return;
    }
    const QString cached = HeadImageCache::cachePath(url);
    if (QFileInfo::exists(cached)) {
        setHeadImage(cached);
        return;
    }
    setHeadImage(fallback);
    releaseAction(m_download, this);
    ActFileDownloadReq req;
    req.url = url;
    req.savePath = cached;
    req.overwrite = true;
    req.renameIfExists = true;
    m_download = new ActFileDownload(req);
    connect(m_download, &ActFileDownload::sigFiledownloadFinish, this,
            &PersonalInformation::imageDownloadActFinishCallback);
    m_download->start();
}

void PersonalInformation::imageDownloadActFinishCallback(ActFileDownloadRsp rsp) {
    if (sender() != m_download)
        return;
    if (rsp.isSucceed)
        setHeadImage(rsp.savePath);
    else if (!rsp.isCancel)
        DialogPrompts::show(DialogPrompts::CloseBox, this, QStringLiteral("提示"),
                            QStringLiteral("头像下载失败。") + rsp.msg);
    m_download->deleteLater();
    m_download = nullptr;
}

void PersonalInformation::setHeadImage(const QString& path) {
    if (!m_headImage) {
        m_headImage = new RoundImageWidget(90, 90, path, m_profile.nick_name, m_ui->image_frame);
        m_headImage->setBorder(2, QColor(QStringLiteral("#0aa8e3")));
        m_ui->imageVerticalLayout->addWidget(m_headImage);
    } else {
        m_headImage->setImage(path, m_profile.nick_name);
    }
}

void PersonalInformation::on_getImageFrameClickedSig() { emit headImageAsked(); }

void PersonalInformation::on_m_pSignatureTEdit_textChanged() {
    limitTextEdit(m_ui->m_pSignatureTEdit, kSignatureLimit);
}
void PersonalInformation::on_m_pSummaryTEdit_textChanged() {
    limitTextEdit(m_ui->m_pSummaryTEdit, kSummaryLimit);
}

void PersonalInformation::slotUpdateUserInfo(QString uid) {
    if (uid == getUserId())
        refreshUserInfo();
}

void PersonalInformation::slotUpdateDeptInfo(QString) { refreshUserInfo(); }
void PersonalInformation::slotorgReloadFinish() { refreshUserInfo(); }

void PersonalInformation::slotChangeSignature(QString strValue) {
    if (m_ui->m_pSignatureTEdit->toPlainText() != strValue)
        m_ui->m_pSignatureTEdit->setPlainText(strValue);
}

// ---- submit

void PersonalInformation::on_m_pSubmitPBtn_clicked() {
    m_ui->m_pSubmitPBtn->setEnabled(false);
    if (!saveNavigationSettings()) {
        m_ui->m_pSubmitPBtn->setEnabled(true);
        return;
    }
    saveSettings();
    submitUserInfo();
}

void PersonalInformation::submitUserInfo() {
    releaseAction(m_update, this);
    ActUserUpdateInfo info;
    info.nickName = m_profile.nick_name;
    info.birthday = m_profile.birthday;
    info.sex = m_profile.sex;
    info.areaId = m_profile.area_id;
    info.homeAddress = m_profile.home_address;
    info.signature = m_ui->m_pSignatureTEdit->toPlainText();
    info.phone = m_ui->m_pTelePhoneLEdit->text();
    info.summary = m_ui->m_pSummaryTEdit->toPlainText();
    m_update = new ActUserUpdate(info, m_people);
    connect(m_update, &ActUserUpdate::sigGetHttpResult, this, &PersonalInformation::slotUserUpdateInfo);
    m_update->start();
}

void PersonalInformation::slotUserUpdateInfo(ActUserUpdateRsp rsp) {
    if (rsp.isSucced) {
        const QString sign = m_ui->m_pSignatureTEdit->toPlainText();
        setUserSignature(sign);
        if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
            hub->on_sigCurrSignChange(sign);
        close();
        return;
    }
    DialogPrompts::show(DialogPrompts::CloseBox, nullptr, QStringLiteral("提示"),
                        QStringLiteral("更新个人信息失败: ") + rsp.msg);
    m_ui->m_pSubmitPBtn->setEnabled(true);
}

// ---- account dialogs

void PersonalInformation::on_m_pModifyLoginPassedPBtn_clicked() {
    if (!m_pwdDialog) {
        m_pwdDialog = new ModifyUserPwdWidget(this);
        connect(m_pwdDialog, &ModifyUserPwdWidget::sigCloseWidget, this,
                &PersonalInformation::slotCloseModifyUserPwdWidget);
    }
    showRaised(m_pwdDialog);
}

void PersonalInformation::slotCloseModifyUserPwdWidget() {
    if (m_pwdDialog)
        m_pwdDialog->deleteLater();
    m_pwdDialog = nullptr;
}

void PersonalInformation::on_m_pModifyLoginNamePBtn_clicked() {
    if (!m_loginNameDialog) {
        m_loginNameDialog = new ModifyLoginName(this);
        m_loginNameDialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_loginNameDialog, &QObject::destroyed, this, &PersonalInformation::slotCloseModifyLoginName);
    }
    showRaised(m_loginNameDialog);
}

void PersonalInformation::slotCloseModifyLoginName() { m_loginNameDialog = nullptr; }

void PersonalInformation::on_m_pPermissionsPBtn_clicked() {
    if (!m_permissions) {
        m_permissions = new ViewPermissionsWidget(getUserId(), nullptr);
        connect(m_permissions, &ViewPermissionsWidget::sigCloseWidget, this,
                &PersonalInformation::slotCloseViewPermissionsWidget);
    }
    showRaised(m_permissions);
}

void PersonalInformation::slotCloseViewPermissionsWidget() {
    if (m_permissions)
        m_permissions->deleteLater();
    m_permissions = nullptr;
}

void PersonalInformation::on_m_pBindingCellPhonePBtn_clicked() {
    if (!m_bindPhone) {
        m_bindPhone = new BindingWidget(BindingCellPhone, m_ui->m_pCellPhoneLabel->text(), this);
        connect(m_bindPhone, &BindingWidget::sigCloseBindingWidget, this,
                &PersonalInformation::slotCloseBindingWidget);
    }
    showRaised(m_bindPhone);
}

void PersonalInformation::on_m_pBindingMailBoxPBtn_clicked() {
    if (!m_bindMail) {
        m_bindMail = new BindingWidget(BindingMailBox, m_ui->m_pMailBoxLabel->text(), this);
        connect(m_bindMail, &BindingWidget::sigCloseBindingWidget, this,
                &PersonalInformation::slotCloseBindingWidget);
    }
    showRaised(m_bindMail);
}

void PersonalInformation::slotCloseBindingWidget(BindingType bindingType) {
    QPointer<BindingWidget>& dialog = bindingType == BindingCellPhone ? m_bindPhone : m_bindMail;
    if (dialog)
        dialog->deleteLater();
    dialog = nullptr;
}
