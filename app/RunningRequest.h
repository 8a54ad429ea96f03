#pragma once
// A server request in flight, as whoever started it holds it: it can be let go, which deletes
// the action doing the work from the event loop and blocks its signals until then (an action of
// the server calls answers nothing once let go), or tied to an owner that lets it go when it is
// destroyed. Empty when the request needed no action of its own, when it has been let go or when
// its action is gone. Copies refer to the same action.

#include <QPointer>

class QObject;

class RunningRequest {
public:
    RunningRequest() = default;
    // Holds `action` (may be null), which nobody else deletes.
    explicit RunningRequest(QObject* action);

    bool isRunning() const { return !m_action.isNull(); }
    explicit operator bool() const { return isRunning(); }
    // The same action, or both empty.
    bool operator==(const RunningRequest& other) const { return m_action == other.m_action; }
    bool operator!=(const RunningRequest& other) const { return !(*this == other); }

    // Deferred, since it may be called from the action's own answer; this handle becomes empty.
    void release();
    // Lets it go when `owner` is destroyed.
    void releaseWith(QObject* owner) const;

private:
    QPointer<QObject> m_action;
};
