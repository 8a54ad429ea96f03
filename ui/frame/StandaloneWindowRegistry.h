#pragma once
// The standalone windows that are open, one per key, and the makers of each kind. A second
// request for an open key raises the window instead of making another; a window is forgotten
// when it reports its end (and then deleted deferred) or when it is destroyed. The registry owns
// what it holds and deletes it deferred when it goes. Main thread only.

#include <QHash>
#include <QList>
#include <QObject>

#include <functional>

#include "ui/frame/StandaloneWindowRequest.h"

class StandaloneWindow;

class StandaloneWindowRegistry : public QObject {
    Q_OBJECT
public:
    using Maker = std::function<StandaloneWindow*(const StandaloneWindowRequest&)>;

    explicit StandaloneWindowRegistry(QObject* parent = nullptr);
    ~StandaloneWindowRegistry() override;

    void setMaker(StandaloneWindowKind kind, Maker maker);
    bool hasMaker(StandaloneWindowKind kind) const;

    // The open window of the request's key, raised; else a new one from the kind's maker, held
    // but not shown (`made` tells which). Null when the kind has no maker or it made nothing.
    StandaloneWindow* open(const StandaloneWindowRequest& request, bool* made = nullptr);
    // A new window every time, for kinds of which several may be open under one key.
    StandaloneWindow* openAnother(const StandaloneWindowRequest& request);
    // Holds a window made elsewhere under the key; one already open under it is kept and the
    // new one is deleted deferred. Returns the window now held for the key.
    StandaloneWindow* adopt(const StandaloneWindowKey& key, StandaloneWindow* window);

    StandaloneWindow* find(const StandaloneWindowKey& key) const;
    int count(StandaloneWindowKind kind) const;
    QList<StandaloneWindow*> windows(StandaloneWindowKind kind) const;

private:
    StandaloneWindow* make(const StandaloneWindowRequest& request);
    void hold(const StandaloneWindowKey& key, StandaloneWindow* window);
    void forget(StandaloneWindow* window, bool destroyed);

    QHash<int, Maker> m_makers; // by kind
    QList<StandaloneWindow*> m_windows;
};
