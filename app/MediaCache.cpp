/*
 * Builds cache paths and file URLs as strings; both cache paths take their ending from
 * cacheFileSuffix.
 */
#include "app/MediaCache.h"

#include "app/CommonHelpers.h"
#include "app/UserPaths.h"

#include <QRegExp>

QString cacheFileSuffix(const QString& url) {
    static const QRegExp safe(QStringLiteral("[A-Za-z0-9]{1,8}"));
    const QString last = url.mid(url.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = last.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QString();
    const QString suffix = last.mid(dot + 1);
    // The whole suffix must match: "png?x=1" gives an empty one, not "png".
    return safe.exactMatch(suffix) ? suffix : QString();
}

QString imageCachePath(const QString& url) {
    return userImageDir() + md5Hex(url) + QLatin1Char('.') + cacheFileSuffix(url);
}

QString voiceCachePath(const QString& url) {
    return soundDir() + md5Hex(url) + QLatin1Char('.') + cacheFileSuffix(url);
}

QString localFileUrl(const QString& path) {
    QString p = path;
    while (p.startsWith(QLatin1Char('/')))
        p.remove(0, 1);
    return QStringLiteral("file:///") + p;
}
