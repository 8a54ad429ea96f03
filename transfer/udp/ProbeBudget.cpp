#include "transfer/udp/ProbeBudget.h"

#include <iterator>

bool ProbeBudget::roll(Window& w, int64_t nowMs) {
    if (w.count == 0 || nowMs - w.start >= kWindowMs || nowMs < w.start) {
        w.start = nowMs;
        w.count = 0;
        return true;
    }
    return false;
}

bool ProbeBudget::take(const UdpAddress& to, int64_t nowMs) {
    roll(m_total, nowMs);
    if (m_total.count >= kTotal)
        return false;
    auto it = m_byAddress.find(to);
    if (it == m_byAddress.end()) {
        if (m_byAddress.size() >= kAddressesKept) {
            for (auto e = m_byAddress.begin(); e != m_byAddress.end();)
                e = nowMs - e->second.start >= kWindowMs ? m_byAddress.erase(e) : std::next(e);
            if (m_byAddress.size() >= kAddressesKept)
                return false;
        }
        it = m_byAddress.emplace(to, Window{nowMs, 0}).first;
    }
    roll(it->second, nowMs);
    if (it->second.count >= kPerAddress)
        return false;
    ++it->second.count;
    ++m_total.count;
    return true;
}
