#pragma once
// A user as the directory shows it: the shared data item, or a wrapper that shows the same user
// under a further department.

#include "contacts/Im_Item.h"

#include <QDateTime>

class Im_UserItemData;

class Im_UserItem : public Im_Item {
public:
    Im_UserItem() : Im_Item(IM_KIND_USER) {}

    // The shared data item (itself for the data item).
    virtual Im_UserItemData* userData() = 0;
    virtual bool isWrapper() const = 0;

    QString sortKey() const override;

    virtual void setPresence(int v) = 0;
    virtual int presence() const = 0;
    virtual void setPresenceDevice(int v) = 0;
    virtual int presenceDevice() const = 0;
    virtual void setSignature(const QString& v) = 0;
    virtual QString signature() const = 0;
    virtual void setHeadImage(const QString& v) = 0;
    virtual QString headImage() const = 0;
    virtual void setLevel(int v) = 0;
    virtual int level() const = 0;
    virtual void setEmail(const QString& v) = 0;
    virtual QString email() const = 0;
    virtual void setMailAddress(const QString& v) = 0;
    virtual QString mailAddress() const = 0;
    virtual void setMobile(const QString& v) = 0;
    virtual QString mobile() const = 0;
    virtual void setSimpleId(const QString& v) = 0;
    virtual QString simpleId() const = 0;
    virtual void setStatus(int v) = 0;
    virtual int status() const = 0;
    virtual void setManagerId(const QString& v) = 0;
    virtual QString managerId() const = 0;
    virtual void setSex(int v) = 0;
    virtual int sex() const = 0;
    virtual void setLastMessage(const QString& v) = 0;
    virtual QString lastMessage() const = 0;
    virtual void setDirty(bool v) = 0;
    virtual bool isDirty() const = 0;
    virtual void setMobileInstalled(bool v) = 0;
    virtual bool isMobileInstalled() const = 0;
    virtual void setAdmin(bool v) = 0;
    virtual bool isAdmin() const = 0;
    virtual void setReservedFlag(bool v) = 0;
    virtual bool reservedFlag() const = 0;
    virtual void setJob(const QString& v) = 0;
    virtual QString job() const = 0;
    virtual void setJobNumber(const QString& v) = 0;
    virtual QString jobNumber() const = 0;
    virtual void setHireDate(const QDateTime& v) = 0;
    virtual QDateTime hireDate() const = 0;
};
