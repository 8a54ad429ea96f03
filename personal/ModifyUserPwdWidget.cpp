#include "personal/ModifyUserPwdWidget.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/CommonUtils.h"
#include "app/SessionValues.h"
#include "storage/DBManager.h"
#include "storage/DBUsers.h"
#include "tools/ActionRelease.h"
#include "tools/DialogPrompts.h"
#include "zul/ZulMsgManager.h"

void ModifyUserPwdForm::setupUi(QWidget* content) {
    content->setObjectName(QStringLiteral("ModifyUserPwdWidget"));
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(30, 16, 30, 16);
    m_pPromptMsgLabel = new QLabel(
        QStringLiteral("密码由6-16位字母、数字或下划线组成，不允许空格、中文或其他符号。"), content);
    m_pPromptMsgLabel->setObjectName(QStringLiteral("m_pPromptMsgLabel"));
    m_pPromptMsgLabel->setFont(QFont(QStringLiteral("Microsoft YaHei UI")));
    m_pPromptMsgLabel->setWordWrap(true);
    v->addWidget(m_pPromptMsgLabel);
    auto* grid = new QGridLayout;
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 2);
    const auto row = [&](int r, QLabel*& label, const char* labelName, const QString& text, QLineEdit*& edit,
                         const char* editName) {
        label = new QLabel(text, content);
        label->setObjectName(QString::fromLatin1(labelName));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edit = new QLineEdit(content);
        edit->setObjectName(QString::fromLatin1(editName));
        edit->setFixedHeight(25);
        edit->setEchoMode(QLineEdit::Password);
        grid->addWidget(label, r, 0);
        grid->addWidget(edit, r, 1);
    };
    row(0, m_pOldPwdLabel, "m_pOldPwdLabel", QStringLiteral("旧密码："), m_pOldPwdLEdit, "m_pOldPwdLEdit");
    row(1, m_pNewPwdLabel, "m_pNewPwdLabel", QStringLiteral("新密码："), m_pNewPwdLEdit, "m_pNewPwdLEdit");
    row(2, m_pAgainNewPwdLabel, "m_pAgainNewPwdLabel", QStringLiteral("再次输入新密码："),
        m_pAgainNewPwdLEdit, "m_pAgainNewPwdLEdit");
    v->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_pOkPBtn = new QPushButton(QStringLiteral("确定"), content);
    m_pOkPBtn->setObjectName(QStringLiteral("m_pOkPBtn"));
    m_pCancelPBtn = new QPushButton(QStringLiteral("取消"), content);
    m_pCancelPBtn->setObjectName(QStringLiteral("m_pCancelPBtn"));
    for (QPushButton* b : {m_pOkPBtn, m_pCancelPBtn}) {
        b->setCursor(Qt::PointingHandCursor);
        b->setFixedSize(70, 26);
        buttons->addWidget(b);
    }
    v->addLayout(buttons);
}

ModifyUserPwdWidget::ModifyUserPwdWidget(QWidget* parent) : ComDialog(parent), m_ui(new ModifyUserPwdForm) {
    m_ui->setupUi(centralWidget());
    setWinTitle(QStringLiteral("修改密码"));
    initWidget();
}

ModifyUserPwdWidget::~ModifyUserPwdWidget() {
    releaseAction(m_request, this);
    delete m_ui;
}

void ModifyUserPwdWidget::initWidget() {
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/personalinformation.qss")));
    setMinVisible(false);
    setMaxVisible(false);
    setFixedSize(520, 290);
    m_ui->m_pOldPwdLEdit->setFocus();
    connect(m_ui->m_pOkPBtn, &QPushButton::clicked, this, &ModifyUserPwdWidget::slotClickedOkPBtn);
    connect(m_ui->m_pCancelPBtn, &QPushButton::clicked, this, &ModifyUserPwdWidget::slotClickedCancelPBtn);
}

void ModifyUserPwdWidget::slotClickedCancelPBtn() { close(); }

void ModifyUserPwdWidget::closeEvent(QCloseEvent* event) {
    emit sigCloseWidget();
    ComDialog::closeEvent(event);
}

bool ModifyUserPwdWidget::checkInput() {
    m_old = m_ui->m_pOldPwdLEdit->text();
    m_new = m_ui->m_pNewPwdLEdit->text();
    m_again = m_ui->m_pAgainNewPwdLEdit->text();
    QString message;
    QLineEdit* field = nullptr;
    if (m_old.size() < 6 || m_old.size() > 16) {
        message = QStringLiteral("错误：旧密码长度应在6到16位之间");
        field = m_ui->m_pOldPwdLEdit;
    } else if (m_new.size() < 6) {
        message = QStringLiteral("错误：新密码长度不能小于6位");
        field = m_ui->m_pNewPwdLEdit;
    } else if (m_new.size() > 16) {
        message = QStringLiteral("错误：新密码长度不能大于16位");
        field = m_ui->m_pNewPwdLEdit;
    } else if (m_again != m_new) {
        message = QStringLiteral("错误：新密码输入不一致");
        field = m_ui->m_pAgainNewPwdLEdit;
    }
    if (!field)
        return true;
    DialogPrompts::show(DialogPrompts::OkBox, this, QStringLiteral("提示"), message);
    field->setFocus();
    return false;
}

void ModifyUserPwdWidget::slotClickedOkPBtn() {
    m_ui->m_pOkPBtn->setEnabled(false);
    m_ui->m_pOldPwdLabel->setFocus();
    if (!checkInput()) {
        m_ui->m_pOkPBtn->setEnabled(true);
        return;
    }
    m_request = new ActUserSetPswd(m_old, m_new);
    connect(m_request, &ActUserSetPswd::sigGetHttpResult, this, &ModifyUserPwdWidget::slotGetSetPwdHttpRes);
    m_request->start();
}

void ModifyUserPwdWidget::slotGetSetPwdHttpRes(ActUserSetPswdRsp rsp) {
    if (m_request) {
        m_request->deleteLater();
        m_request = nullptr;
    }
    if (rsp.isSucced) {
        DialogPrompts::show(DialogPrompts::SuccessBox, this, QStringLiteral("提示"),
                            QStringLiteral("密码修改成功"));
        saveNewPassword();
        close();
        return;
    }
    DialogPrompts::show(DialogPrompts::OkBox, this, QStringLiteral("提示"),
                        QStringLiteral("修改密码失败：") + rsp.msg);
    m_ui->m_pOkPBtn->setEnabled(true);
}

void ModifyUserPwdWidget::saveNewPassword() {
    if (ZulMsgManager* engine = ZulMsgManager::instance())
        engine->setPassword(m_new);
    setUserPassword(m_new);
    // The remembered row keeps a password only for an account that chose to save it.
    DBUsers* users = DBManager::instance()->userDb();
    DBUserInfo info;
    if (users && users->getUserById(getUserId(), info) && info.isSavePassword) {
        info.password = m_new;
        users->saveUser(info);
    }
}
