/*
 * Draws company and user rows on top of the standard item painting and fixes the row heights. Each
 * call fetches the item from the index and chooses by its kind; a department row gets only the
 * standard painting here. Nothing is kept between calls, so the company logo is loaded again on
 * every paint of its row.
 */
#include "contacts/Im_UserOrgDelegate.h"
#include "contacts/Im_Item.h"

#include "app/SessionValues.h"
#include "contacts/Im_DirItem.h"
#include "contacts/Im_DirItemPainter.h"
#include "contacts/Im_DirTreeModel.h"
#include "contacts/Im_UserItem.h"

#include <QFile>
#include <QPainter>

Im_UserOrgDelegate::Im_UserOrgDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void Im_UserOrgDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    // Must come first: it draws the row's background and selection, which would otherwise cover
    // the custom content.
    QStyledItemDelegate::paint(painter, option, index);
    Im_Item* item = Im_DirTreeModel::itemOf(index);
    if (!item)
        return;
    const QRect r = option.rect;
    if (item->kind() == IM_KIND_USER) {
        Im_DirItemPainter::paintUserRow(painter, r, option.font, static_cast<Im_UserItem*>(item), 12, 54,
                                        QColor("#686767"), QColor("#b2b2b2"));
    } else if (item->kind() == IM_KIND_COMPANY) {
        // Three tries: load by path, then decode the file's bytes by content alone, then use the
        // built-in picture.
        QImage logo(getCompanyLogo());
        if (logo.isNull()) {
            QFile f(getCompanyLogo());
            if (f.open(QIODevice::ReadOnly))
                logo.loadFromData(f.readAll());
        }
        if (logo.isNull())
            logo.load(QStringLiteral(":/defaultHeadImg/DeptGroup.png"));
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (!logo.isNull())
            painter->drawImage(r.left() + 15, r.top() + (r.bottom() - r.top() - 23) / 2,
                               logo.scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        QFont f = option.font;
        f.setPixelSize(12);
        painter->setFont(f);
        painter->setPen(Qt::black);
        const QFontMetrics fm(f);
        // The y value is the text baseline, not its top. For a row from 0 to 49 and a font height
        // of 16 it is 25 + 8 - 2 = 31.
        painter->drawText(r.left() + 54, r.top() + (r.bottom() - r.top() + 1) / 2 + fm.height() / 2 - 2,
                          item->name());
        painter->restore();
    }
}

QSize Im_UserOrgDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    Im_Item* item = Im_DirTreeModel::itemOf(index);
    if (!item)
        return s;
    // Only the height is replaced; the width stays as the base class computed it.
    s.setHeight(item->kind() == IM_KIND_DIR ? 34 : 50);
    return s;
}
