#pragma once
// The upload lists' attachment opener: that of the moment's standalone windows' manager (none:
// skipped). The workplace makes it the one the lists reach.

#include "transfer/AttachmentOpener.h"

class WorkplaceAttachmentOpener : public AttachmentOpener {
public:
    void openAttachment(const QString& url, const QString& fileId, const QString& name, qint64 size,
                        int module) override;
};
