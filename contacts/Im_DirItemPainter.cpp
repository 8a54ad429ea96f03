/*
 * Draws a row's head image and its two text lines for the directory delegates. A head is built as
 * an off-screen image in steps: load or fall back, scale, turn grey if asked, clip to a circle,
 * then add the marks on top. Row painting takes the finished head and places it and the texts
 * relative to the row's rectangle, putting the painter's state back afterwards.
 */
#include "contacts/Im_DirItemPainter.h"
#include "contacts/Im_Item.h"

#include "app/SessionValues.h"
#include "contacts/Im_UserItem.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

QImage Im_DirItemPainter::roundHead(const QString& path, bool grey) {
    QImage source(path);
    if (source.isNull())
        source.load(QStringLiteral(":/defaultHeadImg/DeptGroup.png"));
    // If neither picture loads, a clear image of the same size is returned, so the row layout
    // holds.
    QImage out(34, 34, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    if (source.isNull())
        return out;
    // The grey loop reads each line as QRgb, which needs this 32-bit, non-premultiplied format.
    source = source.scaled(30, 30, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                 .convertToFormat(QImage::Format_ARGB32);
    if (grey) {
        for (int y = 0; y < source.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(source.scanLine(y));
            for (int x = 0; x < source.width(); ++x) {
                const QRgb c = line[x];
                // The weights add up to 128, so white stays 255; pure red gives 38 * 255 / 128 =
                // 75.
                const int g = (38 * qRed(c) + 75 * qGreen(c) + 15 * qBlue(c)) / 128;
                line[x] = qRgba(g, g, g, qAlpha(c));
            }
        }
    }
    QPainter p(&out);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(2, 2, 30, 30);
    p.setClipPath(circle);
    p.drawImage(QRect(2, 2, 30, 30), source);
    return out;
}

QImage Im_DirItemPainter::userHead(const Im_UserItem* user) {
    const bool selfOffline = getUserStatus() == OFFLINE;
    // A user with presence 0 but the mobile client installed keeps a coloured head, unless the own
    // client is offline.
    const bool grey = selfOffline || (user->presence() == 0 && !user->isMobileInstalled());
    QImage head = roundHead(user->headImage(), grey);
    QPainter hp(&head);
    if (user->isMobileInstalled())
        hp.drawImage(0, 22, QImage(QStringLiteral(":public/phone_online.png")));
    if (user->presence() == BUSY)
        hp.drawImage(22, 22, QImage(QStringLiteral(":/public/Busy12.png")));
    else if (user->presence() == LEAVE)
        hp.drawImage(22, 22, QImage(QStringLiteral(":/public/Leave12.png")));
    else if (user->presence() == OFFLINE && !selfOffline)
        hp.drawImage(22, 22, QImage(QStringLiteral(":/public/PCOffline12.png")));
    return head;
}

void Im_DirItemPainter::paintTwoLines(QPainter* p, const QRect& rect, const QFont& font, const QImage& head,
                                      int headX, int textX, const QString& first, const QString& second,
                                      const QColor& firstColor, const QColor& secondColor, int secondRoom) {
    p->save();
    p->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Centres the 34-pixel head: a row 50 high from 0 has bottom 49, so y is 8, with 8 left below.
    const int y = rect.top() + (rect.bottom() - rect.top() - 33) / 2;
    p->drawImage(rect.left() + headX, y, head);
    QFont f = font;
    f.setPixelSize(12);
    p->setFont(f);
    const QFontMetrics fm(f);
    const int x = rect.left() + textX;
    // Clamped, as a narrow row could put the text start beyond the right edge.
    const int width = qMax(0, rect.right() - x);
    p->setPen(firstColor);
    p->drawText(x, y + 15, fm.elidedText(first, Qt::ElideRight, width));
    p->setPen(secondColor);
    p->drawText(x, y + 15 + fm.height() - 1,
                fm.elidedText(second, Qt::ElideRight, qMax(0, width - secondRoom)));
    p->restore();
}

void Im_DirItemPainter::paintUserRow(QPainter* p, const QRect& rect, const QFont& font, Im_UserItem* user,
                                     int headX, int textX, const QColor& nameColor, const QColor& signColor) {
    const QImage head = userHead(user);
    QString name = user->name();
    // Joined before eliding, so in a narrow row the suffix is cut first.
    if (user->isAdmin())
        name += QStringLiteral("  (管理员)");
    paintTwoLines(p, rect, font, head, headX, textX, name, user->signature(), nameColor, signColor);
}
