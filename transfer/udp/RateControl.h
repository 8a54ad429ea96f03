#pragma once
// The sending rate: bytes per second and packets per millisecond since the last change, moved by
// the share of newly sent blocks that the receiver reports as arrived. Written on the receive
// thread, read on the send thread; each field is one atomic word.

#include <atomic>
#include <cstdint>

class Clock;

class RateControl {
public:
    static constexpr uint64_t kInitialByteSpeed = 524288;
    static constexpr uint64_t kFloorByteSpeed = 10240;

    // `baseSeq`: the block the send loop starts with (a continued transfer starts past 0).
    RateControl(Clock* clock, uint64_t ceiling, uint32_t baseSeq = 0);

    // Blocks the sender may send beyond `nextSeq` now; INT32_MIN when out of range.
    int allowed(uint32_t nextSeq) const;
    // Blocks that may be sent again now: resends have an allowance of their own at the same
    // rate, which holds at most kResendBurstMs of it, so a receiver's requests cannot send more
    // than the rate allows and the new blocks (which the rate follows) still go. Resend thread
    // only.
    int resendAllowance();
    void spendResends(uint32_t blocks) { m_resendTokens -= double(blocks); }
    static constexpr int kResendBurstMs = 200;
    void changeSpeed(uint32_t dstCount, uint32_t maxSeq, uint32_t maxBeginSeq, uint32_t nextSeq,
                     uint32_t interval);

    uint64_t byteSpeed() const { return m_byteSpeed.load(); }
    float packSpeed() const { return m_packSpeed.load(); }
    uint64_t ceiling() const { return m_ceiling; }
    // The receiver's share of the last change, for the log and tests.
    float lastRatio() const { return m_lastRatio.load(); }

private:
    Clock* m_clock;
    uint64_t m_ceiling;
    std::atomic<uint64_t> m_byteSpeed{kInitialByteSpeed};
    std::atomic<float> m_packSpeed;
    std::atomic<int64_t> m_changeTime;
    std::atomic<uint32_t> m_baseSeq{0};
    double m_resendTokens = 0;
    int64_t m_resendRefilled;
    std::atomic<float> m_lastRatio{0};
};
