#include "workplace/WorkplaceLoginPages.h"

WorkplaceLoginPages::WorkplaceLoginPages() : LoginWebPages(WebViewDeps{}) { useWorkplace(nullptr); }

void WorkplaceLoginPages::useWorkplace(const WebViewDeps* workplaceViews) {
    setWebViews(workplaceViews ? *workplaceViews : WebViewDeps{nullptr, &m_dispatchers});
}
