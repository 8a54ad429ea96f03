#pragma once
// "修改密码": the signed-in user changes the account's password. The typed passwords are
// checked for length and repetition, the server changes it, and then the engine's re-login
// password, the session value and, when the account keeps its password, the remembered row.

#include "login/ActUserAccount.h"
#include "ui/frame/ComWinDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

struct ModifyUserPwdForm {
    QLabel* m_pPromptMsgLabel = nullptr;
    QLabel* m_pOldPwdLabel = nullptr;
    QLineEdit* m_pOldPwdLEdit = nullptr;
    QLabel* m_pNewPwdLabel = nullptr;
    QLineEdit* m_pNewPwdLEdit = nullptr;
    QLabel* m_pAgainNewPwdLabel = nullptr;
    QLineEdit* m_pAgainNewPwdLEdit = nullptr;
    QPushButton* m_pOkPBtn = nullptr;
    QPushButton* m_pCancelPBtn = nullptr;
    void setupUi(QWidget* content);
};

class ModifyUserPwdWidget : public ComDialog {
    Q_OBJECT
public:
    explicit ModifyUserPwdWidget(QWidget* parent = nullptr);
    ~ModifyUserPwdWidget() override;
    const ModifyUserPwdForm& form() const { return *m_ui; }
    bool checkInput();

signals:
    void sigCloseWidget();

public slots:
    void slotClickedOkPBtn();
    void slotClickedCancelPBtn();
    void slotGetSetPwdHttpRes(ActUserSetPswdRsp rsp);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void initWidget();
    void saveNewPassword();

    ModifyUserPwdForm* m_ui;
    QString m_old;
    QString m_new;
    QString m_again;
    ActUserSetPswd* m_request = nullptr;
};
