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

QString MailCut::html() const { return m_isText ? escapeHtml(m_held) : m_held; }

bool MailCut::hasPictures() const {
    // The cutter writes its tags in lower case.
    return !m_isText && m_held.contains(QLatin1String("<img"));
}
