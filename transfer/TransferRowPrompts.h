#pragma once
// The modal steps of the transfer lists: a row's save-as dialog and one-button boxes, the download
// window's question and the download manager's failure box. They default to the real dialog and
// boxes; tests install answers instead of running modal loops.

#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

struct TransferRowPrompts {
    // Runs the prepared dialog; true with the chosen file when the user accepted one.
    std::function<bool(QFileDialog& dialog, QString& chosen)> runSaveDialog;
    std::function<void(QWidget* parent, const QString& title, const QString& text, const QString& button)>
        notice;
    // True when the user pressed the first button.
    std::function<bool(QWidget* parent, const QString& title, const QString& text, const QString& yes,
                       const QString& no)>
        question;
    // An "OK" box without parent.
    std::function<void(const QString& title, const QString& text)> failure;

    static TransferRowPrompts& instance();
    void restoreDefaults();
};
