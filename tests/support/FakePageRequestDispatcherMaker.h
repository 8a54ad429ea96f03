#pragma once
// The page views' dispatcher maker for tests: keeps a guard of each dispatcher it made (plain
// ones, which answer no request).

#include <QList>
#include <QPointer>

#include "web/PageRequestDispatcher.h"
#include "web/PageRequestDispatcherMaker.h"

class FakePageRequestDispatcherMaker : public PageRequestDispatcherMaker {
public:
    PageRequestDispatcher* make(QObject* parent) override {
        auto* d = new PageRequestDispatcher(parent);
        made << d;
        return d;
    }

    QList<QPointer<PageRequestDispatcher>> made;
};
