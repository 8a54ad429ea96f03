#pragma once
// Shows the user as away after the configured minutes without input and brings the previous
// presence back at the first input on the client's windows. This object makes and owns the idle
// detector while the feature is on.

#include "app/SessionValues.h"

#include <QObject>

class EventFliter;

class OnlineStateAutoChange : public QObject {
    Q_OBJECT
public:
    explicit OnlineStateAutoChange(QObject* parent = nullptr);
    ~OnlineStateAutoChange() override;

    EventFliter* detector() const { return m_filter; }

signals:
    void sigSetUserStatus(UserStatus status);

public slots:
    void setIdleTimerSetting();
    void slotIdleTimeOnoff(bool state);
    void slotIdleTimeCountValue(int counttime);
    void slotIdleTimeOut();
    void slotIdleTimeRecovery();

private:
    void dropDetector();

    EventFliter* m_filter = nullptr;
};
