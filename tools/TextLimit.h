#pragma once
// Keeps a text edit within a length: the characters just typed or pasted (those before the
// cursor) are taken out again, and the cursor stays where they began; when fewer stand before
// the cursor, the text keeps its beginning. Lengths count UTF-16 code units of the plain text.

class QTextEdit;

// True when the edit was over the limit and has been cut.
bool limitTextEdit(QTextEdit* edit, int limit);
