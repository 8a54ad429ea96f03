/*
 * Measures addresses against the base addresses that getApiBaseUrl() gives at the time of the
 * call. isService() starts from text and compares the host as written, while isPage() starts from
 * a parsed QUrl and compares origin and path. Without a configured host both answer false.
 */
#include "web/ServiceAddress.h"

#include <QUrl>

#include "api/ApiUrls.h"

// "[::1]" becomes "::1"; a name is just put in lower case.
QString ServiceAddress::bareHost(const QString& host) {
    const QString h = host.toLower();
    return h.startsWith(QLatin1Char('[')) && h.endsWith(QLatin1Char(']')) ? h.mid(1, h.size() - 2) : h;
}

int ServiceAddress::portOf(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.port(scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1);
}

bool ServiceAddress::sameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && portOf(a) == portOf(b);
}

QString ServiceAddress::writtenHost(const QString& address) {
    const int start = address.indexOf(QLatin1String("//"));
    if (start < 0)
        return QString();
    int end = address.size();
    // The earliest of these characters ends the host. The backslash is among them because web
    // engines read it as a slash in http addresses.
    for (QChar stop : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#'), QLatin1Char('\\')}) {
        const int at = address.indexOf(stop, start + 2);
        if (at >= 0 && at < end)
            end = at;
    }
    QString authority = address.mid(start + 2, end - start - 2);
    authority = authority.mid(authority.lastIndexOf(QLatin1Char('@')) + 1);
    const int colon = authority.lastIndexOf(QLatin1Char(':'));
    // A colon before the closing bracket belongs to the IPv6 address: "[::1]:80" loses ":80",
    // while "[::1]" stays whole.
    if (colon >= 0 && colon > authority.lastIndexOf(QLatin1Char(']')))
        authority.truncate(colon);
    return bareHost(authority);
}

bool ServiceAddress::isService(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString host = writtenHost(address);
    // Either base address may match, and one without a host is skipped, so an empty setting
    // matches nothing.
    for (int kind : {0, 1}) {
        const QUrl base(getApiBaseUrl(kind));
        if (!base.host().isEmpty() && bareHost(base.host()) == host && base.scheme().toLower() == scheme &&
            portOf(base) == portOf(url))
            return true;
    }
    return false;
}

bool ServiceAddress::isPage(const QUrl& url, const QString& page) {
    const QUrl api(getApiBaseUrl(0), QUrl::TolerantMode);
    if (page.isEmpty() || !url.isValid() || api.host().isEmpty() || url.host().isEmpty() ||
        !url.userInfo().isEmpty() || !sameOrigin(url, api))
        return false;
    // The encoded forms are compared, so "/a%2Fb" is not "/a/b". The query takes no part.
    return QUrl(page).path(QUrl::FullyEncoded) == url.path(QUrl::FullyEncoded);
}
