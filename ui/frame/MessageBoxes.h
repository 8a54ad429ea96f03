#pragma once
// One-call message boxes: each builds a box, runs it modally, and turns its result word into what
// the caller wants (the word, a yes/no answer or a choice number). Flags and word bits are those
// of QvMessageBox.

#include <QIcon>
#include <QString>

class QWidget;

int execOkBox(QWidget* parent, const QString& title, const QString& text, int flags);
int execOkBoxForObject(QWidget* parent, const QString& title, const QString& text, int flags);
int execOkBoxWithIcon(QWidget* parent, const QIcon& icon, const QString& title, const QString& text,
                      int flags);
int execCloseBox(QWidget* parent, const QString& title, const QString& text, int flags);
int execCloseBoxWithIcon(QWidget* parent, const QIcon& icon, const QString& title, const QString& text,
                         int flags);
int execOneButtonBox(QWidget* parent, const QString& title, const QString& text, const QString& firstText,
                     int flags);
int execOneButtonBoxStdIcon(QWidget* parent, const QString& title, const QIcon& icon, const QString& text,
                            const QString& firstText, int flags);
int execIconBox(QWidget* parent, const QString& title, const QString& text, const QString& firstText,
                int flags);
// These three answer whether the user declined: true also when the box was closed.
bool askOneButtonBox(QWidget* parent, const QString& title, const QString& text, const QString& firstText,
                     int flags);
bool askYesNoBox(QWidget* parent, const QString& title, const QString& text, const QString& firstText,
                 const QString& secondText, int flags);
bool askTwoButtonBox(QWidget* parent, const QString& title, const QString& text, const QString& firstText,
                     const QString& secondText, int flags);
bool askSecondButtonBox(QWidget* parent, const QString& title, const QString& text, const QString& firstText,
                        const QString& secondText, int flags);
// 1 for the first button ("是"), else 2.
int askYesNoPlain(QWidget* parent, const QString& title, const QString& text, int buttons, int moreButtons);
int execTwoButtonBoxDefault(QWidget* parent, const QString& title, const QString& text,
                            const QString& firstText, const QString& secondText, int flags,
                            int defaultChoice);
int execTwoButtonBoxNoParent(QWidget* parent, const QString& title, const QIcon& icon, const QString& text,
                             const QString& firstText, const QString& secondText, int flags);
// 0 first button, 1 second, 2 third or closed.
int execThreeChoiceBox(QWidget* parent, const QString& title, const QString& text, const QString& firstText,
                       const QString& secondText, const QString& thirdText, int flags);
int execTwoButtonChoiceBox(QWidget* parent, const QString& title, const QString& text,
                           const QString& firstText, const QString& secondText, int flags);
int execCheckBoxBox(QWidget* parent, const QString& title, const QString& text, const QString& checkText,
                    const QString& firstText, const QString& secondText, int flags);
int execCheckBoxBoxNoParent(QWidget* parent, const QString& title, const QIcon& icon, const QString& text,
                            const QString& checkText, const QString& firstText, const QString& secondText,
                            int flags);
// Non-modal; the box deletes itself when closed.
void showOkBox(QWidget* parent, const QString& title, const QString& text, int flags);

// Boxes that remember the radio choice in the user's settings file when the first button is pressed.
int askCloseTaskBox(const QString& title, const QIcon& icon, const QString& firstRadioText,
                    const QString& secondRadioText, const QString& checkText, const QString& firstText,
                    const QString& secondText, QWidget* parent, int flags);
int askCloseMainWindowBox(const QString& title, const QIcon& icon, const QString& checkText,
                          const QString& firstText, const QString& secondText, int flags);
