#pragma once
// Where the user's attachments may lie: file names from servers and pages reduced to a name
// inside a folder, the attachment folder's place of a file, and the local files that may be
// handed to the desktop (those of the user's TaskFile/, FileRecv/ and Temp/ folders).

#include <QString>

class AttachmentPaths {
public:
    // The part of a server or page file name that may name a file inside a folder: the text
    // after the last separator; empty for "", "." and "..".
    static QString safeFileName(const QString& name);
    // True when path, made absolute and clean, lies strictly inside folder.
    static bool isInsideFolder(const QString& folder, const QString& path);
    // The attachment's place in its TaskFile folder; empty when the id or the name is unsafe.
    static QString attachmentPath(const QString& fileId, const QString& fileName);
    // True for an existing file under the user's TaskFile/, FileRecv/ or Temp/ folder.
    static bool isOpenableLocalFile(const QString& path);
};
