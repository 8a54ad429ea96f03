#pragma once
// The message boxes, notices and standard dialogs of the personal windows and the small
// dialogs. They default to the common message boxes and the standard dialogs; tests install
// answers instead of running modal loops.

#include <QFileDialog>
#include <QString>

#include <functional>

class QWidget;
class QUrl;

struct DialogPrompts {
    // Which common box a message uses.
    enum Box {
        OkBox,          // one button "确定"
        OkBoxForObject, // the same, for a parent object
        SuccessBox,     // "确定" with the success icon beside the text
        CloseBox,       // one button "关闭"
        OneButtonBox,   // one button of the caller's caption
        AskOneButtonBox,
        IconBox, // the caller's caption, no message icon
    };
    std::function<void(Box box, QWidget* parent, const QString& title, const QString& text,
                       const QString& button)>
        message;
    // The self-closing notice.
    std::function<void(QWidget* parent, const QString& text, int seconds)> timedMessage;
    std::function<QString(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)>
        openFileName;
    std::function<QString(QWidget* parent, const QString& caption, const QString& path,
                          const QString& filter)>
        saveFileName;
    std::function<QString(QWidget* parent, const QString& caption, const QString& dir,
                          QFileDialog::Options options)>
        existingDirectory;
    // A link opened outside the program (a mail to the support address).
    std::function<bool(const QUrl& url)> openUrl;

    static DialogPrompts& instance();
    void restoreDefaults();

    // Shorthands for the boxes.
    static void show(Box box, QWidget* parent, const QString& title, const QString& text,
                     const QString& button = QString());
};
