/*
 * Disconnects before cancelling, so the failure a cancelled action reports finds no slot; null is
 * ignored.
 */
#include "tools/ActionRelease.h"

#include <QObject>

#include "api/ActBase.h"

void releaseAction(QObject* action, const QObject* receiver) {
    if (!action)
        return;
    QObject::disconnect(action, nullptr, receiver, nullptr);
    if (auto* act = qobject_cast<ActBase*>(action))
        act->cancel();
    action->deleteLater();
}
