#include "tools/DialogPrompts.h"

#include <utility>

#include <QIcon>
#include <QUrl>

#include "app/UrlOpener.h"
#include "ui/frame/MessageBoxes.h"
#include "ui/frame/TimingMessageBox.h"

namespace {

class BoxDialogPrompts : public DialogPrompts {
public:
    void message(Box box, QWidget* parent, const QString& title, const QString& text,
                 const QString& button) override {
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
    }
    void timedMessage(QWidget* parent, const QString& text, int seconds) override {
        showTimedMessage(parent, text, seconds);
    }
    QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter) override {
        return QFileDialog::getOpenFileName(parent, caption, dir, filter);
    }
    QString saveFileName(QWidget* parent, const QString& caption, const QString& path,
                         const QString& filter) override {
        return QFileDialog::getSaveFileName(parent, caption, path, filter);
    }
    QString existingDirectory(QWidget* parent, const QString& caption, const QString& dir,
                              QFileDialog::Options options) override {
        return QFileDialog::getExistingDirectory(parent, caption, dir, options);
    }
    bool openUrl(const QUrl& url) override { return UrlOpener::openUrl(url); }
};

DialogPrompts* g_prompts = nullptr;

} // namespace

DialogPrompts& DialogPrompts::current() {
    static BoxDialogPrompts boxes;
    return g_prompts ? *g_prompts : boxes;
}

DialogPrompts* DialogPrompts::install(DialogPrompts* prompts) { return std::exchange(g_prompts, prompts); }

void DialogPrompts::show(Box box, QWidget* parent, const QString& title, const QString& text,
                         const QString& button) {
    current().message(box, parent, title, text, button);
}
