/*
 * Draws the tree's rows flat and turns a fixed spot at the right end of a cell into a link: paint
 * shows the text on hover, while editorEvent sets the cursor and reports a press there. hotRect
 * and paint use the same offsets, so the visible text and the clickable spot must be changed
 * together.
 */
#include "mail/client/EmailContactTreeDelegate.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTreeView>

#include "mail/client/EmailContactShow.h"

EmailContactTreeDelegate::EmailContactTreeDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QRect EmailContactTreeDelegate::hotRect(const QRect& cell) {
    // For a cell 100 px wide starting at 0, right() is 99, so x runs from 60 to 87, which is 28
    // px; y runs from top + 6 to top + 25, which is 20 px and fits the row height of 30.
    return QRect(QPoint(cell.right() - 39, cell.top() + 6), QPoint(cell.right() - 12, cell.top() + 25));
}

QSize EmailContactTreeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 30);
}

void EmailContactTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    if (opt.state & QStyle::State_Selected)
        painter->fillRect(opt.rect, QColor(0xef, 0xef, 0xef));
    // The highlight is already painted, so the flag is cleared to keep the style from drawing its
    // own over it.
    opt.state &= ~QStyle::State_Selected;
    QStyledItemDelegate::paint(painter, opt, index);
    const QModelIndex first = index.sibling(index.row(), 0);
    if (first.data(EmailContactShow::SendMailMarkRole).toInt() == 1 &&
        (option.state & QStyle::State_MouseOver) && index.column() == 3) {
        QFont font = opt.font;
        font.setPixelSize(14);
        painter->save();
        painter->setFont(font);
        painter->setPen(QColor(0x0a, 0xa8, 0xe2));
        const QString text = tr("写信");
        const QFontMetrics fm(font);
        painter->drawText(
            QRect(option.rect.right() - 39, option.rect.top() + 6, fm.horizontalAdvance(text), fm.height()),
            text);
        painter->restore();
    }
}

bool EmailContactTreeDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                           const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (auto* mouse = dynamic_cast<QMouseEvent*>(event)) {
        // The column is not tested here; the receiving slot drops presses outside column 3.
        const bool inside = hotRect(option.rect).contains(mouse->pos());
        if (m_view)
            m_view->setCursor(inside ? Qt::PointingHandCursor : Qt::ArrowCursor);
        if (inside && event->type() == QEvent::MouseButtonPress)
            emit sigOnClickedSendEmail(index);
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
