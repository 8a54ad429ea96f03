#include "app/RunningRequest.h"

#include <QObject>

RunningRequest::RunningRequest(QObject* action) : m_action(action) {}

namespace {
// A reply may still come in before the deletion: the action, blocked, answers nobody, since
// whoever it would answer (and what it reads) may be gone by then.
void letGo(QObject* action) {
    action->blockSignals(true);
    action->deleteLater();
}
} // namespace

void RunningRequest::release() {
    if (m_action)
        letGo(m_action);
    m_action.clear();
}

void RunningRequest::releaseWith(QObject* owner) const {
    if (m_action && owner)
        QObject::connect(owner, &QObject::destroyed, m_action.data(),
                         [action = m_action.data()] { letGo(action); });
}
