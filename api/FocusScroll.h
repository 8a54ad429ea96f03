#pragma once
// The list position state that list pages and the native side exchange:
// {"focus": row id, "scroll": offset}.

#include <QString>

QString makeFocusScroll(const QString& focus, int scroll);
// Both outputs are always overwritten; unreadable text gives "" and 0.
void parseFocusScroll(const QString& text, QString& focus, int& scroll);
void parseFocusScroll(const QString& text, QString* focus, int* scroll);
