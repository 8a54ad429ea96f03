#include "transfer/udp/RateControl.h"

#include "platform/Clock.h"
#include "transfer/udp/UdpLog.h"
#include "transfer/udp/UdpProtocol.h"

#include <QtGlobal>

#include <climits>
#include <cmath>

RateControl::RateControl(Clock* clock, uint64_t ceiling, uint32_t baseSeq)
    : m_clock(clock), m_ceiling(ceiling > kFloorByteSpeed ? ceiling : udp::DEFAULT_MAX_RATE),
      m_packSpeed(float(kInitialByteSpeed) / 1400.0f / 1000.0f), m_changeTime(clock->nowMs()),
      m_baseSeq(baseSeq), m_resendRefilled(clock->nowMs()) {
    if (m_ceiling < kInitialByteSpeed) {
        m_byteSpeed = m_ceiling;
        m_packSpeed = float(double(m_ceiling) / 1400.0 / 1000.0);
    }
}

int RateControl::allowed(uint32_t nextSeq) const {
    const float elapsed = float(m_clock->nowMs() - m_changeTime.load());
    const double n = double(elapsed * m_packSpeed.load()) + double(m_baseSeq.load()) - double(nextSeq);
    if (!(n >= double(INT_MIN) && n <= double(INT_MAX)))
        return INT_MIN;
    return int(std::trunc(n));
}

int RateControl::resendAllowance() {
    const int64_t now = m_clock->nowMs();
    const double perMs = double(m_packSpeed.load());
    const double cap = qMax(1.0, perMs * kResendBurstMs);
    m_resendTokens = qMin(cap, m_resendTokens + double(now - m_resendRefilled) * perMs);
    m_resendRefilled = now;
    return m_resendTokens >= 1 ? int(m_resendTokens) : 0;
}

void RateControl::changeSpeed(uint32_t dstCount, uint32_t maxSeq, uint32_t maxBeginSeq, uint32_t nextSeq,
                              uint32_t interval) {
    const int64_t span = int64_t(maxSeq) - int64_t(maxBeginSeq);
    if (dstCount == 0 || span <= 0 || interval == 0)
        return;
    const float r = float((long double)dstCount / (long double)span);
    float f;
    if (r < 0.5f)
        f = 0.5f;
    else if (r < 0.85f)
        f = 0.5f + (r - 0.5f) * 1.66f;
    else if (r < 1.0f)
        f = 1.0f + (r - 0.85f) * 6.66f;
    else
        f = 2.0f;
    const long double raw =
        (long double)dstCount * 1400.0L * 1000.0L / (long double)interval * (long double)f;
    const uint64_t speed = raw >= 1.8e19L ? UINT64_MAX : uint64_t(raw);
    if (speed > m_ceiling) {
        m_byteSpeed = m_ceiling;
        m_packSpeed = float(double(m_ceiling) / 1400.0 / 1000.0);
    } else if (speed < kFloorByteSpeed) {
        m_byteSpeed = kFloorByteSpeed;
        m_packSpeed = 0.0073142857f;
    } else {
        m_byteSpeed = speed;
        m_packSpeed = float(double(speed) / 1400.0 / 1000.0);
    }
    m_lastRatio = r;
    m_changeTime = m_clock->nowMs();
    m_baseSeq = nextSeq;
    udplog::print(
        1,
        "changeSpeed m_byteSpeed=%lld  m_packSpeed=%f  maxBeginSeq=%d minSeq=%d maxSeq=%d dstCount=%d "
        "PacketLoss=%f  %f   %d  %d %d",
        static_cast<long long>(m_byteSpeed.load()), double(m_packSpeed.load()), int(maxBeginSeq), 0,
        int(maxSeq), int(dstCount), double(r), double(dstCount) / double(interval), int(interval),
        int(nextSeq), int(span));
}
