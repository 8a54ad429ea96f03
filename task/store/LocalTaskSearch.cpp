/*
 * Turns field bits and a keyword into SQL text with bound values. buildSql yields up to three
 * separate id queries; search does not call it, but joins its own conditions into one and hands
 * that to the store, which fills the page. In both, a condition and its value are appended in the
 * same step, because the placeholders are filled by position.
 */
#include "task/store/LocalTaskSearch.h"

#include "task/store/DBTask.h"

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
    // Fields 5 (Name and ShowId) give two conditions joined by OR and two copies of the keyword.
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
        // The join gives one row per matching tag: for the keyword "red", a task tagged "red" and
        // "dark red" comes back twice.
        tagSql = QStringLiteral("SELECT ") + tableTagRel + QStringLiteral(".TASK_ID FROM ") + tableTag +
                 QStringLiteral(" JOIN ") + tableTagRel + QStringLiteral(" ON ") + tableTag +
                 QStringLiteral(".ID=") + tableTagRel + QStringLiteral(".ID WHERE ") + tableTag +
                 QStringLiteral(".NAME") + like;
        tagValues << keyword;
    }
}

bool LocalTaskSearch::search(int fields, int status, const QString& keyword, int pageSize, int pageIndex,
                             TaskSearchPage& page, int order) {
    // An empty keyword would become LIKE '%%' and match every non-null text, so it is refused, as
    // is a page index that would make the offset negative.
    if (fields == 0 || keyword.isEmpty() || pageSize < 1 || pageIndex < 0)
        return false;
    DBTask* store = m_store;
    if (!store)
        return false;
    // One statement finds, counts and orders the matches: the id queries of buildSql become
    // subqueries of the page query, so no id list is handed from one statement to the next.
    const QString like = QStringLiteral(" LIKE '%'||?||'%'");
    QStringList conditions;
    QVariantList values;
    struct Column {
        int bit;
        const char* name;
    };
    // B is the task row and D its detail in the store's page query, so these prefixes must match
    // the aliases used there.
    static const Column columns[] = {{Name, "B.NAME"},
                                     {ShowId, "B.SHOW_ID"},
                                     {Manager, "B.MANAGER_NAME"},
                                     {Creator, "B.CREATOR_NAME"},
                                     {Detail, "D.DETAIL"}};
    for (const Column& f : columns) {
        if (fields & f.bit) {
            conditions << QLatin1String(f.name) + like;
            values << keyword;
        }
    }
    if (fields & Tag) {
        // The few matching tags first: joining every tag link to its tag cost a lookup per link.
        conditions << QStringLiteral("B.ID IN (SELECT TASK_ID FROM ") + tableTagRel +
                          QStringLiteral(" WHERE ID IN (SELECT ID FROM ") + tableTag +
                          QStringLiteral(" WHERE NAME") + like + QStringLiteral("))");
        values << keyword;
    }
    // Bits outside the enum, such as 64, pass the first test but choose no column; the store would
    // then get an empty condition.
    if (conditions.isEmpty())
        return false;
    // pageIndex counts from 0: with a page size of 20, index 2 skips 40 matches.
    return store->getSchTaskInfoByCondition(conditions.join(QStringLiteral(" OR ")), values, status, order,
                                            pageSize, pageSize * pageIndex, &page);
}
