#include "contacts/Im_NamedItem.h"
#include "contacts/Im_Item.h"

#include "app/Pinyin.h"

Im_NamedItem::Im_NamedItem(int kind, const QString& id, const QString& name)
    : Im_Item(kind), m_id(id), m_name(name), m_namePinyin(toPinyin(name)),
      m_nameInitials(toPinyinInitials(name)) {}

void Im_NamedItem::setParentItem(int, Im_Item* parent) { m_parent = parent; }

Im_Item* Im_NamedItem::parentItem(int) const { return m_parent; }

void Im_NamedItem::setRow(int row, int) { m_row = row; }

int Im_NamedItem::row(int) const { return m_row; }
