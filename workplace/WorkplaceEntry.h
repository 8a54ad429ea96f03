#pragma once
// The module's side of WorkplaceModule: the web library's login pages and the workplace.

#include "workplace/WorkplaceLoginPages.h"
#include "workplace/WorkplaceModule.h"

#include <memory>

class Workplace;

class WorkplaceEntry : public WorkplaceModule {
public:
    WorkplaceEntry();
    ~WorkplaceEntry() override;

    LoginWebWindows& loginPages() override { return m_loginPages; }
    void makeWorkplace(WorkplaceSignIn& signIn) override;
    void signedIn() override;
    void quit() override;
    void destroyWorkplace() override;

private:
    // Made before any workplace; while one lives its pages' views are given the workplace's.
    WorkplaceLoginPages m_loginPages;
    std::unique_ptr<Workplace> m_workplace;
};
