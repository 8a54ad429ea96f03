#pragma once
// Notes of receives that were cut (a failure or the sender's cancel): the temporary file kept
// with the data so far, for the same offer (peer, name, size) to continue into. Kept in the
// user's settings file, so a note outlives the program; a note whose file has gone is dropped.

#include <QString>

namespace TransferResumeNotes {

struct Note {
    QString tempPath;
    QString targetPath;
};

void remember(const QString& peer, const QString& name, quint64 size, const QString& tempPath,
              const QString& targetPath);
// Takes the note of this offer whose temporary file is still there, so no other receive can
// take the same file; false when there is none. A receive that is cut again remembers anew.
bool claim(const QString& peer, const QString& name, quint64 size, Note& out);
void forget(const QString& tempPath);

} // namespace TransferResumeNotes
