#include "mail/client/MailCut.h"

#include "app/SafeHtml.h"

MailCut MailCut::of(const QString& body) {
    bool asText = false;
    const QString cut = cutToMailHtmlOrText(body, &asText);
    return MailCut(cut, asText);
}

MailCut MailCut::fromCut(const QString& cut) {
    const QString text = textOfCut(cut);
    return text.isNull() ? MailCut(cut, false) : MailCut(text, true);
}

QString MailCut::html() const {
    if (!m_isText)
        return m_held;
    // Sized exactly first: grown as it is written, a text of "<" would reach eight times its size.
    int grows = 0;
    for (const QChar c : m_held) {
        switch (c.unicode()) {
        case '&':
        case '\'':
            grows += 4;
            break;
        case '<':
        case '>':
            grows += 3;
            break;
        case '"':
            grows += 5;
            break;
        default:
            break;
        }
    }
    if (grows == 0)
        return m_held;
    QString out(m_held.size() + grows, Qt::Uninitialized);
    QChar* w = out.data();
    const auto put = [&w](const char* s) {
        while (*s)
            *w++ = QLatin1Char(*s++);
    };
    for (const QChar c : m_held) {
        switch (c.unicode()) {
        case '&':
            put("&amp;");
            break;
        case '<':
            put("&lt;");
            break;
        case '>':
            put("&gt;");
            break;
        case '"':
            put("&quot;");
            break;
        case '\'':
            put("&#39;");
            break;
        default:
            *w++ = c;
        }
    }
    return out;
}

bool MailCut::hasPictures() const {
    // The cutter writes its tags in lower case.
    return !m_isText && m_held.contains(QLatin1String("<img"));
}
