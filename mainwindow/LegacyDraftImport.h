#pragma once
// The drafts of an older installation's plain per-user files ("taskdraft.db", "maildraft.db"),
// which exist nowhere else: their rows go into the user's encrypted draft stores, each draft
// kept whole. A file that cannot be read, or whose drafts cannot all be stored, is kept aside
// untouched in the "legacy" folder beside it instead of being deleted.

#include <QString>

class LegacyDraftImport {
public:
    enum Outcome { Imported, SetAside };

    // `folder` is a user's "db" folder, `password` that user's store password.
    static Outcome importTaskDrafts(const QString& folder, const QString& password);
    static Outcome importMailDrafts(const QString& folder, const QString& password);
    // Moves the file into "legacy/" of its folder, never over a file kept earlier; the new path,
    // empty when it could not be moved (the file then stays where it is).
    static QString setAside(const QString& file);
};
