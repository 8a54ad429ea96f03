#include "tools/HeadImageCache.h"

#include <QFileInfo>

#include "app/CommonHelpers.h"
#include "app/UserPaths.h"

namespace HeadImageCache {

QString suffix(const QString& url) {
    const QString s = QFileInfo(url).suffix();
    if (s.isEmpty() || s.size() > 8)
        return QString();
    for (const QChar c : s)
        if (!(c.unicode() < 128 && c.isLetterOrNumber()))
            return QString();
    return s;
}

bool isUsableUrl(const QString& url) {
    return !url.isEmpty() && url.startsWith(QLatin1String("http")) && !suffix(url).isEmpty();
}

QString cacheName(const QString& url) {
    const QString s = suffix(url);
    return s.isEmpty() ? md5Hex(url) : md5Hex(url) + QLatin1Char('.') + s;
}

QString folder() { return currentUserDir() + QStringLiteral("personalimage/"); }

QString cachePath(const QString& url) { return folder() + cacheName(url); }

} // namespace HeadImageCache
