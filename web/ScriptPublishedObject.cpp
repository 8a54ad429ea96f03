/*
 * Reports a deferred delete as handled without deleting; a direct delete still works.
 */
#include "web/ScriptPublishedObject.h"

#include <QEvent>

bool ScriptPublishedObject::event(QEvent* e) {
    if (e->type() == QEvent::DeferredDelete)
        return true;
    return QObject::event(e);
}
