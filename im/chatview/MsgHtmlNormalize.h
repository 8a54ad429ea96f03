#pragma once
// Richer HTML reduced to message HTML: text, "<br>" and picture tags. Pure text transformations
// with no state; any thread.

#include <QString>

// HTML taken from the clipboard: block ends become breaks, runs of breaks one, no trailing break.
QString msgHtmlFromPaste(const QString& html);
// The editor's own export: every line end a break, one leading and one trailing break removed.
QString msgHtmlFromEditor(const QString& html);
