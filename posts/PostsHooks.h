#pragma once
// The modal prompts and file dialog of the post windows and the participants chooser: the real
// ones unless a test installs answers.

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

struct PostsHooks {
    // A notice with one button of that caption. Empty: the frame's modal box.
    std::function<void(QWidget* parent, const QString& title, const QString& text, const QString& button)>
        notice;
    // True when the accepting button was pressed. Empty: the frame's modal box.
    std::function<bool(QWidget* parent, const QString& title, const QString& text, const QString& accept,
                       const QString& refuse)>
        confirm;
    // Files chosen in a multi-file open dialog; empty when cancelled. Empty: the standard dialog.
    std::function<QStringList(QWidget* parent, const QString& caption, const QString& dir,
                              const QString& filter)>
        openFiles;

    // The members nobody filled, by name (a defaulted member is no gap).
    QStringList emptyHooks() const;
    static PostsHooks& instance();

    // The calls with their fallbacks.
    static void showNotice(QWidget* parent, const QString& title, const QString& text, const QString& button);
    static bool askConfirm(QWidget* parent, const QString& title, const QString& text, const QString& accept,
                           const QString& refuse);
    static QStringList chooseFiles(QWidget* parent, const QString& caption, const QString& dir,
                                   const QString& filter);
};
