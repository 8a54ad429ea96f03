/*
 * Lets the user add or edit one mail contact and sends the change to the server. The mode is fixed
 * at construction. Confirming checks the fields, disables the button and starts the add or the
 * update action, whose answer comes back in the matching slot. A new contact is announced through
 * the application's signal hub, an edited one through the dialog's own signal. Closing emits the
 * address field and contact id, whatever the outcome.
 */
#include "mail/client/EmailAddContact.h"
#include "ui_EmailAddContact.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "app/CommonUtils.h"
#include "app/Qv_PublicSignal.h"
#include "mail/actions/ActInBoxContactAdd.h"
#include "mail/actions/ActInBoxContactUpDate.h"
#include "ui/frame/MessageBoxes.h"
#include "ui/frame/TimingMessageBox.h"

EmailAddContact::EmailAddContact(UserStoreSource& stores, QWidget* parent, bool add)
    : ComDialog(parent), m_stores(stores), m_ui(new Ui::EmailAddContact), m_add(add) {
    m_ui->setupUi(centralWidget());
    // The widgets are set up on the central widget while the on_..._clicked slots belong to the
    // dialog, so the connection by name is made for the dialog itself.
    QMetaObject::connectSlotsByName(this);
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/emailcontacts.qss")));
    m_ui->nameEdit->setFocus(Qt::OtherFocusReason);
    setWinTitle(add ? tr("添加联系人") : tr("编辑联系人"));
    // Word characters of any script: Chinese names are names too.
    m_ui->nameEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^[\\w]{0,20}$"), QRegularExpression::UseUnicodePropertiesOption),
        m_ui->nameEdit));
}

EmailAddContact::~EmailAddContact() {
    // An action still waiting for its answer is released with the dialog.
    if (m_addAct)
        m_addAct->deleteLater();
    if (m_updateAct)
        m_updateAct->deleteLater();
    delete m_ui;
}

void EmailAddContact::setNameText(const QString& text) { m_ui->nameEdit->setText(text); }

void EmailAddContact::setMailBoxText(const QString& text) { m_ui->emailBoxEdit->setText(text); }

void EmailAddContact::setPhoneText(const QString& text) { m_ui->phoneEdit->setText(text); }

bool EmailAddContact::isValidMail(const QString& mail) {
    static const QRegularExpression re(
        QStringLiteral("^[a-zA-Z0-9_-]+(\\.[a-zA-Z0-9_-]+)*@[a-zA-Z0-9_-]+(\\.[a-zA-Z0-9_-]+)+$"));
    return !mail.isEmpty() && re.match(mail).hasMatch();
}

// Accepts eleven digits beginning with 13, 15, 17 or 18. An empty string fails, so the caller has
// to test for an omitted phone first.
bool EmailAddContact::isValidPhone(const QString& phone) {
    static const QRegularExpression re(QStringLiteral("^1[3578][0-9]{9}$"));
    return re.match(phone).hasMatch();
}

void EmailAddContact::on_confirmButton_clicked() {
    const QString name = m_ui->nameEdit->text();
    const QString mail = m_ui->emailBoxEdit->text();
    const QString phone = m_ui->phoneEdit->text();
    // The address is required and the phone optional. The first field that fails is selected and
    // focused, and no request is started.
    if (!isValidMail(mail)) {
        showTimedMessage(nullptr, tr("请输入正确的邮箱地址"), 2);
        m_ui->emailBoxEdit->selectAll();
        m_ui->emailBoxEdit->setFocus();
        return;
    }
    if (!phone.isEmpty() && !isValidPhone(phone)) {
        showTimedMessage(nullptr, tr("请输入正确的手机号或选择不填"), 2);
        m_ui->phoneEdit->selectAll();
        m_ui->phoneEdit->setFocus();
        return;
    }
    // Keeps a second click from starting another request while one is pending; both answer slots
    // enable the button again on failure.
    m_ui->confirmButton->setEnabled(false);
    if (m_add) {
        auto* action = new ActInBoxContactAdd(m_stores);
        action->setReq(mail, phone, name);
        connect(action, &ActInBoxContactAdd::sigGetHttpResult, this,
                &EmailAddContact::slotHandleInBoxContactAddAct);
        // Kept before the start, so that the answer slot and the destructor can release the
        // action.
        m_addAct = action;
        action->start();
    } else {
        auto* action = new ActInBoxContactUpDate(m_stores);
        // Only an update carries the contact id; an added contact gets its id from the answer.
        action->setReq(m_contactId, mail, phone, name);
        connect(action, &ActInBoxContactUpDate::sigGetHttpResult, this,
                &EmailAddContact::slotHandleInBoxContactUpDateAct);
        m_updateAct = action;
        action->start();
    }
}

void EmailAddContact::on_cancelButton_clicked() { close(); }

void EmailAddContact::slotHandleInBoxContactAddAct(bool result, QString message, QString contactId, QString) {
    // Released with deleteLater because this slot runs on the action's own signal.
    if (m_addAct)
        m_addAct->deleteLater();
    m_addAct = nullptr;
    if (result) {
        // The hub may be null, in which case the contact is saved but not announced.
        if (Qv_PublicSignal* hub = Qv_PublicSignal::instance()) {
            emit hub->sigEmailAddContact(contactId);
            emit hub->sigInBoxSyncEnd();
        }
        showTimedMessage(nullptr, tr("保存成功"), 2);
        close();
        return;
    }
    m_ui->confirmButton->setEnabled(true);
    execCloseBox(nullptr, tr("提示"), tr("添加邮箱通讯录联系人失败，请重试，注意：%1").arg(message), 1);
}

void EmailAddContact::slotHandleInBoxContactUpDateAct(bool result, QString message, QString) {
    if (m_updateAct)
        m_updateAct->deleteLater();
    m_updateAct = nullptr;
    if (result) {
        // Passes the id and the field texts on, so a listener can update its entry without asking
        // the server.
        emit sigModifMsgFinish(m_contactId, m_ui->nameEdit->text(), m_ui->emailBoxEdit->text(),
                               m_ui->phoneEdit->text());
        showTimedMessage(nullptr, tr("编辑成功"), 2);
        return;
    }
    m_ui->confirmButton->setEnabled(true);
    execCloseBox(nullptr, tr("提示"), tr("编辑邮箱通讯录联系人失败，请重试，注意：%1").arg(message), 1);
}

void EmailAddContact::closeEvent(QCloseEvent* event) {
    // Emitted on cancel as well as after a save, so a listener cannot take it as a sign that the
    // contact was stored.
    emit sigCloseAddContactWidget(m_ui->emailBoxEdit->text(), m_contactId);
    ComDialog::closeEvent(event);
}

void EmailAddContact::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Enter)
        on_confirmButton_clicked();
    QWidget::keyPressEvent(event);
}
