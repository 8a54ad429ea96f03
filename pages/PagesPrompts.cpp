/*
 * Keeps one shared set of replaceable functions for questions and file dialogs. The first call of
 * instance() fills them with the real boxes and dialogs, a caller may then assign its own to
 * single members, and restoreDefaults() puts the real ones back.
 */
#include "pages/PagesPrompts.h"

#include "app/HookSlots.h"

#include <QFileDialog>

#include "ui/frame/MessageBoxes.h"

PagesPrompts& PagesPrompts::instance() {
    // The defaults are set before the first caller sees the object, so a member has a target
    // unless an empty function is assigned to it later.
    static PagesPrompts prompts = [] {
        PagesPrompts p;
        p.restoreDefaults();
        return p;
    }();
    return prompts;
}

// Assigns all six members, so one call drops whatever answers were installed before.
void PagesPrompts::restoreDefaults() {
    saveFileName = [](const QString& caption, const QString& path, const QString& filter) {
        return QFileDialog::getSaveFileName(nullptr, caption, path, filter);
    };
    existingDirectory = [](const QString& caption, const QString& startDir) {
        return QFileDialog::getExistingDirectory(nullptr, caption, startDir, QFileDialog::ShowDirsOnly);
    };
    openFileName = [](const QString& caption, const QString& startDir, const QString& filter) {
        return QFileDialog::getOpenFileName(nullptr, caption, startDir, filter);
    };
    notice = [](const QString& title, const QString& text, const QString& button) {
        execOneButtonBox(nullptr, title, text, button, 1);
    };
    checkBoxQuestion = [](const QString& title, const QString& text, const QString& checkText,
                          const QString& yes, const QString& no) {
        return execCheckBoxBox(nullptr, title, text, checkText, yes, no, 11);
    };
    confirm = [](const QString& title, const QString& text, const QString& yes, const QString& no) {
        // The box answers whether the user declined.
        return !askTwoButtonBox(nullptr, title, text, yes, no, 3);
    };
}

// After restoreDefaults() none of these is empty; a gap shows up once a member has been cleared.
QStringList PagesPrompts::emptyHooks() const {
    const HookSlot members[] = {
        QV_HOOK(saveFileName), QV_HOOK(existingDirectory), QV_HOOK(openFileName),
        QV_HOOK(notice),       QV_HOOK(checkBoxQuestion),  QV_HOOK(confirm),
    };
    return emptyHookNames<PagesPrompts>(members);
}
