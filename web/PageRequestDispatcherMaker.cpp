#include "web/PageRequestDispatcherMaker.h"

#include <utility>

#include "web/PageRequestDispatcher.h"

namespace {
PageRequestDispatcherMaker* g_maker = nullptr;
} // namespace

PageRequestDispatcher* PageRequestDispatcherMaker::makeDispatcher(PageRequestDispatcherMaker* maker,
                                                                  QObject* parent) {
    return maker ? maker->make(parent) : new PageRequestDispatcher(parent);
}

PageRequestDispatcherMaker* PageRequestDispatcherMaker::current() { return g_maker; }

PageRequestDispatcherMaker* PageRequestDispatcherMaker::install(PageRequestDispatcherMaker* maker) {
    return std::exchange(g_maker, maker);
}
