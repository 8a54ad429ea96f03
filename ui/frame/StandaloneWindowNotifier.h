#pragma once
// The signals of a standalone window, in an object of their own: the window classes derive
// from their Qt widget or controller base, so the interface itself cannot be a QObject.

#include <QObject>

class StandaloneWindowNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // The window is done; its opener forgets it and deletes it deferred.
    void closed();
    // It changed something its opener shows (a post was published).
    void contentChanged();
    // Its page finished loading: what it was asked before may need asking again.
    void contentLoaded();
};
