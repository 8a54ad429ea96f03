#include "task/selectors/UserList.h"

#include "task/selectors/MailAddrText.h"

UserList::UserList(QWidget* parent) : SuggestionPopup(parent) {
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QListWidget::itemClicked, this, &UserList::itemClickedHandle);
}

void UserList::pickRow(QListWidgetItem* item) {
    hide();
    if (!item)
        return;
    const MailAddrText::Row row = MailAddrText::readRow(item->text());
    emit mailAddrSelecte(focusProxy(), row.name, row.mail, item->data(Qt::WhatsThisRole).toString());
}

void UserList::itemClickedHandle(QListWidgetItem* item) { pickRow(item); }
