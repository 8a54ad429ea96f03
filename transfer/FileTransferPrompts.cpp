/*
 * Gives callers of current() the installed prompts or, when there are none, the real boxes, sound
 * and flashing; the choice is made anew on every call.
 */
#include "transfer/FileTransferPrompts.h"

#include "app/CommonHelpers.h"
#include "platform/SoundServer.h"
#include "ui/frame/MessageBoxes.h"

#include <utility>

namespace {

class BoxFileTransferPrompts : public FileTransferPrompts {
public:
    void notice(const QString& title, const QString& text, const QString& button) override {
        execOneButtonBox(nullptr, title, text, button, 1);
    }
    bool question(const QString& title, const QString& text, const QString& yes, const QString& no) override {
        // An answer of 0 stands for the first button, hence the negation.
        return !askTwoButtonBox(nullptr, title, text, yes, no, 1);
    }
    void playSound(const QString& resource) override { SoundServer::play(resource); }
    void flash(QWidget* window) override {
        if (window)
            flashWindowIfInactive(window, 0);
    }
};

// Not owned: install() only swaps the pointer, so the installed object must live until it is
// replaced.
FileTransferPrompts* g_prompts = nullptr;

} // namespace

FileTransferPrompts& FileTransferPrompts::current() {
    static BoxFileTransferPrompts boxes;
    return g_prompts ? *g_prompts : boxes;
}

FileTransferPrompts* FileTransferPrompts::install(FileTransferPrompts* prompts) {
    return std::exchange(g_prompts, prompts);
}
