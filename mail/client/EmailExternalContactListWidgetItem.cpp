/*
 * Shows one contact as three labels and turns clicks on its buttons into signals that carry the
 * contact's id or the label texts. The labels are the row's only copy of name, address and phone,
 * so setShown() changes both what is seen and what the next click sends. The id is set by
 * setContact() alone and stays the same through later edits. Buttons appear on enter and vanish on
 * leave, except in the find form, where their frame is hidden for good.
 */
#include "mail/client/EmailExternalContactListWidgetItem.h"
#include "ui_EmailExternalContactListWidgetItem.h"

#include <QRegularExpression>

#include "app/CommonUtils.h"

EmailExternalContactListWidgetItem::EmailExternalContactListWidgetItem(QWidget* parent, bool find)
    : QWidget(parent), m_ui(new Ui::EmailExternalContactListWidgetItem), m_find(find) {
    // Creates the labels and buttons, and connects the on_..._clicked slots by matching their
    // names to the widgets' object names. Renaming either side breaks the link without a compile
    // error.
    m_ui->setupUi(this);
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/emailcontacts.qss")));
    setMouseTracking(true);
    if (find)
        m_ui->buttonFrame->hide();
}

// Frees only the struct of pointers; the widgets it points to are children of the row and go with
// it.
EmailExternalContactListWidgetItem::~EmailExternalContactListWidgetItem() { delete m_ui; }

// With no nick name and a.b before the "@", the point is removed and "ab" is shown. An address
// without "@" is taken whole.
QString EmailExternalContactListWidgetItem::displayName(const QString& nickName, const QString& address) {
    QString name = nickName.isEmpty() ? address.section(QLatin1Char('@'), 0, 0) : nickName;
    // With the Unicode option, Chinese and accented letters count as word characters and stay;
    // without it they would be stripped from the name.
    static const QRegularExpression nonWord(QStringLiteral("\\W"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    name.remove(nonWord);
    return name.left(20);
}

// The name passes through displayName() here, whereas setShown() puts up its arguments as they
// are. The row starts with its buttons hidden until the pointer enters.
void EmailExternalContactListWidgetItem::setContact(const QString& nickName, const QString& address,
                                                    const QString& tel, const QString& uuid) {
    m_contactId = uuid;
    setShown(displayName(nickName, address), address, tel);
    setButtonManage(true);
}

void EmailExternalContactListWidgetItem::setShown(const QString& name, const QString& address,
                                                  const QString& tel) {
    // Shown as text: a contact's fields are the server's.
    for (QLabel* l : {m_ui->contactsName, m_ui->contactsMailbox, m_ui->contactsPhone})
        l->setTextFormat(Qt::PlainText);
    m_ui->contactsName->setText(name);
    m_ui->contactsMailbox->setText(address);
    m_ui->contactsPhone->setText(tel);
}

QString EmailExternalContactListWidgetItem::shownName() const { return m_ui->contactsName->text(); }
QString EmailExternalContactListWidgetItem::shownAddress() const { return m_ui->contactsMailbox->text(); }
QString EmailExternalContactListWidgetItem::shownPhone() const { return m_ui->contactsPhone->text(); }

// isHidden() tells the button's own state, so the answer does not depend on whether the list
// around it is on screen.
bool EmailExternalContactListWidgetItem::buttonsVisible() const {
    return !m_find && !m_ui->contactsSendEmainButton->isHidden();
}

// The argument works opposite to its name: true hides the three buttons, false shows them.
void EmailExternalContactListWidgetItem::setButtonManage(bool isEnabled) {
    for (QPushButton* b :
         {m_ui->contactsSendEmainButton, m_ui->contactsDeleteButton, m_ui->contactsEditButton})
        b->setHidden(isEnabled);
}

void EmailExternalContactListWidgetItem::on_contactsDeleteButton_clicked() {
    emit sigClickDeleteItem(m_contactId);
}

void EmailExternalContactListWidgetItem::on_contactsSendEmainButton_clicked() {
    emit sigClickWriteEmailItem(m_ui->contactsMailbox->text());
}

void EmailExternalContactListWidgetItem::on_contactsEditButton_clicked() {
    emit sigClickEditItem(m_contactId, m_ui->contactsName->text(), m_ui->contactsMailbox->text(),
                          m_ui->contactsPhone->text());
}

void EmailExternalContactListWidgetItem::enterEvent(QEvent* event) {
    if (!m_find)
        setButtonManage(false);
    QWidget::enterEvent(event);
}

void EmailExternalContactListWidgetItem::leaveEvent(QEvent* event) {
    if (!m_find)
        setButtonManage(true);
    QWidget::leaveEvent(event);
}
