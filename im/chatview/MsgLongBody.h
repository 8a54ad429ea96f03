#pragma once
// What a message body costs the transcript to lay out. A long run of text without a place to
// break (a colleague's 100 000 "{" or "<") took the page seconds to lay out, and a page of them
// froze the client. Before a block is drawn its display HTML gets a break point in every long
// run, and a long body shows its first part with a control; the rest stays out of the page
// (even hidden, the page paid for it) until the control asks for it. One linear pass.

#include <QString>

class MsgLongBody {
public:
    // Text characters of a run without a break point; an entity counts as one.
    static constexpr int kRunChars = 64;
    // Text characters shown before the control.
    static constexpr int kShownChars = 800;

    struct Parts {
        QString shown; // drawn at once, with break points
        QString rest;  // as it came (prepare it again to show it); empty when nothing was cut
    };
    // The display HTML with break points, cut after `shown` text characters when it is longer:
    // the tags open at the cut are closed at the end of the shown part and opened again at the
    // start of the rest, so each part is whole. Tags and entities are never split. The pass
    // stops at the cut: a long body costs what is shown.
    static Parts prepare(const QString& html, int shown = kShownChars, int run = kRunChars);

    // The control that asks the page bridge for the rest of message `msgId`.
    static QString control(const QString& msgId);
    static QString showRestText();
};
