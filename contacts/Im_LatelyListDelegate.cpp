#include "contacts/Im_LatelyListDelegate.h"
#include "contacts/Im_Item.h"

#include "app/MessageSummary.h"
#include "app/SessionValues.h"
#include "contacts/Im_DirItem.h"
#include "contacts/Im_DirItemPainter.h"
#include "contacts/Im_GroupItem.h"
#include "contacts/Im_LatelyListModel.h"
#include "contacts/Im_OAItem.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "contacts/LatelyListNode.h"

#include <QPainter>

namespace {
Im_LatelyListDelegate::Look mainLook(int delIconOffset) {
    Im_LatelyListDelegate::Look look;
    look.delIconOffset = delIconOffset;
    return look;
}
} // namespace

Im_LatelyListDelegate::Im_LatelyListDelegate(QObject* parent, int delIconOffset)
    : Im_LatelyListDelegate(parent, mainLook(delIconOffset)) {}

Im_LatelyListDelegate::Im_LatelyListDelegate(QObject* parent, const Look& look)
    : QStyledItemDelegate(parent), m_look(look), m_delIconOffset(look.delIconOffset) {}

QString Im_LatelyListDelegate::badgeText(int unread) {
    if (unread <= 0)
        return QString();
    return unread < 99 ? QString::number(unread) : QStringLiteral("99+");
}

bool Im_LatelyListDelegate::hitsDeleteIcon(const QRect& row, const QPoint& pos) const {
    const int dx = pos.x() - (row.left() + m_delIconOffset);
    const int dy = pos.y() - row.top() - (row.height() - m_delIconSize.height()) / 2;
    return dx >= 0 && dx <= m_delIconSize.width() && dy >= 0 && dy <= m_delIconSize.height();
}

QSize Im_LatelyListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    if (index.isValid())
        s.setHeight(Im_LatelyListModel::nodeOf(index) ? 50 : 30);
    return s;
}

void Im_LatelyListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    LatelyListNode* node = Im_LatelyListModel::nodeOf(index);
    if (!node)
        return;
    QStyledItemDelegate::paint(painter, option, index);
    Im_UserListManager* hub = Im_UserListManager::instance();
    Im_Item* item = hub ? hub->findChatObject(node->chatType(), node->chatObjectId()) : nullptr;
    if (!item)
        return;
    const QRect r = option.rect;
    const bool hovered = option.state & QStyle::State_MouseOver;
    const bool selected = option.state & QStyle::State_Selected;
    const QString noDisturbIcon = (selected || hovered) ? QStringLiteral(":/im/nodisturb_hl.png")
                                                        : QStringLiteral(":/im/nodisturb.png");
    painter->save();
    const QColor brush = selected ? m_look.selectedBrush : hovered ? m_look.hoveredBrush : m_look.otherBrush;
    if (brush.isValid())
        painter->fillRect(r, brush);
    if (hovered) {
        const QImage del = QImage(node->overDeleteIcon() ? QStringLiteral(":/im/imitemdelhover.png")
                                                         : QStringLiteral(":/im/imitemdel.png"))
                               .scaled(m_delIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        painter->drawImage(r.left() + m_delIconOffset, r.top() + (r.height() - m_delIconSize.height()) / 2,
                           del);
    }
    QString name = item->name();
    QString second;
    QImage head;
    switch (item->kind()) {
    case IM_KIND_USER: {
        auto* user = static_cast<Im_UserItem*>(item);
        head = Im_DirItemPainter::userHead(user);
        if (user->isAdmin())
            name += QStringLiteral("  (管理员)");
        second = user->lastMessage();
        break;
    }
    case IM_KIND_GROUP:
        head = Im_DirItemPainter::roundHead(static_cast<Im_GroupItem*>(item)->headImage(), false);
        second = static_cast<Im_GroupItem*>(item)->lastMessage();
        break;
    case IM_KIND_DIR:
    case IM_KIND_COMPANY: {
        const QString logo = getCompanyLogo();
        const bool ownLogo =
            item->kind() == IM_KIND_COMPANY && logo != QLatin1String(":/public/DefaultLogo.png");
        head = Im_DirItemPainter::roundHead(ownLogo ? logo : QStringLiteral(":/defaultHeadImg/DeptGroup.png"),
                                            false);
        second = static_cast<Im_DirItem*>(item)->lastMessage();
        break;
    }
    case IM_KIND_OA:
        head = Im_DirItemPainter::roundHead(static_cast<Im_OAItem*>(item)->headImage(), false);
        second = static_cast<Im_OAItem*>(item)->lastMessage();
        break;
    default:
        break;
    }
    QFont f = option.font;
    f.setPixelSize(12);
    const QFontMetrics fm(f);
    // The bell sits at the end of the second line; the line stops short of it.
    const bool bell = item->isNoDisturb() && item->kind() <= IM_KIND_OA;
    const int bellX = r.right() - (fm.height() - 10) / 2 - m_look.noDisturbRight;
    const int bellRoom = bell ? r.right() - bellX + 4 : 0;
    Im_DirItemPainter::paintTwoLines(painter, r, option.font, head, m_look.headX, m_look.textX, name,
                                     messageSummaryLine(second), m_look.nameColor, m_look.secondColor,
                                     bellRoom);
    const QString badge = node->badgeEnabled() ? badgeText(node->unreadCount()) : QString();
    if (!badge.isEmpty()) {
        const int h = fm.height() + 4;
        const int w = badge.size() < 3 ? h : fm.horizontalAdvance(badge) + 8;
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QColor("#f75a50"));
        painter->setBrush(QColor("#f75a50"));
        const QRect b(r.right() - w - m_look.badgeRight, r.top() + 5, w, h);
        if (m_look.badgeOnRowBrush && brush.isValid())
            painter->fillRect(b, brush);
        if (badge.size() < 3)
            painter->drawEllipse(b);
        else
            painter->drawRoundedRect(b, 8, 8);
        painter->setPen(Qt::white);
        painter->setFont(f);
        painter->drawText(b, Qt::AlignCenter, badge);
    }
    if (bell)
        painter->drawImage(bellX, r.top() + fm.height() + 12, QImage(noDisturbIcon));
    painter->restore();
}
