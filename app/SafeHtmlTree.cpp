// The editor and mail allow-lists: a body through the first pass (BodyPreparer), then cut piece
// by piece in runs (CutRuns) or parsed whole, each parse written by the walk of its tree
// (TreeWalk); a body in which no tag can begin is cut as text (CutText).
#include "app/SafeHtml.h"

#include "app/BodyPreparer.h"
#include "app/CutBudgets.h"
#include "app/CutRuns.h"
#include "app/CutText.h"
#include "app/HeapTrim.h"
#include "app/KeptValues.h"
#include "app/TreeWalk.h"

#include <QByteArray>
#include <QVector>

bool isAllowedLinkTarget(const QString& href) {
    return href.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           href.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) ||
           href.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive);
}

namespace HtmlCut {
namespace {

QString cutToAllowList(const QString& html, Target target, AlikeFormatting* alike, bool* plain) {
    if (html.isEmpty())
        return QString();
    // A body cut to its text is handed over as that text where the caller takes it so: escaped,
    // a megabyte of "&" is five million characters.
    const auto asText = [&html, plain] {
        if (plain)
            *plain = true;
        // What a parse given up held is in the heap's free pages: handed back, the text is not
        // made beside it.
        HeapTrim::now();
        return textOnly(html, !plain);
    };
    if (isTextOnly(html)) {
        if (plain)
            *plain = true;
        return cutTextOnly(html, !plain);
    }
    QByteArray utf8 = html.toUtf8();
    const int sourceBytes = utf8.size();
    const int pieceBytes = html.size() >= 2 * kPieceBytes ? kPieceBytes : 0;
    Prepared body = BodyPreparer(utf8, pieceBytes).run();
    // Where the strict pass leaves stretches no grown piece covers, the body would be parsed at
    // once, and past its budget be its text: formatting open around list items that left the
    // parser's list (items of three alike bolds) gives it no start, though the pieces of the body
    // such a cut was made of had some, so that the cut of the cut differed. The lenient pass's
    // pieces are taken where their longest stretch without a start is shorter, for a body whose
    // every element is closed by its own end tag, as in a cut, where they are exact.
    const auto longestStretch = [](const Prepared& p) {
        int last = 0;
        int most = 0;
        for (const PieceStart& start : p.starts) {
            most = qMax(most, start.at - last);
            last = start.at;
        }
        return qMax(most, int(p.bytes.size()) - last);
    };
    if (pieceBytes && !body.tooDeep && !body.implied && longestStretch(body) > kMostJoinedBytes) {
        Prepared lenient = BodyPreparer(utf8, pieceBytes, true).run();
        if (!lenient.tooDeep && longestStretch(lenient) < longestStretch(body))
            body = std::move(lenient);
    }
    QByteArray().swap(utf8);
    if (body.tooDeep)
        return asText();
    const int size = body.bytes.size();
    const PieceStart first{0, {}, 0};
    const PieceStart end{size, {}, sourceBytes};
    QVector<const PieceStart*> bounds{&first};
    for (const PieceStart& start : body.starts)
        if (size - start.at >= kPieceBytes / 2)
            bounds.append(&start);
    bounds.append(&end);
    const char* bytes = body.bytes.constData();
    const int pieces = bounds.size() - 1;
    const int budgetBytes = qMin(size, sourceBytes);
    const size_t bodyHeld =
        body.implied || body.fostered ? reshapedHeldBudget(budgetBytes) : heldBudget(budgetBytes);
    // As many runs whatever the machine's cores: where runs begin decides what a run may grow back
    // into and what its budget covers, and a body's cut is the same everywhere.
    const int threads = qMax(1, qMin(kMostThreads, size / kThreadBytes));
    // One tree of the whole body (a table that never closes, say, or pieces the parser did not
    // read as the first pass modelled them): the prepared copy goes once it is parsed, before the
    // cut is written beside the tree.
    const auto cutWhole = [&] {
        QString whole = TreeWalk::cutPiece(bytes, size, target, &body.bytes, nullptr, nullptr, nullptr, alike,
                                           budgetBytes, bodyHeld);
        if (whole.isNull())
            return asText();
        whole.squeeze();
        return whole;
    };
    if (pieces == 1)
        return cutWhole();
    const CutRuns runs(bytes, bounds, target, bodyHeld, alike);
    if (threads == 1) {
        const RunCut whole = runs.cutRun(0, pieces);
        if (whole.unsound)
            return cutWhole();
        return whole.cut.isNull() ? asText() : whole.cut;
    }
    QString joined;
    switch (runs.cutOnThreads(threads, size, body.bytes, &joined)) {
    case CutRuns::Outcome::Joined:
        break;
    case CutRuns::Outcome::Text:
        return asText();
    case CutRuns::Outcome::Whole:
        return cutWhole();
    }
    return joined;
}

// The cut, without a fourth formatting alike that only the cut made alike where the body or the
// cut is as long as a body cut in pieces (see AlikeFormatting).
// With `plain`, a body cut to its text comes as that text, not escaped, and *plain is set.
QString cutToAllowList(const QString& html, Target target, bool* plain = nullptr) {
    AlikeFormatting alike;
    alike.apply = html.size() >= 2 * kPieceBytes;
    const QString cut = cutToAllowList(html, target, &alike, plain);
    if (alike.apply || !alike.met || cut.size() < 2 * kPieceBytes || (plain && *plain))
        return cut;
    AlikeFormatting again;
    again.apply = true;
    return cutToAllowList(html, target, &again, plain);
}

// The cut, or the body's text, not escaped, where the cut makes the body its text (*asText).
QString cutOrText(const QString& html, Target target, bool* asText) {
    *asText = false;
    const QString cut = cutToAllowList(html, target, asText);
    if (cut.isEmpty())
        *asText = false;
    return cut;
}

} // namespace
} // namespace HtmlCut

QString cutToEditorHtml(const QString& html) {
    return HtmlCut::cutToAllowList(html, HtmlCut::Target::Editor);
}

QString cutToEditorHtmlOrText(const QString& html, bool* asText) {
    return HtmlCut::cutOrText(html, HtmlCut::Target::Editor, asText);
}

QString cutToMailHtml(const QString& html) { return HtmlCut::cutToAllowList(html, HtmlCut::Target::Mail); }

QString cutToMailHtmlWithoutPictures(const QString& html) {
    return HtmlCut::cutToAllowList(html, HtmlCut::Target::MailWithoutPictures);
}

QString cutToMailHtmlOrText(const QString& html, bool* asText) {
    const QString cut = HtmlCut::cutOrText(html, HtmlCut::Target::Mail, asText);
    if (*asText)
        return cut;
    const QString text = textOfCut(cut);
    if (text.isNull())
        return cut;
    *asText = true;
    return text;
}

QString textOfCut(const QString& cut) {
    if (cut.isEmpty() || cut.contains(QLatin1Char('<')))
        return QString();
    static const struct {
        const char* entity;
        int length;
        char c;
    } entities[] = {
        {"&amp;", 5, '&'}, {"&lt;", 4, '<'}, {"&gt;", 4, '>'}, {"&quot;", 6, '"'}, {"&#39;", 5, '\''}};
    // The entity at p, or null for some other reference: not the cutter's escaped text.
    const auto entityAt = [](const QChar* p, const QChar* end) -> decltype(&entities[0]) {
        for (const auto& e : entities) {
            if (end - p < e.length)
                continue;
            bool same = true;
            for (int i = 1; same && i < e.length; ++i)
                same = p[i] == QLatin1Char(e.entity[i]);
            if (same)
                return &e;
        }
        return nullptr;
    };
    const QChar* const begin = cut.constData();
    const QChar* const end = begin + cut.size();
    // Sized before it is written: a megabyte of "<" is a cut of four million characters and a
    // text of one.
    int size = 0;
    for (const QChar* p = begin; p < end; ++size) {
        if (*p != QLatin1Char('&')) {
            ++p;
            continue;
        }
        const auto* e = entityAt(p, end);
        if (!e)
            return QString();
        p += e->length;
    }
    if (size == cut.size())
        return cut;
    QString out(size, Qt::Uninitialized);
    QChar* w = out.data();
    for (const QChar* p = begin; p < end;) {
        if (*p != QLatin1Char('&')) {
            *w++ = *p++;
            continue;
        }
        const auto* e = entityAt(p, end);
        *w++ = QLatin1Char(e->c);
        p += e->length;
    }
    return out;
}
