#pragma once
// "修改登录账号": a new login name for the signed-in account. The current password and the
// new name are checked for their rules here; whether the password is right is the server's.

#include "ui/frame/ComWinDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

struct ModifyLoginNameForm {
    QLabel* m_pCurLoginNamePromptLabel = nullptr;
    QLabel* m_pCurLoginNameLabel = nullptr;
    QLabel* m_pCurPwdPromptLabel = nullptr;
    QLineEdit* m_pCurPwdLEdit = nullptr;
    QLabel* m_pPwdPromptLabel = nullptr;
    QLabel* m_pNewLoginNamePromptLabel = nullptr;
    QLineEdit* m_pNewLoginNameLEdit = nullptr;
    QLabel* m_pNewPromptLabel = nullptr;
    QLabel* m_pNewPromptLabel1 = nullptr;
    QPushButton* m_pOkPBtn = nullptr;
    QPushButton* m_pCancelPBtn = nullptr;
    void setupUi(QWidget* content);
};

class ModifyLoginName : public ComDialog {
    Q_OBJECT
public:
    explicit ModifyLoginName(QWidget* parent = nullptr);
    ~ModifyLoginName() override;
    const ModifyLoginNameForm& form() const { return *m_ui; }
    bool checkCurrentPassword();
    bool checkNewLoginName();

public slots:
    void slotClickedOkPBtn();
    void slotClickedCancelPBtn();
    void slotHandleModifyLoginNameAct(bool isSuccess, QString msg);

private:
    void initWidget();
    void refuse(const QString& message, QLineEdit* field);

    ModifyLoginNameForm* m_ui;
    QString m_password;
    QString m_loginName;
};
