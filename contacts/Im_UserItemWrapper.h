#pragma once
// The same user shown under a second or further department: its own parents and rows, every
// other value read from and written to the shared data item. Conversation state (no-disturb,
// last message) belongs to the user's own row only.

#include "contacts/Im_UserItemData.h"

class Im_UserItemWrapper : public Im_UserItem {
public:
    explicit Im_UserItemWrapper(Im_UserItemData* data) : m_data(data) {}

    Im_UserItemData* userData() override { return m_data; }
    const Im_UserItemData* userData() const { return m_data; }
    bool isWrapper() const override { return true; }

    void setParentItem(int view, Im_Item* parent) override;
    Im_Item* parentItem(int view) const override;
    void setRow(int row, int view) override;
    int row(int view) const override;
    void setId(const QString& v) override { m_data->setId(v); }
    QString id() const override { return m_data->id(); }
    void setName(const QString& v) override { m_data->setName(v); }
    QString name() const override { return m_data->name(); }
    void setNamePinyin(const QString& v) override { m_data->setNamePinyin(v); }
    QString namePinyin() const override { return m_data->namePinyin(); }
    QString nameInitials() const override { return m_data->nameInitials(); }
    void setNameInitials(const QString& v) override { m_data->setNameInitials(v); }
    void setNoDisturb(bool) override {}
    bool isNoDisturb() const override { return false; }

    void setPresence(int v) override { m_data->setPresence(v); }
    int presence() const override { return m_data->presence(); }
    void setPresenceDevice(int v) override { m_data->setPresenceDevice(v); }
    int presenceDevice() const override { return m_data->presenceDevice(); }
    void setSignature(const QString& v) override { m_data->setSignature(v); }
    QString signature() const override { return m_data->signature(); }
    void setHeadImage(const QString& v) override { m_data->setHeadImage(v); }
    QString headImage() const override { return m_data->headImage(); }
    void setLevel(int v) override { m_data->setLevel(v); }
    int level() const override { return m_data->level(); }
    void setEmail(const QString& v) override { m_data->setEmail(v); }
    QString email() const override { return m_data->email(); }
    void setMailAddress(const QString& v) override { m_data->setMailAddress(v); }
    QString mailAddress() const override { return m_data->mailAddress(); }
    void setMobile(const QString& v) override { m_data->setMobile(v); }
    QString mobile() const override { return m_data->mobile(); }
    void setSimpleId(const QString& v) override { m_data->setSimpleId(v); }
    QString simpleId() const override { return m_data->simpleId(); }
    void setStatus(int v) override { m_data->setStatus(v); }
    int status() const override { return m_data->status(); }
    void setManagerId(const QString& v) override { m_data->setManagerId(v); }
    QString managerId() const override { return m_data->managerId(); }
    void setSex(int v) override { m_data->setSex(v); }
    int sex() const override { return m_data->sex(); }
    void setLastMessage(const QString&) override {}
    QString lastMessage() const override { return QString(); }
    void setDirty(bool) override {}
    bool isDirty() const override { return true; }
    void setMobileInstalled(bool) override {}
    bool isMobileInstalled() const override { return true; }
    void setAdmin(bool v) override { m_data->setAdmin(v); }
    bool isAdmin() const override { return m_data->isAdmin(); }
    void setReservedFlag(bool v) override { m_data->setReservedFlag(v); }
    bool reservedFlag() const override { return m_data->reservedFlag(); }
    void setJob(const QString& v) override { m_data->setJob(v); }
    QString job() const override { return m_data->job(); }
    void setJobNumber(const QString& v) override { m_data->setJobNumber(v); }
    QString jobNumber() const override { return m_data->jobNumber(); }
    void setHireDate(const QDateTime& v) override { m_data->setHireDate(v); }
    QDateTime hireDate() const override { return m_data->hireDate(); }

private:
    Im_UserItemData* m_data;
    Im_Item* m_parents[Im_UserItemData::kSlots] = {nullptr, nullptr, nullptr};
    int m_rows[Im_UserItemData::kSlots] = {0, 0, 0};
};
