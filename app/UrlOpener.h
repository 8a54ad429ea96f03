#pragma once
// Hands an address or a local file to the system's handler. Tests install a recorder instead.
// What leaves for the desktop (its browser, its history, whatever it logs) carries none of the
// session's secrets: openUrl takes the session's query out and refuses an address that would
// still name the token or the password.

#include <QUrl>

#include <optional>

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // True when the handler took it.
    virtual bool open(const QUrl& url) = 0;

    // The installed opener, or the system's.
    static UrlOpener& current();
    // Installs `opener` (null: the system's) and hands back the one it replaces.
    static UrlOpener* install(UrlOpener* opener);
    // The address without its secrets handed to the current opener; false when refused.
    static bool openUrl(const QUrl& url);
    // A link a page or a message asks to follow: only a web or mail address goes to the desktop,
    // never a local program or file; false when refused.
    static bool openWebLink(const QString& href);
    // The address without the query items of a secret's name (token, password), without the
    // session's own query values (application key, company, platform, build) and, for a mail
    // address, without the items that attach a file; nothing when the token or the password
    // would still be in it, read fully decoded and in any case, or split over its items.
    static std::optional<QUrl> withoutSecrets(const QUrl& url);
};
