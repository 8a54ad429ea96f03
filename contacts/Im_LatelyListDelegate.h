#pragma once
// Paints one recent conversation: round head, name, last message, unread badge, no-disturb mark
// and, under the pointer, the delete icon.

#include <QColor>
#include <QSize>
#include <QStyledItemDelegate>

class Im_LatelyListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Where the parts of a row go; the main panel's list and the chat windows' list differ.
    struct Look {
        int delIconOffset = 5;
        QColor selectedBrush; // invalid: the style's own row
        QColor hoveredBrush;
        QColor otherBrush;
        int headX = 15;
        int textX = 61;
        QColor nameColor{"#383838"};
        QColor secondColor{"#686767"};
        int badgeRight = 9; // from the row's right edge
        bool badgeOnRowBrush = false;
        int noDisturbRight = 23; // from the row's right edge, less half the font's excess over 10
    };

    explicit Im_LatelyListDelegate(QObject* parent = nullptr, int delIconOffset = 5);
    Im_LatelyListDelegate(QObject* parent, const Look& look);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override {
        return nullptr;
    }

    // The badge's text: empty for no badge.
    static QString badgeText(int unread);
    // Whether (x, y) is on the delete icon of a row (both edges included).
    bool hitsDeleteIcon(const QRect& row, const QPoint& pos) const;

    const Look m_look;
    const int m_delIconOffset;
    const QSize m_delIconSize{8, 8};
};
