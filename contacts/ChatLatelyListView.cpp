#include "contacts/ChatLatelyListView.h"
#include "contacts/Im_Item.h"

#include "app/Qv_PublicSignal.h"
#include "contacts/ChatLatelyListDelegate.h"
#include "contacts/Im_LatelyListModel.h"

ChatLatelyListView::ChatLatelyListView(QWidget* parent) : Im_LatelyListView(parent) {
    setObjectName(QStringLiteral("ChatLatelyListView"));
    delete itemDelegate();
    setItemDelegate(new ChatLatelyListDelegate(this));
}

void ChatLatelyListView::on_userMoveToFrist(LatelyListNode*, int, bool markSelect) {
    if (markSelect)
        selectRow(0);
}

void ChatLatelyListView::on_itemInsertToFrist(bool markSelect) {
    if (markSelect)
        selectRow(0);
}

void ChatLatelyListView::on_itemRemove(int row) {
    // The current row is the selected one, or the top one when nothing is selected.
    const bool currentGone = m_lastRemovalHadSelection ? m_lastRemovalTookSelection : row == 0;
    Im_LatelyListView::on_itemRemove(row);
    if (!currentGone)
        return;
    selectionModel()->clear();
    if (m_model->rowCount() == 0) {
        if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
            emit hub->sigImChatObjInfoUpd(QString(), IM_UNIT_NO_RECENT_CHAT_LEFT);
        return;
    }
    // The window goes on with the conversation now at the top.
    selectRow(0);
    on_clickedItem(m_model->index(0, 0));
}
