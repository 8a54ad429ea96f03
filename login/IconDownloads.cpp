#include "login/IconDownloads.h"

namespace {
IconDownloads* g_iconDownloads = nullptr;
} // namespace

IconDownloads* IconDownloads::instance() { return g_iconDownloads; }

IconDownloads* IconDownloads::install(IconDownloads* downloads) {
    IconDownloads* previous = g_iconDownloads;
    g_iconDownloads = downloads;
    return previous;
}
