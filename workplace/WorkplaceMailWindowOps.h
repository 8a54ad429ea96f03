#pragma once
// The mail pages' windows: those of the moment's standalone windows' manager (none: skipped).

#include "mail/client/MailWindowOps.h"

class WorkplaceMailWindowOps : public MailWindowOps {
public:
    void showCreateTaskFromMail(const QString& subject, const QString& content,
                                const QList<AttachItemInfo>& files) override;
};
