/*
 * Passes painting and sizing to the standard delegate, but paints only for indexes that carry a
 * record.
 */
#include "pages/FunctionDelegate.h"

FunctionDelegate::FunctionDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void FunctionDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    if (index.isValid() && index.internalPointer())
        QStyledItemDelegate::paint(painter, option, index);
}

QSize FunctionDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Only the height is replaced; the width, and the whole size of an index without a record,
    // stay the standard ones.
    if (index.isValid() && index.internalPointer())
        size.setHeight(kRowHeight);
    return size;
}
