#include "transfer/AttachmentOpener.h"

namespace {
AttachmentOpener* g_opener = nullptr;
} // namespace

AttachmentOpener* AttachmentOpener::current() { return g_opener; }

AttachmentOpener* AttachmentOpener::install(AttachmentOpener* opener) {
    AttachmentOpener* previous = g_opener;
    g_opener = opener;
    return previous;
}
