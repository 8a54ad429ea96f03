/*
 * Draws a user row in two passes, the standard painting and then the user's details on top, and
 * sets row heights by the kind of item.
 */
#include "contacts/Im_ContactsListDelegate.h"
#include "contacts/Im_Item.h"

#include "contacts/Im_DirItemPainter.h"
#include "contacts/Im_DirTreeModel.h"
#include "contacts/Im_UserItem.h"

void Im_ContactsListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    // This must come first, or the standard painting would cover the user's details.
    QStyledItemDelegate::paint(painter, option, index);
    Im_Item* item = Im_DirTreeModel::itemOf(index);
    if (item && item->kind() == IM_KIND_USER)
        Im_DirItemPainter::paintUserRow(painter, option.rect, option.font, static_cast<Im_UserItem*>(item), 7,
                                        49, QColor("#535353"), QColor("#939393"));
}

QSize Im_ContactsListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // Only the height is replaced: 30 for a directory, 50 for other kinds. An index without an
    // item keeps the default size.
    if (Im_Item* item = Im_DirTreeModel::itemOf(index))
        s.setHeight(item->kind() == IM_KIND_DIR ? 30 : 50);
    return s;
}
