#pragma once
// Hands an address or a local file to the system's handler. Tests install a recorder instead.

#include <QUrl>

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // True when the handler took it.
    virtual bool open(const QUrl& url) = 0;

    // The installed opener, or the system's.
    static UrlOpener& current();
    // Installs `opener` (null: the system's) and hands back the one it replaces.
    static UrlOpener* install(UrlOpener* opener);
    static bool openUrl(const QUrl& url) { return current().open(url); }
};
