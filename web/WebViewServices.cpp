#include "web/WebViewServices.h"

namespace {
WebViewServices* g_services = nullptr;
} // namespace

WebViewServices* WebViewServices::current() { return g_services; }

WebViewServices* WebViewServices::install(WebViewServices* services) {
    WebViewServices* previous = g_services;
    g_services = services;
    return previous;
}
