#pragma once
// One user, shared by every place that shows the user. Owns its wrapper list, not the wrappers
// (the user store deletes them).

#include "contacts/Im_UserItem.h"
#include "login/PhotoPath.h"

#include <QList>

class Im_UserItemWrapper;

class Im_UserItemData : public Im_UserItem {
public:
    // The views that place users: organisation tree, contact list, group list.
    static constexpr int kSlots = 3;

    Im_UserItemData(const QString& id, const QString& name, const QString& email, const QString& mobile,
                    const QString& signature, const QString& headImage, int level);

    Im_UserItemData* userData() override { return this; }
    bool isWrapper() const override { return false; }

    QList<Im_UserItemWrapper*>& wrappers() { return m_wrappers; }
    const QList<Im_UserItemWrapper*>& wrappers() const { return m_wrappers; }

    void setParentItem(int view, Im_Item* parent) override;
    Im_Item* parentItem(int view) const override;
    void setRow(int row, int view) override;
    int row(int view) const override;
    void setId(const QString& v) override { m_id = v; }
    QString id() const override { return m_id; }
    void setName(const QString& v) override;
    QString name() const override { return m_name; }
    void setNamePinyin(const QString& v) override { m_namePinyin = v; }
    QString namePinyin() const override { return m_namePinyin; }
    QString nameInitials() const override;
    void setNameInitials(const QString& v) override;
    void setNoDisturb(bool v) override { m_noDisturb = v; }
    bool isNoDisturb() const override { return m_noDisturb; }

    void setPresence(int v) override { m_presence = v; }
    int presence() const override { return m_presence; }
    void setPresenceDevice(int v) override { m_presenceDevice = v; }
    int presenceDevice() const override { return m_presenceDevice; }
    void setSignature(const QString& v) override { m_signature = v; }
    QString signature() const override { return m_signature; }
    void setHeadImage(const QString& v) override;
    QString headImage() const override;
    void setLevel(int v) override { m_level = v; }
    int level() const override { return m_level; }
    void setEmail(const QString& v) override { m_email = v; }
    QString email() const override { return m_email; }
    void setMailAddress(const QString& v) override { m_mailAddress = v; }
    QString mailAddress() const override { return m_mailAddress; }
    void setMobile(const QString& v) override { m_mobile = v; }
    QString mobile() const override { return m_mobile; }
    void setSimpleId(const QString& v) override { m_simpleId = v; }
    QString simpleId() const override { return m_simpleId; }
    void setStatus(int v) override { m_status = v; }
    int status() const override { return m_status; }
    void setManagerId(const QString& v) override { m_managerId = v; }
    QString managerId() const override { return m_managerId; }
    void setSex(int v) override { m_sex = v; }
    int sex() const override { return m_sex; }
    void setLastMessage(const QString& v) override { m_lastMessage = v; }
    QString lastMessage() const override { return m_lastMessage; }
    void setDirty(bool v) override { m_dirty = v; }
    bool isDirty() const override { return m_dirty; }
    void setMobileInstalled(bool v) override { m_mobileInstalled = v; }
    bool isMobileInstalled() const override { return m_mobileInstalled; }
    void setAdmin(bool v) override { m_admin = v; }
    bool isAdmin() const override { return m_admin; }
    void setReservedFlag(bool v) override { m_reserved = v; }
    bool reservedFlag() const override { return m_reserved; }
    void setJob(const QString& v) override { m_job = v; }
    QString job() const override { return m_job; }
    void setJobNumber(const QString& v) override { m_jobNumber = v; }
    QString jobNumber() const override { return m_jobNumber; }
    void setHireDate(const QDateTime& v) override { m_hireDate = v; }
    QDateTime hireDate() const override { return m_hireDate; }

private:
    // Ten thousand of these live for the session at a large company: the fields are packed
    // without gaps.
    QList<Im_UserItemWrapper*> m_wrappers;
    Im_Item* m_parents[kSlots] = {nullptr, nullptr, nullptr};
    int m_rows[kSlots] = {0, 0, 0};
    int m_presence = 0;
    int m_presenceDevice = 0;
    int m_level = 0;
    int m_status = 0;
    int m_sex = 0;
    bool m_admin = false;
    bool m_dirty = true;
    bool m_mobileInstalled = false;
    bool m_reserved = true;
    bool m_noDisturb = false;
    QString m_signature;
    PhotoPath m_photo;
    QString m_email;
    QString m_mobile;
    QString m_mailAddress;
    QString m_id;
    QString m_simpleId;
    QString m_namePinyin;
    QString m_name;
    QString m_job;
    QString m_jobNumber;
    QDateTime m_hireDate;
    QString m_managerId;
    // Null while they are the initials of the name, which is while the name is the first one given.
    QString m_nameInitials;
    QString m_lastMessage;
};
