#pragma once
// Window attention for tests: every flash asked for, as (interval, count) in order, the stops,
// and a caret blink time the test sets (none by default, so no caret blinks).

#include "platform/WindowAttention.h"

#include <QList>
#include <QPair>

class FakeWindowAttention : public WindowAttention {
public:
    int blink = 0;
    QList<QPair<int, int>> flashes;
    int stops = 0;

    void flash(QWidget*, int intervalMs, int count) override { flashes << qMakePair(intervalMs, count); }
    void stop(QWidget*) override { ++stops; }
    int caretBlinkMs() const override { return blink; }
};
