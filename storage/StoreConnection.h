#pragma once
// The calling thread's connection of a store for one operation: opened on construction, handed
// back to the base when the operation ends. Declare it after the store's lock guard, so the
// connection is closed before the lock is released.

#include "storage/SqliteHelperV2.h"

#include <QString>

class StoreConnection {
public:
    explicit StoreConnection(SqliteHelperV2* store) : m_name(store->open()) {}
    ~StoreConnection() { SqliteHelperV2::close(m_name); }
    StoreConnection(const StoreConnection&) = delete;
    StoreConnection& operator=(const StoreConnection&) = delete;

    bool ok() const { return !m_name.isEmpty(); }
    const QString& name() const { return m_name; }

    // Begins a transaction; false when the connection is missing or the transaction did not begin.
    bool begin() const { return ok() && SqliteHelperV2::transaction(m_name); }
    // Commits when the work went well, else (or when the commit fails) rolls back; the result is
    // whether the work was kept.
    bool finish(bool ok = true) const
    {
        if (ok && SqliteHelperV2::commit(m_name))
            return true;
        SqliteHelperV2::rollback(m_name);
        return false;
    }

private:
    QString m_name;
};
