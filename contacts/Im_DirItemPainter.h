#pragma once
// Painting shared by the directory delegates: the round head with presence badges and the two
// text lines of a user or group row.

#include <QColor>
#include <QRect>
#include <QString>

class QPainter;
class Im_UserItem;

class Im_DirItemPainter {
public:
    // A 34×34 round image of the picture (a fallback picture when it cannot be read).
    static QImage roundHead(const QString& path, bool grey);
    // The user's head of a row: grey while the user (or the own client) is offline, with the
    // phone mark and the busy, away or offline mark.
    static QImage userHead(const Im_UserItem* user);
    static void paintUserRow(QPainter* p, const QRect& rect, const QFont& font, Im_UserItem* user, int headX,
                             int textX, const QColor& nameColor, const QColor& signColor);
    // secondRoom: pixels at the row's right end the second line leaves free (for a mark drawn there).
    static void paintTwoLines(QPainter* p, const QRect& rect, const QFont& font, const QImage& head,
                              int headX, int textX, const QString& first, const QString& second,
                              const QColor& firstColor, const QColor& secondColor, int secondRoom = 0);
};
