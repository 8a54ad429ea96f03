#include "task/store/LocalTaskSearch.h"

#include "storage/DBManager.h"
#include "task/store/DBTask.h"

#include <QSet>
#include <QStringList>

LocalTaskSearch::LocalTaskSearch(DBTask* store) : m_store(store) {}

void LocalTaskSearch::buildSql(int fields, const QString& keyword, QString& baseSql, QVariantList& baseValues,
                               QString& detailSql, QVariantList& detailValues, QString& tagSql,
                               QVariantList& tagValues) const {
    // The keyword keeps LIKE's meaning of "%" and "_", but never becomes statement text.
    const QString like = QStringLiteral(" LIKE '%'||?||'%'");
    QStringList conditions;
    baseValues.clear();
    struct Column {
        int bit;
        const char* name;
    };
    static const Column columns[] = {
        {Name, "NAME"}, {ShowId, "SHOW_ID"}, {Manager, "MANAGER_NAME"}, {Creator, "CREATOR_NAME"}};
    for (const Column& f : columns) {
        if (fields & f.bit) {
            conditions << QLatin1String(f.name) + like;
            baseValues << keyword;
        }
    }
    baseSql = conditions.isEmpty()
                  ? QString()
                  : QStringLiteral("SELECT ID FROM ") + tableBase + QStringLiteral(" WHERE (") +
                        conditions.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    detailValues.clear();
    detailSql.clear();
    if (fields & Detail) {
        detailSql =
            QStringLiteral("SELECT TASK_ID FROM ") + tableDetail + QStringLiteral(" WHERE DETAIL") + like;
        detailValues << keyword;
    }
    tagValues.clear();
    tagSql.clear();
    if (fields & Tag) {
        tagSql = QStringLiteral("SELECT ") + tableTagRel + QStringLiteral(".TASK_ID FROM ") + tableTag +
                 QStringLiteral(" JOIN ") + tableTagRel + QStringLiteral(" ON ") + tableTag +
                 QStringLiteral(".ID=") + tableTagRel + QStringLiteral(".ID WHERE ") + tableTag +
                 QStringLiteral(".NAME") + like;
        tagValues << keyword;
    }
}

bool LocalTaskSearch::search(int fields, int status, const QString& keyword, int pageSize, int pageIndex,
                             TaskSearchPage& page, int order) {
    if (fields == 0 || keyword.isEmpty() || pageSize < 1 || pageIndex < 0)
        return false;
    DBTask* store = m_store ? m_store : DBManager::instance()->taskDb();
    if (!store)
        return false;
    QString sql[3];
    QVariantList values[3];
    buildSql(fields, keyword, sql[0], values[0], sql[1], values[1], sql[2], values[2]);
    QStringList ids;
    for (int i = 0; i < 3; ++i) {
        if (!sql[i].isEmpty())
            store->getTaskIdByCondition(sql[i], values[i], ids);
    }
    const QSet<QString> unique(ids.begin(), ids.end());
    return store->getSchTaskInfoByIds(unique, status, order, pageSize, pageSize * pageIndex, &page);
}
