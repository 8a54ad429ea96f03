#pragma once
// Names of the cached head images in the user's "personalimage/" folder: the MD5 of the image
// URL, a dot and the URL's file suffix. A suffix counts only when it is 1 to 8 ASCII letters or
// digits, so a URL can never choose where in the folder, or outside it, its copy lands.

#include <QString>

namespace HeadImageCache {
// The URL's file suffix when it is acceptable, else empty.
QString suffix(const QString& url);
// Not empty, begins with "http" (case-sensitive) and has an acceptable suffix.
bool isUsableUrl(const QString& url);
// md5Hex(url) + "." + suffix, or md5Hex(url) alone when the suffix is not acceptable.
QString cacheName(const QString& url);
// The cache folder of the signed-in user, ending in "/".
QString folder();
// folder() + cacheName(url).
QString cachePath(const QString& url);
} // namespace HeadImageCache
