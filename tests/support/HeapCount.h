#pragma once
// What the heap holds for the test program, counted at every allocation and release
// (HeapCount.cpp stands in for the allocator's entry points and hands each call on to it). A
// test that bounds what a step holds reads this, not the resident size: which pages a step
// touches and which the allocator gives back hang on where it placed earlier blocks, so the
// same step read as a few kB in one run and a megabyte in the next.
//
// Link `qv_heapcount` to the test; its folder's program then counts for all its tests.

#include <QtGlobal>

namespace HeapCount {
// Bytes handed out and not yet freed, each block at the size the allocator gave it.
qint64 liveBytes();
// The most `liveBytes()` has been since the last reset.
qint64 peakBytes();
void resetPeak();
// False when the counter does not see the allocations (a program that bypasses it).
bool counting();
} // namespace HeapCount

// The most held beyond what was held when it was made: a step's own peak.
class HeapPeak {
public:
    HeapPeak() : m_start(HeapCount::liveBytes()) { HeapCount::resetPeak(); }
    qint64 grownBytes() const { return HeapCount::peakBytes() - m_start; }
    qint64 grownKb() const { return grownBytes() / 1024; }

private:
    qint64 m_start;
};
