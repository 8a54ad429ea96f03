#pragma once
// The modal steps of the transfer lists: a row's save-as dialog and one-button boxes, the download
// window's question and the download manager's failure box. The real dialog and boxes unless a
// test installs its own answers instead of running modal loops.

#include <QString>

class QFileDialog;
class QWidget;

class TransferRowPrompts {
public:
    virtual ~TransferRowPrompts() = default;

    // Runs the prepared dialog; true with the chosen file when the user accepted one.
    virtual bool runSaveDialog(QFileDialog& dialog, QString& chosen) = 0;
    virtual void notice(QWidget* parent, const QString& title, const QString& text,
                        const QString& button) = 0;
    // True when the user pressed the first button.
    virtual bool question(QWidget* parent, const QString& title, const QString& text, const QString& yes,
                          const QString& no) = 0;
    // An "OK" box without parent.
    virtual void failure(const QString& title, const QString& text) = 0;

    // The installed prompts, or the real dialog and boxes.
    static TransferRowPrompts& current();
    // Installs `prompts` (null: the real ones) and hands back the one it replaces.
    static TransferRowPrompts* install(TransferRowPrompts* prompts);
};
