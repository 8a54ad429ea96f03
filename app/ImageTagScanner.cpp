#include "app/ImageTagScanner.h"

namespace {
bool isLower(QChar c, char lower) { return c.toLower() == QLatin1Char(lower); }
} // namespace

ImageTagScanner::ImageTagScanner(const QString& text) : m_text(text), m_n(text.size()) {}

template <typename Pred> int ImageTagScanner::find(Cursor& c, int from, Pred pred) const {
    if (c.from >= 0 && from >= c.from && c.hit >= from)
        return c.hit;
    int i = qMax(from, 0);
    while (i < m_n && !pred(i))
        ++i;
    c.from = from;
    c.hit = i;
    return i;
}

bool ImageTagScanner::imgOpenAt(int i) const {
    return m_text.at(i) == QLatin1Char('<') && i + 3 < m_n && isLower(m_text.at(i + 1), 'i') &&
           isLower(m_text.at(i + 2), 'm') && isLower(m_text.at(i + 3), 'g');
}

int ImageTagScanner::srcQuoteAt(int i) const {
    if (i + 2 >= m_n || !isLower(m_text.at(i), 's') || !isLower(m_text.at(i + 1), 'r') ||
        !isLower(m_text.at(i + 2), 'c'))
        return -1;
    int j = i + 3;
    while (j < m_n && m_text.at(j).isSpace())
        ++j;
    if (j >= m_n || m_text.at(j) != QLatin1Char('='))
        return -1;
    ++j;
    while (j < m_n && m_text.at(j).isSpace())
        ++j;
    return j < m_n && m_text.at(j) == QLatin1Char('"') ? j : -1;
}

bool ImageTagScanner::next(int from) {
    const auto isGt = [this](int i) { return m_text.at(i) == QLatin1Char('>'); };
    for (int s = from;; ++s) {
        s = find(m_open, s, [this](int i) { return imgOpenAt(i); });
        if (s >= m_n)
            return false;
        // Before src="…" the tag may hold anything but ">". No ">" after this start means no
        // tag can end after any later start either.
        const int gt = find(m_tagGt, s + 4, isGt);
        if (gt >= m_n)
            return false;
        const int src = find(m_src, s + 4, [this](int i) { return srcQuoteAt(i) >= 0; });
        if (src >= gt)
            continue;
        // Only the first src="…" decides: a later one has its quotes further on, so when this
        // one finds no closing quote or no ">" after it, nothing later does.
        const int open = srcQuoteAt(src);
        const int close = find(m_quote, open + 1, [this](int i) { return m_text.at(i) == QLatin1Char('"'); });
        if (close >= m_n)
            return false;
        const int end = find(m_endGt, close + 1, isGt);
        if (end >= m_n)
            return false;
        m_at = s;
        m_end = end + 1;
        m_srcAt = open + 1;
        m_srcEnd = close;
        return true;
    }
}
