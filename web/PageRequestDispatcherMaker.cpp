/*
 * Uses the given maker, or else makes a plain dispatcher owned by the parent; without a parent the
 * caller owns that one.
 */
#include "web/PageRequestDispatcherMaker.h"

#include "web/PageRequestDispatcher.h"

PageRequestDispatcher* PageRequestDispatcherMaker::makeDispatcher(PageRequestDispatcherMaker* maker,
                                                                  QObject* parent) {
    return maker ? maker->make(parent) : new PageRequestDispatcher(parent);
}
