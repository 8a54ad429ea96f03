#include "task/selectors/TokenSuggestionList.h"

#include "app/CommonUtils.h"
#include "task/selectors/MailAddrText.h"
#include "ui/frame/MainMenuLook.h"

TokenSuggestionList::TokenSuggestionList(QWidget* parent) : SuggestionPopup(parent) {
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The menus' look: white, a light border and a light highlight instead of the palette's.
    takeMainMenuLook(this);
    connect(this, &QListWidget::itemClicked, this, &TokenSuggestionList::itemClickedHandle);
}

void TokenSuggestionList::pickRow(QListWidgetItem* item) {
    hide();
    if (!item)
        return;
    const MailAddrText::Row row = MailAddrText::readRow(item->text());
    emit mailAddrSelecte(focusProxy(), row.name, row.mail, item->data(Qt::WhatsThisRole).toString());
}

void TokenSuggestionList::itemClickedHandle(QListWidgetItem* item) { pickRow(item); }
