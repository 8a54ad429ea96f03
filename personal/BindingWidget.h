#pragma once
// "绑定手机" / "绑定邮箱": binds a new mobile number or mail address to the account. The user
// asks for a code (the button then counts down 60 seconds), types it and binds; the server
// checks the code.

#include <QMetaType>
#include <QString>

#include "login/ActVerifyCode.h"
#include "ui/frame/ComWinDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

enum BindingType { BindingCellPhone = 0, BindingMailBox = 1 };
Q_DECLARE_METATYPE(BindingType)

struct BindingForm {
    QLabel* m_pPreMsgPromptLabel = nullptr;
    QLabel* m_pPreBindingMsgLabel = nullptr;
    QLabel* m_pMsgPromptLabel = nullptr;
    QLineEdit* m_pBindingMsgLEdit = nullptr;
    QLabel* m_pCodePromptLabel = nullptr;
    QLineEdit* m_pSecurityCodeLEdit = nullptr;
    QPushButton* m_pGetSecurityCodePBtn = nullptr;
    QPushButton* m_pBindingPBtn = nullptr;
    void setupUi(QWidget* content);
};

class BindingWidget : public ComDialog {
    Q_OBJECT
public:
    BindingWidget(BindingType type, const QString& current, QWidget* parent = nullptr);
    ~BindingWidget() override;

    const BindingForm& form() const { return *m_ui; }
    BindingType bindingType() const { return m_type; }
    QTimer* countdownTimer() const { return m_timer; }
    // The value rules: a mobile number of 11 digits 1[3578]xxxxxxxxx; a mail address of
    // dot-separated words, "@" and at least two words.
    static bool isMobile(const QString& value);
    static bool isMail(const QString& value);

    static void onSendToMobileResult(const ActSentToMobileRsp& rsp, void* dialog);
    static void onSendToMailResult(const ActSentTomailRsp& rsp, void* dialog);

signals:
    void sigCloseBindingWidget(BindingType bindingType);

public slots:
    void slotChangeBindingMsgLEditText();
    void slotChangeSecurityCodeLEditText();
    void slotClickedGetSecurityCodePBtn();
    void slotClickedBindingPBtn();
    void slotImportSecurityCodeCountdown();
    void slotCheckCellPhoneVerifyCodeRes(ActVerifyCodeCheckGetRsp actRsp);
    void slotCheckMailBoxVerifyCodeRes(ActVerifyCodeCheckGetRsp actRsp);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void initWidget();
    void initContents();
    void startCountdown();
    void resetGetCodeButton(const QString& message);
    void onCodeResult(bool ok);
    void onCheckResult(const ActVerifyCodeCheckGetRsp& rsp);

    BindingForm* m_ui;
    BindingType m_type;
    QString m_current;
    ActSentToMobile* m_mobileCode = nullptr;
    ActSentTomail* m_mailCode = nullptr;
    ActVerifyCodeCheck* m_mobileCheck = nullptr;
    ActVerifyCodeCheck* m_mailCheck = nullptr;
    QTimer* m_timer = nullptr;
};
