#pragma once
// What a message body costs the transcript to lay out. A long run of text without a place to
// break (a colleague's 100 000 "{" or "<") took the page seconds to lay out, and a page of them
// froze the client. Before a block is drawn its display HTML gets a break point in every long
// run, and a long body shows its first part with a control that shows the rest; the rest is in
// the page already but hidden, so it costs no layout until it is asked for. One linear pass.

#include <QString>

class MsgLongBody {
public:
    // Text characters of a run without a break point; an entity counts as one.
    static constexpr int kRunChars = 64;
    // Text characters shown before the control.
    static constexpr int kShownChars = 2000;

    // The display HTML with break points and, when its text is longer than `shown` characters,
    // cut there: the tags open at the cut are closed before the control and opened again in the
    // hidden rest. Tags and entities are never split.
    static QString prepare(const QString& html, int shown = kShownChars, int run = kRunChars);

    // The control's text and its marker class, for the tests and the page's style.
    static QString showRestText();
};
