#pragma once
#include <cstdint>
#include <memory>
#include <thread>

// A plain thread whose body polls isRunning(); the owner stops it with markStopped() and join().
class Win32Thread {
public:
    using ThreadFunc = uint32_t (*)(void*);

    Win32Thread() = default;
    // Neither stops nor waits for the thread: the owner's protocol does that.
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
    volatile bool m_running = false;
    std::unique_ptr<std::thread> m_thread;
};
