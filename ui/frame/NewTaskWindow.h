#pragma once
// The new task window as its openers fill it: from a chat text, a mail, a parent task or a
// group's members.

#include <QList>
#include <QString>
#include <QStringList>

#include "app/AttachItemInfo.h"
#include "ui/frame/StandaloneWindow.h"

class NewTaskWindow : public virtual StandaloneWindow {
public:
    virtual void setWindowTitleText(const QString& title) = 0;
    virtual void setOperationName(const QString& name) = 0;
    virtual void setSubject(const QString& subject) = 0;
    virtual void setDescription(const QString& html) = 0;
    virtual void setParentTaskId(const QString& id) = 0;
    virtual void setParentTaskType(int type) = 0;
    virtual void setManagers(const QStringList& userIds) = 0;
    virtual void setAttachments(const QList<AttachItemInfo>& attachments) = 0;
};
