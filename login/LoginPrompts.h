#pragma once
// The modal questions and notices of the login window and its account list. They default to
// the common message boxes; tests install answers instead of clicking through modal loops.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

struct LoginPrompts {
    // A notice with one "确定" button.
    std::function<void(QWidget* parent, const QString& title, const QString& text)> notice;
    // The update question: true when the user chose to update now.
    std::function<bool(QWidget* parent)> acceptUpdate;
    // The question before an account's local records are deleted: true when confirmed.
    std::function<bool()> confirmDeleteAccount;
    // Starts a program detached by its full path.
    std::function<bool(const QString& program, const QStringList& arguments)> startDetached;

    static LoginPrompts& instance();
    void restoreDefaults();
};
