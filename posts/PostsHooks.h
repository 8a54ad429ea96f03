#pragma once
// Makers of the windows the participants chooser opens but other subsystems build (staff tree,
// person search, group editor and label), and the modal prompts and file dialog of the post
// editors and the chooser. Start-up installs the makers; tests
// install fakes and answers. An empty maker leaves its button without effect (logged).

#include <QString>
#include <QStringList>

#include <functional>

class PostGroupEditor;
class PostGroupLabel;
class PostPersonSearch;
class PostStaffTree;
class QWidget;

struct PostsHooks {
    std::function<PostStaffTree*(QWidget* parent)> makeStaffTree;
    std::function<PostPersonSearch*(QWidget* parent)> makePersonSearch;
    // Mode PostGroupEditor::New or ::Existing, without parent.
    std::function<PostGroupEditor*(int mode, const QString& groupId)> makeGroupEditor;
    std::function<PostGroupLabel*(QWidget* parent)> makeGroupLabel;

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
