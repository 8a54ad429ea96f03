#pragma once
// Tells when the user left the computer and when they came back. A single-shot check every
// 60 s compares the desktop idle time with the threshold (sigEnterIdle, repeated at every check
// while it holds); the first mouse or keyboard event the application receives afterwards ends
// idle (sigExitIdle). Main thread only. instance() is the first detector made and still alive
// (the presence changer's), or null.

#include <QObject>
#include <QTimer>

#include <limits>
#include <memory>

class IdleTimeSource;

class EventFliter : public QObject {
    Q_OBJECT
public:
    static constexpr int kCheckIntervalMs = 60000;

    static EventFliter* instance();

    explicit EventFliter(QObject* parent = nullptr);
    ~EventFliter() override;

    // Stores the threshold; the check interval stays 60 s (a running check restarts).
    void resetTimerInterval(qint64 thresholdMs);
    void restartCheck();
    void restartTimer() { restartCheck(); }
    void startCheck();
    void stopCheck();
    bool isIdle() const { return m_idle; }
    qint64 threshold() const { return m_threshold; }
    const QTimer& checkTimer() const { return m_timer; }

    // Replaces the desktop idle source (tests); the filter does not own it. Null restores it.
    void setIdleSource(IdleTimeSource* source);

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void sigEnterIdle();
    void sigExitIdle();

public slots:
    void slotTimeout();

private:
    IdleTimeSource* source();

    QTimer m_timer;
    bool m_idle = false;
    // Never idle before the owner sets a threshold.
    qint64 m_threshold = std::numeric_limits<qint64>::max();
    IdleTimeSource* m_source = nullptr;
};

// Milliseconds since the last input on the desktop (or in this application without X).
qint64 systemIdleMillis();
