#pragma once
// The cuts of the bodies a task detail page shows, its description and its comments, made on a
// worker thread: each body cut to the editor allow-list, then to its first part with line breaks
// in its long runs (LongBody) and its rest. A colleague's body may be large and shaped to make the
// cut slow; the page shows the task's other fields at once and never waits for a cut on the GUI
// thread. One worker for every page, one cut at a time in the order asked: a few hostile tasks
// take one core, not all. The receiver decides whether a cut that arrives is still wanted.

#include <QObject>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class QThreadPool;

class TaskBodyCuts : public QObject {
    Q_OBJECT
public:
    struct Body {
        QString html;  // as the colleague wrote it
        int shown = 0; // text of the first part (code units)
    };
    struct Cut {
        QString first; // for the page
        QString rest;  // empty when the body is shown whole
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
    // The worker every page's cuts run on (one thread).
    static QThreadPool& worker();

private:
    struct Mailbox;
    std::shared_ptr<Mailbox> m_mailbox;
    int m_pending = 0;
};
