#pragma once
// A long message body in the transcript: its first part with break points (LongBody), and the
// control that asks the page bridge for the rest of that message.

#include <QString>

#include "app/LongBody.h"

class MsgLongBody {
public:
    // Text characters shown before the control.
    static constexpr int kShownChars = 800;
    // Line breaks and pictures (the start tags of a display HTML) shown before the control, and
    // the markup they may take: a body of line ends has no text to count, and 50 000 of them
    // were drawn as one bubble tens of thousands of lines tall, some 26 MB of the engine's.
    static constexpr int kShownTags = 32;
    static constexpr int kShownMarkup = kShownChars * LongBody::kMarkupPerChar;

    // The display HTML cut after kShownChars, kShownTags or kShownMarkup, with break points.
    static LongBody::Parts prepare(const QString& html) {
        return LongBody::prepare(html, kShownChars, LongBody::kRunChars, kShownMarkup, kShownTags);
    }
    // The control that asks the page bridge for the rest of message `msgId`.
    static QString control(const QString& msgId);
};
