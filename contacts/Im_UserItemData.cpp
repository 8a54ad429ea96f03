#include "contacts/Im_UserItemData.h"
#include "contacts/Im_Item.h"

#include "app/Pinyin.h"

Im_UserItemData::Im_UserItemData(const QString& id, const QString& name, const QString& email,
                                 const QString& mobile, const QString& signature, const QString& headImage,
                                 int level)
    : m_level(level), m_signature(signature), m_email(email), m_mobile(mobile), m_id(id),
      m_namePinyin(toPinyin(name)), m_name(name) {
    setHeadImage(headImage);
}

void Im_UserItemData::setName(const QString& v) {
    // The initials, like the pinyin, stay those of the first name given.
    if (m_nameInitials.isNull() && v != m_name)
        m_nameInitials = toPinyinInitials(m_name);
    m_name = v;
}

QString Im_UserItemData::nameInitials() const {
    // Made when asked: a short search key of every person, cheap to make again.
    return m_nameInitials.isNull() ? toPinyinInitials(m_name) : m_nameInitials;
}

void Im_UserItemData::setNameInitials(const QString& v) {
    m_nameInitials = v.isNull() ? QString(QLatin1String("")) : v;
}

void Im_UserItemData::setHeadImage(const QString& v) { m_photo = PhotoPath::fromPath(v); }

QString Im_UserItemData::headImage() const { return m_photo.path(); }

void Im_UserItemData::setParentItem(int view, Im_Item* parent) {
    if (view >= 0 && view < kSlots)
        m_parents[view] = parent;
}

Im_Item* Im_UserItemData::parentItem(int view) const {
    return view >= 0 && view < kSlots ? m_parents[view] : nullptr;
}

void Im_UserItemData::setRow(int row, int view) {
    if (view >= 0 && view < kSlots)
        m_rows[view] = row;
}

int Im_UserItemData::row(int view) const {
    if (view < 0 || view >= kSlots || !m_parents[view])
        return 0;
    return m_rows[view];
}
