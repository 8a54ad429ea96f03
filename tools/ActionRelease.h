#pragma once
// Lets go of a running server action: its results no longer reach `receiver` (a cancelled
// action still reports, with a failure of its own), it is cancelled and deleted later.

class QObject;

void releaseAction(QObject* action, const QObject* receiver);
