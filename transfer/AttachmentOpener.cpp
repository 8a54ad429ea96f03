/*
 * Holds the one process-wide opener as a plain pointer; it is never deleted here, so whoever
 * installs it keeps it alive.
 */
#include "transfer/AttachmentOpener.h"

#include <utility>

namespace {
AttachmentOpener* g_opener = nullptr;
} // namespace

AttachmentOpener* AttachmentOpener::current() { return g_opener; }

// Returns the previous opener, possibly null, so a caller can put it back later.
AttachmentOpener* AttachmentOpener::install(AttachmentOpener* opener) {
    return std::exchange(g_opener, opener);
}
