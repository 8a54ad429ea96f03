#pragma once
// The modal questions, notices and file dialogs of the standalone windows and the work-page
// bridge. They default to the common message boxes and the standard dialogs; tests install
// answers instead of clicking through modal loops.

#include <QString>
#include <QStringList>

#include <functional>

struct PagesPrompts {
    // Standard dialogs; an empty answer means cancelled.
    std::function<QString(const QString& caption, const QString& path, const QString& filter)> saveFileName;
    std::function<QString(const QString& caption, const QString& startDir)> existingDirectory;
    std::function<QString(const QString& caption, const QString& startDir, const QString& filter)>
        openFileName;
    // A notice with one button of the given caption.
    std::function<void(const QString& title, const QString& text, const QString& button)> notice;
    // The question of a folder save: result bits 1 Yes, 2 No, 8 check box ticked (neither 1 nor 2
    // when closed).
    std::function<int(const QString& title, const QString& text, const QString& checkText, const QString& yes,
                      const QString& no)>
        checkBoxQuestion;
    // A yes/no question: true when the first button was pressed.
    std::function<bool(const QString& title, const QString& text, const QString& yes, const QString& no)>
        confirm;

    // The members nobody filled, by name (a defaulted member is no gap).
    QStringList emptyHooks() const;
    static PagesPrompts& instance();
    void restoreDefaults();
};
