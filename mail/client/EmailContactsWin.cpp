/*
 * Joins a find box, the list of external contacts and the organisation tree in one window. A pick
 * in the find box goes by id to the external list first and then to the tree, and signals from the
 * two pages bring the matching one to the front. Changes in the external list refresh the find
 * box's suggestions. Submitting settles typed text, collects the checked addresses of both pages,
 * emits them and closes the window.
 */
#include "mail/client/EmailContactsWin.h"
#include "ui_EmailContactsWin.h"

#include <QHBoxLayout>
#include <QLineEdit>

#include "app/CommonUtils.h"
#include "contacts/Im_UserListManager.h"
#include "contacts/PersonNames.h"
#include "mail/client/EmailContactShow.h"
#include "mail/client/EmailCtrlModel.h"
#include "mail/client/EmailExternalContactListWidget.h"
#include "mail/storage/DbInBoxContact.h"
#include "storage/DBManager.h"
#include "storage/UserStoreSource.h"
#include "task/selectors/MailAddrEditBox.h"
#include "task/selectors/MailAddrList.h"
#include "ui/frame/FlowLayout.h"

EmailContactsWin::EmailContactsWin(UserStoreSource& stores, QWidget* parent, EmailContactsWinType type)
    : ComWidget(parent), m_stores(stores), m_ui(new Ui::EmailContactsWin), m_type(type) {
    m_ui->setupUi(centralWidget());
    // setupUi ran on the central widget, while the on_..._clicked slots belong to the window, so
    // names are matched here once more; the buttons must already exist.
    QMetaObject::connectSlotsByName(this);
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/emailcontacts.qss")));
    const bool find = type != EmailContactsManageWin;
    if (find) {
        setWinTitle(tr("选择相关人员"));
    } else {
        setWinTitle(tr("通讯录"));
        auto* add = new QPushButton(m_ui->externalContactButton);
        add->setIcon(QIcon(QStringLiteral(":/email/add.png")));
        add->setFixedSize(30, 30);
        add->setIconSize(QSize(30, 30));
        add->setObjectName(QStringLiteral("addContactButton"));
        connect(add, &QPushButton::clicked, this, &EmailContactsWin::slotAddExternalContact);
        auto* layout = new QHBoxLayout;
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addSpacing(130);
        layout->addWidget(add);
        m_ui->externalContactButton->setLayout(layout);
    }
    // The find box must exist before the external list is connected, because that list's update
    // signal ends in m_findBox.
    createFindBox();
    m_externalList = new EmailExternalContactListWidget(m_stores, this, find);
    // The page slots rely on the external list being at index 0 and the tree at index 1.
    m_ui->stackedWidget->insertWidget(0, m_externalList);
    connect(m_externalList, &EmailExternalContactListWidget::sigFindExtContactDisplay, this,
            &EmailContactsWin::on_externalContactButton_clicked);
    connect(m_externalList, &EmailExternalContactListWidget::sigUpdataFindExternalContactsList, this,
            &EmailContactsWin::slotUpdataFindExternalContactsNum);
    m_orgTree = new EmailContactShow(this, find);
    m_ui->stackedWidget->insertWidget(1, m_orgTree);
    connect(m_orgTree, &EmailContactShow::sigFindIntContactDisplay, this,
            &EmailContactsWin::on_internalContactButton_clicked);
    // Sets the start page along with the button states and colours, so both pages must be in
    // place.
    on_externalContactButton_clicked();
    if (!find)
        m_ui->submitButton->hide();
}

// Frees just the form's struct of pointers; the widgets belong to their Qt parents.
EmailContactsWin::~EmailContactsWin() { delete m_ui; }

void EmailContactsWin::createFindBox() {
    m_findBox = new MailAddrEditBox(m_ui->findWidget);
    m_findBox->setObjectName(QStringLiteral("findContectEditbox"));
    m_findBox->setFixedHeight(31);
    m_findBox->setItemHeight(31);
    m_findBox->setSingleAddress(true);
    m_findBox->setNoAutoResize(true);
    m_findBox->setFrameShape(QFrame::NoFrame);
    m_findBox->setPlaceholder(tr("输入姓名或首字母"));
    slotUpdataFindExternalContactsNum();
    connect(m_findBox, &MailAddrEditBox::availableMailAdd, this, &EmailContactsWin::on_setSelectAttn);
    m_ui->findWidget->setFocus(Qt::OtherFocusReason);
    m_ui->findLinkManLayout->addWidget(m_findBox);
}

void EmailContactsWin::slotUpdataFindExternalContactsNum() {
    QList<InBoxContactInfo> contacts;
    // With no path for the contact store it is not asked, and the box is offered only the users of
    // the hub.
    if (!DBManager::perUserDbPath(DBFile::InboxContact).isEmpty())
        m_stores.inboxContactDb()->getAllContacts(contacts);
    static const QMap<QString, Im_UserItemData*> noUsers;
    const Im_UserListManager* hub = Im_UserListManager::instance();
    m_findBox->setContactMap(hub ? hub->allUserItems() : noUsers, contacts);
}

// Name and mail are ignored; the id alone decides. The tree is searched only when the external
// list does not report the id as found, and the entry then leaves the box, which serves for
// searching and does not hold the recipients.
void EmailContactsWin::on_setSelectAttn(QString, QString, QString id) {
    if (!m_externalList->selectContactById(id))
        m_orgTree->selectContactById(id);
    m_findBox->removeAddrsById(QStringList{id});
}

void EmailContactsWin::on_externalContactButton_clicked() {
    m_ui->stackedWidget->setCurrentIndex(0);
    m_ui->externalContactButton->setChecked(true);
    m_ui->internalContactButton->setChecked(false);
    m_ui->externalLabel->setStyleSheet(QStringLiteral("background: #09a8e2;"));
    m_ui->internalLabel->setStyleSheet(QStringLiteral("background: #efefef;"));
}

void EmailContactsWin::on_internalContactButton_clicked() {
    m_ui->stackedWidget->setCurrentIndex(1);
    m_ui->internalContactButton->setChecked(true);
    m_ui->externalContactButton->setChecked(false);
    m_ui->externalLabel->setStyleSheet(QStringLiteral("background: #efefef;"));
    m_ui->internalLabel->setStyleSheet(QStringLiteral("background: #09a8e2;"));
}

void EmailContactsWin::slotAddExternalContact() {
    if (EmailCtrlModel* ctrl = EmailCtrlModel::instance())
        ctrl->addEmailContact(QString(), QString(), QString());
}

// A name typed in the search and not picked: the one contact it names is selected as a pick of
// it would be; any other text stops the submit with a word of what to pick.
bool EmailContactsWin::settleTypedName() {
    FlowLayout* flow = m_findBox->flowLayout();
    // Positions 0, 2, 4 and so on are handed over as line edits, and the ones between are skipped.
    // The first field that cannot be settled ends the loop and stops the submit; a settled one
    // takes the path of a pick, with just its id.
    for (int i = 0; i < flow->count(); i += 2)
        if (!PersonNames::settleField(
                qobject_cast<QLineEdit*>(flow->itemAt(i)->widget()), m_findBox->contactMap(),
                [this](const QString& id) { on_setSelectAttn(QString(), QString(), id); },
                m_findBox->suggestionList(), this))
            return false;
    return true;
}

void EmailContactsWin::on_submitButton_clicked() {
    // Has to come first: settling a name can check one more row, which the collecting below must
    // see.
    if (!settleTypedName())
        return;
    ContactSelection selection;
    m_orgTree->collectCheckedContacts(selection);
    QStringList list;
    m_externalList->checkedMailAddrs(list);
    list << selection.mails;
    // The list is a local passed by reference, so receivers have to use it during the emit.
    // External addresses come first, then those of the tree, and the signal is sent even when the
    // list is empty.
    emit sigMailBoxListForContact(list);
    close();
}
