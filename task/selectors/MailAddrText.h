#pragma once
// The text rules of the mail address editor, kept apart from its widgets: which characters end
// an address, what a valid address is, and how a suggestion row "name<mail>" reads back.

#include <QString>
#include <QStringList>

namespace MailAddrText {

// ";" "；" "," "，" blank or tab.
bool isSeparator(QChar c);
// The text ends in a separator; `before` gets the text without it.
bool endsWithSeparator(const QString& text, QString* before);
// The non-empty parts of typed text between separators.
QStringList typedParts(const QString& text);
// A whole address: word characters, "-", "+" (local part only) and dots between the parts.
bool isValidAddress(const QString& text);

struct Row {
    QString name;
    QString mail;
};
// The row text up to the first "<" is the name; the mail runs to the first ">" (to the end when
// there is none after it).
Row readRow(const QString& text);
// "name<mail>".
QString rowText(const QString& name, const QString& mail);
// What a token shows: "name<mail>;" or "mail;".
QString tokenText(const QString& name, const QString& mail);

} // namespace MailAddrText
