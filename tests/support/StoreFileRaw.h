#pragma once
// Direct access to a store file past the store, to seed old files, plant faults and see what is
// really stored. One at a time per thread: it holds one named connection.

#include "storage/SqlCipherDriver.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

class StoreFileRaw {
public:
    explicit StoreFileRaw(const QString& path, const QString& password = QStringLiteral("pw")) {
        SqlCipherDriver::registerDriver();
        QSqlDatabase db = QSqlDatabase::addDatabase(QString::fromLatin1(SqlCipherDriver::kDriverName), kName);
        db.setDatabaseName(path);
        db.setPassword(password);
        m_ok = db.open();
    }
    ~StoreFileRaw() {
        QSqlDatabase::database(kName, false).close();
        QSqlDatabase::removeDatabase(kName);
    }
    bool ok() const { return m_ok; }
    // For statements the helpers below do not cover.
    QSqlDatabase db() const { return QSqlDatabase::database(kName, false); }
    bool run(const QString& sql, const QVariantList& values = QVariantList()) {
        QSqlQuery q(QSqlDatabase::database(kName, false));
        q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        return q.exec();
    }
    QVariant one(const QString& sql, const QVariantList& values = QVariantList()) {
        QSqlQuery q(QSqlDatabase::database(kName, false));
        q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        if (!q.exec() || !q.next())
            return QVariant();
        return q.value(0);
    }
    QStringList names(const QString& type) {
        QStringList out;
        QSqlQuery q(QSqlDatabase::database(kName, false));
        q.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type=? ORDER BY name"));
        q.addBindValue(type);
        if (q.exec())
            while (q.next())
                out << q.value(0).toString();
        return out;
    }

private:
    static constexpr const char* kName = "store_file_raw";
    bool m_ok = false;
};
