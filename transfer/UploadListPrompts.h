#pragma once
// The modal steps of the two upload lists: choosing files, their boxes, and opening a file or an
// uploaded attachment. They default to the real dialogs; tests install answers instead.

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class QUrl;

struct UploadListPrompts {
    std::function<QStringList(const QString& title, const QString& folder, const QString& filter)>
        chooseFiles;
    // A one-button box with `parent`.
    std::function<void(QWidget* parent, const QString& title, const QString& text)> notice;
    // A two-button box: 1 the first button (also when the box is closed), 2 the second.
    std::function<int(const QString& title, const QString& text, const QString& first, const QString& second)>
        askDefaultFirst;
    // "是"/"否": true for "是".
    std::function<bool(const QString& title, const QString& text)> askYesNo;
    std::function<void(const QUrl& url)> openUrl;
    std::function<void(const QString& url, const QString& id, const QString& name, qint64 size)>
        openAttachment;

    static UploadListPrompts& instance();
    void restoreDefaults();
};
