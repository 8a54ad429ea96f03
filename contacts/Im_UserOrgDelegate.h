#pragma once
// Paints user and company rows of the organisation tree; department rows carry their own widget.

#include <QStyledItemDelegate>

class Im_UserOrgDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit Im_UserOrgDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override {
        return nullptr;
    }
};
