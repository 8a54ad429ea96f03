#include "web/WebViewServices.h"

#include <utility>

namespace {
WebViewServices* g_services = nullptr;
} // namespace

WebViewServices* WebViewServices::current() { return g_services; }

WebViewServices* WebViewServices::install(WebViewServices* services) {
    return std::exchange(g_services, services);
}
