#include "task/dialogs/TaskTextCut.h"

namespace {
// UTF-16 units of the character at i (2 for a whole surrogate pair, else 1).
int unitsAt(const QString& s, int i) {
    return i + 1 < s.size() && s.at(i).isHighSurrogate() && s.at(i + 1).isLowSurrogate() ? 2 : 1;
}

int utf8Bytes(const QString& s, int i, int units) {
    if (units == 2)
        return 4;
    const ushort u = s.at(i).unicode();
    if (u < 0x80)
        return 1;
    if (u < 0x800)
        return 2;
    return 3; // also a lone surrogate, which UTF-8 writes as a three-byte replacement
}
} // namespace

QString TaskTextCut::leftUtf8(const QString& text, int limit) {
    int bytes = 0;
    int i = 0;
    while (i < text.size()) {
        const int units = unitsAt(text, i);
        const int size = utf8Bytes(text, i, units);
        if (bytes + size > limit)
            break;
        bytes += size;
        i += units;
    }
    return text.left(i);
}

QString TaskTextCut::leftChars(const QString& text, int count) {
    int i = 0;
    for (int n = 0; n < count && i < text.size(); ++n)
        i += unitsAt(text, i);
    return text.left(i);
}
