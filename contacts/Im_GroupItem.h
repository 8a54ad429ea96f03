#pragma once
// A chat group (joined, or retired: no longer joined but still in a recent conversation).
#include "contacts/Im_NamedItem.h"

class Im_GroupItem : public Im_NamedItem {
public:
    Im_GroupItem(const QString& id, const QString& name, const QString& headImage)
        : Im_NamedItem(IM_KIND_GROUP, id, name), m_headImage(headImage) {}

    QString headImage() const { return m_headImage; }
    void setHeadImage(const QString& path) { m_headImage = path; }
    // The server's group type; only type 1 groups have a row in the group list.
    int groupType() const { return m_groupType; }
    void setGroupType(int type) { m_groupType = type; }

private:
    QString m_headImage;
    int m_groupType = 0;
};
