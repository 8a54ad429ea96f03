// Feeds arbitrary text through the mail address editor's text rules: the address check must agree
// with the address expression it stands for, a suggestion row must read back what was written
// into it, and a separator at the end must be found exactly where it is.
#include <QRegularExpression>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "task/selectors/MailAddrText.h"

namespace {

void expect(bool ok) {
    if (!ok)
        std::abort();
}

const QRegularExpression& addressExpression() {
    static const QRegularExpression re(
        QStringLiteral("^[a-zA-Z0-9_+-]+(\\.[a-zA-Z0-9_+-]+)*@[a-zA-Z0-9_-]+(\\.[a-zA-Z0-9_-]+)+$"));
    return re;
}

// Bytes as text: ASCII mostly, with the separators, brackets and wide characters the rules meet.
QString textOf(const uint8_t* d, size_t n) {
    static const QChar kSpecial[] = {u';', u',', u' ', u'\t', QChar(0xFF1B), QChar(0xFF0C), u'<', u'>', u'@',
                                     u'.', u'+', u'-', u'_',  QChar(0x738B), QChar(0xD83D)};
    QString s;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t b = d[i];
        if (b >= 0xF0)
            s += kSpecial[b % (sizeof kSpecial / sizeof kSpecial[0])];
        else
            s += QChar(ushort(b));
    }
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size_t cut = 0;
    while (cut < size && data[cut] != 0)
        ++cut;
    const QString first = textOf(data, cut);
    const QString second = cut < size ? textOf(data + cut + 1, size - cut - 1) : QString();

    for (const QString& t : {first, second, first + QLatin1Char('@') + second})
        expect(MailAddrText::isValidAddress(t) == addressExpression().match(t).hasMatch());

    QString before;
    const bool ends = MailAddrText::endsWithSeparator(first, &before);
    expect(ends == (!first.isEmpty() && MailAddrText::isSeparator(first.back())));
    if (ends)
        expect(before + first.back() == first);

    // A row reads back its name and address unless they hold the brackets that delimit them.
    const MailAddrText::Row row = MailAddrText::readRow(MailAddrText::rowText(first, second));
    if (!first.contains(QLatin1Char('<')) && !first.contains(QLatin1Char('>')) &&
        !second.contains(QLatin1Char('>'))) {
        expect(row.name == first);
        expect(row.mail == second);
    }
    const MailAddrText::Row raw = MailAddrText::readRow(first);
    expect(raw.name.size() <= first.size() && raw.mail.size() <= first.size());
    const QString token = MailAddrText::tokenText(first, second);
    expect(token.endsWith(QLatin1Char(';')));
    return 0;
}
