#pragma once
// Fixes the navigation rows at 26 pixels; rows without a record are not drawn.

#include <QStyledItemDelegate>

class FunctionDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 26;

    explicit FunctionDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
