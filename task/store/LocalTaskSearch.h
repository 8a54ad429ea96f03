#pragma once
// Keyword search over the local task store: name, detail, show id, people and tag names, as the
// caller's field bits choose; one page of matching tasks with the total number of matches.

#include "task/store/TaskStoreRecords.h"

#include <QString>
#include <QVariantList>

class DBTask;

class LocalTaskSearch {
public:
    enum Field { Name = 1, Detail = 2, ShowId = 4, Manager = 8, Creator = 16, Tag = 32 };

    // Searches `store`; without one (closed) nothing is found.
    explicit LocalTaskSearch(DBTask* store);

    // The id queries of the chosen fields; "" where none is chosen. The keyword goes in as a bound
    // value: each statement takes it once per "?" (count them in `values`).
    void buildSql(int fields, const QString& keyword, QString& baseSql, QVariantList& baseValues,
                  QString& detailSql, QVariantList& detailValues, QString& tagSql,
                  QVariantList& tagValues) const;

    bool search(int fields, int status, const QString& keyword, int pageSize, int pageIndex,
                TaskSearchPage& page, int order);

    const QString tableBase = QStringLiteral("TBL_TASK_BASE");
    const QString tableDetail = QStringLiteral("TBL_TASK_DETAIL");
    const QString tableTag = QStringLiteral("TBL_TASK_TAG");
    const QString tableTagRel = QStringLiteral("TBL_TASK_TAG_REL");

private:
    DBTask* m_store;
};
