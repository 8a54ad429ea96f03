#pragma once
// Hands the heap's free pages back to the system a little after a burst of work has ended (the
// organisation loaded, a page loaded, a module chosen). glibc returns freed memory only from the
// top of its heaps; what a burst freed below a block still in use stays resident until trimmed.
// Any thread may ask; the trim runs once on the main thread, however many asked meanwhile.
// Nothing runs while nobody asks, so an idle client is never woken for it.

class CacheRelease;

namespace HeapTrim {
// From the first request of a burst to the trim; what the burst still frees meanwhile is in it.
constexpr int kDelayMs = 2000;

// `first`, if given, lets go of its caches just before the burst's trim (the one given last, when
// the requests of a burst give several).
void soon(CacheRelease* first = nullptr);
// For an owner of a release going while a trim may be pending: it is no longer asked.
void forget(CacheRelease* release);
// At once on the calling thread, every thread's heap, without the caches' release: for a worker
// whose large job has just freed what it held, before the main thread's next burst grows beside.
void now();
// Trims done in this process.
int trims();
} // namespace HeapTrim
