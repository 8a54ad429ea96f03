#pragma once
// Where the upload lists open an uploaded attachment: the standalone windows above them (a local
// or cached copy at once, else after a download). The lists' makers pass the one their own makers
// gave them (the workplace's web-view services); a list given none skips the step.

#include <QString>

class AttachmentOpener {
public:
    virtual ~AttachmentOpener() = default;

    // `module` is the FileDownFromModule the download is counted for.
    virtual void openAttachment(const QString& url, const QString& fileId, const QString& name, qint64 size,
                                int module) = 0;
};
