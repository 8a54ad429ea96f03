/*
 * Splits, checks and formats address text with functions that share no state. Typed text is cut at
 * the characters isSeparator accepts, and a part counts as an address by the shape of its two
 * halves around the @ alone. readRow undoes rowText as long as name and mail hold no angle
 * brackets.
 */
#include "task/selectors/MailAddrText.h"

namespace {

bool isWordChar(QChar c) {
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-';
}

// Dot-separated parts, none empty; `plusAllowed` for the local part. At least `minParts` parts.
bool isDottedParts(const QStringRef& text, bool plusAllowed, int minParts) {
    int parts = 0;
    int partLength = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('.')) {
            if (partLength == 0)
                return false;
            ++parts;
            partLength = 0;
        } else if (isWordChar(c) || (plusAllowed && c == QLatin1Char('+'))) {
            ++partLength;
        } else {
            return false;
        }
    }
    // A dot only closes the part before it, so the last part is checked here and added below:
    // "mail.cn" leaves parts at 1 and counts as 2.
    if (partLength == 0)
        return false;
    return parts + 1 >= minParts;
}

} // namespace

namespace MailAddrText {

bool isSeparator(QChar c) {
    switch (c.unicode()) {
    case ';':
    case 0xFF1B: // ；
    case ',':
    case 0xFF0C: // ，
    case ' ':
    case '\t':
        return true;
    default:
        return false;
    }
}

bool endsWithSeparator(const QString& text, QString* before) {
    if (text.isEmpty() || !isSeparator(text.back()))
        return false;
    if (before)
        *before = text.left(text.size() - 1);
    return true;
}

QStringList typedParts(const QString& text) {
    QStringList parts;
    int start = 0;
    // Runs one step past the end so that the last part is closed too; "a;;b" gives "a" and "b".
    for (int i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isSeparator(text.at(i)))
            continue;
        if (i > start)
            parts << text.mid(start, i - start);
        start = i + 1;
    }
    return parts;
}

bool isValidAddress(const QString& text) {
    const int at = text.indexOf(QLatin1Char('@'));
    if (at <= 0 || text.indexOf(QLatin1Char('@'), at + 1) >= 0)
        return false;
    return isDottedParts(text.leftRef(at), true, 1) && isDottedParts(text.midRef(at + 1), false, 2);
}

Row readRow(const QString& text) {
    const int a = text.indexOf(QLatin1Char('<'));
    const int c = text.indexOf(QLatin1Char('>'));
    Row row;
    row.name = a < 0 ? text : text.left(a);
    const int count = c - a - 1;
    row.mail = count < 0 ? text.mid(a + 1) : text.mid(a + 1, count);
    return row;
}

QString rowText(const QString& name, const QString& mail) {
    return name + QLatin1Char('<') + mail + QLatin1Char('>');
}

QString tokenText(const QString& name, const QString& mail) {
    return name.isEmpty() ? mail + QLatin1Char(';') : rowText(name, mail) + QLatin1Char(';');
}

} // namespace MailAddrText
