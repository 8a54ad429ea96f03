#pragma once
// The fields every single-slot item shares (groups, OA and app channels, directories): one
// parent, one row, id, name with its pinyin and initials, no-disturb.

#include "contacts/Im_Item.h"

class Im_NamedItem : public Im_Item {
public:
    Im_NamedItem(int kind, const QString& id, const QString& name);

    void setParentItem(int view, Im_Item* parent) override;
    Im_Item* parentItem(int view) const override;
    void setRow(int row, int view) override;
    int row(int view) const override;
    QString sortKey() const override { return m_namePinyin; }
    void setId(const QString& id) override { m_id = id; }
    QString id() const override { return m_id; }
    void setName(const QString& name) override { m_name = name; }
    QString name() const override { return m_name; }
    void setNamePinyin(const QString& pinyin) override { m_namePinyin = pinyin; }
    QString namePinyin() const override { return m_namePinyin; }
    QString nameInitials() const override { return m_nameInitials; }
    void setNameInitials(const QString& initials) override { m_nameInitials = initials; }
    void setNoDisturb(bool on) override { m_noDisturb = on; }
    bool isNoDisturb() const override { return m_noDisturb; }

    QString lastMessage() const { return m_lastMessage; }
    void setLastMessage(const QString& text) { m_lastMessage = text; }

protected:
    Im_Item* m_parent = nullptr;
    int m_row = 0;
    QString m_id;
    QString m_name;
    QString m_namePinyin;
    QString m_nameInitials;
    QString m_lastMessage;
    bool m_noDisturb = false;
};
