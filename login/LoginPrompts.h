#pragma once
// The modal questions and notices of the login window and its account list: the common message
// boxes unless a test installs its own answers instead of clicking through modal loops.

#include <QString>
#include <QStringList>

class QWidget;

class LoginPrompts {
public:
    virtual ~LoginPrompts() = default;

    // A notice with one "确定" button.
    virtual void notice(QWidget* parent, const QString& title, const QString& text) = 0;
    // The update question: true when the user chose to update now.
    virtual bool acceptUpdate(QWidget* parent) = 0;
    // The question before an account's local records are deleted: true when confirmed.
    virtual bool confirmDeleteAccount() = 0;
    // Starts a program detached by its full path.
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;

    // The installed prompts, or the real boxes.
    static LoginPrompts& current();
    // Installs `prompts` (null: the real ones) and hands back the one it replaces.
    static LoginPrompts* install(LoginPrompts* prompts);
};
