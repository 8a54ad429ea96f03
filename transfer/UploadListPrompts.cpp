#include "transfer/UploadListPrompts.h"

#include "app/CommonTypes.h"
#include "transfer/AttachmentOpener.h"
#include "ui/frame/MessageBoxes.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

UploadListPrompts& UploadListPrompts::instance() {
    static UploadListPrompts prompts = [] {
        UploadListPrompts p;
        p.restoreDefaults();
        return p;
    }();
    return prompts;
}

void UploadListPrompts::restoreDefaults() {
    chooseFiles = [](const QString& title, const QString& folder, const QString& filter) {
        return QFileDialog::getOpenFileNames(nullptr, title, folder, filter);
    };
    notice = [](QWidget* parent, const QString& title, const QString& text) {
        execCloseBox(parent, title, text, 1);
    };
    askDefaultFirst = [](const QString& title, const QString& text, const QString& first,
                         const QString& second) {
        return execTwoButtonBoxDefault(nullptr, title, text, first, second, 1, 1);
    };
    askYesNo = [](const QString& title, const QString& text) {
        return askYesNoPlain(nullptr, title, text, 1, 0) == 1;
    };
    openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    openAttachment = [](const QString& url, const QString& id, const QString& name, qint64 size) {
        if (AttachmentOpener* opener = AttachmentOpener::current())
            opener->openAttachment(url, id, name, size, FILE_DOWN_FROM_WORK_PAGE);
    };
}
