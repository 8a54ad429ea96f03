#include "transfer/FileTransferPrompts.h"

#include "app/CommonHelpers.h"
#include "ui/frame/MessageBoxes.h"

#include <QSound>

FileTransferPrompts& FileTransferPrompts::instance() {
    static FileTransferPrompts prompts = [] {
        FileTransferPrompts p;
        p.restoreDefaults();
        return p;
    }();
    return prompts;
}

void FileTransferPrompts::restoreDefaults() {
    notice = [](const QString& title, const QString& text, const QString& button) {
        execOneButtonBox(nullptr, title, text, button, 1);
    };
    question = [](const QString& title, const QString& text, const QString& yes, const QString& no) {
        return !askTwoButtonBox(nullptr, title, text, yes, no, 1);
    };
    playSound = [](const QString& resource) { QSound::play(resource); };
    flash = [](QWidget* window) {
        if (window)
            flashWindowIfInactive(window, 0);
    };
}
