#pragma once
// What the three mail stores share: their texts and times as stored, and the running of their
// batch statements.

#include "app/FileLogger.h"
#include "storage/SqlBatchStatement.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

// Texts go in as '' and never as NULL.
inline QString storedText(const QString& s) { return s.isNull() ? QString(QLatin1String("")) : s; }

// A null time is stored as 0.
inline qint64 storedMsecs(const QDateTime& t) { return t.isValid() ? t.toMSecsSinceEpoch() : 0; }

// The end of a page's statement: by `column` oldest first (order 0) or newest first (1), unordered
// for any other order, then the page's limit and offset.
inline QString pageClause(const char* column, int order, int limit, int offset) {
    QString sql;
    if (order == 0)
        sql = QStringLiteral(" ORDER BY ") + QLatin1String(column);
    else if (order == 1)
        sql = QStringLiteral(" ORDER BY ") + QLatin1String(column) + QStringLiteral(" DESC");
    return sql + QStringLiteral(" LIMIT ") + QString::number(limit) + QStringLiteral(" OFFSET ") +
           QString::number(offset);
}

// Runs one statement of a batch; a failure is logged under the store's name.
inline bool runBatchStatement(SqlBatchStatement& s, const char* store) {
    if (s.exec())
        return true;
    qvLog(LogName::Sql)
        ->print(1, "[sqlite] %s error:%s sql:%s", store, s.errorText().toUtf8().constData(),
                s.sql().toUtf8().constData());
    return false;
}
