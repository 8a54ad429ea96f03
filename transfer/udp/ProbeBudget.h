#pragma once
// Rations the probes a receiving side sends towards the addresses that offers name. Anyone who
// can reach the socket with an offer picks the address, so without a bound each offer would
// turn this client into a source of probes at a third party: per address and in all, only so
// many per time window. Used on the receive thread only.

#include "transfer/udp/UdpAddress.h"

#include <cstdint>
#include <map>

class ProbeBudget {
public:
    static constexpr int64_t kWindowMs = 10000;
    // Two offers' worth of probes to one address, and ten in all, per window.
    static constexpr int kPerAddress = 80;
    static constexpr int kTotal = 400;
    static constexpr size_t kAddressesKept = 1024;

    // Whether one more probe may go to `to` at `nowMs`; counts it when it may.
    bool take(const UdpAddress& to, int64_t nowMs);

private:
    struct Window {
        int64_t start = 0;
        int count = 0;
    };
    static bool roll(Window& w, int64_t nowMs);

    Window m_total;
    std::map<UdpAddress, Window> m_byAddress;
};
