// The editor allow-list: an HTML5 parse of the text and one walk of its body.
#include "app/SafeHtml.h"

#include "app/BodyPreparer.h"
#include "app/CutBudgets.h"
#include "app/CutText.h"
#include "app/HeapTrim.h"
#include "app/HtmlTagRules.h"
#include "app/KeptValues.h"
#include "app/ParserArena.h"
#include "app/TreeWalk.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <future>
#include <initializer_list>
#include <limits>
#include <mutex>
#include <vector>

#include <gumbo.h>

bool isAllowedLinkTarget(const QString& href) {
    return href.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           href.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) ||
           href.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive);
}

namespace HtmlCut {
namespace {

// A large body is cut piece by piece where the first pass found it may begin one (see
// PieceStart), so that only one piece's parse tree is in memory at a time (the tree of a body full
// of small elements is some forty times its size), and the runs of pieces on several threads; each
// piece parses as it does in the whole.
constexpr int kPieceBytes = 2 * 1024;
// A thread of its own for every 64 KB, up to four.
constexpr int kThreadBytes = 64 * 1024;
constexpr int kMostThreads = 4;

// A piece the parser did not read as the first pass modelled it (a link inside a link, text
// fostered out of a table open across pieces, a form) is parsed again joined with its neighbours,
// from a start whose prefix is known, and checked again, as long as the joined bytes stay within
// this: an odd spot costs a few pieces, not the whole body parsed at once.
constexpr int kMostJoinedBytes = 32 * 1024;

// The cut of a run of pieces: null when a piece nests too deep or the cut passes its
// cutBudget(), and `unsound` when one was not read as the first pass modelled it, even joined
// with its neighbours. `reached` is the piece it ended before: past its last where a joined
// piece grew beyond it. `marks` holds, for every piece the cut begins one at, the cut's length
// there.
struct RunCut {
    QString cut;
    bool unsound = false;
    bool firstUnsound = false; // a run of several: its first piece, not grown
    bool tooLong = false;      // past its cutBudget(): the body is its text
    int began = 0;             // the piece it begins at: before its first where one grew back
    int reached = 0;
    QVector<QPair<int, int>> marks;
};

// Pieces `from` to `to` (exclusive) parsed as one after the prefix of the first; null with
// `*unsound` when it was not read as the first pass modelled it, null with `*over` when the
// parse went past its budget, null alone when it nests too deep.
QString cutJoined(const char* bytes, const QVector<const PieceStart*>& bounds, int from, int to,
                  Target target, size_t bodyHeld, QByteArray& parsed, bool* unsound, bool* over,
                  AlikeFormatting* alike) {
    const int pieces = bounds.size() - 1;
    const PieceStart& start = *bounds.at(from);
    const PieceStart& end = *bounds.at(to);
    PieceFrame frame;
    frame.origin = start.at;
    frame.last = to == pieces;
    for (const auto& open : end.open)
        frame.openAtEnd.append(open.first);
    // Copies of held formatting repeat the start tags of earlier elements.
    frame.openAtEndSorted = frame.openAtEnd;
    std::sort(frame.openAtEndSorted.begin(), frame.openAtEndSorted.end());
    const int length = end.at - start.at;
    const char* piece = bytes + start.at;
    if (!start.open.isEmpty()) {
        parsed.clear();
        for (const auto& open : start.open) {
            frame.prefixAt.append(parsed.size());
            frame.prefixOrigin.append(open.first);
            parsed.append(bytes + open.first, open.second);
        }
        frame.prefixLength = parsed.size();
        parsed.append(piece, length);
    }
    frame.budgetLength = frame.prefixLength + qMin(length, end.sourceAt - start.sourceAt);
    frame.beside = qMax(0, bounds.last()->at - bounds.last()->sourceAt);
    frame.bodyHeld = bodyHeld;
    return start.open.isEmpty()
               ? TreeWalk::cutPiece(piece, length, target, nullptr, &frame, unsound, over, alike)
               : TreeWalk::cutPiece(parsed.constData(), parsed.size(), target, nullptr, &frame, unsound, over,
                                    alike);
}

// What the runs of one body on several threads share: one grows a piece at a time, so that the
// trees of joined pieces are not held side by side. A run's first piece may begin inside a spot
// that the run before covers as it grows, and is left to the merge. A run that gives up does not
// stop the others: what each run did then hangs on the threads' timing, and with it which of two
// runs' outcomes, a cut past its budget (the body is its text) or a piece no join reads as
// modelled (the body is parsed whole), would decide a body's cut.
struct RunsShared {
    std::mutex growing;
};

// Piece k runs from bounds[k] to bounds[k + 1]. A piece not read as modelled grows: joined with
// the pieces after it, 2, 4, 8 ... of them, and with as many before it less one, back to where
// this run's cut began a piece, until the joined piece reads as modelled, goes past its budget or
// passes kMostJoinedBytes. `before`, when given, are the marks of the cut before this run's, which
// a piece may grow back to: the run's cut then begins there.
RunCut cutPieces(const char* bytes, const QVector<const PieceStart*>& bounds, int from, int to, Target target,
                 size_t bodyHeld, AlikeFormatting* alike, RunsShared* runs = nullptr,
                 const QVector<QPair<int, int>>* before = nullptr) {
    RunCut run;
    run.began = from;
    QString& out = run.cut;
    if (before)
        for (const auto& mark : *before)
            run.marks.append({mark.first, -1});
    const int pieces = bounds.size() - 1;
    QByteArray parsed;
    int k = from;
    while (k < to) {
        run.marks.append({k, out.size()});
        bool unsound = false;
        bool over = false;
        // A single piece past its budget is a hostile body's: cut to its text.
        QString cut = cutJoined(bytes, bounds, k, k + 1, target, bodyHeld, parsed, &unsound, &over, alike);
        over = false;
        if (unsound && runs && k == from && from > 0) {
            run.unsound = true;
            run.firstUnsound = true;
            out = QString();
            return run;
        }
        std::unique_lock<std::mutex> growing;
        if (unsound && runs)
            growing = std::unique_lock<std::mutex>(runs->growing);
        int begin = k;
        int next = k + 1;
        for (int step = 1; unsound || over; ++step) {
            const int mark = qMax(0, run.marks.size() - 1 - ((1 << (step - 1)) - 1));
            const int end = qMin(pieces, k + (1 << step));
            // A joined piece past its budget would be past it grown as well: the whole parse,
            // under the body's own budget, decides.
            if (over || bounds.at(end)->at - bounds.at(run.marks.at(mark).first)->at > kMostJoinedBytes ||
                (begin == run.marks.at(mark).first && next == end)) {
                run.unsound = true;
                out = QString();
                return run;
            }
            begin = run.marks.at(mark).first;
            next = end;
            unsound = false;
            cut = cutJoined(bytes, bounds, begin, end, target, bodyHeld, parsed, &unsound, &over, alike);
            if (!unsound && !over) {
                if (run.marks.at(mark).second < 0) {
                    out.clear();
                    run.began = begin;
                    run.marks[mark].second = 0;
                }
                out.truncate(run.marks.at(mark).second);
                run.marks.resize(mark + 1);
            }
        }
        if (cut.isNull()) {
            out = QString();
            return run;
        }
        out += cut;
        k = next;
        if (out.size() > cutBudget(bounds.at(k)->at - bounds.at(run.began)->at)) {
            run.tooLong = true;
            out = QString();
            return run;
        }
    }
    run.reached = k;
    if (out.isNull())
        out = QLatin1String("");
    // Grown a piece at a time; a whole body's cut is kept as long as its mail is listed.
    out.squeeze();
    return run;
}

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
    if (threads == 1) {
        const RunCut whole = cutPieces(bytes, bounds, 0, pieces, target, bodyHeld, alike);
        if (whole.unsound)
            return cutWhole();
        return whole.cut.isNull() ? asText() : whole.cut;
    }
    // Runs of consecutive pieces of about equal length, the first on this thread.
    QVector<int> runs{0};
    for (int k = 1, t = 1; k < pieces && t < threads; ++k)
        if (bounds.at(k)->at >= qint64(size) * t / threads) {
            runs.append(k);
            ++t;
        }
    runs.append(pieces);
    RunsShared shared;
    std::vector<std::future<RunCut>> rest;
    for (int r = 1; r + 1 < runs.size(); ++r)
        rest.push_back(
            std::async(std::launch::async, [bytes, &bounds, &runs, r, target, bodyHeld, alike, &shared] {
                return cutPieces(bytes, bounds, runs.at(r), runs.at(r + 1), target, bodyHeld, alike, &shared);
            }));
    QVector<RunCut> parts{cutPieces(bytes, bounds, runs.at(0), runs.at(1), target, bodyHeld, alike, &shared)};
    for (auto& run : rest)
        parts.append(run.get());
    if (std::any_of(parts.cbegin(), parts.cend(), [](const RunCut& run) { return run.tooLong; })) {
        parts.clear();
        return asText();
    }
    // A run whose joined piece grew past its end covers the next run's first pieces: that run's
    // cut is taken from where it began the piece the grown one ended before, or made again from
    // there (as is a run whose first piece was not read as modelled).
    // A run made again may grow back into the cut of the run before, which then ends there.
    QVector<int> skip(parts.size(), 0);
    QVector<int> ends(parts.size(), -1);
    for (int r = 0, k = 0, last = -1; r < parts.size(); ++r) {
        if (runs.at(r + 1) <= k) {
            skip[r] = -1;
            continue;
        }
        if (runs.at(r) == k && parts.at(r).firstUnsound) {
            QVector<QPair<int, int>> before;
            for (const auto& mark : parts.at(last).marks)
                if (mark.second >= skip.at(last))
                    before.append(mark);
            parts[r] = cutPieces(bytes, bounds, k, runs.at(r + 1), target, bodyHeld, alike, nullptr, &before);
            for (const auto& mark : before)
                if (!parts.at(r).unsound && mark.first == parts.at(r).began && mark.first < k)
                    ends[last] = mark.second;
        } else if (runs.at(r) < k) {
            const auto& marks = parts.at(r).marks;
            const auto at = std::find_if(marks.cbegin(), marks.cend(),
                                         [k](const QPair<int, int>& mark) { return mark.first == k; });
            if (parts.at(r).unsound || parts.at(r).cut.isNull() || at == marks.cend())
                parts[r] = cutPieces(bytes, bounds, k, runs.at(r + 1), target, bodyHeld, alike);
            else
                skip[r] = at->second;
        }
        if (parts.at(r).unsound) {
            parts.clear();
            // What the runs' trees held stays in their threads' heaps, beside the whole tree.
            HeapTrim::now();
            return cutWhole();
        }
        k = parts.at(r).reached;
        last = r;
    }
    // The prepared copy goes before the whole is written, and the whole is sized once: grown a
    // part at a time it reached twice its length, beside the parts.
    QByteArray().swap(body.bytes);
    qint64 whole = 0;
    for (int r = 0; r < parts.size(); ++r) {
        if (skip.at(r) < 0)
            continue;
        if (parts.at(r).cut.isNull()) {
            parts.clear();
            return asText();
        }
        whole += (ends.at(r) < 0 ? parts.at(r).cut.size() : ends.at(r)) - skip.at(r);
    }
    // The runs' trees and buffers freed in their threads' heaps stay resident beside the parts and
    // the whole unless handed back first.
    HeapTrim::now();
    QString result;
    result.reserve(int(whole));
    for (int r = 0; r < parts.size(); ++r) {
        if (skip.at(r) >= 0)
            result +=
                QStringView(parts.at(r).cut).mid(skip.at(r), ends.at(r) < 0 ? -1 : ends.at(r) - skip.at(r));
        QString().swap(parts[r].cut);
    }
    return result;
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
