#include "app/ChatBodyRest.h"

#include "app/SafeHtml.h"

#include <algorithm>
#include <cstring>

namespace {

// Code units of a block: a page needs one or two of them unpacked, not the whole rest.
constexpr int kBlockUnits = 64 * 1024;

// A character an address or a task number may hold: a page that ends between two of them
// would leave each half to be decorated as a word of its own.
bool inToken(QChar c) {
    const ushort u = c.unicode();
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))
        return true;
    if (u < 128)
        return u != 0 && std::strchr(".:/?&=#;+!'()*-_~%", char(u)) != nullptr;
    return (u >= 0x4E00 && u <= 0x9FA5) || u == 0xFF08 || u == 0xFF09;
}

} // namespace

ChatBodyRest::ChatBodyRest(QStringView cut) { pack(cut); }

ChatBodyRest::ChatBodyRest(std::function<QString()> makeCut, int from)
    : m_makeCut(std::move(makeCut)), m_from(from) {}

void ChatBodyRest::made() const {
    if (!m_makeCut)
        return;
    const QString cut = m_makeCut();
    m_makeCut = nullptr;
    pack(QStringView(cut).mid(qMin(m_from, int(cut.size()))));
}

void ChatBodyRest::pack(QStringView cut) const {
    m_size = int(cut.size());
    for (int at = 0; at < m_size;) {
        int take = qMin(kBlockUnits, m_size - at);
        if (at + take < m_size && cut.at(at + take - 1).isHighSurrogate())
            ++take; // a pair stays in one block
        m_starts.append(at);
        m_blocks.append(LongBody::Rest(QStringView(), cut.mid(at, take), false));
        at += take;
    }
}

qint64 ChatBodyRest::keptBytes() const {
    qint64 bytes = 0;
    for (const LongBody::Rest& block : m_blocks)
        bytes += block.keptBytes();
    return bytes + m_starts.size() * qint64(sizeof(int));
}

QString ChatBodyRest::text() const {
    made();
    QString out;
    out.reserve(m_size);
    for (const LongBody::Rest& block : m_blocks)
        out += block.text();
    return out;
}

QString ChatBodyRest::take(int& from, int chars, int tags) const {
    made();
    if (from >= m_size)
        return QString();
    // The block holding `from`, and the next ones while the page goes on past them.
    int b = int(std::upper_bound(m_starts.cbegin(), m_starts.cend(), from) - m_starts.cbegin()) - 1;
    const int base = m_starts.at(b);
    QString text = m_blocks.at(b).text();
    if (from - base >= text.size()) {
        from = m_size; // a block that did not unpack: nothing after it can be read either
        return QString();
    }
    // Scanned once: a page of many blocks (a rest of line ends read for its text) is read on
    // where the scan stopped, not from its start again.
    PageScan scan;
    scan.at = from - base;
    int end;
    while ((end = scan.end(text, chars, tags, kLineSlack, b + 1 < m_blocks.size())) < 0)
        text += m_blocks.at(++b).text();
    const QString page = text.mid(from - base, end - (from - base));
    from = base + end;
    return page;
}

int ChatBodyRest::pageEnd(const QString& cut, int from, int chars, int tags, int lineSlack, bool more) {
    PageScan scan;
    scan.at = from;
    return scan.end(cut, chars, tags, lineSlack, more);
}

int ChatBodyRest::PageScan::end(const QString& cut, int chars, int tags, int lineSlack, bool more) {
    const int n = cut.size();
    while (at < n) {
        const QChar c = cut.at(at);
        int len = 1;
        bool tag = false;
        if (c == QLatin1Char('<')) {
            const int close = cut.indexOf(QLatin1Char('>'), at);
            if (close < 0)
                return more ? -1 : n;
            len = close - at + 1;
            tag = true;
        } else if (c == QLatin1Char('&')) {
            len = qMax(1, htmlEntityLength(cut, at));
            // The entity may go on in the next block.
            if (len == 1 && more && n - at < 40)
                return -1;
        } else if (c.isHighSurrogate()) {
            if (at + 1 >= n && more)
                return -1;
            len = at + 1 < n ? 2 : 1;
        }
        const bool word = !tag && (c == QLatin1Char('&') || inToken(c));
        const bool full = text >= chars || tagCount >= tags;
        if (full && !lookedForLine && lineSlack > 0) {
            // A page that ends where a line does reads on as the text does.
            const int br = int(QStringView(cut).mid(at, lineSlack + 4).indexOf(QLatin1String("<br>")));
            if (br >= 0)
                return at + br;
            if (more && n - at <= lineSlack)
                return -1;
            lookedForLine = true;
        }
        if (full) {
            if (tag || !wordBefore || !word || over >= kLongestToken)
                return at;
            ++over;
        }
        // A pair counts two, as the transcript's cut counts it.
        if (tag)
            ++tagCount;
        else
            text += c == QLatin1Char('&') ? 1 : len;
        wordBefore = word;
        at += len;
    }
    return more ? -1 : n;
}
