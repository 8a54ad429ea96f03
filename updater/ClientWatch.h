#pragma once
// Ends the updater with the client that started it. The client starts the updater detached and
// names itself in QV_UPDATER_CLIENT ("<process id> <start time>", the start time in clock ticks
// since boot, as /proc gives it); the watch looks every two seconds whether that process still
// runs and reports it gone once. A client killed or crashed ends no updater by itself, and the
// start time keeps an id the system has given to another program from counting as the client.
// Without the variable (started by hand, or by the login window, which closes after starting
// it) nothing is watched.

#include <QObject>
#include <QTimer>

namespace upd {

class ClientWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 2000;

    explicit ClientWatch(QObject* parent = nullptr);

    bool isWatching() const { return m_pid > 0; }

    // "<pid> <start time>"; false for anything else.
    static bool parse(const QByteArray& value, qint64* pid, qint64* startTime);
    // The start time of a running process; -1 when it does not run.
    static qint64 startTimeOf(qint64 pid);

signals:
    void clientGone();

private:
    void check();

    qint64 m_pid = 0;
    qint64 m_startTime = 0;
    QTimer m_timer;
};

} // namespace upd
