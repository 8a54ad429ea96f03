#include "login/IconDownloads.h"

#include <utility>

namespace {
IconDownloads* g_iconDownloads = nullptr;
} // namespace

IconDownloads* IconDownloads::instance() { return g_iconDownloads; }

IconDownloads* IconDownloads::install(IconDownloads* downloads) {
    return std::exchange(g_iconDownloads, downloads);
}
