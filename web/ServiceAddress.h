#pragma once
// Whether an address a page or a message hands over is one of the service's: http or https, the
// scheme and port of one of the service's hosts, no user information, and the host as the
// address writes it. QUrl reads "2130706433" or "0x7f.1" as 127.0.0.1 while the web engine keeps
// such a host as written, so a number read into a host never makes it the service's.

#include <QString>

class QUrl;

class ServiceAddress {
public:
    static bool isService(const QString& address);
    // The host between "//" and the path, without user information and port, in lower case and
    // without the brackets of an IPv6 address.
    static QString writtenHost(const QString& address);
    static QString bareHost(const QString& host);
    // The port an address reaches, the scheme's own when none is written (-1 for schemes other
    // than http and https); two addresses of one origin have scheme, host and this port alike.
    static int portOf(const QUrl& url);
    static bool sameOrigin(const QUrl& a, const QUrl& b);
    // The service's page `page` (an address of the endpoint table): the API host's origin, no
    // user information, and exactly the page's path as the request sends it. No other spelling
    // of the path is the page: a server that takes files from the path as sent would answer one
    // with an upload.
    static bool isPage(const QUrl& url, const QString& page);
};
