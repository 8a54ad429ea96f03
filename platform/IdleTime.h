#pragma once
// Time since the user's last keyboard or mouse input. With an X display it is the desktop-wide
// idle time of the X screen-saver extension; without one (offscreen, Wayland without X) it is
// the time since the last input this application saw, reported through noteInput().

#include <QtGlobal>

class Clock;

class IdleTimeSource {
public:
    virtual ~IdleTimeSource() = default;
    // Milliseconds since the last input; 0 when it cannot be told.
    virtual qint64 idleMillis() = 0;
    // The application received keyboard or mouse input.
    virtual void noteInput() = 0;
};

// Time since the last noteInput() (or since construction) on the given clock.
class AppInputIdleSource : public IdleTimeSource {
public:
    explicit AppInputIdleSource(Clock* clock);
    qint64 idleMillis() override;
    void noteInput() override;

private:
    Clock* m_clock;
    qint64 m_lastInput;
};

// The X screen-saver extension when an X display can be opened, else AppInputIdleSource on the
// system clock.
class DesktopIdleSource : public IdleTimeSource {
public:
    DesktopIdleSource();
    ~DesktopIdleSource() override;
    qint64 idleMillis() override;
    void noteInput() override;
    bool usesX() const { return m_display != nullptr; }

private:
    void* m_display = nullptr;
    void* m_info = nullptr;
    AppInputIdleSource m_fallback;
};
