#include "app/Win32Event.h"

#include "app/Win32Mutex.h"

#include <chrono>

void Win32Event::create(Win32Mutex* lock) {
    m_lock = lock;
    m_state = std::make_shared<State>();
}

void Win32Event::wait() {
    auto st = m_state;
    if (!st)
        return;
    std::unique_lock<std::mutex> l(st->m);
    st->cv.wait(l, [&] { return st->signalled; });
    st->signalled = false;
}

bool Win32Event::waitFor(int milliseconds) {
    auto st = m_state;
    if (!st)
        return true;
    std::unique_lock<std::mutex> l(st->m);
    const bool woke = st->cv.wait_for(l, std::chrono::milliseconds(milliseconds < 0 ? 0 : milliseconds),
                                      [&] { return st->signalled; });
    if (!woke)
        return true;
    st->signalled = false;
    return false;
}

void Win32Event::signal() {
    auto st = m_state;
    if (!st)
        return;
    // Setting the event under the bound lock means a waiter that checks shared state under
    // the same lock cannot miss the wake-up between its check and its wait.
    if (m_lock)
        m_lock->lock();
    {
        std::lock_guard<std::mutex> l(st->m);
        st->signalled = true;
    }
    st->cv.notify_one();
    if (m_lock)
        m_lock->unlock();
}

void Win32Event::close() { m_state.reset(); }
