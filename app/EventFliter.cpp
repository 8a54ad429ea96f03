#include "app/EventFliter.h"
#include "app/FileLogger.h"

#include "platform/IdleTime.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>

#include <limits>

namespace {
EventFliter* g_filter = nullptr;

IdleTimeSource* desktopSource() {
    static DesktopIdleSource source;
    return &source;
}
} // namespace

qint64 systemIdleMillis() { return desktopSource()->idleMillis(); }

EventFliter* EventFliter::instance() { return g_filter; }

EventFliter::EventFliter(QObject* parent) : QObject(parent) {
    if (!g_filter)
        g_filter = this;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
    m_timer.setSingleShot(true);
    m_timer.setInterval(kCheckIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &EventFliter::slotTimeout);
}

EventFliter::~EventFliter() {
    if (g_filter == this)
        g_filter = nullptr;
    if (m_timer.isActive())
        m_timer.stop();
}

void EventFliter::resetTimerInterval(qint64 thresholdMs) {
    m_threshold = thresholdMs;
    m_timer.setInterval(kCheckIntervalMs);
}

void EventFliter::restartCheck() {
    if (m_timer.isActive())
        m_timer.stop();
    m_timer.start();
}

void EventFliter::startCheck() { m_timer.start(); }

void EventFliter::stopCheck() {
    if (m_timer.isActive())
        m_timer.stop();
}

void EventFliter::setIdleSource(IdleTimeSource* source) { m_source = source; }

IdleTimeSource* EventFliter::source() { return m_source ? m_source : desktopSource(); }

void EventFliter::slotTimeout() {
    const qint64 idle = source()->idleMillis();
    if (idle >= m_threshold) {
        if (!m_idle)
            qvLog()->print(3, "[Idle] enter idle after %lld ms", static_cast<long long>(idle));
        m_idle = true;
        emit sigEnterIdle();
    }
    m_timer.start(kCheckIntervalMs);
}

bool EventFliter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        source()->noteInput();
        if (m_idle) {
            qvLog()->print(3, "[Idle] exit idle");
            m_idle = false;
            emit sigExitIdle();
        }
        restartCheck();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
