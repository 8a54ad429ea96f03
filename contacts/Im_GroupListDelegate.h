#pragma once
#include <QStyledItemDelegate>

// Paints group rows: the round group image, the name and the last message's summary.
class Im_GroupListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit Im_GroupListDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
