#pragma once
// The modal prompts and file dialog of the post windows and the participants chooser: the
// frame's boxes and the standard dialog unless a test installs its own answers.

#include <QString>
#include <QStringList>

class QWidget;

class PostPrompts {
public:
    virtual ~PostPrompts() = default;

    // A notice with one button of that caption.
    virtual void notice(QWidget* parent, const QString& title, const QString& text,
                        const QString& button) = 0;
    // True when the accepting button was pressed.
    virtual bool confirm(QWidget* parent, const QString& title, const QString& text, const QString& accept,
                         const QString& refuse) = 0;
    // Files chosen in a multi-file open dialog; empty when cancelled.
    virtual QStringList openFiles(QWidget* parent, const QString& caption, const QString& dir,
                                  const QString& filter) = 0;

    // The installed prompts, or the real boxes and dialog.
    static PostPrompts& current();
    // Installs `prompts` (null: the real ones) and hands back the one it replaces.
    static PostPrompts* install(PostPrompts* prompts);
};
