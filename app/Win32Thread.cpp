#include "app/Win32Thread.h"

#include <system_error>

Win32Thread::~Win32Thread() {
    if (!m_thread || !m_thread->joinable())
        return;
    m_running = false;
    // A body that destroys its own owner cannot wait for itself.
    if (m_thread->get_id() == std::this_thread::get_id())
        m_thread->detach();
    else
        m_thread->join();
}

void Win32Thread::init(ThreadFunc fn, void* arg) {
    m_fn = fn;
    m_arg = arg;
    m_running = false;
}

int Win32Thread::start() {
    if (m_running)
        return -2;
    m_running = true;
    try {
        if (m_thread && m_thread->joinable())
            m_thread->join(); // a previous run that was marked stopped but never joined
        m_thread = std::make_unique<std::thread>([fn = m_fn, arg = m_arg] { fn(arg); });
    } catch (const std::system_error&) {
        m_running = false;
        return -1;
    }
    return 0;
}

bool Win32Thread::isRunning() const { return m_running; }

void Win32Thread::markStopped() { m_running = false; }

int Win32Thread::join() {
    if (m_running)
        return -1;
    if (m_thread && m_thread->joinable())
        m_thread->join();
    return 0;
}
