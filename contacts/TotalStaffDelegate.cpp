/*
 * Draws a tree row from the Im_Item behind its index and picks the editor widget for it. Painting
 * and editing both branch on the item's kind: a user row has a head image, a mark when chosen and
 * an editor, while other kinds show just their name. The delegate holds no state of its own, so a
 * row reflects its item at the moment of painting.
 */
#include "contacts/TotalStaffDelegate.h"
#include "contacts/Im_Item.h"

#include "contacts/Im_DirItemPainter.h"
#include "contacts/Im_DirTreeModel.h"
#include "contacts/Im_UserItem.h"
#include "contacts/Im_UserItemWidget.h"

#include <QPainter>

void TotalStaffDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    Im_Item* item = Im_DirTreeModel::itemOf(index);
    if (!item)
        return;
    const QRect r = option.rect;
    // Comes after the early return, so that this save is matched by the restore at the end.
    painter->save();
    if (option.state & QStyle::State_Selected)
        painter->fillRect(r, QColor("#c1deec"));
    else if (option.state & QStyle::State_MouseOver)
        painter->fillRect(r, QColor("#e6e6e6"));
    int x = r.left() + 4;
    if (item->kind() == IM_KIND_USER) {
        const QImage head = Im_DirItemPainter::roundHead(static_cast<Im_UserItem*>(item)->headImage(), false)
                                .scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        painter->drawImage(x, r.top() + (r.height() - 24) / 2, head);
        x += 30;
    }
    painter->setPen(Qt::black);
    // The 22 pixels left free on the right make room for the mark. In a row from 0 to 199 a user's
    // text starts at 34 and is 143 wide, so it ends before the mark at 179.
    painter->drawText(QRect(x, r.top(), r.right() - x - 22, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                      item->name());
    if (item->kind() == IM_KIND_USER && item->isChosen())
        painter->drawImage(r.right() - 20, r.top() + (r.height() - 18) / 2,
                           QImage(QStringLiteral(":/group/selectFlagLabel.png")));
    painter->restore();
}

QSize TotalStaffDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    if (index.isValid())
        s.setHeight(30);
    return s;
}

QWidget* TotalStaffDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
    Im_Item* item = Im_DirTreeModel::itemOf(index);
    if (!item)
        return QStyledItemDelegate::createEditor(parent, option, index);
    if (item->kind() == IM_KIND_USER)
        return new Im_UserItemWidget(static_cast<Im_UserItem*>(item), parent);
    return nullptr;
}
