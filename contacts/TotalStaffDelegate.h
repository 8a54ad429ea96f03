#pragma once
#include <QStyledItemDelegate>

// Rows of the member picker: people with their chosen mark, departments by name; 30 pixels high.
class TotalStaffDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TotalStaffDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override {
        return nullptr;
    }
};
