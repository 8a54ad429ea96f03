#pragma once
// A long message body in the transcript: its first part with break points (LongBody), and the
// control that asks the page bridge for the rest of that message.

#include <QString>

#include "app/LongBody.h"

class MsgLongBody {
public:
    // Text characters shown before the control.
    static constexpr int kShownChars = 800;

    // The display HTML cut after kShownChars, with break points.
    static LongBody::Parts prepare(const QString& html) { return LongBody::prepare(html, kShownChars); }
    // The control that asks the page bridge for the rest of message `msgId`.
    static QString control(const QString& msgId);
};
