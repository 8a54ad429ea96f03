#pragma once
// An application channel; it has no conversation settings of its own.

#include "contacts/Im_NamedItem.h"

class Im_AppItem : public Im_NamedItem {
public:
    Im_AppItem(const QString& id, const QString& name) : Im_NamedItem(IM_KIND_APP, id, name) {}

    void setNoDisturb(bool) override {}
    bool isNoDisturb() const override { return false; }

    QString headImage() const { return m_headImage; }
    void setHeadImage(const QString& path) { m_headImage = path; }
    // The icon's server address, kept beside the local path.
    QString iconUrl() const { return m_iconUrl; }
    void setIconUrl(const QString& url) { m_iconUrl = url; }

private:
    QString m_headImage;
    QString m_iconUrl;
};
