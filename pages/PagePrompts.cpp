/*
 * Routes the modal questions of the pages through one replaceable object. current() gives the
 * prompts set by install(), or else a built-in object that opens the real message boxes and file
 * dialogs without a parent window. Both functions work on the same plain pointer. It is not owned:
 * nothing here deletes an installed object, so whoever installs it keeps it alive until another
 * takes its place.
 */
#include "pages/PagePrompts.h"

#include <utility>

#include <QFileDialog>

#include "ui/frame/MessageBoxes.h"

namespace {

class BoxPagePrompts : public PagePrompts {
public:
    QString saveFileName(const QString& caption, const QString& path, const QString& filter) override {
        return QFileDialog::getSaveFileName(nullptr, caption, path, filter);
    }
    QString existingDirectory(const QString& caption, const QString& startDir) override {
        return QFileDialog::getExistingDirectory(nullptr, caption, startDir, QFileDialog::ShowDirsOnly);
    }
    QString openFileName(const QString& caption, const QString& startDir, const QString& filter) override {
        return QFileDialog::getOpenFileName(nullptr, caption, startDir, filter);
    }
    void notice(const QString& title, const QString& text, const QString& button) override {
        execOneButtonBox(nullptr, title, text, button, 1);
    }
    int checkBoxQuestion(const QString& title, const QString& text, const QString& checkText,
                         const QString& yes, const QString& no) override {
        return execCheckBoxBox(nullptr, title, text, checkText, yes, no, 11);
    }
    bool confirm(const QString& title, const QString& text, const QString& yes, const QString& no) override {
        // The box answers whether the user declined.
        return !askTwoButtonBox(nullptr, title, text, yes, no, 3);
    }
};

PagePrompts* g_prompts = nullptr;

} // namespace

PagePrompts& PagePrompts::current() {
    static BoxPagePrompts boxes;
    return g_prompts ? *g_prompts : boxes;
}

// Passing the result back later undoes the installation; a null result means the built-in boxes
// were in use before.
PagePrompts* PagePrompts::install(PagePrompts* prompts) { return std::exchange(g_prompts, prompts); }
