#pragma once
// A fresh organisation store in a temporary folder, opened through the real encrypted driver,
// and raw SQL access to it for fixtures and checks.

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

#include "org/DBOrg.h"

class OrgTestStore {
public:
    explicit OrgTestStore(int version = DBOrg::kSchemaVersion,
                          const QString& prefix = QStringLiteral("_org_test_"))
        : m_store(std::make_unique<DBOrg>(prefix, path(), password(), version)) {}

    // The key of the stores made from now on. A raw key ("x'" and 64 hex digits) skips the key
    // derivation, for a fuzz target that makes a store for every input.
    static QString& password() {
        static QString key = QStringLiteral("k3y");
        return key;
    }

    QString path() const { return m_dir.filePath(QStringLiteral("en_org.db")); }
    DBOrg& operator*() { return *m_store; }
    DBOrg* operator->() { return m_store.get(); }
    DBOrg* get() { return m_store.get(); }

    // Runs statements on the store's own connection; false at the first failure.
    bool exec(const QStringList& statements) {
        const QString conn = m_store->open();
        if (conn.isEmpty())
            return false;
        bool ok = true;
        for (const QString& s : statements)
            if (!(ok = m_store->Update(conn, s)))
                break;
        SqliteHelperV2::close(conn);
        return ok;
    }

    // Every row of a query as "a|b|c", NULL as "~".
    QStringList rows(const QString& sql) {
        QStringList out;
        const QString conn = m_store->open();
        if (conn.isEmpty())
            return {QStringLiteral("<no connection>")};
        if (QSqlQuery* q = m_store->Query(conn, sql, true)) {
            while (q->next()) {
                QStringList cells;
                for (int i = 0; i < q->record().count(); ++i)
                    cells << (q->value(i).isNull() ? QStringLiteral("~") : q->value(i).toString());
                out << cells.join(QLatin1Char('|'));
            }
            delete q;
        } else {
            out << QStringLiteral("<query failed>");
        }
        SqliteHelperV2::close(conn);
        return out;
    }

private:
    QTemporaryDir m_dir; // before the store, which is built on its path
    std::unique_ptr<DBOrg> m_store;
};
