#include "transfer/UploadListPrompts.h"

#include "app/UrlOpener.h"
#include "ui/frame/MessageBoxes.h"

#include <QFileDialog>
#include <QUrl>

#include <utility>

namespace {

class BoxUploadListPrompts : public UploadListPrompts {
public:
    QStringList chooseFiles(const QString& title, const QString& folder, const QString& filter) override {
        return QFileDialog::getOpenFileNames(nullptr, title, folder, filter);
    }
    void notice(QWidget* parent, const QString& title, const QString& text) override {
        execCloseBox(parent, title, text, 1);
    }
    int askDefaultFirst(const QString& title, const QString& text, const QString& first,
                        const QString& second) override {
        return execTwoButtonBoxDefault(nullptr, title, text, first, second, 1, 1);
    }
    bool askYesNo(const QString& title, const QString& text) override {
        return askYesNoPlain(nullptr, title, text, 1, 0) == 1;
    }
    void openUrl(const QUrl& url) override { UrlOpener::openUrl(url); }
};

UploadListPrompts* g_prompts = nullptr;

} // namespace

UploadListPrompts& UploadListPrompts::current() {
    static BoxUploadListPrompts boxes;
    return g_prompts ? *g_prompts : boxes;
}

UploadListPrompts* UploadListPrompts::install(UploadListPrompts* prompts) {
    return std::exchange(g_prompts, prompts);
}
