#include "transfer/TransferRowPrompts.h"

#include "ui/frame/MessageBoxes.h"

#include <QFileDialog>

TransferRowPrompts& TransferRowPrompts::instance() {
    static TransferRowPrompts prompts = [] {
        TransferRowPrompts p;
        p.restoreDefaults();
        return p;
    }();
    return prompts;
}

void TransferRowPrompts::restoreDefaults() {
    runSaveDialog = [](QFileDialog& dialog, QString& chosen) {
        if (dialog.exec() != QDialog::Accepted)
            return false;
        chosen = dialog.selectedFiles().value(0);
        return !chosen.isEmpty();
    };
    notice = [](QWidget* parent, const QString& title, const QString& text, const QString& button) {
        askOneButtonBox(parent, title, text, button, 1);
    };
    question = [](QWidget* parent, const QString& title, const QString& text, const QString& yes,
                  const QString& no) { return !askYesNoBox(parent, title, text, yes, no, 3); };
    failure = [](const QString& title, const QString& text) { execOkBoxForObject(nullptr, title, text, 1); };
}
