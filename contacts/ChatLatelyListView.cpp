#include "contacts/ChatLatelyListView.h"
#include "contacts/Im_Item.h"

#include "app/Qv_PublicSignal.h"
#include "contacts/Im_LatelyListDelegate.h"
#include "contacts/Im_LatelyListModel.h"

ChatLatelyListView::ChatLatelyListView(QWidget* parent) : Im_LatelyListView(parent)
{
    setObjectName(QStringLiteral("ChatLatelyListView"));
    delete itemDelegate();
    setItemDelegate(new Im_LatelyListDelegate(this, 2));
}

void ChatLatelyListView::on_userMoveToFrist(LatelyListNode*, int, bool markSelect)
{
    if (markSelect)
        selectRow(0);
}

void ChatLatelyListView::on_itemInsertToFrist(bool markSelect)
{
    if (markSelect)
        selectRow(0);
}

void ChatLatelyListView::on_itemRemove(int row)
{
    Im_LatelyListView::on_itemRemove(row);
    if (m_model->rowCount() == 0)
        if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
            emit hub->sigImChatObjInfoUpd(QString(), IM_UNIT_NO_RECENT_CHAT_LEFT);
}
