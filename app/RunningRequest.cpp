#include "app/RunningRequest.h"

#include <QObject>

RunningRequest::RunningRequest(QObject* action) : m_action(action) {}

void RunningRequest::release() {
    if (m_action)
        m_action->deleteLater();
    m_action.clear();
}

void RunningRequest::releaseWith(QObject* owner) const {
    if (m_action && owner)
        QObject::connect(owner, &QObject::destroyed, m_action.data(), &QObject::deleteLater);
}
