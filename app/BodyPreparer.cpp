#include "app/BodyPreparer.h"

#include <QtGlobal>

#include <cstring>

namespace HtmlCut {
namespace {

// Whether the parser opens the formatting it holds again before the element of a start tag inside
// a body: before inline and unknown elements, not before blocks, table parts and what belongs in
// a head.
bool reopensFormatting(GumboTag tag) {
    if (tag == GUMBO_TAG_XMP)
        return true;
    if (has(tag, ClosesP) || has(tag, TablePart) || has(tag, RawText))
        return false;
    switch (tag) {
    case GUMBO_TAG_BASE:
    case GUMBO_TAG_BASEFONT:
    case GUMBO_TAG_BGSOUND:
    case GUMBO_TAG_LINK:
    case GUMBO_TAG_META:
    case GUMBO_TAG_TEMPLATE:
    case GUMBO_TAG_HTML:
    case GUMBO_TAG_BODY:
    case GUMBO_TAG_HEAD:
    case GUMBO_TAG_FRAMESET:
    case GUMBO_TAG_FRAME:
    case GUMBO_TAG_COL:
    case GUMBO_TAG_PARAM:
    case GUMBO_TAG_SOURCE:
    case GUMBO_TAG_TRACK:
    case GUMBO_TAG_PLAINTEXT:
    case GUMBO_TAG_TABLE:
        return false;
    default:
        return true;
    }
}

int traitIndex(unsigned trait) {
    int i = 0;
    while (!(trait & 1u)) {
        trait >>= 1;
        ++i;
    }
    return i;
}

} // namespace

template <typename Entries, typename Of>
int BodyPreparer::earliestOfThreeAlike(const Entries& entries, Of of, GumboTag tag, int at,
                                       int length) const {
    const int name = 1 + int(std::strlen(gumbo_normalized_tagname(tag)));
    const char* bytes = m_out.bytes.constData();
    int count = 0;
    int earliest = -1;
    for (int i = int(entries.size()) - 1; i >= 0; --i) {
        const Written w = of(entries[size_t(i)]);
        if (w.marker)
            break;
        if (w.tag == tag && w.length == length &&
            std::memcmp(bytes + w.at + name, bytes + at + name, size_t(length - name)) == 0) {
            ++count;
            earliest = i;
        }
    }
    return count >= 3 ? earliest : -1;
}

BodyPreparer::BodyPreparer(const QByteArray& in, int pieceBytes, bool lenientList)
    : m_s(in.constData()), m_n(in.size()), m_pieceBytes(pieceBytes), m_lenientList(lenientList),
      m_lastOpen(GUMBO_TAG_LAST + 1, -1) {
    m_out.bytes.reserve(m_n + 64);
    m_stack.reserve(kDeepestNesting);
    m_dropped.resize(GUMBO_TAG_LAST + 1);
}

Prepared BodyPreparer::run() {
    int i = 0;
    while (i < m_n && !m_out.tooDeep) {
        const void* lt = std::memchr(m_s + i, '<', size_t(m_n - i));
        if (!lt)
            break;
        const int text = i;
        i = int(static_cast<const char*>(lt) - m_s);
        if (i > text)
            textBetweenTags(text, i);
        if (i + 1 >= m_n)
            break;
        const char c = m_s[i + 1];
        if (c == '!' || c == '?') {
            markPieceStart(i, false);
            i = skipMarkupDeclaration(i);
        } else if (c == '/') {
            if (i + 2 < m_n && isAsciiAlpha(m_s[i + 2]))
                i = endTag(i);
            else
                i = upToGreaterThan(i + 2); // "</>" and bogus comments
        } else if (isAsciiAlpha(c)) {
            i = startTag(i);
        } else {
            textBetweenTags(i, i + 1);
            ++i;
        }
    }
    copyUpTo(m_n);
    return std::move(m_out);
}

void BodyPreparer::textBetweenTags(int from, int to) {
    const bool inTable = inTableItself();
    const bool holding = !m_active.empty() && m_active.back().held;
    if (!holding && (!inTable || m_out.fostered))
        return;
    bool blank = true;
    for (int k = from; k < to && blank; ++k)
        blank = isBlank(m_s[k]);
    if (inTable && !blank)
        m_out.fostered = true;
    if (holding && (!blank || !inTable))
        reopenFormatting();
}

bool BodyPreparer::inTableItself() const {
    return m_foreign == 0 && !m_stack.isEmpty() && holdsRows(m_stack.last().tag);
}

void BodyPreparer::markPieceStart(int at, bool startTag) {
    copyUpTo(at);
    const int here = m_out.bytes.size();
    if (!m_pieceBytes || holdsFormatting() || m_foreign > 0 || here == 0 || (!startTag && !m_stack.isEmpty()))
        return;
    const int last = m_out.starts.isEmpty() ? 0 : m_out.starts.last().at;
    if (here - last < m_pieceBytes)
        return;
    int prefix = 0;
    GumboTag tablePart = GUMBO_TAG_UNKNOWN; // the innermost open one
    int formatting = 0;
    for (const Open& o : m_stack) {
        // Nor inside a list of options, whose content the parser reads by rules of its own.
        if (ruleFor(o.tag) == Rule::Drop || o.tag == GUMBO_TAG_SELECT)
            return;
        if (has(o.tag, TablePart))
            tablePart = o.tag;
        formatting += has(o.tag, Formatting) ? 1 : 0;
        prefix += o.outLength;
    }
    // Not where the parser may have implied a section the prefix would not open again (a row
    // right in a table), nor among columns.
    if (tablePart == GUMBO_TAG_TABLE || tablePart == GUMBO_TAG_COLGROUP)
        return;
    if (prefix > kMostPrefixBytes || here - last < 2 * prefix)
        return;
    // Not while formatting is open that has left the parser's list (three alike came after
    // it), unless the prefix leaves the same list: after the prefix it would be in the list
    // again, and opened again later. The check walks the stack and the list, so it is made
    // once in kListCheckBytes at most.
    if (int(m_active.size()) - m_markers != formatting) {
        if (here - m_listCheckedAt < kListCheckBytes)
            return;
        m_listCheckedAt = here;
        if (!m_lenientList && !listIsWhatPrefixMakes())
            return;
    }
    PieceStart start{here, {}, at};
    start.open.reserve(m_stack.size());
    for (const Open& o : m_stack)
        start.open.append({o.outAt, o.outLength});
    m_out.starts.append(start);
}

bool BodyPreparer::listIsWhatPrefixMakes() const {
    std::vector<const Open*> list;
    for (const Open& o : m_stack) {
        const bool marker = has(o.tag, Marker);
        if (!marker && !has(o.tag, Formatting))
            continue;
        if (!marker) {
            const int earliest = earliestOfThreeAlike(
                list,
                [](const Open* a) {
                    return Written{a->tag, has(a->tag, Marker), a->outAt, a->outLength};
                },
                o.tag, o.outAt, o.outLength);
            if (earliest >= 0)
                list.erase(list.begin() + earliest);
        }
        list.push_back(&o);
    }
    if (list.size() != m_active.size())
        return false;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->serial != m_active[i].serial || has(list[i]->tag, Marker) != m_active[i].marker)
            return false;
    return true;
}

void BodyPreparer::copyUpTo(int end) {
    if (end > m_copied)
        m_out.bytes.append(m_s + m_copied, end - m_copied);
    m_copied = qMax(m_copied, end);
}

int BodyPreparer::upToGreaterThan(int from) {
    const void* gt = from < m_n ? std::memchr(m_s + from, '>', size_t(m_n - from)) : nullptr;
    return gt ? int(static_cast<const char*>(gt) - m_s) + 1 : m_n;
}

int BodyPreparer::find(const char* what, int from) const {
    const int len = int(std::strlen(what));
    for (int i = from; i + len <= m_n;) {
        const void* hit = std::memchr(m_s + i, what[0], size_t(m_n - i));
        if (!hit)
            return -1;
        i = int(static_cast<const char*>(hit) - m_s);
        if (i + len <= m_n && std::memcmp(m_s + i, what, size_t(len)) == 0)
            return i;
        ++i;
    }
    return -1;
}

int BodyPreparer::skipMarkupDeclaration(int at) {
    if (m_s[at + 1] == '!' && at + 3 < m_n && m_s[at + 2] == '-' && m_s[at + 3] == '-') {
        const int body = at + 4;
        if (body < m_n && m_s[body] == '>')
            return body + 1;
        if (body + 1 < m_n && m_s[body] == '-' && m_s[body + 1] == '>')
            return body + 2;
        for (int dash = find("--", body); dash >= 0; dash = find("--", dash + 1)) {
            if (dash + 2 < m_n && m_s[dash + 2] == '>')
                return dash + 3;
            if (dash + 3 < m_n && m_s[dash + 2] == '!' && m_s[dash + 3] == '>')
                return dash + 4;
        }
        return m_n;
    }
    return upToGreaterThan(at + 2);
}

BodyPreparer::Tag BodyPreparer::readTag(int nameAt) const {
    Tag t;
    t.nameAt = nameAt;
    int j = nameAt;
    while (j < m_n && !isBlank(m_s[j]) && m_s[j] != '/' && m_s[j] != '>')
        ++j;
    t.nameLength = j - nameAt;
    char lower[16];
    if (t.nameLength < int(sizeof lower)) {
        for (int k = 0; k < t.nameLength; ++k) {
            const char c = m_s[nameAt + k];
            lower[k] = c >= 'A' && c <= 'Z' ? char(c + 32) : c;
        }
        t.tag = gumbo_tagn_enum(lower, unsigned(t.nameLength));
    }
    int attributes = 0;
    for (;;) {
        while (j < m_n && (isBlank(m_s[j]) || m_s[j] == '/'))
            ++j;
        if (j >= m_n)
            return t;
        if (m_s[j] == '>') {
            t.end = j + 1;
            return t;
        }
        if (++attributes > kMostAttributes && t.cutAt < 0)
            t.cutAt = j;
        ++j; // the first character belongs to the name whatever it is
        while (j < m_n && !isBlank(m_s[j]) && m_s[j] != '/' && m_s[j] != '>' && m_s[j] != '=')
            ++j;
        while (j < m_n && isBlank(m_s[j]))
            ++j;
        if (j >= m_n || m_s[j] != '=')
            continue;
        ++j;
        while (j < m_n && isBlank(m_s[j]))
            ++j;
        if (j < m_n && (m_s[j] == '"' || m_s[j] == '\'')) {
            const void* q = std::memchr(m_s + j + 1, m_s[j], size_t(m_n - j - 1));
            if (!q)
                return t;
            j = int(static_cast<const char*>(q) - m_s) + 1;
        } else {
            while (j < m_n && !isBlank(m_s[j]) && m_s[j] != '>')
                ++j;
        }
    }
}

int BodyPreparer::top(unsigned trait) const {
    return m_stack.isEmpty() ? -1 : m_stack.last().topOf[traitIndex(trait)];
}

int BodyPreparer::nearest(std::initializer_list<GumboTag> tags, unsigned stop) const {
    int k = -1;
    for (const GumboTag t : tags)
        k = qMax(k, m_lastOpen[size_t(t)]);
    return k >= 0 && top(stop) <= k ? k : -1;
}

bool BodyPreparer::holdsFormatting() const { return m_held > 0 || m_unmodelled; }

void BodyPreparer::hold(Active& a) {
    m_held += a.held ? 0 : 1;
    a.held = true;
}

void BodyPreparer::reopenFormatting() {
    if (m_foreign > 0 || m_active.empty() || m_active.back().marker || !m_active.back().held)
        return;
    size_t first = m_active.size();
    while (first > 0 && !m_active[first - 1].marker && m_active[first - 1].held)
        --first;
    if (m_active.size() - first > size_t(kMostReopened)) {
        m_unmodelled = true;
        return;
    }
    for (size_t k = first; k < m_active.size(); ++k) {
        if (m_stack.size() >= kDeepestNesting) {
            m_out.tooDeep = true;
            return;
        }
        Active& a = m_active[k];
        push(a.tag, 0, 0, a.outAt, a.outLength, false);
        a.serial = m_stack.last().serial;
        a.held = false;
        --m_held;
    }
}

int BodyPreparer::activeSinceMarker() const {
    int n = 0;
    for (auto it = m_active.crbegin(); it != m_active.crend() && !it->marker; ++it)
        ++n;
    return n;
}

int BodyPreparer::activeIndex(GumboTag tag, int serial) const {
    for (int i = int(m_active.size()) - 1; i >= 0 && !m_active[size_t(i)].marker; --i)
        if (serial >= 0 ? m_active[size_t(i)].serial == serial : m_active[size_t(i)].tag == tag)
            return i;
    return -1;
}

void BodyPreparer::clearToMarkerOf(int serial) {
    for (int i = int(m_active.size()) - 1; i >= 0; --i)
        if (m_active[size_t(i)].marker && m_active[size_t(i)].serial == serial) {
            for (size_t k = size_t(i); k < m_active.size(); ++k) {
                m_held -= m_active[k].held ? 1 : 0;
                m_markers -= m_active[k].marker ? 1 : 0;
            }
            m_active.resize(size_t(i));
            return;
        }
}

void BodyPreparer::keepThreeAlike(GumboTag tag, int outAt, int outLength) {
    const int earliest = earliestOfThreeAlike(
        m_active,
        [](const Active& a) {
            return Written{a.tag, a.marker, a.outAt, a.outLength};
        },
        tag, outAt, outLength);
    if (earliest < 0)
        return;
    m_held -= m_active[size_t(earliest)].held ? 1 : 0;
    m_active.erase(m_active.begin() + earliest);
}

void BodyPreparer::push(GumboTag tag, int nameAt, int nameLength, int outAt, int outLength, bool entry) {
    Open o{tag, nameAt, nameLength, m_lastOpen[size_t(tag)], ++m_serial, {}, outAt, outLength, !entry};
    if (entry && (has(tag, Formatting) || (has(tag, Marker) && m_foreign == 0))) {
        if (!has(tag, Marker))
            keepThreeAlike(tag, outAt, outLength);
        m_active.push_back({tag, o.serial, has(tag, Marker), false, outAt, outLength});
        m_markers += has(tag, Marker) ? 1 : 0;
    }
    const int k = m_stack.size();
    const unsigned traits = traitsOf(tag);
    for (int i = 0; i < kScopeKinds; ++i)
        o.topOf[i] = traits & (1u << i) ? k : (k > 0 ? m_stack.last().topOf[i] : -1);
    m_lastOpen[size_t(tag)] = k;
    m_foreign += tag == GUMBO_TAG_SVG || tag == GUMBO_TAG_MATH;
    m_stack.append(o);
}

void BodyPreparer::popTo(int k, bool write, bool cell) {
    if (k >= 0 && m_stack.size() - k > 1)
        m_out.implied = true;
    while (k >= 0 && m_stack.size() > k) {
        const Open o = m_stack.takeLast();
        const bool written = write && !(o.copy && m_stack.size() > k);
        m_lastOpen[size_t(o.tag)] = o.previousSame;
        m_foreign -= o.tag == GUMBO_TAG_SVG || o.tag == GUMBO_TAG_MATH;
        if (has(o.tag, Marker)) {
            clearToMarkerOf(o.serial);
        } else if (has(o.tag, Formatting)) {
            const int entry = activeIndex(o.tag, o.serial);
            if (written && entry >= 0)
                m_active.erase(m_active.begin() + entry);
            else if (entry >= 0)
                hold(m_active[size_t(entry)]);
        }
        if (!written && !cell && has(o.tag, Formatting))
            m_formattingHeld = true;
        if (!written)
            continue;
        m_out.bytes.append("</", 2);
        if (o.tag == GUMBO_TAG_UNKNOWN)
            m_out.bytes.append(m_s + o.nameAt, o.nameLength);
        else
            m_out.bytes.append(gumbo_normalized_tagname(o.tag));
        m_out.bytes.append('>');
    }
}

void BodyPreparer::implicitCloses(GumboTag tag) {
    const int open = m_stack.size();
    implicitClosesOf(tag);
    if (m_stack.size() != open)
        m_out.implied = true;
}

void BodyPreparer::implicitClosesOf(GumboTag tag) {
    // Inside SVG and MathML these are foreign elements, which the parser closes nothing for
    // (a body is read as a fragment, where no HTML tag breaks out of them), unless an
    // integration point made the content HTML again: closing nothing counts deeper.
    if (m_foreign > 0)
        return;
    if (tag == GUMBO_TAG_LI)
        popTo(nearest({GUMBO_TAG_LI}, ItemStop), false);
    else if (tag == GUMBO_TAG_DD || tag == GUMBO_TAG_DT)
        popTo(nearest({GUMBO_TAG_DD, GUMBO_TAG_DT}, ItemStop), false);
    // A paragraph in button scope, with whatever is open inside it, as the parser closes it
    // (formatting among it held, and opened again at the next text).
    if (has(tag, ClosesP))
        popTo(nearest({GUMBO_TAG_P}, ButtonBoundary), false);
    if (tag == GUMBO_TAG_TD || tag == GUMBO_TAG_TH || tag == GUMBO_TAG_TR)
        popTo(nearest({GUMBO_TAG_TD, GUMBO_TAG_TH}, TableBoundary), false, true);
    if (tag == GUMBO_TAG_TR)
        popTo(nearest({GUMBO_TAG_TR}, TableBoundary), false);
    if (tag == GUMBO_TAG_TABLE && !m_stack.isEmpty() && m_stack.last().tag == GUMBO_TAG_TABLE)
        popTo(m_stack.size() - 1, false);
}

int BodyPreparer::startTag(int at) {
    const Tag t = readTag(at + 1);
    if (t.end < 0) { // the parser drops a tag cut off by the end
        copyUpTo(m_n);
        return m_n;
    }
    markPieceStart(at, true);
    if (inTableItself() && !isTablePart(t.tag) && t.tag != GUMBO_TAG_TABLE && t.tag != GUMBO_TAG_SCRIPT &&
        t.tag != GUMBO_TAG_STYLE && t.tag != GUMBO_TAG_TEMPLATE && t.tag != GUMBO_TAG_INPUT &&
        t.tag != GUMBO_TAG_FORM)
        m_out.fostered = true;
    // A table closes an open paragraph as a page with a doctype reads it (the mail frame has
    // one); written out before the table, so that the parser's own reading cannot differ.
    // After the table's tag, the end tag would be read inside it as an empty paragraph.
    if (t.tag == GUMBO_TAG_TABLE)
        popTo(nearest({GUMBO_TAG_P}, ButtonBoundary), true);
    // The parser ignores a form's start tag while it has a form, from the form's start tag to
    // its end tag (closed by another element's end tag, it still has it): left out, so that
    // a piece, parsed without that form, reads the body as the whole does.
    if (t.tag == GUMBO_TAG_FORM && m_foreign == 0 && m_lastOpen[size_t(GUMBO_TAG_TEMPLATE)] < 0) {
        if (m_hasForm) {
            m_copied = t.end;
            return t.end;
        }
        m_hasForm = true;
    }
    if (has(t.tag, Formatting) && activeSinceMarker() >= kMostActiveFormatting) {
        m_dropped[size_t(t.tag)].push_back({m_stack.size(), m_stack.isEmpty() ? 0 : m_stack.last().serial});
        m_copied = t.end;
        return t.end;
    }
    const int outAt = m_out.bytes.size();
    if (t.cutAt >= 0) {
        m_out.bytes.append(m_s + at, t.cutAt - at);
        m_out.bytes.append('>');
    } else {
        m_out.bytes.append(m_s + at, t.end - at);
    }
    const int outLength = m_out.bytes.size() - outAt;
    m_copied = t.end;
    if (has(t.tag, NeverOpen)) {
        if (reopensFormatting(t.tag))
            reopenFormatting();
        return m_out.tooDeep ? m_n : t.end;
    }
    // A row, cell or section outside any table (and template) is dropped by the parser, but
    // not inside SVG or MathML.
    if (has(t.tag, TablePart) && t.tag != GUMBO_TAG_TABLE && m_foreign == 0 &&
        m_lastOpen[size_t(GUMBO_TAG_TABLE)] < 0 && m_lastOpen[size_t(GUMBO_TAG_TEMPLATE)] < 0)
        return t.end;
    implicitCloses(t.tag);
    if (reopensFormatting(t.tag))
        reopenFormatting();
    if (m_out.tooDeep || m_stack.size() >= kDeepestNesting) {
        m_out.tooDeep = true;
        return m_n;
    }
    // Inside SVG and MathML these are ordinary elements; the pass then reads their content
    // as tags, which can only make it count deeper than the parser.
    const bool foreign = m_foreign > 0;
    push(t.tag, t.nameAt, t.nameLength, outAt, outLength);
    if (t.tag == GUMBO_TAG_PLAINTEXT && !foreign) {
        copyUpTo(m_n);
        return m_n;
    }
    if (has(t.tag, RawText) && !foreign)
        return skipRawText(t.end, t.tag);
    return t.end;
}

int BodyPreparer::skipRawText(int from, GumboTag tag) {
    const char* name = gumbo_normalized_tagname(tag);
    const int len = int(std::strlen(name));
    for (int i = from;;) {
        const int lt = find("</", i);
        if (lt < 0 || lt + 2 + len > m_n) {
            copyUpTo(m_n);
            return m_n;
        }
        bool same = true;
        for (int k = 0; k < len && same; ++k) {
            const char c = m_s[lt + 2 + k];
            same = (c >= 'A' && c <= 'Z' ? char(c + 32) : c) == name[k];
        }
        const int after = lt + 2 + len;
        if (same && (after >= m_n || isBlank(m_s[after]) || m_s[after] == '/' || m_s[after] == '>'))
            return lt;
        i = lt + 2;
    }
}

int BodyPreparer::endTag(int at) {
    const Tag t = readTag(at + 2);
    if (t.end < 0) {
        copyUpTo(m_n);
        return m_n;
    }
    copyUpTo(at);
    m_copied = t.end;
    const GumboTag tag = t.tag;
    if (tag == GUMBO_TAG_FORM && m_foreign == 0 && m_lastOpen[size_t(GUMBO_TAG_TEMPLATE)] < 0)
        m_hasForm = false;
    // "</br>" is a line break and "</p>" without a paragraph an empty one: kept as written.
    if (tag == GUMBO_TAG_BR) {
        m_out.bytes.append("</br>");
        reopenFormatting();
        return m_out.tooDeep ? m_n : t.end;
    }
    // The end tag of a formatting element left out goes with it: the one left out last, when
    // no element of its tag opened since and the element it was in is still open (its close
    // would have closed it).
    if (has(tag, Formatting)) {
        std::vector<Dropped>& dropped = m_dropped[size_t(tag)];
        while (!dropped.empty() && !stillIn(dropped.back()))
            dropped.pop_back();
        if (!dropped.empty() && dropped.back().depth > m_lastOpen[size_t(tag)]) {
            dropped.pop_back();
            return t.end;
        }
    }
    int k = -1;
    if (has(tag, TablePart))
        k = nearest({tag}, TableBoundary);
    else if (has(tag, Heading))
        k = nearest({GUMBO_TAG_H1, GUMBO_TAG_H2, GUMBO_TAG_H3, GUMBO_TAG_H4, GUMBO_TAG_H5, GUMBO_TAG_H6},
                    ScopeBoundary);
    else if (tag == GUMBO_TAG_LI)
        k = nearest({tag}, ListBoundary);
    else if (tag == GUMBO_TAG_P)
        k = nearest({tag}, ButtonBoundary);
    else if (has(tag, Special))
        k = nearest({tag}, ScopeBoundary);
    else
        k = nearest({tag}, Special);
    if (k < 0) {
        if (tag == GUMBO_TAG_P)
            m_out.bytes.append("</p>");
        // Formatting the parser may still hold ends at its end tag: kept as written, and the
        // parser's entry of it goes when it is held (one still open out of scope stays).
        else if (m_formattingHeld && has(tag, Formatting)) {
            m_out.bytes.append(m_s + at, t.end - at);
            const int entry = activeIndex(tag, -1);
            if (entry >= 0 && m_active[size_t(entry)].held) {
                --m_held;
                m_active.erase(m_active.begin() + entry);
            }
        }
        return t.end;
    }
    popTo(k, true);
    return t.end;
}

bool BodyPreparer::stillIn(const Dropped& d) const {
    return d.depth == 0 || (d.depth <= m_stack.size() && m_stack.at(d.depth - 1).serial == d.parent);
}

} // namespace HtmlCut
