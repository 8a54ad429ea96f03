#pragma once
// Switches no-disturb of one conversation through the engine. The end signal carries the
// error number (0 on success) and the message, so a failed switch is not shown as done.

#include <QObject>
#include <QString>

class ActQmsgSettingSet : public QObject {
    Q_OBJECT
public:
    ActQmsgSettingSet() = default;
    // False, sending nothing, while an earlier switch waits for its answer.
    bool startAsync(const QString& contactId, int sessionType, bool noDisturb);
    bool isBusy() const { return m_busy; }

signals:
    void sigGetHttpResult(int errorno, QString msg);

public slots:
    void slotSessionSetting(int msgId, int errorno, QString msg);

private:
    bool m_busy = false;
    int m_sequence = -1;
};
