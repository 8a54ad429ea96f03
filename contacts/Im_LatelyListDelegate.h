#pragma once
// Paints one recent conversation: round head, name, last message, unread badge, no-disturb mark
// and, under the pointer, the delete icon.

#include <QSize>
#include <QStyledItemDelegate>

class Im_LatelyListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit Im_LatelyListDelegate(QObject* parent = nullptr, int delIconOffset = 5);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }

    // The badge's text: empty for no badge.
    static QString badgeText(int unread);
    // Whether (x, y) is on the delete icon of a row (both edges included).
    bool hitsDeleteIcon(const QRect& row, const QPoint& pos) const;

    const int m_delIconOffset;
    const QSize m_delIconSize{8, 8};
};
