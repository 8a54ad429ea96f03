/*
 * Runs the dialog that binds a phone number or a mail address in two steps: request a code for the
 * entered value, then have code and value checked together. The binding type chosen at
 * construction selects the texts, the format test and the request objects. Requesting a code locks
 * the input and starts a countdown kept in the button's own text; its end or a failure unlocks
 * both. Code results come back through static callbacks with a plain pointer, which is looked up
 * in the set of live dialogs before use, while check results arrive by signal. The set has no
 * lock, so everything belongs on the GUI thread.
 */
#include "personal/BindingWidget.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExp>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

#include "app/CommonUtils.h"
#include "app/SessionValues.h"
#include "tools/DialogPrompts.h"

namespace {
// Dialogs alive: a code request answers through a plain pointer, possibly after its dialog went.
QSet<const void*>& liveBindings() {
    static QSet<const void*> set;
    return set;
}
} // namespace

// Builds a grid of three columns: the previous value, the new value with the code button, the
// code, and the bind button. Labels that depend on the binding type stay empty here and are filled
// by initContents(). The widgets are children of the frame, so they are destroyed with the
// dialog's content.
void BindingForm::setupUi(QWidget* content) {
    content->setObjectName(QStringLiteral("BindingWidget"));
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QWidget(content);
    frame->setObjectName(QStringLiteral("m_pBindingframe"));
    frame->setAttribute(Qt::WA_StyledBackground);
    v->addWidget(frame);
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(40, 30, 40, 30);
    grid->setVerticalSpacing(14);
    const auto label = [frame](const char* name, const QString& text) {
        auto* l = new QLabel(text, frame);
        // Style sheet selectors of the form "#name" match this object name, so renaming a widget
        // can cost it its styling.
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    m_pPreMsgPromptLabel = label("m_pPreMsgPromptLabel", QString());
    m_pPreMsgPromptLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pPreBindingMsgLabel = label("m_pPreBindingMsgLabel", QString());
    m_pMsgPromptLabel = label("m_pMsgPromptLabel", QString());
    m_pMsgPromptLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pBindingMsgLEdit = new QLineEdit(frame);
    m_pBindingMsgLEdit->setObjectName(QStringLiteral("m_pBindingMsgLEdit"));
    m_pCodePromptLabel = label("m_pCodePromptLabel", QStringLiteral("填写验证码："));
    m_pCodePromptLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pSecurityCodeLEdit = new QLineEdit(frame);
    m_pSecurityCodeLEdit->setObjectName(QStringLiteral("m_pSecurityCodeLEdit"));
    m_pGetSecurityCodePBtn = new QPushButton(QStringLiteral("获取验证码"), frame);
    m_pGetSecurityCodePBtn->setObjectName(QStringLiteral("m_pGetSecurityCodePBtn"));
    m_pBindingPBtn = new QPushButton(QStringLiteral("绑定"), frame);
    m_pBindingPBtn->setObjectName(QStringLiteral("m_pBindingPBtn"));
    grid->addWidget(m_pPreMsgPromptLabel, 0, 0);
    grid->addWidget(m_pPreBindingMsgLabel, 0, 1);
    grid->addWidget(m_pMsgPromptLabel, 1, 0);
    grid->addWidget(m_pBindingMsgLEdit, 1, 1);
    grid->addWidget(m_pGetSecurityCodePBtn, 1, 2);
    grid->addWidget(m_pCodePromptLabel, 2, 0);
    grid->addWidget(m_pSecurityCodeLEdit, 2, 1);
    grid->addWidget(m_pBindingPBtn, 3, 1);
}

// The dialog joins the live set before any request can carry its pointer. setupUi() has to run
// before the two init methods, which use the widgets it creates.
BindingWidget::BindingWidget(BindingType type, const QString& current, QWidget* parent)
    : ComDialog(parent), m_ui(new BindingForm), m_type(type), m_current(current) {
    liveBindings().insert(this);
    m_ui->setupUi(centralWidget());
    initWidget();
    initContents();
}

BindingWidget::~BindingWidget() {
    // Leaving the set comes first: from here on a late code result finds no entry and is dropped.
    liveBindings().remove(this);
    // The request objects are created without a parent, so nothing else deletes them with the
    // dialog. deleteLater() is used because one of them may be delivering its result at this
    // moment.
    for (QObject* o : std::initializer_list<QObject*>{m_mobileCode, m_mailCode, m_mobileCheck, m_mailCheck})
        if (o)
            o->deleteLater();
    delete m_ui;
}

// Accepts exactly 11 digits: a 1, then 3, 5, 7 or 8, then nine more. exactMatch() covers the whole
// text, so a space, a country prefix or a twelfth digit fails.
bool BindingWidget::isMobile(const QString& value) {
    return QRegExp(QStringLiteral("1[3578][0-9]{9}")).exactMatch(value);
}

// Both sides consist of runs of letters, digits, "_" and "-" separated by single dots. The domain
// needs at least one dot, so "x.y" passes as a domain while "x" does not, and "a..b" fails on
// either side.
bool BindingWidget::isMail(const QString& value) {
    return QRegExp(QStringLiteral("^[a-zA-Z0-9_-]+(\\.[a-zA-Z0-9_-]+)*@[a-zA-Z0-9_-]+(\\.[a-zA-Z0-9_-]+)+$"))
        .exactMatch(value);
}

void BindingWidget::initWidget() {
    // The style sheet is set before the button is measured below, since its font and padding
    // change the width.
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/personalinformation.qss")));
    setMinVisible(false);
    setMaxVisible(false);
    setFixedSize(520, 300);
    // After a countdown the button reads "重新获取验证码": it keeps room for that text from the
    // start, or the fixed-size dialog's grid cuts it.
    QPushButton* ask = m_ui->m_pGetSecurityCodePBtn;
    const QString first = ask->text();
    ask->setText(QStringLiteral("重新获取验证码"));
    // Forces the style to be applied now; before the first show the size hint could otherwise come
    // from unstyled metrics.
    ask->ensurePolished();
    ask->setMinimumWidth(ask->sizeHint().width());
    ask->setText(first);
}

void BindingWidget::initContents() {
    const bool phone = m_type == BindingCellPhone;
    // Without a previous value there is nothing to compare with, so that whole row is hidden.
    if (m_current.isEmpty()) {
        m_ui->m_pPreMsgPromptLabel->hide();
        m_ui->m_pPreBindingMsgLabel->hide();
    }
    setWinTitle(phone ? QStringLiteral("绑定手机") : QStringLiteral("绑定邮箱"));
    m_ui->m_pPreMsgPromptLabel->setText(phone ? QStringLiteral("原来的手机号：")
                                              : QStringLiteral("原来的邮箱："));
    m_ui->m_pMsgPromptLabel->setText(phone ? QStringLiteral("绑定的手机号：")
                                           : QStringLiteral("绑定的邮箱："));
    m_ui->m_pPreBindingMsgLabel->setText(m_current);
    // Both input fields are empty at first, so both buttons start disabled; the textChanged
    // connections below enable them as soon as something is typed.
    m_ui->m_pGetSecurityCodePBtn->setEnabled(false);
    m_ui->m_pBindingPBtn->setEnabled(false);
    connect(m_ui->m_pBindingMsgLEdit, &QLineEdit::textChanged, this,
            &BindingWidget::slotChangeBindingMsgLEditText);
    connect(m_ui->m_pSecurityCodeLEdit, &QLineEdit::textChanged, this,
            &BindingWidget::slotChangeSecurityCodeLEditText);
    connect(m_ui->m_pGetSecurityCodePBtn, &QPushButton::clicked, this,
            &BindingWidget::slotClickedGetSecurityCodePBtn);
    connect(m_ui->m_pBindingPBtn, &QPushButton::clicked, this, &BindingWidget::slotClickedBindingPBtn);
}

// Only emptiness is tested while typing; the format is tested on the click. During a countdown the
// field is read-only, so typing cannot enable the button early through this slot.
void BindingWidget::slotChangeBindingMsgLEditText() {
    m_ui->m_pGetSecurityCodePBtn->setEnabled(!m_ui->m_pBindingMsgLEdit->text().isEmpty());
}

void BindingWidget::slotChangeSecurityCodeLEditText() {
    m_ui->m_pBindingPBtn->setEnabled(!m_ui->m_pSecurityCodeLEdit->text().isEmpty());
}

void BindingWidget::slotClickedGetSecurityCodePBtn() {
    const bool phone = m_type == BindingCellPhone;
    // Button and field are locked together, so the value cannot be edited while the code for it is
    // on its way. Each path that ends the wait has to unlock both.
    m_ui->m_pGetSecurityCodePBtn->setEnabled(false);
    m_ui->m_pBindingMsgLEdit->setReadOnly(true);
    const QString value = m_ui->m_pBindingMsgLEdit->text();
    const bool wellFormed = phone ? isMobile(value) : isMail(value);
    if (!wellFormed || value == m_current) {
        QString text;
        // Equality is tested before the format, so the unchanged value gets the "already verified"
        // text and not the format error.
        if (value == m_current)
            text = phone ? QStringLiteral("此手机号已验证过请输入其他的手机号。")
                         : QStringLiteral("此邮箱已验证过请输入其他的邮箱。");
        else
            text = phone ? QStringLiteral("请输入正确的手机号码") : QStringLiteral("请输入正确的邮箱");
        DialogPrompts::show(DialogPrompts::CloseBox, this, QStringLiteral("提示"), text);
        m_ui->m_pBindingMsgLEdit->setReadOnly(false);
        m_ui->m_pBindingMsgLEdit->setFocus();
        m_ui->m_pGetSecurityCodePBtn->setEnabled(true);
        return;
    }
    if (phone) {
        // A request left from an earlier click is released before its pointer is overwritten;
        // otherwise it would be lost and never deleted.
        if (m_mobileCode)
            m_mobileCode->deleteLater();
        m_mobileCode = new ActSentToMobile;
        m_mobileCode->startAsync(getUserId(), value, &BindingWidget::onSendToMobileResult, this);
    } else {
        if (m_mailCode)
            m_mailCode->deleteLater();
        m_mailCode = new ActSentTomail;
        m_mailCode->startAsync(getUserId(), value, &BindingWidget::onSendToMailResult, this);
    }
    // The countdown does not wait for the request's answer. A failure ends it early through
    // resetGetCodeButton(); a success lets it run on.
    startCountdown();
}

void BindingWidget::startCountdown() {
    // The button's text is the counter itself, so it must remain a bare number while the timer
    // runs.
    m_ui->m_pGetSecurityCodePBtn->setText(QStringLiteral("60"));
    // The timer is created and connected once and then reused; a second connection would count
    // down two steps per tick.
    if (!m_timer) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, &BindingWidget::slotImportSecurityCodeCountdown);
    }
    m_timer->start(1000);
}

// The first tick turns "60" into "59", the 59th shows "1", and the 60th finds a value below 2 and
// unlocks, so the wait is about 60 seconds. Text that is not a number converts to 0 and ends the
// countdown as well.
void BindingWidget::slotImportSecurityCodeCountdown() {
    const int shown = m_ui->m_pGetSecurityCodePBtn->text().toInt();
    if (shown < 2) {
        if (m_timer)
            m_timer->stop();
        m_ui->m_pGetSecurityCodePBtn->setText(QStringLiteral("重新获取验证码"));
        m_ui->m_pBindingMsgLEdit->setReadOnly(false);
        m_ui->m_pGetSecurityCodePBtn->setEnabled(true);
        return;
    }
    m_ui->m_pGetSecurityCodePBtn->setText(QString::number(shown - 1));
}

void BindingWidget::onSendToMobileResult(const ActSentToMobileRsp& rsp, void* dialog) {
    // The pointer is compared with the live set before it is cast or read, because it may belong
    // to a dialog already destroyed.
    if (!dialog || !liveBindings().contains(dialog))
        return;
    auto* self = static_cast<BindingWidget*>(dialog);
    if (!rsp.isSucced)
        self->resetGetCodeButton(QStringLiteral("验证码获取失败"));
    // The finished request is released and its pointer cleared, so neither the destructor nor the
    // next click releases it again.
    if (self->m_mobileCode)
        self->m_mobileCode->deleteLater();
    self->m_mobileCode = nullptr;
}

// The mail counterpart of onSendToMobileResult(), with the same liveness test; it must touch only
// m_mailCode.
void BindingWidget::onSendToMailResult(const ActSentTomailRsp& rsp, void* dialog) {
    if (!dialog || !liveBindings().contains(dialog))
        return;
    auto* self = static_cast<BindingWidget*>(dialog);
    if (!rsp.isSucced)
        self->resetGetCodeButton(QStringLiteral("验证码获取失败"));
    if (self->m_mailCode)
        self->m_mailCode->deleteLater();
    self->m_mailCode = nullptr;
}

// Shared by a failed code request and a failed binding. The timer stops before the text changes,
// as the tick handler reads that text as its counter. There may be no timer yet if no code was
// requested.
void BindingWidget::resetGetCodeButton(const QString& message) {
    if (m_timer)
        m_timer->stop();
    m_ui->m_pGetSecurityCodePBtn->setText(QStringLiteral("重新获取验证码"));
    DialogPrompts::show(DialogPrompts::CloseBox, nullptr, QStringLiteral("提示"), message);
    m_ui->m_pBindingMsgLEdit->setReadOnly(false);
    m_ui->m_pGetSecurityCodePBtn->setEnabled(true);
}

void BindingWidget::slotClickedBindingPBtn() {
    // Prevents a second check while one is running. After a failure the button comes back only
    // when a new code is typed.
    m_ui->m_pBindingPBtn->setEnabled(false);
    const QString code = m_ui->m_pSecurityCodeLEdit->text();
    const QString value = m_ui->m_pBindingMsgLEdit->text();
    auto* check = new ActVerifyCodeCheck;
    check->setParams(code, value);
    if (m_type == BindingCellPhone) {
        if (m_mobileCheck)
            m_mobileCheck->deleteLater();
        m_mobileCheck = check;
        // The dialog is the receiver, so Qt cuts the connection when it is destroyed; this path
        // needs no lookup in the live set. Parameters and connection are in place before start(),
        // so the result cannot be missed.
        connect(check, &ActVerifyCodeCheck::sigGetHttpResult, this,
                &BindingWidget::slotCheckCellPhoneVerifyCodeRes);
    } else {
        if (m_mailCheck)
            m_mailCheck->deleteLater();
        m_mailCheck = check;
        connect(check, &ActVerifyCodeCheck::sigGetHttpResult, this,
                &BindingWidget::slotCheckMailBoxVerifyCodeRes);
    }
    check->start();
}

void BindingWidget::onCheckResult(const ActVerifyCodeCheckGetRsp& rsp) {
    const bool phone = m_type == BindingCellPhone;
    if (rsp.isSucced) {
        DialogPrompts::show(DialogPrompts::CloseBox, nullptr, QStringLiteral("提示"),
                            phone ? QStringLiteral("手机号绑定成功") : QStringLiteral("邮箱绑定成功"));
        // Closing leads to closeEvent(), which reports the end of the dialog.
        close();
    } else {
        resetGetCodeButton(phone ? QStringLiteral("手机号绑定失败") : QStringLiteral("邮箱绑定失败"));
        // Clearing the field emits textChanged, whose slot keeps the bind button disabled until
        // another code is entered.
        m_ui->m_pSecurityCodeLEdit->clear();
    }
}

// The result is handled first and the check released afterwards, with deleteLater(), because its
// signal is still being delivered.
void BindingWidget::slotCheckCellPhoneVerifyCodeRes(ActVerifyCodeCheckGetRsp actRsp) {
    onCheckResult(actRsp);
    if (m_mobileCheck)
        m_mobileCheck->deleteLater();
    m_mobileCheck = nullptr;
}

void BindingWidget::slotCheckMailBoxVerifyCodeRes(ActVerifyCodeCheckGetRsp actRsp) {
    onCheckResult(actRsp);
    if (m_mailCheck)
        m_mailCheck->deleteLater();
    m_mailCheck = nullptr;
}

// Emitted on each close, after a successful binding as well as when the user gives up. The signal
// carries only the binding type, so a listener cannot tell the two apart by it.
void BindingWidget::closeEvent(QCloseEvent* event) {
    emit sigCloseBindingWidget(m_type);
    ComDialog::closeEvent(event);
}
