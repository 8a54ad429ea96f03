#pragma once
// The modal steps of the two upload lists: choosing files, their boxes, and opening a local file.
// The real dialogs unless a test installs its own answers instead.

#include <QString>
#include <QStringList>

class QWidget;
class QUrl;

class UploadListPrompts {
public:
    virtual ~UploadListPrompts() = default;

    virtual QStringList chooseFiles(const QString& title, const QString& folder, const QString& filter) = 0;
    // A one-button box with `parent`.
    virtual void notice(QWidget* parent, const QString& title, const QString& text) = 0;
    // A two-button box: 1 the first button (also when the box is closed), 2 the second.
    virtual int askDefaultFirst(const QString& title, const QString& text, const QString& first,
                                const QString& second) = 0;
    // "是"/"否": true for "是".
    virtual bool askYesNo(const QString& title, const QString& text) = 0;
    virtual void openUrl(const QUrl& url) = 0;

    // The installed prompts, or the real dialogs.
    static UploadListPrompts& current();
    // Installs `prompts` (null: the real ones) and hands back the one it replaces.
    static UploadListPrompts* install(UploadListPrompts* prompts);
};
