#pragma once
// What the mail pages ask of the standalone windows above them: the new-task window made of a
// mail. Implemented by workplace/WorkplaceMailWindowOps and given by the box page's maker to the
// page's constructor, which passes it to its view; the view hands it to its list menus. Without one
// the step is skipped.

#include <QList>
#include <QString>

#include "app/AttachItemInfo.h"

class MailWindowOps {
public:
    virtual ~MailWindowOps() = default;

    // The new-task window with the mail's subject, its cut content and its files.
    virtual void showCreateTaskFromMail(const QString& subject, const QString& content,
                                        const QList<AttachItemInfo>& files) = 0;
};
