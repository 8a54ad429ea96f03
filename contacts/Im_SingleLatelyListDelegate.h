#pragma once
#include <QStyledItemDelegate>

// The operate panel's narrow recent list: a head per conversation with its unread badge.
class Im_SingleLatelyListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit Im_SingleLatelyListDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override {
        return nullptr;
    }
};
