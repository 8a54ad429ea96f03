#include "tools/DialogPrompts.h"

#include <QDesktopServices>
#include <QIcon>
#include <QUrl>

#include "ui/frame/MessageBoxes.h"
#include "ui/frame/TimingMessageBox.h"

DialogPrompts& DialogPrompts::instance() {
    static DialogPrompts prompts = [] {
        DialogPrompts p;
        p.restoreDefaults();
        return p;
    }();
    return prompts;
}

void DialogPrompts::restoreDefaults() {
    message = [](Box box, QWidget* parent, const QString& title, const QString& text, const QString& button) {
        switch (box) {
        case OkBox:
            execOkBox(parent, title, text, 4);
            break;
        case OkBoxForObject:
            execOkBoxForObject(parent, title, text, 4);
            break;
        case SuccessBox:
            execOkBoxWithIcon(parent, QIcon(QStringLiteral(":/public/successicon.png")), title, text, 4);
            break;
        case CloseBox:
            execCloseBox(parent, title, text, 4);
            break;
        case OneButtonBox:
            execOneButtonBox(parent, title, text, button, 1);
            break;
        case AskOneButtonBox:
            askOneButtonBox(parent, title, text, button, 1);
            break;
        case IconBox:
            execIconBox(parent, title, text, button, 1);
            break;
        }
    };
    timedMessage = [](QWidget* parent, const QString& text, int seconds) {
        showTimedMessage(parent, text, seconds);
    };
    openFileName = [](QWidget* parent, const QString& caption, const QString& dir, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, caption, dir, filter);
    };
    saveFileName = [](QWidget* parent, const QString& caption, const QString& path, const QString& filter) {
        return QFileDialog::getSaveFileName(parent, caption, path, filter);
    };
    existingDirectory = [](QWidget* parent, const QString& caption, const QString& dir,
                           QFileDialog::Options options) {
        return QFileDialog::getExistingDirectory(parent, caption, dir, options);
    };
    openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

void DialogPrompts::show(Box box, QWidget* parent, const QString& title, const QString& text,
                         const QString& button) {
    const auto& m = instance().message;
    if (m)
        m(box, parent, title, text, button);
}
