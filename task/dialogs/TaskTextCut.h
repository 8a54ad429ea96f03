#pragma once
// Cuts of subjects and summaries. Both go by whole characters (code points): a cut between the
// two halves of a surrogate pair would leave half an emoji that no encoding can carry.

#include <QString>

struct TaskTextCut {
    // The longest prefix whose UTF-8 form takes at most `limit` bytes.
    static QString leftUtf8(const QString& text, int limit);
    // The first `count` characters.
    static QString leftChars(const QString& text, int count);
};
