#pragma once
// What the pickers ask of the program around them: the message boxes (the real modal ones by
// default; tests install answers) and the size of the main window, which the search popup and
// the task preview are sized by. The main window's size hook is filled at start-up; while it is
// empty the primary screen's available size stands in.

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

struct SelectorHooks {
    // One-button "关闭" box (server and store failures).
    std::function<void(QWidget* parent, const QString& title, const QString& text)> closeBox;
    // One-button box with the given caption (input checks).
    std::function<void(QWidget* parent, const QString& title, const QString& text, const QString& button)>
        oneButtonBox;
    // Two-button question; true when the user accepted.
    std::function<bool(QWidget* parent, const QString& title, const QString& text, const QString& acceptText,
                       const QString& rejectText)>
        askYesNo;
    std::function<QSize()> mainWindowSize;

    // The members nobody filled, by name (a defaulted member is no gap).
    QStringList emptyHooks() const;
    static SelectorHooks& instance();
    void restorePrompts();
};

void selectorCloseBox(QWidget* parent, const QString& title, const QString& text);
void selectorOneButtonBox(QWidget* parent, const QString& title, const QString& text, const QString& button);
bool selectorAskYesNo(QWidget* parent, const QString& title, const QString& text, const QString& acceptText,
                      const QString& rejectText);
QSize selectorMainWindowSize();
