#pragma once
// "个人信息": the signed-in user's own profile (three free-text fields editable), the account
// dialogs (password, login name, authorities, mobile and mail binding, head image) and the
// personal settings of the general, conversation and notice pages. One Submit saves the
// settings, then sends the profile.

#include <QPointer>
#include <QString>

#include "login/ActAuthority.h"
#include "login/ActUserAccount.h"
#include "login/ActUserGet.h"
#include "org/OrgPersonStore.h"
#include "personal/BindingWidget.h"
#include "personal/ModifyLoginName.h"
#include "personal/ModifyUserPwdWidget.h"
#include "personal/ViewPermissionsWidget.h"
#include "transfer/TransferRecords.h"
#include "ui/frame/ComWinWidget.h"
#include "ui/frame/ProfileWindow.h"

class ActFileDownload;
class HotKeyEdit;
class IconDownloads;
class ModifyLoginName;
class ModifyUserPwdWidget;
class QSettings;
class RoundImageWidget;
class UserStoreSource;
class ViewPermissionsWidget;
struct PersonalInformationForm;

class PersonalInformation : public ComWidget, public ProfileWindow {
    Q_OBJECT
public:
    // The user's department is read from `stores`; `icons` (null: none) fetches the user's
    // uncached head icon. Both outlive the window.
    PersonalInformation(UserStoreSource& stores, IconDownloads* icons, QWidget* parent = nullptr);
    ~PersonalInformation() override;

    const PersonalInformationForm& form() const { return *m_ui; }
    HotKeyEdit* hotKeyEdit() const { return m_hotKeyEdit; }
    const UserInfo& profile() const { return m_profile; }
    RoundImageWidget* headImage() const { return m_headImage; }
    ActFileDownload* headDownload() const { return m_download; }
    ModifyUserPwdWidget* passwordDialog() const { return m_pwdDialog; }
    ModifyLoginName* loginNameDialog() const { return m_loginNameDialog; }
    ViewPermissionsWidget* permissionsDialog() const { return m_permissions; }
    BindingWidget* bindingDialog(BindingType type) const {
        return type == BindingCellPhone ? m_bindPhone : m_bindMail;
    }
    int currentPage() const;

    static constexpr int kSignatureLimit = 160;
    static constexpr int kSummaryLimit = 340;
    // The ten navigation items in the order they are read, compared and written.
    static const QList<int>& navigationTypes();

public slots:
    void setCurrentPage(int page) override;

signals:
    void sigIdleTimeOnoff(bool state);
    void sigIdleTimeCountValue(int counttime);
    void sigChangeTrayToolTipContents(int index, bool selectvalue);
    // The head picture was clicked: its owner opens the head image editor.
    void headImageAsked();

public slots:
    void on_m_pPersonalMsgPBtn_clicked();
    void on_m_pGeneralPBtn_clicked();
    void on_m_pConversationPBtn_clicked();
    void on_m_pNoticePBtn_clicked();
    void on_m_pSubmitPBtn_clicked();
    void on_m_pCancelPBtn_clicked();
    void on_m_pSummaryTEdit_textChanged();
    void on_m_pSignatureTEdit_textChanged();
    void on_m_pModifyLoginPassedPBtn_clicked();
    void on_m_pModifyLoginNamePBtn_clicked();
    void on_m_pPermissionsPBtn_clicked();
    void on_m_pBindingCellPhonePBtn_clicked();
    void on_m_pBindingMailBoxPBtn_clicked();
    void on_personalinfo_change_pushButton_clicked();

    void on_getImageFrameClickedSig();
    void slotUpdateUserInfo(QString uid);
    void slotUpdateDeptInfo(QString uid);
    void slotorgReloadFinish();
    void slotChangeSignature(QString strValue);
    void slotHotkeyChangeResult(int iKeyType);
    void slotCloseHintVoice();
    void slotHandleUserInfo(ActUserGetRsp rsp);
    void slotGetUserAuth(ActAuthUserAuthRsp rsp);
    void slotUserUpdateInfo(ActUserUpdateRsp rsp);
    void imageDownloadActFinishCallback(ActFileDownloadRsp rsp);
    void slotCloseModifyUserPwdWidget();
    void slotCloseModifyLoginName();
    void slotCloseViewPermissionsWidget();
    void slotCloseBindingWidget(BindingType bindingType);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void initWindow();
    void initPages();
    void initConnections();
    void refreshUserInfo();
    void showUserInfo();
    void chooseHeadImage();
    void setHeadImage(const QString& path);
    void submitUserInfo();
    void showPage(int page);

    // Settings pages (PersonalInformationSettings.cpp).
    void loadGeneralSettings();
    void loadConversationSettings();
    void loadNoticeSettings();
    void initHotKeyEdit();
    bool saveNavigationSettings();
    void saveSettings();
    bool isAnyNavigationChecked() const;
    bool isNavigationChanged() const;
    bool navigationSetting(int type, bool def) const;
    void setNavigationSetting(int type, bool value);
    void saveCutScreenHotKey(uint modifiers, int key, uint virtualKey);
    void showHotKeyState(bool conflict);
    void showHintVoiceState();
    bool stored(const char* key, bool def) const;
    void write(const char* key, const QVariant& value);

    PersonalInformationForm* m_ui;
    UserStoreSource& m_stores;
    // The profile update's, which the window releases before it goes.
    OrgPersonStore m_people;
    IconDownloads* m_icons = nullptr;
    RoundImageWidget* m_headImage = nullptr;
    ActFileDownload* m_download = nullptr;
    ActAuthUserAuth* m_authQuery = nullptr;
    QSettings* m_settings = nullptr;
    UserInfo m_profile;
    ActUserUpdate* m_update = nullptr;
    QPointer<ModifyUserPwdWidget> m_pwdDialog;
    QPointer<ModifyLoginName> m_loginNameDialog;
    QPointer<ViewPermissionsWidget> m_permissions;
    QPointer<BindingWidget> m_bindPhone;
    QPointer<BindingWidget> m_bindMail;
    HotKeyEdit* m_hotKeyEdit = nullptr;
};
