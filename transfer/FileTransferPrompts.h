#pragma once
// The file-transfer manager's modal boxes, its alert sound and the chat window's flashing: the
// real boxes, sound and window manager unless a test installs recorders instead.

#include <QString>

class QWidget;

class FileTransferPrompts {
public:
    virtual ~FileTransferPrompts() = default;

    // A one-button box ("提示").
    virtual void notice(const QString& title, const QString& text, const QString& button) = 0;
    // A two-button box: true when the user chose the first button, false for the second or a close.
    virtual bool question(const QString& title, const QString& text, const QString& yes,
                          const QString& no) = 0;
    virtual void playSound(const QString& resource) = 0;
    virtual void flash(QWidget* window) = 0;

    // The installed prompts, or the real boxes, sound and flashing.
    static FileTransferPrompts& current();
    // Installs `prompts` (null: the real ones) and hands back the one it replaces.
    static FileTransferPrompts* install(FileTransferPrompts* prompts);
};
