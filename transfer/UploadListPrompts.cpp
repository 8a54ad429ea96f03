#include "transfer/UploadListPrompts.h"

#include "app/CommonTypes.h"
#include "transfer/AttachmentOpener.h"
#include "ui/frame/MessageBoxes.h"

#include <QDesktopServices>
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
    void openUrl(const QUrl& url) override { QDesktopServices::openUrl(url); }
    void openAttachment(const QString& url, const QString& id, const QString& name, qint64 size) override {
        if (AttachmentOpener* opener = AttachmentOpener::current())
            opener->openAttachment(url, id, name, size, FILE_DOWN_FROM_WORK_PAGE);
    }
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
