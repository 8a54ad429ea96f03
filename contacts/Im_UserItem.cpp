#include "contacts/Im_UserItem.h"
#include "contacts/Im_Item.h"

// Users before sub-departments ("0" < "2"), online before offline, then level as text, then pinyin.
QString Im_UserItem::sortKey() const {
    return QStringLiteral("0") + (presence() != 0 ? QStringLiteral("0") : QStringLiteral("1")) +
           QString::number(level()) + namePinyin();
}
