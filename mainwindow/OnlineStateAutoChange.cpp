#include "mainwindow/OnlineStateAutoChange.h"
#include "app/FileLogger.h"

#include "app/EventFliter.h"
#include "app/Qv_PublicSignal.h"
#include "app/UserPaths.h"

#include <QDebug>
#include <QSettings>

namespace {
bool awayApplies(int status) { return status > 0 && status <= 4; }
} // namespace

OnlineStateAutoChange::OnlineStateAutoChange(QObject* parent) : QObject(parent) {
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance()) {
        connect(this, &OnlineStateAutoChange::sigSetUserStatus, hub,
                &Qv_PublicSignal::slotAutoLeaveSetUserStatus);
        connect(hub, &Qv_PublicSignal::sigIdleTimeOnoff, this, &OnlineStateAutoChange::slotIdleTimeOnoff);
        connect(hub, &Qv_PublicSignal::sigIdleTimeCountValue, this,
                &OnlineStateAutoChange::slotIdleTimeCountValue);
    }
    setIdleTimerSetting();
}

OnlineStateAutoChange::~OnlineStateAutoChange() { dropDetector(); }

void OnlineStateAutoChange::dropDetector() {
    delete m_filter;
    m_filter = nullptr;
}

void OnlineStateAutoChange::setIdleTimerSetting() {
    QSettings settings(userFilePath(1), QSettings::IniFormat);
    const bool on = settings.value(QStringLiteral("idledisplay"), true).toBool();
    const int minutes = settings.value(QStringLiteral("idleminutes"), 5).toInt();
    qvLog()->print(3, "[Idle] idledisplay=%d idleminutes=%d", on ? 1 : 0, minutes);
    if (!on) {
        dropDetector();
        return;
    }
    if (!m_filter) {
        m_filter = new EventFliter;
        connect(m_filter, &EventFliter::sigEnterIdle, this, &OnlineStateAutoChange::slotIdleTimeOut);
        connect(m_filter, &EventFliter::sigExitIdle, this, &OnlineStateAutoChange::slotIdleTimeRecovery);
    }
    m_filter->resetTimerInterval(qint64(minutes) * 60000);
    m_filter->restartTimer();
}

void OnlineStateAutoChange::slotIdleTimeOnoff(bool state) {
    if (state)
        setIdleTimerSetting();
    else
        dropDetector();
}

void OnlineStateAutoChange::slotIdleTimeCountValue(int counttime) {
    if (m_filter)
        m_filter->resetTimerInterval(qint64(counttime) * 60000);
}

void OnlineStateAutoChange::slotIdleTimeOut() {
    const UserStatus s = getUserStatus();
    if (!awayApplies(int(s)))
        return;
    setStatusByHand(false);
    setStatusBeforeIdle(s);
    emit sigSetUserStatus(UserStatus(4));
}

void OnlineStateAutoChange::slotIdleTimeRecovery() {
    const UserStatus s = getUserStatus();
    if (!awayApplies(int(s)))
        return;
    setStatusByHand(true);
    emit sigSetUserStatus(s);
}
