/*
 * Holds a cut either whole in m_held or, when it is too long for the first part, as the part to
 * show plus its packed source and packed rest. The constructor chooses, and an empty m_rest marks
 * the whole form for every reader. held() joins the packed halves again when the whole is needed.
 */
#include "mail/client/MailCut.h"

#include <utility>

#include "app/SafeHtml.h"

MailCut::MailCut(const QString& held, bool isText) : m_size(int(held.size())), m_isText(isText) {
    // The cutter writes its tags in lower case.
    m_pictures = !isText && held.contains(QLatin1String("<img"));
    // Too short to reach any bound of the first part (a start tag is three code units at least).
    if (held.size() < kShownTags * 3) {
        m_held = held;
        return;
    }
    const LongBody::PackedParts parts =
        isText ? LongBody::preparePackedText(held, kShownChars)
               : LongBody::preparePacked(held, kShownChars, LongBody::kRunChars, kShownMarkup, kShownTags);
    // The prepared part is dropped here, as it may carry break points that held() must not return;
    // shown() prepares it anew on each call.
    if (parts.rest.isEmpty()) {
        m_held = held;
        return;
    }
    m_shown = parts.shown;
    m_head = LongBody::Rest(QStringView(), QStringView(held).left(parts.restFrom), isText);
    m_rest = parts.rest;
    m_reopened = parts.reopened;
}

MailCut MailCut::of(QString body) {
    bool asText = false;
    const QString cut = cutToMailHtmlOrText(body, &asText);
    // Lets go of this copy of the body before the cut is split and packed, to lower the peak
    // memory.
    QString().swap(body);
    return MailCut(cut, asText);
}

MailCut MailCut::fromCut(const QString& cut) {
    const QString text = textOfCut(cut);
    // Null, not empty, marks markup: a text that is empty but not null is still held as text.
    return text.isNull() ? MailCut(cut, false) : MailCut(text, true);
}

qint64 MailCut::keptBytes() const {
    // Two bytes per UTF-16 unit, counted in 64 bits: 1000 units in m_held count as 2000.
    return (qint64(m_held.size()) + m_shown.size()) * 2 + m_head.keptBytes() + m_rest.keptBytes();
}

QString MailCut::held() const {
    if (m_rest.isEmpty())
        return m_held;
    QString whole = m_head.text();
    whole.reserve(m_size);
    // The rest starts with tags opened again for display, which the source lacks at that place. If
    // m_reopened is 5 for "<div>", the first 5 units are skipped. The view points into a temporary
    // string that lives only to the end of this statement.
    whole += QStringView(m_rest.text()).mid(m_reopened);
    return whole;
}

QString MailCut::html() const { return m_isText ? escapeHtml(held()) : held(); }

bool MailCut::hasPictures() const { return m_pictures; }

QString MailCut::shown() const {
    if (!m_rest.isEmpty())
        return m_shown;
    return m_isText
               ? LongBody::prepareText(m_held, kShownChars).shown
               : LongBody::prepare(m_held, kShownChars, LongBody::kRunChars, kShownMarkup, kShownTags).shown;
}
