#include "contacts/Im_SingleLatelyListDelegate.h"
#include "contacts/Im_Item.h"

#include "contacts/Im_DirItemPainter.h"
#include "contacts/Im_GroupItem.h"
#include "contacts/Im_LatelyListDelegate.h"
#include "contacts/Im_LatelyListModel.h"
#include "contacts/Im_OAItem.h"
#include "contacts/Im_UserItem.h"
#include "contacts/Im_UserListManager.h"
#include "contacts/LatelyListNode.h"

#include <QPainter>

void Im_SingleLatelyListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    LatelyListNode* node = Im_LatelyListModel::nodeOf(index);
    Im_UserListManager* hub = Im_UserListManager::instance();
    if (!node || !hub)
        return;
    QStyledItemDelegate::paint(painter, option, index);
    Im_Item* item = hub->findChatObject(node->chatType(), node->chatObjectId());
    if (!item)
        return;
    QString path = QStringLiteral(":/defaultHeadImg/DeptGroup.png");
    if (item->kind() == IM_KIND_USER)
        path = static_cast<Im_UserItem*>(item)->headImage();
    else if (item->kind() == IM_KIND_GROUP)
        path = static_cast<Im_GroupItem*>(item)->headImage();
    else if (item->kind() == IM_KIND_OA)
        path = static_cast<Im_OAItem*>(item)->headImage();
    const QRect r = option.rect;
    painter->drawImage(r.left() + (r.width() - 34) / 2, r.top() + (r.height() - 34) / 2,
                       Im_DirItemPainter::roundHead(path, false));
    const QString badge =
        node->badgeEnabled() ? Im_LatelyListDelegate::badgeText(node->unreadCount()) : QString();
    if (!badge.isEmpty()) {
        painter->save();
        QFont f = option.font;
        f.setPixelSize(10);
        painter->setFont(f);
        const QRect b(r.right() - 20, r.top() + 2, 18, 14);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QColor("#f75a50"));
        painter->setBrush(QColor("#f75a50"));
        painter->drawRoundedRect(b, 7, 7);
        painter->setPen(Qt::white);
        painter->drawText(b, Qt::AlignCenter, badge);
        painter->restore();
    }
}

QSize Im_SingleLatelyListDelegate::sizeHint(const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    s.setHeight(50);
    return s;
}
