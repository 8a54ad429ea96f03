#pragma once
#include <memory>
#include <mutex>

// A recursive mutex with explicit create/destroy, as the logger and transport threads use it.
class Win32Mutex {
public:
    void create();
    void lock();
    void unlock();
    void destroy();

private:
    std::shared_ptr<std::recursive_mutex> m_mutex;
};
