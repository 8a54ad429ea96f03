#include "task/selectors/MailAddrList.h"

#include "task/selectors/MailAddrText.h"

MailAddrList::MailAddrList(QWidget* parent) : SuggestionPopup(parent) {
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QListWidget::itemClicked, this, &MailAddrList::itemClickedHandle);
}

void MailAddrList::pickRow(QListWidgetItem* item) {
    hide();
    if (!item)
        return;
    const MailAddrText::Row row = MailAddrText::readRow(item->text());
    emit mailAddrSelecte(focusProxy(), row.name, row.mail, item->data(Qt::WhatsThisRole).toString());
}

void MailAddrList::itemClickedHandle(QListWidgetItem* item) { pickRow(item); }
