#include "personal/ModifyLoginName.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExpValidator>
#include <QVBoxLayout>

#include "app/CommonUtils.h"
#include "app/SessionValues.h"
#include "login/ActUserAccount.h"
#include "tools/DialogPrompts.h"

void ModifyLoginNameForm::setupUi(QWidget* content) {
    content->setObjectName(QStringLiteral("ModifyLoginName"));
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(30, 16, 30, 16);
    auto* grid = new QGridLayout;
    const auto label = [content](const char* name, const QString& text) {
        auto* l = new QLabel(text, content);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    m_pCurLoginNamePromptLabel = label("m_pCurLoginNamePromptLabel", QStringLiteral("当前登录账号："));
    m_pCurLoginNamePromptLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pCurLoginNameLabel = label("m_pCurLoginNameLabel", QStringLiteral("当前账号"));
    m_pCurPwdPromptLabel = label("m_pCurPwdPromptLabel", QStringLiteral("当前登录密码："));
    m_pCurPwdLEdit = new QLineEdit(content);
    m_pCurPwdLEdit->setObjectName(QStringLiteral("m_pCurPwdLEdit"));
    m_pPwdPromptLabel = label("m_pPwdPromptLabel", QStringLiteral("为了您的账号安全，请先验证登录密码"));
    m_pNewLoginNamePromptLabel = label("m_pNewLoginNamePromptLabel", QStringLiteral("新登录账号："));
    m_pNewLoginNameLEdit = new QLineEdit(content);
    m_pNewLoginNameLEdit->setObjectName(QStringLiteral("m_pNewLoginNameLEdit"));
    m_pNewPromptLabel =
        label("m_pNewPromptLabel", QStringLiteral("登录账号由5-20位字母、数字及英文句号、下划线、@组成"));
    m_pNewPromptLabel1 = label("m_pNewPromptLabel1", QStringLiteral("如果为纯数字组合，至少11位"));
    // The hints are long for their column: they wrap rather than run past the dialog's edge.
    for (QLabel* hint : {m_pPwdPromptLabel, m_pNewPromptLabel, m_pNewPromptLabel1})
        hint->setWordWrap(true);
    grid->addWidget(m_pCurLoginNamePromptLabel, 0, 0);
    grid->addWidget(m_pCurLoginNameLabel, 0, 1);
    grid->addWidget(m_pCurPwdPromptLabel, 1, 0);
    grid->addWidget(m_pCurPwdLEdit, 1, 1);
    grid->addWidget(m_pPwdPromptLabel, 2, 1);
    grid->addWidget(m_pNewLoginNamePromptLabel, 3, 0);
    grid->addWidget(m_pNewLoginNameLEdit, 3, 1);
    grid->addWidget(m_pNewPromptLabel, 4, 1);
    grid->addWidget(m_pNewPromptLabel1, 5, 1);
    v->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_pOkPBtn = new QPushButton(QStringLiteral("确定"), content);
    m_pOkPBtn->setObjectName(QStringLiteral("m_pOkPBtn"));
    m_pOkPBtn->setCursor(Qt::PointingHandCursor);
    m_pCancelPBtn = new QPushButton(QStringLiteral("暂不修改"), content);
    m_pCancelPBtn->setObjectName(QStringLiteral("m_pCancelPBtn"));
    buttons->addWidget(m_pOkPBtn);
    buttons->addWidget(m_pCancelPBtn);
    v->addLayout(buttons);
}

ModifyLoginName::ModifyLoginName(QWidget* parent) : ComDialog(parent), m_ui(new ModifyLoginNameForm) {
    m_ui->setupUi(centralWidget());
    setWinTitle(tr("修改登录账号"));
    initWidget();
}

ModifyLoginName::~ModifyLoginName() { delete m_ui; }

void ModifyLoginName::initWidget() {
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/personalinformation.qss")));
    setMinVisible(false);
    setMaxVisible(false);
    setFixedSize(470, 330);
    m_ui->m_pCurLoginNameLabel->setText(getLoginName());
    m_ui->m_pCurPwdLEdit->setEchoMode(QLineEdit::Password);
    m_ui->m_pCurPwdLEdit->setFocus();
    m_ui->m_pNewLoginNameLEdit->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("[0-9a-zA-Z_.@]+$")), m_ui->m_pNewLoginNameLEdit));
    connect(m_ui->m_pOkPBtn, &QPushButton::clicked, this, &ModifyLoginName::slotClickedOkPBtn);
    connect(m_ui->m_pCancelPBtn, &QPushButton::clicked, this, &ModifyLoginName::slotClickedCancelPBtn);
}

void ModifyLoginName::slotClickedCancelPBtn() { close(); }

void ModifyLoginName::refuse(const QString& message, QLineEdit* field) {
    DialogPrompts::show(DialogPrompts::OkBox, this, QStringLiteral("提示"), message);
    field->setFocus();
}

bool ModifyLoginName::checkCurrentPassword() {
    // Only the length is checked here: the server knows the password, also for an account that
    // did not keep it on this computer.
    m_password = m_ui->m_pCurPwdLEdit->text();
    if (m_password.size() < 6 || m_password.size() > 16) {
        refuse(QStringLiteral("错误：当前登录密码长度应在6到16位之间"), m_ui->m_pCurPwdLEdit);
        return false;
    }
    return true;
}

bool ModifyLoginName::checkNewLoginName() {
    m_loginName = m_ui->m_pNewLoginNameLEdit->text();
    const int n = m_loginName.size();
    if (n < 5) {
        refuse(QStringLiteral("错误：新登录账号长度不能小于5位"), m_ui->m_pNewLoginNameLEdit);
        return false;
    }
    if (n > 20) {
        refuse(QStringLiteral("错误：新登录账号长度不能大于20位"), m_ui->m_pNewLoginNameLEdit);
        return false;
    }
    if (QRegExp(QStringLiteral("[0-9]+$")).exactMatch(m_loginName) && n <= 10) {
        refuse(QStringLiteral("错误：新登录账号为纯数字组合时长度必须大于或等于11位"),
               m_ui->m_pNewLoginNameLEdit);
        return false;
    }
    return true;
}

void ModifyLoginName::slotClickedOkPBtn() {
    if (!checkCurrentPassword() || !checkNewLoginName())
        return;
    m_ui->m_pOkPBtn->setEnabled(false);
    auto* act = new ActModifyLoginName;
    act->setAutoDelete(true);
    connect(act, &ActModifyLoginName::sigGetHttpResult, this, &ModifyLoginName::slotHandleModifyLoginNameAct);
    if (!act->start(m_password, m_loginName)) {
        delete act;
        m_ui->m_pOkPBtn->setEnabled(true);
    }
}

void ModifyLoginName::slotHandleModifyLoginNameAct(bool isSuccess, QString msg) {
    if (isSuccess) {
        DialogPrompts::current().timedMessage(nullptr, QStringLiteral("修改登录账号成功"), 2);
        close();
        return;
    }
    m_ui->m_pOkPBtn->setEnabled(true);
    DialogPrompts::show(DialogPrompts::OkBox, this, QStringLiteral("提示"),
                        QStringLiteral("修改登录账号失败：%1").arg(msg));
}
