#pragma once
// The cut of a large body piece by piece, in runs of pieces on several threads, and the runs'
// cuts joined into the body's.

#include "app/BodyPreparer.h"
#include "app/KeptValues.h"
#include "app/TreeWalk.h"

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QVector>

#include <cstddef>
#include <mutex>

namespace HtmlCut {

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

// What the runs of one body on several threads share: one grows a piece at a time, so that the
// trees of joined pieces are not held side by side. A run's first piece may begin inside a spot
// that the run before covers as it grows, and is left to the merge. A run that gives up does not
// stop the others: what each run did then hangs on the threads' timing, and with it which of two
// runs' outcomes, a cut past its budget (the body is its text) or a piece no join reads as
// modelled (the body is parsed whole), would decide a body's cut.
struct RunsShared {
    std::mutex growing;
};

// The runs of one body's pieces: piece k runs from bounds[k] to bounds[k + 1] of the prepared
// bytes, the first bound the body's start and the last its end.
class CutRuns {
public:
    CutRuns(const char* bytes, const QVector<const PieceStart*>& bounds, Target target, size_t bodyHeld,
            AlikeFormatting* alike);

    // Piece k runs from bounds[k] to bounds[k + 1]. A piece not read as modelled grows: joined with
    // the pieces after it, 2, 4, 8 ... of them, and with as many before it less one, back to where
    // this run's cut began a piece, until the joined piece reads as modelled, goes past its budget or
    // passes kMostJoinedBytes. `before`, when given, are the marks of the cut before this run's, which
    // a piece may grow back to: the run's cut then begins there.
    RunCut cutRun(int from, int to, RunsShared* runs = nullptr,
                  const QVector<QPair<int, int>>* before = nullptr) const;

    // What the runs on several threads made of the body: its cut, or that it is its text, or that
    // it is to be parsed whole.
    enum class Outcome { Joined, Text, Whole };
    // The pieces in `threads` runs of about equal length of the `size` bytes prepared, the first
    // on this thread, their cuts joined into `joined`. The prepared bytes go once the runs are
    // done with them, before the whole is written.
    Outcome cutOnThreads(int threads, int size, QByteArray& prepared, QString* joined) const;

private:
    // Pieces `from` to `to` (exclusive) parsed as one after the prefix of the first; null with
    // `*unsound` when it was not read as the first pass modelled it, null with `*over` when the
    // parse went past its budget, null alone when it nests too deep.
    QString cutJoined(int from, int to, QByteArray& parsed, bool* unsound, bool* over) const;
    // Where each run begins, by piece, and the end of the last.
    QVector<int> runStarts(int threads, int size) const;
    // The runs' cuts, each on a thread of its own, the first on this one.
    QVector<RunCut> cutRuns(const QVector<int>& runs) const;
    // Where each run's cut begins (`skip`, -1 for a run the one before covers) and ends (`ends`,
    // -1 for its end), runs made again where needed; false when a run is not read as the first
    // pass modelled it, even made again: the body is parsed whole.
    bool mergeRuns(const QVector<int>& runs, QVector<RunCut>& parts, QVector<int>& skip,
                   QVector<int>& ends) const;

    const char* const m_bytes;
    const QVector<const PieceStart*>& m_bounds;
    const Target m_target;
    const size_t m_bodyHeld;
    AlikeFormatting* const m_alike;
};

} // namespace HtmlCut
