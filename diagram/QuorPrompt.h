#pragma once
// The questions an open diagram asks its user (save changes? where to?). The default answers
// with the real dialogs; a test or a host without a screen installs its own.
#include <QString>

#include "diagram/qquorcore_export.h"

class QQUORCORE_EXPORT QuorPrompt {
public:
    enum Answer { Save, Discard, Cancel };

    virtual ~QuorPrompt();
    // A warning box with Save, Discard and Cancel; closing it counts as Cancel.
    virtual Answer askSaveChanges(const QString& title, const QString& text);
    // A save dialog starting at the suggestion; an empty result means cancelled.
    virtual QString askSavePath(const QString& title, const QString& suggestion);

    static QuorPrompt* current();
    // Installs a prompt (null restores the dialogs) and returns the one it replaces. The
    // caller keeps ownership.
    static QuorPrompt* install(QuorPrompt* prompt);
};
