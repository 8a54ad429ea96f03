#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>

class Win32Mutex;

// An auto-reset event: one signal wakes one wait, signals do not count up.
class Win32Event {
public:
    void create(Win32Mutex* lock);
    void wait();
    // True when the wait ended without the event (time-out or no event), false when woken.
    bool waitFor(int milliseconds);
    void signal();
    void close();

private:
    struct State {
        std::mutex m;
        std::condition_variable cv;
        bool signalled = false;
    };
    Win32Mutex* m_lock = nullptr;
    std::shared_ptr<State> m_state;
};
