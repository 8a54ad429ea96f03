/*
 * Holds the process-wide choice of picture download: the installed object, or a shared HTTP one
 * while none is installed.
 */
#include "im/chatview/PictureDownloads.h"

#include <utility>

#include "im/chatview/HttpPictureDownloads.h"

namespace {
PictureDownloads* g_installed = nullptr;
} // namespace

PictureDownloads& PictureDownloads::current() {
    static HttpPictureDownloads http;
    return g_installed ? *g_installed : http;
}

PictureDownloads* PictureDownloads::install(PictureDownloads* downloads) {
    // Returns the previous object so that the caller can put it back; null restores the HTTP one.
    return std::exchange(g_installed, downloads);
}
