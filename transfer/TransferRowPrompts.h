#pragma once
// The modal steps of a transfer row: its save-as dialog and its one-button boxes. They default
// to the real dialog and box; tests install answers instead of running modal loops.

#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

struct TransferRowPrompts {
    // Runs the prepared dialog; true with the chosen file when the user accepted one.
    std::function<bool(QFileDialog& dialog, QString& chosen)> runSaveDialog;
    std::function<void(QWidget* parent, const QString& title, const QString& text, const QString& button)> notice;

    static TransferRowPrompts& instance();
    void restoreDefaults();
};
