#pragma once
// Installs itself as the page views' dispatcher maker for its lifetime and keeps a guard of each
// dispatcher it made (plain ones, which answer no request).

#include <QList>
#include <QPointer>

#include "web/PageRequestDispatcher.h"
#include "web/PageRequestDispatcherMaker.h"

class FakePageRequestDispatcherMaker : public PageRequestDispatcherMaker {
public:
    FakePageRequestDispatcherMaker() : m_previous(PageRequestDispatcherMaker::install(this)) {}
    ~FakePageRequestDispatcherMaker() override { PageRequestDispatcherMaker::install(m_previous); }
    FakePageRequestDispatcherMaker(const FakePageRequestDispatcherMaker&) = delete;
    FakePageRequestDispatcherMaker& operator=(const FakePageRequestDispatcherMaker&) = delete;

    PageRequestDispatcher* make(QObject* parent) override {
        auto* d = new PageRequestDispatcher(parent);
        made << d;
        return d;
    }

    QList<QPointer<PageRequestDispatcher>> made;

private:
    PageRequestDispatcherMaker* m_previous;
};
