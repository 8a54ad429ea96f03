#pragma once
// While it lives, each heap trim first lets the web engine release its unused memory (the pages'
// script heaps and dead resources); the release it replaced comes back when it goes.

#include "app/HeapTrim.h"

class WebMemoryRelease {
public:
    WebMemoryRelease();
    ~WebMemoryRelease();
    WebMemoryRelease(const WebMemoryRelease&) = delete;
    WebMemoryRelease& operator=(const WebMemoryRelease&) = delete;

private:
    HeapTrim::BeforeTrim m_previous;
};
