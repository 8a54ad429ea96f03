/*
 * Turns heads and names into list rows and clicks on them into sigEmployeeChoose. A derived page
 * calls setList once, before its first addRow, and supplies the row class through newRow.
 */
#include "task/selectors/ES_HeadNamePage.h"

#include "task/selectors/ES_HeadNameItem.h"

#include <QListWidget>

ES_HeadNamePage::ES_HeadNamePage(QWidget* parent) : QWidget(parent) {}

void ES_HeadNamePage::setList(QListWidget* list) {
    m_list = list;
    connect(m_list, &QListWidget::itemClicked, this, &ES_HeadNamePage::slotItemClicked);
}

void ES_HeadNamePage::addRow(const QString& headImage, const QString& name, const QString& id,
                             ES_EmployeeType empType) {
    ES_HeadNameItem* row = newRow();
    row->setItemData(headImage, name, id, empType);
    auto* item = new QListWidgetItem;
    item->setData(Qt::SizeHintRole, QSize(104, 34));
    // Adding the item comes first, since setItemWidget works only on an item already in the list.
    m_list->addItem(item);
    m_list->setItemWidget(item, row);
}

void ES_HeadNamePage::slotItemClicked(QListWidgetItem* item) {
    // An item without a row widget gives null here, and the click is ignored.
    if (auto* row = qobject_cast<ES_HeadNameItem*>(m_list->itemWidget(item)))
        emit sigEmployeeChoose(row->empType(), row->id());
}
