#pragma once
// The end of a store transaction and the value conversions shared by the source files of the
// organisation store.

#include <QDateTime>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include "storage/SqliteHelperV2.h"

namespace OrgSql {

// Commits when everything went well, else rolls back; the result is what was kept.
inline bool finish(const QString& conn, bool ok) {
    if (ok && SqliteHelperV2::commit(conn))
        return true;
    SqliteHelperV2::rollback(conn);
    return false;
}

// Milliseconds since the epoch, NULL for a null date-time.
inline QVariant msOf(const QDateTime& t) {
    return t.isValid() ? QVariant(t.toMSecsSinceEpoch()) : QVariant(QVariant::LongLong);
}

inline QDateTime dateOf(const QVariant& v) {
    return v.isNull() ? QDateTime() : QDateTime::fromMSecsSinceEpoch(v.toLongLong());
}

inline int flagOf(bool b) { return b ? 1 : 0; }

} // namespace OrgSql
