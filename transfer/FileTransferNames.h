#pragma once
// Where received files go. A peer's file name is only a wish: it becomes one name inside the
// receive folder (its last component, "\" counted as a separator too), never "", "." or ".." and
// without control characters, short enough for the file system with its suffix kept. Temporary
// files are created exclusively, so nothing that is already there is written into or followed.

#include <QString>

namespace FileTransferNames {

// The bytes a name may take, leaving room for "(n)" and ".temp".
constexpr int kMaxNameBytes = 200;
// The name a refused or empty name becomes.
QString fallbackName();

// The peer's name made safe as one file name.
QString safeFileName(const QString& peerName);
// The folder received files go to: the "transfersavepath" setting when that folder exists, else
// the user's receive folder; with a trailing "/".
QString receiveFolder();
// `path` with "(n)" before the last "." of its file name, or at the end when the file name has
// none (n = 0: the path itself).
QString numberedPath(const QString& path, int n);
// Creates the first free of base.temp, base(1).temp, ... (the number before the last dot of
// the temporary name) exclusively, empty and for the owner only;
// its path, or "" when none could be made.
QString createTempFile(const QString& basePath);
// Creates a new empty file named by a braced UUID in `folder`; its path, or "".
QString createUuidTempFile(const QString& folder);
// Gives `temp` the name `target`, or the first free numbered one: the name it got, or "" when
// the rename failed (the data stays in `temp`).
QString renameToFreeName(const QString& temp, const QString& target);

} // namespace FileTransferNames
