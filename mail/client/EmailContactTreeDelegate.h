#pragma once
// Rows of the organisation tree of the address book: 30 px high, a flat selection, and in the
// send column of the manage window a "写信" link shown while hovered.

#include <QPointer>
#include <QStyledItemDelegate>

class QTreeView;

class EmailContactTreeDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit EmailContactTreeDelegate(QObject* parent = nullptr);
    void setView(QTreeView* view) { m_view = view; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // The 28 x 20 spot of the "写信" link inside a cell.
    static QRect hotRect(const QRect& cell);

signals:
    void sigOnClickedSendEmail(QModelIndex index);

private:
    QPointer<QTreeView> m_view;
};
