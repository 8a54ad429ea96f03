#include "app/Win32Mutex.h"

void Win32Mutex::create() { m_mutex = std::make_shared<std::recursive_mutex>(); }

void Win32Mutex::lock() {
    if (m_mutex)
        m_mutex->lock();
}

void Win32Mutex::unlock() {
    if (m_mutex)
        m_mutex->unlock();
}

void Win32Mutex::destroy() {
    // The handle is simply dropped; a holder must have unlocked before.
    m_mutex.reset();
}
