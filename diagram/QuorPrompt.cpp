/*
 * Sends questions through one global pointer, which starts at a built-in prompt backed by Qt's
 * dialogs; install() redirects it and current() reads it, without taking ownership.
 */
#include "diagram/QuorPrompt.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {
QuorPrompt g_dialogs;
QuorPrompt* g_current = &g_dialogs;
} // namespace

QuorPrompt::~QuorPrompt() = default;

QuorPrompt::Answer QuorPrompt::askSaveChanges(const QString& title, const QString& text) {
    const auto button = QMessageBox::warning(nullptr, title, text,
                                             QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    if (button == QMessageBox::Save)
        return Save;
    if (button == QMessageBox::Discard)
        return Discard;
    return Cancel;
}

QString QuorPrompt::askSavePath(const QString& title, const QString& suggestion) {
    return QFileDialog::getSaveFileName(nullptr, title, suggestion);
}

QuorPrompt* QuorPrompt::current() { return g_current; }

QuorPrompt* QuorPrompt::install(QuorPrompt* prompt) {
    // The built-in prompt is reported as null, so handing the returned value back to install()
    // restores whichever prompt was active before.
    QuorPrompt* previous = g_current == &g_dialogs ? nullptr : g_current;
    g_current = prompt ? prompt : &g_dialogs;
    return previous;
}
