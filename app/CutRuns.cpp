#include "app/CutRuns.h"

#include "app/CutBudgets.h"
#include "app/HeapTrim.h"

#include <QStringView>

#include <algorithm>
#include <future>
#include <vector>

namespace HtmlCut {

CutRuns::CutRuns(const char* bytes, const QVector<const PieceStart*>& bounds, Target target, size_t bodyHeld,
                 AlikeFormatting* alike)
    : m_bytes(bytes), m_bounds(bounds), m_target(target), m_bodyHeld(bodyHeld), m_alike(alike) {}

QString CutRuns::cutJoined(int from, int to, QByteArray& parsed, bool* unsound, bool* over) const {
    const int pieces = m_bounds.size() - 1;
    const PieceStart& start = *m_bounds.at(from);
    const PieceStart& end = *m_bounds.at(to);
    PieceFrame frame;
    frame.origin = start.at;
    frame.last = to == pieces;
    for (const auto& open : end.open)
        frame.openAtEnd.append(open.first);
    // Copies of held formatting repeat the start tags of earlier elements.
    frame.openAtEndSorted = frame.openAtEnd;
    std::sort(frame.openAtEndSorted.begin(), frame.openAtEndSorted.end());
    const int length = end.at - start.at;
    const char* piece = m_bytes + start.at;
    if (!start.open.isEmpty()) {
        parsed.clear();
        for (const auto& open : start.open) {
            frame.prefixAt.append(parsed.size());
            frame.prefixOrigin.append(open.first);
            parsed.append(m_bytes + open.first, open.second);
        }
        frame.prefixLength = parsed.size();
        parsed.append(piece, length);
    }
    frame.budgetLength = frame.prefixLength + qMin(length, end.sourceAt - start.sourceAt);
    frame.beside = qMax(0, m_bounds.last()->at - m_bounds.last()->sourceAt);
    frame.bodyHeld = m_bodyHeld;
    return start.open.isEmpty()
               ? TreeWalk::cutPiece(piece, length, m_target, nullptr, &frame, unsound, over, m_alike)
               : TreeWalk::cutPiece(parsed.constData(), parsed.size(), m_target, nullptr, &frame, unsound,
                                    over, m_alike);
}

RunCut CutRuns::cutRun(int from, int to, RunsShared* runs, const QVector<QPair<int, int>>* before) const {
    RunCut run;
    run.began = from;
    QString& out = run.cut;
    if (before)
        for (const auto& mark : *before)
            run.marks.append({mark.first, -1});
    const int pieces = m_bounds.size() - 1;
    QByteArray parsed;
    int k = from;
    while (k < to) {
        run.marks.append({k, out.size()});
        bool unsound = false;
        bool over = false;
        // A single piece past its budget is a hostile body's: cut to its text.
        QString cut = cutJoined(k, k + 1, parsed, &unsound, &over);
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
            if (over || m_bounds.at(end)->at - m_bounds.at(run.marks.at(mark).first)->at > kMostJoinedBytes ||
                (begin == run.marks.at(mark).first && next == end)) {
                run.unsound = true;
                out = QString();
                return run;
            }
            begin = run.marks.at(mark).first;
            next = end;
            unsound = false;
            cut = cutJoined(begin, end, parsed, &unsound, &over);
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
        if (out.size() > cutBudget(m_bounds.at(k)->at - m_bounds.at(run.began)->at)) {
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

CutRuns::Outcome CutRuns::cutOnThreads(int threads, int size, QByteArray& prepared, QString* joined) const {
    const QVector<int> runs = runStarts(threads, size);
    QVector<RunCut> parts = cutRuns(runs);
    if (std::any_of(parts.cbegin(), parts.cend(), [](const RunCut& run) { return run.tooLong; })) {
        parts.clear();
        return Outcome::Text;
    }
    QVector<int> skip(parts.size(), 0);
    QVector<int> ends(parts.size(), -1);
    if (!mergeRuns(runs, parts, skip, ends)) {
        parts.clear();
        // What the runs' trees held stays in their threads' heaps, beside the whole tree.
        HeapTrim::now();
        return Outcome::Whole;
    }
    // The prepared copy goes before the whole is written, and the whole is sized once: grown a
    // part at a time it reached twice its length, beside the parts.
    QByteArray().swap(prepared);
    qint64 whole = 0;
    for (int r = 0; r < parts.size(); ++r) {
        if (skip.at(r) < 0)
            continue;
        if (parts.at(r).cut.isNull()) {
            parts.clear();
            return Outcome::Text;
        }
        whole += (ends.at(r) < 0 ? parts.at(r).cut.size() : ends.at(r)) - skip.at(r);
    }
    // The runs' trees and buffers freed in their threads' heaps stay resident beside the parts and
    // the whole unless handed back first.
    HeapTrim::now();
    QString& result = *joined;
    result.reserve(int(whole));
    for (int r = 0; r < parts.size(); ++r) {
        if (skip.at(r) >= 0)
            result +=
                QStringView(parts.at(r).cut).mid(skip.at(r), ends.at(r) < 0 ? -1 : ends.at(r) - skip.at(r));
        QString().swap(parts[r].cut);
    }
    return Outcome::Joined;
}

QVector<int> CutRuns::runStarts(int threads, int size) const {
    const int pieces = m_bounds.size() - 1;
    QVector<int> runs{0};
    for (int k = 1, t = 1; k < pieces && t < threads; ++k)
        if (m_bounds.at(k)->at >= qint64(size) * t / threads) {
            runs.append(k);
            ++t;
        }
    runs.append(pieces);
    return runs;
}

QVector<RunCut> CutRuns::cutRuns(const QVector<int>& runs) const {
    RunsShared shared;
    std::vector<std::future<RunCut>> rest;
    for (int r = 1; r + 1 < runs.size(); ++r)
        rest.push_back(std::async(std::launch::async, [this, &runs, r, &shared] {
            return cutRun(runs.at(r), runs.at(r + 1), &shared);
        }));
    QVector<RunCut> parts{cutRun(runs.at(0), runs.at(1), &shared)};
    for (auto& run : rest)
        parts.append(run.get());
    return parts;
}

bool CutRuns::mergeRuns(const QVector<int>& runs, QVector<RunCut>& parts, QVector<int>& skip,
                        QVector<int>& ends) const {
    // A run whose joined piece grew past its end covers the next run's first pieces: that run's
    // cut is taken from where it began the piece the grown one ended before, or made again from
    // there (as is a run whose first piece was not read as modelled).
    // A run made again may grow back into the cut of the run before, which then ends there.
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
            parts[r] = cutRun(k, runs.at(r + 1), nullptr, &before);
            for (const auto& mark : before)
                if (!parts.at(r).unsound && mark.first == parts.at(r).began && mark.first < k)
                    ends[last] = mark.second;
        } else if (runs.at(r) < k) {
            const auto& marks = parts.at(r).marks;
            const auto at = std::find_if(marks.cbegin(), marks.cend(),
                                         [k](const QPair<int, int>& mark) { return mark.first == k; });
            if (parts.at(r).unsound || parts.at(r).cut.isNull() || at == marks.cend())
                parts[r] = cutRun(k, runs.at(r + 1));
            else
                skip[r] = at->second;
        }
        if (parts.at(r).unsound)
            return false;
        k = parts.at(r).reached;
        last = r;
    }
    return true;
}

} // namespace HtmlCut
