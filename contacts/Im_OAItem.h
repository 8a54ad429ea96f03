#pragma once
// An OA notice channel (the company's application notices).
#include "contacts/Im_NamedItem.h"

class Im_OAItem : public Im_NamedItem {
public:
    Im_OAItem(const QString& id, const QString& name, const QString& headImage)
        : Im_NamedItem(IM_KIND_OA, id, name), m_headImage(headImage) {}

    QString headImage() const { return m_headImage; }
    void setHeadImage(const QString& path) { m_headImage = path; }

private:
    QString m_headImage;
};
