#pragma once
// The file-transfer manager's modal boxes, its alert sound and the chat window's flashing. They
// default to the real boxes, sound and window manager; tests install recorders instead.

#include <QString>

#include <functional>

class QWidget;

struct FileTransferPrompts {
    // A one-button box ("提示").
    std::function<void(const QString& title, const QString& text, const QString& button)> notice;
    // A two-button box: true when the user chose the first button, false for the second or a close.
    std::function<bool(const QString& title, const QString& text, const QString& yes, const QString& no)>
        question;
    std::function<void(const QString& resource)> playSound;
    std::function<void(QWidget* window)> flash;

    static FileTransferPrompts& instance();
    void restoreDefaults();
};
