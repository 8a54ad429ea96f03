#include "app/UrlOpener.h"

#include <QDesktopServices>

#include <utility>

namespace {
class SystemUrlOpener : public UrlOpener {
public:
    bool open(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

UrlOpener* g_installed = nullptr;
} // namespace

UrlOpener& UrlOpener::current() {
    static SystemUrlOpener system;
    return g_installed ? *g_installed : system;
}

UrlOpener* UrlOpener::install(UrlOpener* opener) { return std::exchange(g_installed, opener); }
