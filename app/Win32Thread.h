#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

// A plain thread whose body polls isRunning(); the owner stops it with markStopped() and join().
class Win32Thread {
public:
    using ThreadFunc = uint32_t (*)(void*);

    Win32Thread() = default;
    // A body still running is asked to end and waited for: it polls this object, so it must
    // not outlive it. Owners normally have stopped and joined it already.
    ~Win32Thread();

    void init(ThreadFunc fn, void* arg);
    // 0 started, -1 creation failed, -2 already running.
    int start();
    bool isRunning() const;
    void markStopped();
    // -1 while still marked running; otherwise waits for the end and returns 0.
    int join();

private:
    ThreadFunc m_fn = nullptr;
    void* m_arg = nullptr;
    // Written by the owner, polled by the body on its own thread.
    std::atomic<bool> m_running{false};
    std::unique_ptr<std::thread> m_thread;
};
