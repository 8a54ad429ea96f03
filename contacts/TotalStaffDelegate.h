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
    // A user row's editor is its action strip; other items have none; an index without an item
    // gets the default editor. The picker's tree never starts an edit.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
};
