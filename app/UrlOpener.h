#pragma once
// Hands an address or a local file to the system's handler. Tests install a recorder.

#include <QUrl>

#include <functional>

struct UrlOpener {
    std::function<bool(const QUrl& url)> open;

    static UrlOpener& instance();
    void restoreDefaults();
    // Calls the installed handler; false when there is none.
    static bool openUrl(const QUrl& url);
};
