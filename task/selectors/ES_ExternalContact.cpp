/*
 * Fills a list with the store's mail contacts when the page is built and turns a click on a row
 * into sigEmployeeChoose with the row's kind and id.
 */
#include "task/selectors/ES_ExternalContact.h"

#include "task/selectors/ES_ExternalContactItem.h"
#include "task/selectors/MailContactReads.h"
#include "ui_ES_ExternalContact.h"

ES_ExternalContact::ES_ExternalContact(UserStoreSource& stores, QWidget* parent)
    : QWidget(parent), ui(new Ui::ES_ExternalContact), m_stores(stores) {
    ui->setupUi(this);
    connect(ui->esec_listWidget, &QListWidget::itemClicked, this, &ES_ExternalContact::slotItemClicked);
    loadContacts();
}

ES_ExternalContact::~ES_ExternalContact() { delete ui; }

QListWidget* ES_ExternalContact::listWidget() const { return ui->esec_listWidget; }

// Rows are appended without clearing the list, so a second call would show the contacts twice.
void ES_ExternalContact::loadContacts() {
    for (const InBoxContactInfo& c : mailContactsOfStore(m_stores)) {
        auto* row = new ES_ExternalContactItem(this);
        row->setItemData(c.nickName, c.address, c.uuid, ES_TypeExternalContact);
        auto* item = new QListWidgetItem;
        // The list takes a row's size from the item, not from the widget placed on it, so the hint
        // is what gives the row its height of 34.
        item->setData(Qt::SizeHintRole, QSize(104, 34));
        // The item must be in the list before setItemWidget can attach a row to it.
        ui->esec_listWidget->addItem(item);
        ui->esec_listWidget->setItemWidget(item, row);
    }
}

void ES_ExternalContact::slotItemClicked(QListWidgetItem* item) {
    if (auto* row = qobject_cast<ES_ExternalContactItem*>(ui->esec_listWidget->itemWidget(item)))
        emit sigEmployeeChoose(row->empType(), row->id());
}
