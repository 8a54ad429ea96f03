#pragma once
// A long message body in the transcript: its first part with break points (LongBody), and the
// control that asks the page bridge for the rest of that message.

#include <QString>

#include <limits>

#include "app/ChatMessageHtml.h"
#include "app/LongBody.h"

class MsgLongBody {
public:
    // Text characters shown before the control.
    static constexpr int kShownChars = kFirstPageChars;
    // Line breaks and pictures (the start tags of a display HTML) shown before the control, and
    // the markup they may take: a body of line ends has no text to count, and 50 000 of them
    // were drawn as one bubble tens of thousands of lines tall, some 26 MB of the engine's.
    static constexpr int kShownTags = kFirstPageTags;
    static constexpr int kShownMarkup = kShownChars * LongBody::kMarkupPerChar;

    // Line breaks and pictures each click of the control shows of the rest, its text whole: the
    // engine keeps some 500 bytes a line and more, and 50 000 line ends shown at once took 22 MB.
    static constexpr int kMoreTags = 2048;
    // Text units each click shows of a body's kept cut, at most, decorated kMorePieceChars at a
    // time: the markup of task numbers and addresses, made as it is shown, is some thirty times
    // their text, and the pieces stop at the click's tags.
    static constexpr int kMoreChars = 100000;
    static constexpr int kMorePieceChars = 4000;

    // The display HTML cut after kShownChars, kShownTags or kShownMarkup, with break points.
    static LongBody::Parts prepare(const QString& html) {
        return LongBody::prepare(html, kShownChars, LongBody::kRunChars, kShownMarkup, kShownTags);
    }
    // A rest (prepare()'s, or this one's) cut after kMoreTags, with break points.
    static LongBody::Parts prepareMore(const QString& rest) {
        return LongBody::prepare(rest, std::numeric_limits<int>::max(), LongBody::kRunChars,
                                 std::numeric_limits<int>::max(), kMoreTags);
    }
    // The control that asks the page bridge for the rest of message `msgId`.
    static QString control(const QString& msgId);
};
