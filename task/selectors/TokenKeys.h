#pragma once
// The key and mouse rules the two token editors share: what an event on a token or on a typing
// field between tokens means. Each widget emits its own signals for the answer.

class QEvent;
class QLineEdit;

namespace TokenKeys {

enum class Action {
    PassOn,             // the line edit handles the event as usual
    DefaultThenConsume, // the line edit handles it, and it counts as consumed
    Consume,            // nothing happens, the event is consumed
    TakeFocus,          // a press on a token: it takes the focus
    Delete,             // Delete on a token
    DeleteNext,         // Delete at the end of a field
    DeletePre,          // Backspace at the start of a field
    Left,
    Right,
};

// A token consumes every key and mouse press, move and double click.
Action tokenAction(const QEvent* e);
// A typing field reports Delete, Backspace, Left and Right at its text ends.
Action editAction(const QLineEdit* edit, const QEvent* e);

} // namespace TokenKeys
