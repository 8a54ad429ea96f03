#pragma once
// Where the upload lists open an uploaded attachment: the standalone windows above them (a local
// or cached copy at once, else after a download). Upload lists are made everywhere, so the
// program's root installs the one implementation at start-up; while none is installed the step
// is skipped.

#include <QString>

class AttachmentOpener {
public:
    virtual ~AttachmentOpener() = default;

    // `module` is the FileDownFromModule the download is counted for.
    virtual void openAttachment(const QString& url, const QString& fileId, const QString& name, qint64 size,
                                int module) = 0;

    // The installed opener, or null.
    static AttachmentOpener* current();
    // Installs `opener` (null: none) and hands back the one it replaces.
    static AttachmentOpener* install(AttachmentOpener* opener);
};
