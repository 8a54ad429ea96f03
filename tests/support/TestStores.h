#pragma once
// The stores' manager for a test's lifetime, as the program's sign-in holds it for the program's:
// DBManager::instance() is this one while it lives (unless one made earlier is still alive).
// Hold one as a member of each test class that reaches the stores, declared first so that it
// outlives the test's other objects.

#include "storage/DBManager.h"

class TestStores {
public:
    // `damage` (may be null) hears of every store set aside while the manager lives.
    explicit TestStores(StoreDamageNotice* damage = nullptr) : m_manager(damage) {}
    TestStores(const TestStores&) = delete;
    TestStores& operator=(const TestStores&) = delete;

private:
    DBManager m_manager;
};
