/*
 * Paints one group row over the standard item background and gives rows their height.
 */
#include "contacts/Im_GroupListDelegate.h"
#include "contacts/Im_Item.h"

#include "app/MessageSummary.h"
#include "contacts/Im_DirItemPainter.h"
#include "contacts/Im_DirTreeModel.h"
#include "contacts/Im_GroupItem.h"

void Im_GroupListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    // Runs first, since the head and texts must lie on top of the background and selection.
    QStyledItemDelegate::paint(painter, option, index);
    Im_Item* item = Im_DirTreeModel::itemOf(index);
    if (!item || item->kind() != IM_KIND_GROUP)
        return;
    auto* group = static_cast<Im_GroupItem*>(item);
    // The head spans 10 to 44, which leaves 8 pixels before the text at 52.
    Im_DirItemPainter::paintTwoLines(
        painter, option.rect, option.font, Im_DirItemPainter::roundHead(group->headImage(), false), 10, 52,
        group->name(), messageSummaryLine(group->lastMessage()), QColor("#686767"), QColor("#b2b2b2"));
}

QSize Im_GroupListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // A height of 50 leaves 8 pixels above and below the 34-pixel head.
    if (Im_Item* item = Im_DirTreeModel::itemOf(index))
        s.setHeight(item->kind() == IM_KIND_DIR ? 30 : 50);
    return s;
}
