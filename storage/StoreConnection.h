#pragma once
// The calling thread's connection of a store for one operation: opened on construction, handed
// back to the base when the operation ends. Declare it after the store's lock guard, so the
// connection is closed before the lock is released.

#include "storage/SqliteHelperV2.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class StoreConnection {
public:
    explicit StoreConnection(SqliteHelperV2* store) : m_store(store), m_name(store->open()) {}
    ~StoreConnection() { SqliteHelperV2::close(m_name); }
    StoreConnection(const StoreConnection&) = delete;
    StoreConnection& operator=(const StoreConnection&) = delete;

    bool ok() const { return !m_name.isEmpty(); }
    const QString& name() const { return m_name; }

    // Begins a transaction; false when the connection is missing or the transaction did not begin.
    bool begin() const { return ok() && SqliteHelperV2::transaction(m_name); }
    // Commits when the work went well, else (or when the commit fails) rolls back; the result is
    // whether the work was kept.
    bool finish(bool ok = true) const {
        if (ok && SqliteHelperV2::commit(m_name))
            return true;
        SqliteHelperV2::rollback(m_name);
        return false;
    }

    // Runs the statements in order with the same values, up to the first that fails.
    bool updateEach(const QStringList& sqls, const QVariantList& values = QVariantList()) const {
        for (const QString& sql : sqls) {
            if (!m_store->Update(m_name, sql, values))
                return false;
        }
        return true;
    }
    // Calls onRow for the statement's first row only and tells in `found` whether there was one;
    // false when the statement failed.
    bool firstRow(const QString& sql, const QVariantList& values,
                  const std::function<void(const QSqlQuery&)>& onRow, bool& found) const {
        found = false;
        return m_store->QueryRows(m_name, sql, values, [&](const QSqlQuery& q) {
            if (!found)
                onRow(q);
            found = true;
        });
    }

private:
    SqliteHelperV2* m_store;
    QString m_name;
};
