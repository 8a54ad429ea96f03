#pragma once
#include <QStyledItemDelegate>

// Paints user rows of the contact list; directories keep the default label painting.
class Im_ContactsListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit Im_ContactsListDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override {
        return nullptr;
    }
};
