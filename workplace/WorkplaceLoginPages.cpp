/*
 * Keeps one set of login pages with its own request bridge and, while a workplace lives, a second
 * set made with the workplace's views. Each window request picks the set at that moment, so a
 * switch affects only windows made afterwards.
 */
#include "workplace/WorkplaceLoginPages.h"

namespace {
WebViewDeps ownViews(PageRequestDispatcherMaker* dispatchers) {
    WebViewDeps views;
    views.dispatchers = dispatchers;
    return views;
}
} // namespace

// m_dispatchers must stay declared before m_ownPages, as members are built in that order and the
// pages are given its address.
WorkplaceLoginPages::WorkplaceLoginPages() : m_ownPages(ownViews(&m_dispatchers)) {}

WorkplaceLoginPages::~WorkplaceLoginPages() = default;

void WorkplaceLoginPages::useWorkplace(const WebViewDeps* workplaceViews) {
    m_workplacePages = workplaceViews ? std::make_unique<LoginWebPages>(*workplaceViews) : nullptr;
}

QWidget* WorkplaceLoginPages::makeRegistrationWindow(std::function<void(const QString& accountId)> closed) {
    return pages().makeRegistrationWindow(std::move(closed));
}

QWidget* WorkplaceLoginPages::makePasswordWindow(const QString& url,
                                                 std::function<void(const QString& accountId)> signIn) {
    return pages().makePasswordWindow(url, std::move(signIn));
}
