#pragma once
// The cuts of the bodies a task detail page shows, its description and its comments, made on a
// worker thread: each body cut to the editor allow-list, then to its first part with line breaks
// in its long runs (LongBody) and its rest, packed there (a megabyte of "<" is a rest of eight
// megabytes as UTF-16, kept for as long as the page shows the task). A colleague's body may be large and
// shaped to make the cut slow; the page shows the task's other fields at once and never waits for a cut on
// the GUI thread. One worker for every page, one cut at a time in the order asked: a few hostile tasks take
// one core, not all. The receiver decides whether a cut that arrives is still wanted.

#include <QObject>
#include <QString>
#include <QVector>

#include "app/LongBody.h"

#include <functional>
#include <memory>

class QThreadPool;

class TaskBodyCuts : public QObject {
    Q_OBJECT
public:
    // What a view makes of a body: its first part and rest (the detail page, the search
    // preview), the whole with line breaks in its long runs (a preview without a page to keep
    // the rests on), or the whole as the editor takes it, without breaks (the modification's
    // fields).
    enum class Form { Parts, Whole, Editor };
    struct Body {
        QString html;  // as the colleague wrote it
        int shown = 0; // text of the first part (code units), for Parts
        Form form = Form::Parts;
    };
    struct Cut {
        QString first;       // for the page
        LongBody::Rest rest; // packed; empty when the body is shown whole
    };
    using Done = std::function<void(const QVector<Cut>&)>;

    explicit TaskBodyCuts(QObject* parent = nullptr);
    ~TaskBodyCuts() override;

    // Queues the bodies; `done` runs on this object's thread with their cuts, in their order,
    // unless this object is gone by then.
    void start(const QVector<Body>& bodies, Done done);
    // Asked and not yet delivered.
    int pending() const { return m_pending; }

    // The cut of one body on the calling thread, the same as the worker's.
    static Cut cutNow(const Body& body);
    // Bodies this short in all cost little to cut whatever their shape: a view may cut them on
    // its own thread and show them with the rest of their object at once.
    static constexpr int kCutHereUpTo = 1024;
    static bool isShort(const QVector<Body>& bodies);
    // The worker every page's cuts run on (one thread).
    static QThreadPool& worker();

private:
    struct Mailbox;
    std::shared_ptr<Mailbox> m_mailbox;
    int m_pending = 0;
};
