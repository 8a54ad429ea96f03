#include "transfer/TransferRowPrompts.h"

#include "ui/frame/MessageBoxes.h"

#include <QFileDialog>

#include <utility>

namespace {

class BoxTransferRowPrompts : public TransferRowPrompts {
public:
    bool runSaveDialog(QFileDialog& dialog, QString& chosen) override {
        if (dialog.exec() != QDialog::Accepted)
            return false;
        chosen = dialog.selectedFiles().value(0);
        return !chosen.isEmpty();
    }
    void notice(QWidget* parent, const QString& title, const QString& text, const QString& button) override {
        askOneButtonBox(parent, title, text, button, 1);
    }
    bool question(QWidget* parent, const QString& title, const QString& text, const QString& yes,
                  const QString& no) override {
        return !askYesNoBox(parent, title, text, yes, no, 3);
    }
    void failure(const QString& title, const QString& text) override {
        execOkBoxForObject(nullptr, title, text, 1);
    }
};

TransferRowPrompts* g_prompts = nullptr;

} // namespace

TransferRowPrompts& TransferRowPrompts::current() {
    static BoxTransferRowPrompts boxes;
    return g_prompts ? *g_prompts : boxes;
}

TransferRowPrompts* TransferRowPrompts::install(TransferRowPrompts* prompts) {
    return std::exchange(g_prompts, prompts);
}
