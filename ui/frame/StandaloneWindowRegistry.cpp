/*
 * Every window enters through hold(), which sets its key, lists it and listens for its end, and
 * leaves through forget(). open() searches the list before it calls a maker, openAnother() skips
 * that search, and adopt() takes a window that already exists. Lookups walk the list, so it must
 * never keep a pointer to a deleted window.
 */
#include "ui/frame/StandaloneWindowRegistry.h"

#include "app/FileLogger.h"
#include "ui/frame/StandaloneWindow.h"

StandaloneWindowRegistry::StandaloneWindowRegistry(QObject* parent) : QObject(parent) {}

StandaloneWindowRegistry::~StandaloneWindowRegistry() {
    const QList<StandaloneWindow*> windows = m_windows;
    // The member list is emptied first, so a forget() arriving during the loop finds nothing to
    // remove.
    m_windows.clear();
    for (StandaloneWindow* w : windows) {
        QObject* o = w->windowObject();
        QObject::disconnect(w->windowNotifier(), nullptr, this, nullptr);
        o->deleteLater();
    }
}

void StandaloneWindowRegistry::setMaker(StandaloneWindowKind kind, Maker maker) {
    m_makers.insert(int(kind), std::move(maker));
}

bool StandaloneWindowRegistry::hasMaker(StandaloneWindowKind kind) const {
    // A kind without an entry yields an empty function, which converts to false; an empty maker
    // that was set counts the same.
    return bool(m_makers.value(int(kind)));
}

StandaloneWindow* StandaloneWindowRegistry::find(const StandaloneWindowKey& key) const {
    // After openAnother() several windows can share a key; the one held longest is returned.
    for (StandaloneWindow* w : m_windows)
        if (w->windowKey() == key)
            return w;
    return nullptr;
}

int StandaloneWindowRegistry::count(StandaloneWindowKind kind) const { return windows(kind).size(); }

QList<StandaloneWindow*> StandaloneWindowRegistry::windows(StandaloneWindowKind kind) const {
    QList<StandaloneWindow*> list;
    for (StandaloneWindow* w : m_windows)
        if (w->windowKey().kind() == kind)
            list.append(w);
    return list;
}

StandaloneWindow* StandaloneWindowRegistry::open(const StandaloneWindowRequest& request, bool* made) {
    if (made)
        *made = false;
    if (StandaloneWindow* open = find(request.key)) {
        open->raiseWindow();
        return open;
    }
    StandaloneWindow* w = make(request);
    if (w && made)
        *made = true;
    return w;
}

StandaloneWindow* StandaloneWindowRegistry::openAnother(const StandaloneWindowRequest& request) {
    return make(request);
}

StandaloneWindow* StandaloneWindowRegistry::make(const StandaloneWindowRequest& request) {
    // Works on a copy, so a maker that replaces its own entry while running does not destroy the
    // function being executed.
    const Maker maker = m_makers.value(int(request.key.kind()));
    if (!maker) {
        qvLog(LogName::Info)->print(3, "[Windows] no maker for kind %d", int(request.key.kind()));
        return nullptr;
    }
    StandaloneWindow* w = maker(request);
    if (w)
        hold(request.key, w);
    return w;
}

StandaloneWindow* StandaloneWindowRegistry::adopt(const StandaloneWindowKey& key, StandaloneWindow* window) {
    if (!window)
        return find(key);
    if (StandaloneWindow* open = find(key)) {
        // Adopting the window that is already held must not delete it, hence the comparison.
        if (open != window)
            window->windowObject()->deleteLater();
        return open;
    }
    hold(key, window);
    return window;
}

void StandaloneWindowRegistry::hold(const StandaloneWindowKey& key, StandaloneWindow* window) {
    window->m_key = key;
    m_windows.append(window);
    connect(window->windowNotifier(), &StandaloneWindowNotifier::closed, this,
            [this, window] { forget(window, false); });
    // A window deleted on close may go without its end signal; its notifier goes with it.
    connect(window->windowNotifier(), &QObject::destroyed, this, [this, window] { forget(window, true); });
}

void StandaloneWindowRegistry::forget(StandaloneWindow* window, bool destroyed) {
    // Makes a second end report harmless: the function returns before it touches the pointer,
    // which may already be stale.
    if (!m_windows.removeOne(window))
        return;
    QObject::disconnect(window->windowNotifier(), nullptr, this, nullptr);
    // When the notifier is being destroyed its window is already going down with it, so a deferred
    // delete is wanted only after closed().
    if (!destroyed)
        window->windowObject()->deleteLater();
}
