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
inline QString storedText(const QString& s)
{
    return s.isNull() ? QString(QLatin1String("")) : s;
}

// A null time is stored as 0.
inline qint64 storedMsecs(const QDateTime& t)
{
    return t.isValid() ? t.toMSecsSinceEpoch() : 0;
}

// Runs one statement of a batch; a failure is logged under the store's name.
inline bool runBatchStatement(SqlBatchStatement& s, const char* store)
{
    if (s.exec())
        return true;
    qvLog(LogName::Sql)->print(1, "[sqlite] %s error:%s sql:%s", store, s.errorText().toUtf8().constData(),
                               s.sql().toUtf8().constData());
    return false;
}
