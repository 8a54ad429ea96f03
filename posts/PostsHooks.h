#pragma once
// Makers of the windows the post editors open but other subsystems build (people selector,
// upload window), and the modal prompts and file dialog of the post windows and the
// participants chooser. Start-up installs the makers; tests
// install fakes and answers. An empty maker leaves its button without effect (logged).

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "app/AttachItemInfo.h"

class PostPeoplePicker;
class PostUploadWindow;
class QWidget;

struct PostsHooks {
    // The people selector in its people-only mode, without parent.
    std::function<PostPeoplePicker*()> makePeoplePicker;
    // The upload window in large-attachment mode, showing `held` as uploaded, without parent.
    std::function<PostUploadWindow*(const QList<AttachItemInfo>& held)> makeUploadWindow;

    // A notice with one button of that caption. Empty: the frame's modal box.
    std::function<void(QWidget* parent, const QString& title, const QString& text, const QString& button)> notice;
    // True when the accepting button was pressed. Empty: the frame's modal box.
    std::function<bool(QWidget* parent, const QString& title, const QString& text, const QString& accept,
                       const QString& refuse)>
        confirm;
    // Files chosen in a multi-file open dialog; empty when cancelled. Empty: the standard dialog.
    std::function<QStringList(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)>
        openFiles;

    // The members nobody filled, by name (a defaulted member is no gap).
    QStringList emptyHooks() const;
    static PostsHooks& instance();

    // The calls with their fallbacks.
    static void showNotice(QWidget* parent, const QString& title, const QString& text, const QString& button);
    static bool askConfirm(QWidget* parent, const QString& title, const QString& text, const QString& accept,
                           const QString& refuse);
    static QStringList chooseFiles(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
    // The names of the makers that are empty.
    static QStringList emptyMakers();
    // Logs that a window could not be made.
    static void logMissing(const char* maker);
};
