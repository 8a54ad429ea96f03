#include "app/ThreadRunnable.h"

ThreadRunnable::ThreadRunnable(std::function<void()> fn) : m_fn(std::move(fn)) { setAutoDelete(true); }

void ThreadRunnable::run() {
    m_fn(); // an empty callable throws std::bad_function_call, a caller's fault
}
