#pragma once
// The message boxes, notices and standard dialogs of the personal windows and the small
// dialogs: the common message boxes and the standard dialogs unless a test installs its own
// answers instead of running modal loops.

#include <QFileDialog>
#include <QString>

class QWidget;
class QUrl;

class DialogPrompts {
public:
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

    virtual ~DialogPrompts() = default;

    virtual void message(Box box, QWidget* parent, const QString& title, const QString& text,
                         const QString& button) = 0;
    // The self-closing notice.
    virtual void timedMessage(QWidget* parent, const QString& text, int seconds) = 0;
    // Standard dialogs; an empty answer means cancelled.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& path,
                                 const QString& filter) = 0;
    virtual QString existingDirectory(QWidget* parent, const QString& caption, const QString& dir,
                                      QFileDialog::Options options) = 0;
    // A link opened outside the program (a mail to the support address).
    virtual bool openUrl(const QUrl& url) = 0;

    // The installed prompts, or the real boxes and dialogs.
    static DialogPrompts& current();
    // Installs `prompts` (null: the real ones) and hands back the one it replaces.
    static DialogPrompts* install(DialogPrompts* prompts);

    // Shorthand for a box of the current prompts.
    static void show(Box box, QWidget* parent, const QString& title, const QString& text,
                     const QString& button = QString());
};
