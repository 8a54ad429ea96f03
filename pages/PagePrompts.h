#pragma once
// The modal questions, notices and file dialogs of the standalone windows and the work-page
// bridge: the common message boxes and the standard dialogs unless a test installs its own
// answers instead of clicking through modal loops.

#include <QString>

class PagePrompts {
public:
    virtual ~PagePrompts() = default;

    // Standard dialogs; an empty answer means cancelled.
    virtual QString saveFileName(const QString& caption, const QString& path, const QString& filter) = 0;
    virtual QString existingDirectory(const QString& caption, const QString& startDir) = 0;
    virtual QString openFileName(const QString& caption, const QString& startDir, const QString& filter) = 0;
    // A notice with one button of the given caption.
    virtual void notice(const QString& title, const QString& text, const QString& button) = 0;
    // The question of a folder save: result bits 1 Yes, 2 No, 8 check box ticked (neither 1 nor 2
    // when closed).
    virtual int checkBoxQuestion(const QString& title, const QString& text, const QString& checkText,
                                 const QString& yes, const QString& no) = 0;
    // A yes/no question: true when the first button was pressed.
    virtual bool confirm(const QString& title, const QString& text, const QString& yes,
                         const QString& no) = 0;

    // The installed prompts, or the real boxes and dialogs.
    static PagePrompts& current();
    // Installs `prompts` (null: the real ones) and hands back the one it replaces.
    static PagePrompts* install(PagePrompts* prompts);
};
