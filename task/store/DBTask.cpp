/*
 * Keeps tasks, comments, attachments, tags and likes in a local SQLite file, written from
 * version-stamped pages and read back as detail records and list pages. Store calls work through
 * an Operation, which holds the lock and the connection and undoes an uncommitted transaction when
 * it goes out of scope. Writers put the ids into a temporary table, delete the old rows, insert
 * the new ones and set the sync version, all in one transaction. The lock is not recursive, so a
 * method that holds an Operation must not call another one that opens its own.
 */
#include "task/store/DBTask.h"

#include "app/FileLogger.h"
#include "app/Pinyin.h"
#include "app/SessionValues.h"
#include "storage/DBManager.h"

#include <QAtomicPointer>
#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVector>

#include <initializer_list>
#include <limits>
#include <memory>
#include <unordered_map>

namespace {

// Table names cannot be bound as parameters, so these constants are spliced into the statement
// texts. They appear in the create, drop, insert and select statements alike.
const QString kSync = QStringLiteral("TBL_SYNC_VERSION");
const QString kBase = QStringLiteral("TBL_TASK_BASE");
const QString kDetail = QStringLiteral("TBL_TASK_DETAIL");
const QString kExtra = QStringLiteral("TBL_TASK_EXTRA");
const QString kState = QStringLiteral("TBL_TASK_STATE");
const QString kUser = QStringLiteral("TBL_TASK_USER");
const QString kComment = QStringLiteral("TBL_TASK_COMMENT");
const QString kFile = QStringLiteral("TBL_TASK_FILE");
const QString kTag = QStringLiteral("TBL_TASK_TAG");
const QString kTagRel = QStringLiteral("TBL_TASK_TAG_REL");
const QString kLiked = QStringLiteral("TBL_COMMENT_LIKED_USER");

// Temporary id tables of a connection: one per id list an operation needs at once.
const QString kIdsA = QStringLiteral("qv_task_ids_a");
// Loading a table empties it first, so a list that is still needed must not share its table.
// syncTaskCheck reads the server's ids from the first table again after the ids to delete have
// gone into this one.
const QString kIdsB = QStringLiteral("qv_task_ids_b");

// The two lists divide the seven words that taskStatusCode knows into four open and three closed
// ones. A status outside both, such as an empty text, appears in none of the lists that test the
// status.
const QString kOpenStatuses = QStringLiteral("'WAITING_AGREE','WAITING','RUNNING','POST_PONE'");
const QString kClosedStatuses = QStringLiteral("'FINISH_DELAY','FINISH','CANCEL'");

// Values of TYPE in the people table: insertTaskRows writes them, and detailBy uses them to sort
// the rows back into partners and followers.
constexpr int kPersonPartner = 2;
constexpr int kPersonFollower = 3;
constexpr int kLogPiece = 1024;

QString tableStatement(const QString& table, const QStringList& columns) {
    return QStringLiteral("CREATE TABLE ") + table + QLatin1Char('(') + columns.join(QLatin1Char(',')) +
           QLatin1Char(')');
}

QString indexStatement(const char* name, const QString& table, const char* columns) {
    return QStringLiteral("CREATE INDEX ") + QLatin1String(name) + QStringLiteral(" ON ") + table +
           QLatin1Char(' ') + QLatin1Char('(') + QLatin1String(columns) + QLatin1Char(')');
}

// The page lists filter on group type, status and deletion and sort by one of eight columns;
// with all of them in one index the count and the order of a list page never read the wide
// task rows, only the twenty that are shown.
QString listIndexStatement() {
    // The three filter columns lead and the task id for the join follows; the sort columns come
    // after them.
    return indexStatement("base_index_list", kBase,
                          "GROUP_TYPE,STATUS,IS_DELETE,ID,LAST_OPT_DATE,PRIORITY,STATUS_CODE,PLAN_END_DATE,"
                          "CREATOR_NAME_PINYIN,MANAGER_NAME_PINYIN,PLAN_START_DATE,SHOW_ID_CHAR,SHOW_ID_NUM");
}

// The role flags the list kinds test, next to the task id the lists join on.
QString rolesIndexStatement() {
    return indexStatement("extra_index_roles", kExtra,
                          "TASK_ID,IS_MANAGER,IS_CREATOR,IS_PARTNER,IS_FOLLOWER");
}

// The same index, for files whose tables may already carry it.
QString tolerantIndex(const QString& statement) {
    // The replacement goes by position and length, so the statement has to begin with exactly
    // "CREATE INDEX ", as indexStatement writes it.
    QString s = statement;
    return s.replace(0, int(qstrlen("CREATE INDEX ")), QStringLiteral("CREATE INDEX IF NOT EXISTS "));
}

// Dates are stored as UTC milliseconds. A null date becomes SQL NULL and not 0, so that readDate
// gives back a null date instead of the first moment of 1970.
QVariant dateValue(const QDateTime& d) {
    return d.isNull() ? QVariant(QVariant::LongLong) : QVariant(d.toMSecsSinceEpoch());
}

QVariant flag(bool b) { return b ? 1 : 0; }

// Qt binds a null QString as SQL NULL; stored texts are empty texts instead.
QString txt(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

// Only NULL means "no date" here. A stored 0 is read as an instant; for planned ends, where 0
// means none, readPlanEnd has to be used.
QDateTime readDate(const QVariant& v) {
    if (v.isNull() || !v.isValid())
        return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(v.toLongLong(), Qt::UTC).toLocalTime();
}

QDateTime utcDate(const QVariant& v) {
    if (v.isNull() || !v.isValid())
        return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(v.toLongLong(), Qt::UTC);
}

// A stored planned end of 0 means "none".
QDateTime readPlanEnd(const QVariant& v) {
    if (v.isNull() || !v.isValid() || v.toLongLong() == 0)
        return QDateTime();
    return readDate(v);
}

// NULL, an invalid variant and text that is no number all give 0. A caller that must tell "no row"
// from a stored 0 has to test isValid() before, as the version getters do.
int readInt(const QVariant& v) {
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n : 0;
}

qint64 readInt64(const QVariant& v) {
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? n : 0;
}

bool readFlag(const QVariant& v) { return readInt(v) != 0; }

// Stored reals (progress, life cycle) are cut toward zero.
int readPercent(const QVariant& v) { return int(v.toDouble()); }

// Two ids a and b give 'a','b', and an empty list gives an empty text. The result goes into log
// lines; statements get their id lists through loadIds.
QString quotedList(const QStringList& ids) {
    QStringList q;
    q.reserve(ids.size());
    for (const QString& id : ids)
        q << QLatin1Char('\'') + id + QLatin1Char('\'');
    return q.join(QLatin1Char(','));
}

FileLogger* infoLog() { return qvLog(LogName::Info); }

// Columns of a result row by name, looked up once per statement.
class Row {
public:
    // The column names are taken once, here, so a Row is made after its statement has run and then
    // serves all rows of the result. The query is held by reference and has to outlive the Row.
    explicit Row(const QSqlQuery& q) : m_q(q), m_rec(q.record()) {}
    QVariant operator()(const char* column) const {
        // The cache key is the address of the name, not its text. A literal in a loop keeps its
        // address, so from the second row on the index is found at once. A buffer refilled with
        // another name would get the column of the first one; names should therefore be literals.
        auto it = m_index.constFind(column);
        int i;
        if (it == m_index.constEnd()) {
            i = m_rec.indexOf(QLatin1String(column));
            m_index.insert(column, i);
        } else {
            i = it.value();
        }
        // A column that was not selected gives an invalid variant, which the read helpers turn
        // into 0, an empty text or a null date. A misspelt name thus shows up as an empty field
        // and not as an error.
        return i < 0 ? QVariant() : m_q.value(i);
    }
    bool has(const char* column) const { return m_rec.indexOf(QLatin1String(column)) >= 0; }

private:
    const QSqlQuery& m_q;
    QSqlRecord m_rec;
    mutable QHash<const char*, int> m_index;
};

// The task fields that the base, extra and state tables feed; the detail and list records
// share these names.
template <class T> void fillTask(const Row& r, T& t) {
    t.uuid = r("ID").toString();
    t.showId = r("SHOW_ID").toString();
    t.name = r("NAME").toString();
    t.summary = r("SUMMARY").toString();
    t.groupType = readInt(r("GROUP_TYPE"));
    // getTaskChildList does not select the company id; the field then keeps its default.
    if (r.has("COMP_ID"))
        t.compId = r("COMP_ID").toString();
    t.creatorId = r("CREATOR_ID").toString();
    t.creatorName = r("CREATOR_NAME").toString();
    t.managerId = r("MANAGER_ID").toString();
    t.managerName = r("MANAGER_NAME").toString();
    t.priority = readInt(r("PRIORITY"));
    t.parentUuid = r("PARENT_ID").toString();
    t.planStartDate = readDate(r("PLAN_START_DATE"));
    t.planEndDate = readPlanEnd(r("PLAN_END_DATE"));
    t.lifecycle = qint64(r("LIFE_CYCLE").toDouble());
    t.cronExpression = r("CRON_EXPR").toString();
    t.modifyFrom = r("MODIFY_FROM").toString();
    t.modifyTo = r("MODIFY_TO").toString();
    t.lockStatus = readInt(r("LOCK_STATUS"));
    t.lockerId = r("LOCKER_ID").toString();
    t.createDate = readDate(r("CREATE_DATE"));
    t.lastUpDate = readDate(r("UPDATE_DATE"));
    t.lastOptDate = readDate(r("LAST_OPT_DATE"));
    t.realStartDate = readDate(r("REL_START_DATE"));
    t.realEndDate = readDate(r("REL_END_DATE"));
    t.status = r("STATUS").toString();
    t.progressPercent = readPercent(r("PRG_PERCENT"));
    t.deleted = readFlag(r("IS_DELETE"));
    t.version = readInt(r("VERSION"));
    t.fileNum = readInt(r("FILE_NUM"));
    t.memberSize = readInt(r("MEMBER_NUM"));
    t.commentTimes = readInt(r("COMMENT_NUM"));
    // Both marks come from the state table, and only the first is tested: a statement that selects
    // one must select the other too, or newComment is read as false.
    if (r.has("IS_STATUS_NEW")) {
        t.newStatus = readFlag(r("IS_STATUS_NEW"));
        t.newComment = readFlag(r("IS_COMMENT_NEW"));
    }
    t.projectId = r("PROJECT_ID").toString();
    t.kpiId = r("KPI_ID").toString();
    t.crmId = r("CRM_ID").toString();
    t.liked = readFlag(r("LIKED"));
    t.likedNum = readInt(r("LIKED_NUM"));
}

// The fields the search rows and the period rows share.
template <class T> void fillSummary(const Row& r, T& t) {
    t.id = r("ID").toString();
    t.showId = r("SHOW_ID").toString();
    t.name = r("NAME").toString();
    t.groupType = readInt(r("GROUP_TYPE"));
    t.status = r("STATUS").toString();
    t.progressPercent = readPercent(r("PRG_PERCENT"));
    t.projectId = r("PROJECT_ID").toString();
    t.kpiId = r("KPI_ID").toString();
    t.crmId = r("CRM_ID").toString();
    t.liked = readFlag(r("LIKED"));
    t.likedNum = readInt(r("LIKED_NUM"));
}

// Files of tasks and files of comments share one table. COMMENT_ID is not copied into the record,
// so the query has to choose the kind, or the caller has to read that column itself as
// getCmmtByTaskId does.
TaskAttachInfo readAttachment(const Row& r) {
    TaskAttachInfo f;
    f.uuid = r("ID").toString();
    f.name = r("NAME").toString();
    f.expand = r("EXPAND").toString();
    f.size = readInt64(r("SIZE"));
    f.url = r("URL").toString();
    f.checkNum = r("CHECK_NUM").toString();
    f.otherName = r("OTH_NAME").toString();
    f.summary = r("SUMMARY").toString();
    f.creatorId = r("CREATOR").toString();
    f.deleted = readFlag(r("IS_DELETE"));
    f.createDate = readDate(r("CREATE_DATE"));
    f.lastUpDate = readDate(r("UPDATE_DATE"));
    f.version = readInt(r("VERSION"));
    return f;
}

// Likes and attachments lie in tables of their own and are added by the callers. attachNum is the
// count stored with the comment, which writeComments takes from the length of the attachment list.
template <class C> void fillComment(const Row& r, C& c) {
    c.uuid = r("ID").toString();
    c.subjectId = r("TASK_ID").toString();
    c.creatorId = r("CREATOR_ID").toString();
    c.creatorName = r("CREATOR_NAME").toString();
    c.name = r("NAME").toString();
    c.content = r("CONTENT").toString();
    c.createDate = readDate(r("CREATE_DATE"));
    c.lastUpDate = readDate(r("UPDATE_DATE"));
    c.deleted = readFlag(r("IS_DELETE"));
    c.version = readInt(r("VERSION"));
    c.attachNum = readInt(r("ATTACH_NUM"));
    c.summary = r("SUMMARY").toString();
    c.liked = readFlag(r("LIKED"));
    c.likedNum = readInt(r("LIKED_NUM"));
}

// Columns of the list rows: base and extra (and state where joined), never the pinyin,
// derived or role columns.
const char* const kListColumns =
    "B.ID,B.SHOW_ID,B.NAME,B.SUMMARY,B.GROUP_TYPE,B.COMP_ID,B.CREATOR_ID,B.CREATOR_NAME,B.MANAGER_ID,"
    "B.MANAGER_NAME,B.PRIORITY,B.PARENT_ID,B.PLAN_START_DATE,B.PLAN_END_DATE,B.LIFE_CYCLE,B.CRON_EXPR,"
    "B.MODIFY_FROM,B.MODIFY_TO,B.LOCK_STATUS,B.LOCKER_ID,B.CREATE_DATE,B.UPDATE_DATE,B.LAST_OPT_DATE,"
    "B.REL_START_DATE,B.REL_END_DATE,B.STATUS,B.PRG_PERCENT,B.IS_DELETE,B.VERSION,B.PROJECT_ID,B.KPI_ID,"
    "B.CRM_ID,B.LIKED,B.LIKED_NUM,E.FILE_NUM,E.MEMBER_NUM,E.COMMENT_NUM,E.IS_FOLLOWER";

} // namespace

// The frame of every store operation: the store's lock, the calling thread's connection, an
// optional transaction, the statements, and at the end close, unlock and the timing line.
class DBTask::Operation {
public:
    // The lock comes before the connection, and the destructor gives them back in the opposite
    // order. The three times let the log line tell waiting for the lock from opening the file. An
    // empty connection name means that opening failed, so callers test opened() before they run
    // anything.
    Operation(DBTask* store, const char* name, bool write) : m_store(store), m_name(name) {
        m_start = nowMs();
        if (write)
            store->m_lock.lockForWrite();
        else
            store->m_lock.lockForRead();
        m_afterLock = nowMs();
        m_conn = store->open();
        m_afterOpen = nowMs();
    }

    ~Operation() {
        // The statements have to go before the connection: SQLite cannot fully close a connection
        // that still has statements on it.
        m_queries.clear();
        if (!m_conn.isEmpty()) {
            // A plain return after begin() is enough to undo all that was written so far. The
            // writers rely on this and have no rollback of their own on their error paths.
            if (m_inTransaction)
                SqliteHelperV2::rollback(m_conn);
            SqliteHelperV2::close(m_conn);
        }
        // The lock is released before the log line is written, so other threads do not wait for
        // the log.
        m_store->m_lock.unlock();
        m_store->logLeave(m_name, m_start, m_afterLock, m_afterOpen);
    }

    bool opened() const { return !m_conn.isEmpty(); }
    const QString& conn() const { return m_conn; }

    bool begin() {
        // When the transaction cannot be started the flag stays false, and the destructor does not
        // try to roll back.
        m_inTransaction = SqliteHelperV2::transaction(m_conn);
        return m_inTransaction;
    }
    bool commit() {
        // This destroys the queries, so pointers obtained from run() are dead from here on.
        // Results have to be read out completely before the commit.
        m_queries.clear();
        // The flag is lowered before the attempt because a failed commit is rolled back right
        // here; the destructor must not do it a second time.
        m_inTransaction = false;
        if (SqliteHelperV2::commit(m_conn))
            return true;
        SqliteHelperV2::rollback(m_conn);
        return false;
    }

    // A statement prepared once per operation and run with these values; failures are logged
    // with the statement only, never its values. The values of a braced list stay on the stack:
    // a QVariantList would allocate every one of them, forty for each task row.
    QSqlQuery* run(const QString& sql, std::initializer_list<QVariant> values, bool forwardOnly = true) {
        return run(sql, values.begin(), values.end(), forwardOnly);
    }
    // There is one query per statement text and it belongs to the operation. Running the same text
    // again replaces its earlier result, so two results of one text cannot be walked side by side.
    // forwardOnly takes effect only when a text is prepared for the first time.
    QSqlQuery* run(const QString& sql, const QVariantList& values = QVariantList(), bool forwardOnly = true) {
        QSqlQuery* q = prepared(sql, forwardOnly);
        if (!q)
            return nullptr;
        for (int i = 0; i < values.size(); ++i)
            q->bindValue(i, values.at(i));
        return runPrepared(q, sql);
    }
    QSqlQuery* run(const QString& sql, const QVariant* begin, const QVariant* end, bool forwardOnly = true) {
        QSqlQuery* q = prepared(sql, forwardOnly);
        if (!q)
            return nullptr;
        for (int i = 0; begin + i != end; ++i)
            q->bindValue(i, begin[i]);
        return runPrepared(q, sql);
    }
    bool exec(const QString& sql, std::initializer_list<QVariant> values) {
        return run(sql, values.begin(), values.end()) != nullptr;
    }
    bool exec(const QString& sql, const QVariantList& values = QVariantList()) {
        return run(sql, values) != nullptr;
    }
    // The number of values comes from the array's type, so the forty values of a base row can
    // stand in a plain array without a count beside it.
    template <size_t N> bool exec(const QString& sql, const QVariant (&values)[N]) {
        return run(sql, values, values + N) != nullptr;
    }

    // The first column of the first row; invalid when the statement failed or found nothing.
    QVariant value(const QString& sql, std::initializer_list<QVariant> values) {
        return firstValue(run(sql, values.begin(), values.end()));
    }
    QVariant value(const QString& sql, const QVariantList& values = QVariantList()) {
        return firstValue(run(sql, values));
    }

    // Fills a temporary table of this connection with the ids, for IN/NOT IN (SELECT ID FROM …).
    bool loadIds(const QString& table, const QStringList& ids) {
        // A temporary table lives as long as its connection, so a second call in one operation
        // finds it already there. It is emptied before it is filled: the new ids replace the old
        // ones and are not added to them.
        if (!exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ") + table +
                  QStringLiteral("(ID VARCHAR)")) ||
            !exec(QStringLiteral("DELETE FROM temp.") + table))
            return false;
        // Many rows per statement: a search can hand over thousands of ids, and one statement
        // per id made the loading cost more than the query that uses them.
        constexpr int kRowsPerInsert = 500;
        const QString head = QStringLiteral("INSERT INTO temp.") + table + QStringLiteral(" VALUES");
        // 1200 ids make statements of 500, 500 and 200 rows; the first two share one prepared
        // query. An empty list skips the loop and leaves an empty table, with which IN matches no
        // row and NOT IN matches every row.
        for (int from = 0; from < ids.size(); from += kRowsPerInsert) {
            const int n = qMin(kRowsPerInsert, int(ids.size()) - from);
            QString insert = head;
            // A row adds at most four characters, ",(?)".
            insert.reserve(head.size() + n * 4);
            QVariantList values;
            values.reserve(n);
            for (int i = 0; i < n; ++i) {
                insert += i ? QStringLiteral(",(?)") : QStringLiteral("(?)");
                values << ids.at(from + i);
            }
            if (!exec(insert, values))
                return false;
        }
        return true;
    }

private:
    // Only statements that succeeded reach the slow log; failures go to the error log with their
    // text and give null.
    QSqlQuery* runPrepared(QSqlQuery* q, const QString& sql) {
        const qint64 start = nowMs();
        if (!q->exec()) {
            logError("Update", q->lastError(), sql);
            return nullptr;
        }
        m_store->logSlowSql("DBTask", sql, start);
        return q;
    }
    // There are three outcomes: an invalid variant when the statement failed or had no row, 0 when
    // the value is NULL, as MAX gives for an empty table, and otherwise the value itself. A caller
    // therefore needs isValid() alone and never meets a NULL.
    static QVariant firstValue(QSqlQuery* q) {
        if (!q || !q->next())
            return QVariant();
        const QVariant v = q->value(0);
        // The value has been copied out before this, since finish() gives up the result. It keeps
        // the query prepared for the next run while no longer leaving a read open.
        q->finish();
        return v.isNull() ? QVariant(0) : v;
    }

    QSqlQuery* prepared(const QString& sql, bool forwardOnly) {
        auto it = m_queries.find(sql);
        if (it != m_queries.end())
            return it->second.get();
        // The false asks for the connection as it is, without opening it. A query enters the map
        // only after it has been prepared, so a text that failed, perhaps because its temporary
        // table did not exist yet, is tried afresh on the next call.
        auto q = std::make_unique<QSqlQuery>(QSqlDatabase::database(m_conn, false));
        q->setForwardOnly(forwardOnly);
        if (!q->prepare(sql)) {
            logError("Update", q->lastError(), sql);
            return nullptr;
        }
        QSqlQuery* raw = q.get();
        m_queries.emplace(sql, std::move(q));
        return raw;
    }

    void logError(const char* function, const QSqlError& error, const QString& sql) {
        const QString where = QStringLiteral("dbName=%1,msg=%2").arg(m_store->dbName(), error.text());
        qvLog(LogName::Sql)
            ->print(1, "[sqlite] SqliteHelperV2 %s error:%s sql:%s", function, where.toUtf8().constData(),
                    sql.toUtf8().constData());
    }

    // The standard map needs a hash functor for QString; this one passes the work on to qHash.
    struct Hash {
        size_t operator()(const QString& s) const { return qHash(s); }
    };

    DBTask* m_store;
    // Kept as a bare pointer and read in the destructor, so the name has to outlive the operation.
    // The names that arrive here are string literals.
    const char* m_name;
    qint64 m_start = 0;
    qint64 m_afterLock = 0;
    qint64 m_afterOpen = 0;
    QString m_conn;
    bool m_inTransaction = false;
    // The pointers returned by run() stay valid while further statements are prepared, because the
    // queries live on the heap and only their owners move when the map grows.
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>, Hash> m_queries;
};

DBTask::DBTask(const QString& dbPath, const QString& password)
    : SqliteHelperV2(QStringLiteral("_task_db_"), dbPath, password, kSchemaVersion, nullptr),
      m_lock(QReadWriteLock::NonRecursive) {}

DBTask::~DBTask() = default;

// The order of the columns is part of the contract. The inserts name no columns and bind by
// position: 40 values for a task's base row, 14 for a comment, 15 for a file, 8 for a tag. A
// column added or moved here has to be added or moved at the same place in the matching insert.
QStringList DBTask::createTableStatements() {
    const QStringList base = {QStringLiteral("ID VARCHAR PRIMARY KEY"),
                              QStringLiteral("SHOW_ID VARCHAR"),
                              QStringLiteral("NAME NVARCHAR"),
                              QStringLiteral("NAME_PINYIN VARCHAR"),
                              QStringLiteral("SUMMARY NVARCHAR"),
                              QStringLiteral("GROUP_TYPE INTEGER"),
                              QStringLiteral("COMP_ID VARCHAR"),
                              QStringLiteral("PRIORITY INTEGER"),
                              QStringLiteral("PARENT_ID VARCHAR"),
                              QStringLiteral("PLAN_START_DATE INTEGER"),
                              QStringLiteral("PLAN_END_DATE INTEGER"),
                              QStringLiteral("LIFE_CYCLE INTEGER"),
                              QStringLiteral("CRON_EXPR VARCHAR"),
                              QStringLiteral("CREATOR_ID VARCHAR"),
                              QStringLiteral("CREATOR_NAME NVARCHAR"),
                              QStringLiteral("CREATOR_NAME_PINYIN VARCHAR"),
                              QStringLiteral("MANAGER_ID VARCHAR"),
                              QStringLiteral("MANAGER_NAME NVARCHAR"),
                              QStringLiteral("MANAGER_NAME_PINYIN VARCHAR"),
                              QStringLiteral("MODIFY_FROM VARCHAR"),
                              QStringLiteral("MODIFY_TO VARCHAR"),
                              QStringLiteral("LOCK_STATUS INTEGER"),
                              QStringLiteral("LOCKER_ID VARCHAR"),
                              QStringLiteral("CREATE_DATE\tINTEGER"),
                              QStringLiteral("UPDATE_DATE INTEGER"),
                              QStringLiteral("LAST_OPT_DATE INTEGER"),
                              QStringLiteral("REL_START_DATE INTEGER"),
                              QStringLiteral("REL_END_DATE INTEGER"),
                              QStringLiteral("STATUS VARCHAR"),
                              QStringLiteral("PRG_PERCENT REAL"),
                              QStringLiteral("STATUS_CODE INTEGER"),
                              QStringLiteral("IS_DELETE INTEGER"),
                              QStringLiteral("VERSION INTEGER"),
                              QStringLiteral("SHOW_ID_CHAR VARCHAR"),
                              QStringLiteral("SHOW_ID_NUM INTEGER"),
                              QStringLiteral("PROJECT_ID VARCHAR"),
                              QStringLiteral("KPI_ID VARCHAR"),
                              QStringLiteral("CRM_ID VARCHAR"),
                              QStringLiteral("LIKED INTEGER"),
                              QStringLiteral("LIKED_NUM INTEGER")};
    // The table holds a single row with one version for each of the three streams: tasks, comments
    // and deletions.
    const QStringList sync = {QStringLiteral("TASK_MAX_VERSION INTEGER"),
                              QStringLiteral("CMMT_MAX_VERSION INTEGER"),
                              QStringLiteral("DEL_MAX_VERSION INTEGER")};
    const QStringList detail = {QStringLiteral("TASK_ID VARCHAR PRIMARY KEY"),
                                QStringLiteral("DETAIL NVARCHAR")};
    const QStringList extra = {QStringLiteral("TASK_ID VARCHAR PRIMARY KEY"),
                               QStringLiteral("MEMBER_NUM INTEGER"),
                               QStringLiteral("FILE_NUM INTEGER"),
                               QStringLiteral("IS_CREATOR INTEGER"),
                               QStringLiteral("IS_MANAGER INTEGER"),
                               QStringLiteral("IS_PARTNER INTEGER"),
                               QStringLiteral("IS_FOLLOWER INTEGER"),
                               QStringLiteral("COMMENT_NUM INTEGER")};
    const QStringList state = {QStringLiteral("TASK_ID VARCHAR PRIMARY KEY"),
                               QStringLiteral("IS_STATUS_NEW INTEGER"),
                               QStringLiteral("STATUS_VERSION INTEGER"),
                               QStringLiteral("IS_COMMENT_NEW INTEGER"),
                               QStringLiteral("COMMENT_VERSION INTEGER"),
                               QStringLiteral("TASK_CREATE_OR_LAST_COMMENT_TIME INTEGER")};
    const QStringList user = {QStringLiteral("TASK_ID VARCHAR"), QStringLiteral("USER_ID VARCHAR"),
                              QStringLiteral("USER_NAME NVARCHAR"), QStringLiteral("TYPE INTEGER")};
    const QStringList comment = {
        QStringLiteral("ID VARCHAR PRIMARY KEY"), QStringLiteral("TASK_ID VARCHAR"),
        QStringLiteral("CREATOR_ID VARCHAR"),     QStringLiteral("CREATOR_NAME NVARCHAR"),
        QStringLiteral("NAME VARCHAR"),           QStringLiteral("CONTENT NVARCHAR"),
        QStringLiteral("CREATE_DATE INTEGER"),    QStringLiteral("UPDATE_DATE INTEGER"),
        QStringLiteral("IS_DELETE INTEGER"),      QStringLiteral("VERSION INTEGER"),
        QStringLiteral("ATTACH_NUM INTEGER"),     QStringLiteral("SUMMARY NVARCHAR"),
        QStringLiteral("LIKED INTEGER"),          QStringLiteral("LIKED_NUM INTEGER")};
    // The id is no primary key here. COMMENT_ID tells whose file a row is: NULL stands for a file
    // of the task itself, any other value for the comment it belongs to.
    const QStringList file = {QStringLiteral("ID VARCHAR"),          QStringLiteral("TASK_ID VARCHAR"),
                              QStringLiteral("COMMENT_ID VARCHAR"),  QStringLiteral("NAME NVARCHAR"),
                              QStringLiteral("EXPAND VARCHAR"),      QStringLiteral("SIZE INTEGER"),
                              QStringLiteral("URL NVARCHAR"),        QStringLiteral("CHECK_NUM VARCHAR"),
                              QStringLiteral("OTH_NAME NVARCHAR"),   QStringLiteral("SUMMARY NVARCHAR"),
                              QStringLiteral("CREATOR VARCHAR"),     QStringLiteral("IS_DELETE INTEGER"),
                              QStringLiteral("CREATE_DATE INTEGER"), QStringLiteral("UPDATE_DATE INTEGER"),
                              QStringLiteral("VERSION INTEGER")};
    const QStringList tag = {QStringLiteral("ID VARCHAR PRIMARY KEY"), QStringLiteral("NAME NVARCHAR"),
                             QStringLiteral("TYPE VARCHAR"),           QStringLiteral("CREATOR VARCHAR"),
                             QStringLiteral("CREATE_DATE\tINTEGER"),   QStringLiteral("UPDATE_DATE INTEGER"),
                             QStringLiteral("IS_DELETE INTEGER"),      QStringLiteral("VERSION INTEGER")};
    // Joins a tag's id to a task's id. A tag row can serve many tasks, which is why removing a
    // task deletes these pairs and leaves the tags alone.
    const QStringList tagRel = {QStringLiteral("ID VARCHAR"), QStringLiteral("TASK_ID VARCHAR")};
    // The task id is stored beside the comment id so that removeTasks can clear the likes by task,
    // without looking up the comments first.
    const QStringList liked = {QStringLiteral("USERID VARCHAR"),   QStringLiteral("COMMENTID VARCHAR"),
                               QStringLiteral("USERICO NVARCHAR"), QStringLiteral("NICKNAME NVARCHAR"),
                               QStringLiteral("SEX INTEGER"),      QStringLiteral("TASK_ID VARCHAR")};
    // An index needs its table, so each table stands before its indexes. The last statement seeds
    // the sync row with -1 for all three streams; the updates of the sync methods have no WHERE
    // and would change nothing if this row were absent.
    return {tableStatement(kSync, sync),
            tableStatement(kBase, base),
            indexStatement("base_index_group_status", kBase, "GROUP_TYPE,STATUS"),
            indexStatement("base_index_last_opt_date", kBase, "LAST_OPT_DATE"),
            listIndexStatement(),
            tableStatement(kDetail, detail),
            tableStatement(kExtra, extra),
            rolesIndexStatement(),
            tableStatement(kState, state),
            tableStatement(kUser, user),
            indexStatement("user_index_task_id", kUser, "TASK_ID"),
            tableStatement(kComment, comment),
            indexStatement("cmmt_index_task_id", kComment, "TASK_ID"),
            tableStatement(kFile, file),
            indexStatement("file_index_task_id", kFile, "TASK_ID"),
            indexStatement("file_index_comment_id", kFile, "COMMENT_ID"),
            tableStatement(kTag, tag),
            tableStatement(kTagRel, tagRel),
            tableStatement(kLiked, liked),
            QStringLiteral("INSERT INTO ") + kSync + QStringLiteral(" VALUES(-1,-1,-1)")};
}

// SQLite drops a table's indexes together with it, so no index needs a statement here.
QStringList DBTask::dropTableStatements() {
    QStringList drops;
    for (const QString& t :
         {kSync, kBase, kDetail, kExtra, kState, kUser, kComment, kFile, kTag, kTagRel, kLiked})
        drops << QStringLiteral("DROP TABLE ") + t;
    return drops;
}

// These are the same eight indexes that createTableStatements makes. Both lists have to be changed
// together, or new files and upgraded files end up with different indexes.
QStringList DBTask::indexStatements() {
    return {indexStatement("base_index_group_status", kBase, "GROUP_TYPE,STATUS"),
            indexStatement("base_index_last_opt_date", kBase, "LAST_OPT_DATE"),
            listIndexStatement(),
            rolesIndexStatement(),
            indexStatement("cmmt_index_task_id", kComment, "TASK_ID"),
            indexStatement("file_index_task_id", kFile, "TASK_ID"),
            indexStatement("file_index_comment_id", kFile, "COMMENT_ID"),
            indexStatement("user_index_task_id", kUser, "TASK_ID")};
}

void DBTask::createTables(QSqlDatabase& db) {
    QSqlQuery q(db);
    for (const QString& s : createTableStatements())
        q.exec(s);
}

// A failed statement here undoes the whole version step (the base counts them), so only the
// cases that may meet an existing index or a missing table are written tolerantly.
void DBTask::upgradeTables(QSqlDatabase& db, int oldVersion, int newVersion) {
    QSqlQuery q(db);
    // The step from 21 to the current schema adds indexes and keeps the rows. Every other step
    // drops the tables and creates them anew, so the stored tasks are gone and the sync versions
    // start at -1 again.
    if (oldVersion == 21 && newVersion == kSchemaVersion) {
        for (const QString& s : indexStatements())
            q.exec(tolerantIndex(s));
        return;
    }
    for (const QString& s : dropTableStatements())
        q.exec(QString(s).replace(QStringLiteral("DROP TABLE "), QStringLiteral("DROP TABLE IF EXISTS ")));
    for (const QString& s : createTableStatements())
        q.exec(s);
}

// Splits an id at its first run of digits so that the number can be sorted as a number: "AB12-7"
// gives "AB" and 12, and what follows the run is ignored. It fails for "123" (no prefix), "ABC"
// (no digits), a prefix of more than 63 bytes and a number too large for an int. On failure both
// outputs are left as they were.
bool DBTask::splitShowId(const QString& showId, QString& prefix, int& number) {
    // The search runs over UTF-8 bytes. The bytes of a multi-byte character lie outside '0' to
    // '9', so the cut cannot fall inside a character, but the length limit counts bytes and not
    // characters.
    const QByteArray u = showId.toUtf8();
    int i = 0;
    while (i < u.size() && !(u.at(i) >= '0' && u.at(i) <= '9'))
        ++i;
    if (i == 0 || i > 63 || i == u.size())
        return false;
    int j = i;
    while (j < u.size() && u.at(j) >= '0' && u.at(j) <= '9')
        ++j;
    bool ok = false;
    const int n = u.mid(i, j - i).toInt(&ok);
    if (!ok)
        return false;
    prefix = QString::fromUtf8(u.left(i));
    number = n;
    return true;
}

// Gives the status words an order for sorting: ascending, CANCEL with 10 comes first and
// WAITING_AGREE with 70 last, while an unknown word gets 0 and stands before them all.
// insertTaskRows stores the code with the task, so a changed number affects only rows written
// after the change.
int DBTask::taskStatusCode(const QString& status) {
    static const QHash<QString, int> codes = {
        {QStringLiteral("WAITING_AGREE"), 70}, {QStringLiteral("WAITING"), 60},
        {QStringLiteral("RUNNING"), 50},       {QStringLiteral("POST_PONE"), 40},
        {QStringLiteral("FINISH_DELAY"), 30},  {QStringLiteral("FINISH"), 20},
        {QStringLiteral("CANCEL"), 10}};
    return codes.value(status, 0);
}

// The columns carry no table name, so the same text fits the full table names of kindJoin and the
// aliases of getTaskMainList. That works as long as no two of the joined tables have a column of
// the same name among those tested here.
QString DBTask::listKindCondition(int kind) {
    const QString open = QStringLiteral("STATUS IN (") + kOpenStatuses + QLatin1Char(')');
    const QString notDeleted = QStringLiteral(" AND IS_DELETE=0");
    switch (kind) {
    case 0:
        return open + QStringLiteral(" AND GROUP_TYPE IN (0,1,3,4,5,6) AND IS_MANAGER=1") + notDeleted;
    case 1:
        return open + QStringLiteral(" AND GROUP_TYPE IN (0,1,3,5) AND IS_CREATOR=1 AND IS_MANAGER=0") +
               notDeleted;
    case 2:
        return open +
               QStringLiteral(
                   " AND GROUP_TYPE IN (0,1,3,5) AND IS_PARTNER=1 AND IS_CREATOR=0 AND IS_MANAGER=0") +
               notDeleted;
    // The closed tasks of the three roles come together in one list. For group types 4 and 6 only
    // the manager's role counts; having created such a task is not enough.
    case 3:
        return QStringLiteral("STATUS IN (") + kClosedStatuses + QLatin1Char(')') +
               QStringLiteral(
                   " AND ((GROUP_TYPE IN (0,1,3,5) AND (IS_CREATOR=1 OR IS_MANAGER=1 OR IS_PARTNER=1)) OR "
                   "(GROUP_TYPE IN (4,6) AND (IS_MANAGER=1)))") +
               notDeleted;
    // There is no test of the status, so a followed task stays in this list after it has been
    // closed.
    case 4:
        return QStringLiteral("GROUP_TYPE NOT IN (2,7) AND IS_FOLLOWER=1") + notDeleted;
    default:
        return QString();
    }
}

QString DBTask::listOrder(int sort) {
    // Even numbers sort upward and the odd number after each sorts the same key downward. The last
    // pair uses the two parts of the show id, which puts A9 before A10, where a comparison of the
    // whole texts would put A10 first.
    static const char* const orders[] = {"LAST_OPT_DATE",
                                         "LAST_OPT_DATE DESC",
                                         "PRIORITY",
                                         "PRIORITY DESC",
                                         "STATUS_CODE",
                                         "STATUS_CODE DESC",
                                         "PLAN_END_DATE",
                                         "PLAN_END_DATE DESC",
                                         "CREATOR_NAME_PINYIN",
                                         "CREATOR_NAME_PINYIN DESC",
                                         "MANAGER_NAME_PINYIN",
                                         "MANAGER_NAME_PINYIN DESC",
                                         "PLAN_START_DATE",
                                         "PLAN_START_DATE DESC",
                                         "SHOW_ID_CHAR,SHOW_ID_NUM",
                                         "SHOW_ID_CHAR DESC,SHOW_ID_NUM DESC"};
    // The conversion turns a negative number into a very large one, so one comparison catches both
    // ends. Anything outside 0 to 15 gives the most recently handled tasks first.
    const unsigned u = unsigned(sort);
    return QLatin1String(u < 16 ? orders[u] : "LAST_OPT_DATE DESC");
}

void DBTask::logLeave(const char* name, qint64 start, qint64 afterLock, qint64 afterOpen) {
    // Taken after the connection is closed and the lock released, so SqlTime covers the commit and
    // the closing as well as the statements.
    const qint64 end = nowMs();
    infoLog()->print(
        3,
        "[DB] DBTask function Leave: %s ---> lockTime : %lld --> openTime : %lld -->SqlTime : %lld "
        "-->totalTime : %lld",
        name, static_cast<long long>(afterLock - start), static_cast<long long>(afterOpen - afterLock),
        static_cast<long long>(end - afterOpen), static_cast<long long>(end - start));
}

// ---- versions, counters, read marks ----------------------------------------------------------

int DBTask::getTaskVersion() {
    Operation op(this, "getTaskVersion", false);
    if (!op.opened())
        return -1;
    // MAX returns a row even for an empty table, and firstValue makes its NULL a 0. The -1
    // therefore comes from the seeded row, from a file that could not be opened or from a
    // statement that failed.
    const QVariant v = op.value(QStringLiteral("SELECT MAX(TASK_MAX_VERSION) FROM ") + kSync);
    return v.isValid() ? readInt(v) : -1;
}

int DBTask::getCommentVersion() {
    Operation op(this, "getCommentVersion", false);
    if (!op.opened())
        return -1;
    const QVariant v = op.value(QStringLiteral("SELECT MAX(CMMT_MAX_VERSION) FROM ") + kSync);
    return v.isValid() ? readInt(v) : -1;
}

int DBTask::getDelVersion() {
    Operation op(this, "getDelVersion", false);
    if (!op.opened())
        return -1;
    const QVariant v = op.value(QStringLiteral("SELECT MAX(DEL_MAX_VERSION) FROM ") + kSync);
    return v.isValid() ? readInt(v) : -1;
}

bool DBTask::isNeedToDisplayNotice(const QString& taskId) {
    Operation op(this, "isNeedToDisplayNotice", false);
    if (!op.opened())
        return false;
    // Being only a partner does not count here. A task that is not stored has no row in the extra
    // table and gives false as well.
    QSqlQuery* q =
        op.run(QStringLiteral("SELECT TASK_ID FROM ") + kExtra +
                   QStringLiteral(" WHERE TASK_ID=? AND (IS_CREATOR=1 OR IS_MANAGER=1 OR IS_FOLLOWER=1)"),
               {taskId});
    return q && q->next();
}

namespace {
QString kindJoin() {
    // These are inner joins: a task without its extra or its state row falls out of every count
    // and list built on them.
    return kBase + QStringLiteral(" JOIN ") + kExtra + QStringLiteral(" ON ") + kBase +
           QStringLiteral(".ID=") + kExtra + QStringLiteral(".TASK_ID JOIN ") + kState +
           QStringLiteral(" ON ") + kBase + QStringLiteral(".ID=") + kState + QStringLiteral(".TASK_ID");
}
} // namespace

bool DBTask::getTaskNumOfCmmtNew(int kind, int& count) {
    count = 0;
    Operation op(this, "getTaskNumOfCmmtNew", false);
    if (!op.opened())
        return false;
    const QVariant v =
        op.value(QStringLiteral("SELECT COUNT(*) FROM ") + kindJoin() + QStringLiteral(" WHERE ") +
                 listKindCondition(kind) + QStringLiteral(" AND IS_STATUS_NEW=1"));
    // The count is of IS_STATUS_NEW, the mark that setAllTaskReaded and setTaskReaded clear. A
    // failed statement gives 0 and still returns true; false means that the file could not be
    // opened.
    count = v.isValid() ? readInt(v) : 0;
    return true;
}

bool DBTask::getTaskSimpleInfoByTaskId(const QString& taskId, TaskSimpleInfo& info) {
    if (taskId.isEmpty())
        return false;
    Operation op(this, "getTaskSimpleInfoByTaskId", false);
    if (!op.opened())
        return false;
    QSqlQuery* q = op.run(QStringLiteral("SELECT ID,SHOW_ID,NAME,GROUP_TYPE FROM ") + kBase +
                              QStringLiteral(" WHERE ID=?"),
                          {taskId});
    if (!q || !q->next())
        return false;
    info.id = q->value(0).toString();
    info.showId = q->value(1).toString();
    info.name = q->value(2).toString();
    info.groupType = readInt(q->value(3));
    return true;
}

bool DBTask::bTaskExistLocal(const QString& taskId) {
    if (taskId.isEmpty())
        return false;
    Operation op(this, "bTaskExistLocal", false);
    if (!op.opened())
        return false;
    QSqlQuery* q =
        op.run(QStringLiteral("SELECT ID FROM ") + kBase + QStringLiteral(" WHERE ID=?"), {taskId});
    return q && q->next();
}

bool DBTask::setAllTaskReaded(int kind) {
    Operation op(this, "setAllTaskReaded", true);
    if (!op.opened())
        return false;
    QStringList ids;
    if (QSqlQuery* q = op.run(QStringLiteral("SELECT ") + kBase + QStringLiteral(".ID FROM ") + kindJoin() +
                              QStringLiteral(" WHERE ") + listKindCondition(kind) +
                              QStringLiteral(" AND IS_STATUS_NEW=1"))) {
        while (q->next())
            ids << q->value(0).toString();
    }
    // Having nothing to clear gives false, so true tells the caller that at least one marked task
    // was found and the change was committed.
    if (ids.isEmpty())
        return false;
    // The ids and the update run in one transaction, so a failed id load changes nothing.
    if (!op.begin() || !op.loadIds(kIdsA, ids) ||
        !op.exec(QStringLiteral("UPDATE ") + kState +
                 QStringLiteral(" SET IS_STATUS_NEW=0 WHERE TASK_ID IN (SELECT ID FROM temp.") + kIdsA +
                 QLatin1Char(')')))
        return false;
    return op.commit();
}

int DBTask::getTaskTotalNum() {
    Operation op(this, "getTaskTotalNum", false);
    if (!op.opened())
        return 0;
    const QVariant v = op.value(QStringLiteral("SELECT COUNT(*) FROM ") + kBase);
    return v.isValid() ? readInt(v) : 0;
}

// Runs the caller's statement as it stands and takes its first column as the id. The ids are
// appended, so whatever the list held before stays, and the result is true only when at least one
// row came back.
bool DBTask::getTaskIdByCondition(const QString& query, const QVariantList& values, QStringList& ids) {
    if (query.isEmpty())
        return false;
    Operation op(this, "getTaskIdByCondition", false);
    if (!op.opened())
        return false;
    QSqlQuery* q = op.run(query, values);
    bool any = false;
    while (q && q->next()) {
        ids << q->value(0).toString();
        any = true;
    }
    return any;
}

// Makes the marks equal to the given list. With A and B marked and the list B, C, task C gets the
// mark, A loses it and B is untouched, so `changed` gains C and A. An empty list clears every
// mark, because NOT IN an empty table matches all rows.
bool DBTask::setTaskUnReaded(const QStringList& unreadIds, QStringList& changed) {
    Operation op(this, "setTaskUnReaded", true);
    if (!op.opened() || !op.begin())
        return false;
    if (!op.loadIds(kIdsA, unreadIds))
        return false;
    const QString inList = QStringLiteral("(SELECT ID FROM temp.") + kIdsA + QLatin1Char(')');
    QStringList flipped;
    auto collect = [&](const QString& sql) {
        QSqlQuery* q = op.run(sql);
        if (!q)
            return false;
        while (q->next())
            flipped << q->value(0).toString();
        return true;
    };
    // Each SELECT has the same condition as the UPDATE after it and has to run first: once the
    // marks are changed, the rows just flipped can no longer be told from those that had the value
    // before.
    if (!collect(QStringLiteral("SELECT TASK_ID FROM ") + kState + QStringLiteral(" WHERE TASK_ID IN ") +
                 inList + QStringLiteral(" AND IS_STATUS_NEW=0")) ||
        !op.exec(QStringLiteral("UPDATE ") + kState +
                 QStringLiteral(" SET IS_STATUS_NEW=1 WHERE TASK_ID IN ") + inList +
                 QStringLiteral(" AND IS_STATUS_NEW=0")) ||
        !collect(QStringLiteral("SELECT TASK_ID FROM ") + kState + QStringLiteral(" WHERE TASK_ID NOT IN ") +
                 inList + QStringLiteral(" AND IS_STATUS_NEW=1")) ||
        !op.exec(QStringLiteral("UPDATE ") + kState +
                 QStringLiteral(" SET IS_STATUS_NEW=0 WHERE TASK_ID NOT IN ") + inList +
                 QStringLiteral(" AND IS_STATUS_NEW=1")))
        return false;
    if (!op.commit())
        return false;
    // Reported only once the marks really changed.
    changed << flipped;
    return true;
}

bool DBTask::setTaskReaded(const QStringList& ids, QStringList& changed) {
    if (ids.isEmpty())
        return false;
    Operation op(this, "setTaskReaded", true);
    if (!op.opened() || !op.begin() || !op.loadIds(kIdsA, ids))
        return false;
    const QString inList = QStringLiteral("(SELECT ID FROM temp.") + kIdsA + QLatin1Char(')');
    // Unlike in setTaskUnReaded the list is replaced and not extended, and it is filled before the
    // commit. After a false result it may name tasks whose marks did not change, so the caller
    // should use it only on true.
    changed.clear();
    if (QSqlQuery* q =
            op.run(QStringLiteral("SELECT TASK_ID FROM ") + kState + QStringLiteral(" WHERE TASK_ID IN ") +
                   inList + QStringLiteral(" AND IS_STATUS_NEW=1"))) {
        while (q->next())
            changed << q->value(0).toString();
    } else {
        // If the marks cannot be read, all given ids count as changed, so the update below still
        // covers every one of them.
        changed = ids;
    }
    // No mark to clear is a success here: the transaction is closed and the list stays empty.
    if (changed.isEmpty())
        return op.commit();
    if (!op.loadIds(kIdsB, changed) ||
        !op.exec(QStringLiteral("UPDATE ") + kState +
                 QStringLiteral(" SET IS_STATUS_NEW=0 WHERE TASK_ID IN (SELECT ID FROM temp.") + kIdsB +
                 QLatin1Char(')')))
        return false;
    return op.commit();
}

bool DBTask::getTaskListInPeriod(const QDateTime&, const QDateTime&, int, QList<TaskBaseInfo>&) {
    return true;
}

// ---- comments ---------------------------------------------------------------------------------

QList<CmmtLikedUser> DBTask::getLikedUsersOfComment(const QString& connName, const QString& commentId) {
    // Works on a connection that its caller holds open and takes no lock, so it can be used in the
    // middle of an Operation; opening its own would take the store's lock a second time. A comment
    // without likes and a failed query both give an empty list.
    QList<CmmtLikedUser> users;
    if (connName.isEmpty())
        return users;
    QSqlQuery q(QSqlDatabase::database(connName, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT USERID,USERICO,SEX,NICKNAME FROM ") + kLiked +
              QStringLiteral(" WHERE COMMENTID=?"));
    q.addBindValue(commentId);
    if (!q.exec())
        return users;
    while (q.next()) {
        CmmtLikedUser u;
        u.uuid = q.value(0).toString();
        u.ico = q.value(1).toString();
        u.sex = readInt(q.value(2));
        u.nickName = q.value(3).toString();
        users << u;
    }
    return users;
}

bool DBTask::getCmmtByTaskId(const QString& taskId, int start, int limit, CommentPage& page) {
    if (taskId.isEmpty())
        return false;
    Operation op(this, "getCmmtByTaskId", false);
    // The counts and the rows are read in one transaction, so the comparison below and the page it
    // allows describe the same state of the file.
    if (!op.opened() || !op.begin())
        return false;
    const bool exists =
        op.value(QStringLiteral("SELECT COUNT(*) FROM ") + kBase + QStringLiteral(" WHERE ID=?"), {taskId})
            .toInt() > 0;
    const int expected = readInt(op.value(
        QStringLiteral("SELECT COMMENT_NUM FROM ") + kExtra + QStringLiteral(" WHERE TASK_ID=?"), {taskId}));
    const int stored = readInt(op.value(
        QStringLiteral("SELECT COUNT(*) FROM ") + kComment + QStringLiteral(" WHERE TASK_ID=?"), {taskId}));
    bool result = false;
    // A page is handed out only when the task is stored and the number of comments noted with it
    // matches the comments actually there. With 5 noted and 3 stored the result is false and the
    // page is not touched. A stored task with 0 and 0 gives true, also without touching the page.
    if (exists && expected == stored) {
        result = true;
        if (expected > 0) {
            page.total = expected;
            page.start = start;
            // The files of all the task's comments are read once and dealt out by comment id,
            // which saves a query for each comment of the page.
            QMultiHash<QString, TaskAttachInfo> files;
            if (QSqlQuery* f = op.run(QStringLiteral("SELECT * FROM ") + kFile +
                                          QStringLiteral(" WHERE TASK_ID=? AND COMMENT_ID IS NOT NULL"),
                                      {taskId})) {
                const Row r(*f);
                // QMultiHash::values lists the last inserted first, the order the page wants.
                while (f->next())
                    files.insert(r("COMMENT_ID").toString(), readAttachment(r));
            }
            if (QSqlQuery* c =
                    op.run(QStringLiteral("SELECT * FROM ") + kComment +
                               QStringLiteral(" WHERE TASK_ID=? ORDER BY CREATE_DATE DESC LIMIT ? OFFSET ?"),
                           {taskId, limit, start})) {
                const Row r(*c);
                while (c->next()) {
                    TaskCmmtInfo cm;
                    fillComment(r, cm);
                    cm.likedUsers = getLikedUsersOfComment(op.conn(), cm.uuid);
                    cm.attachments = files.values(cm.uuid);
                    page.comments << cm;
                }
            }
        }
    }
    op.commit();
    return result;
}

bool DBTask::getLastCmmtByTaskId(const QStringList& taskIds, QMap<QString, TaskLastCmmtInfo>& last) {
    if (taskIds.isEmpty())
        return false;
    Operation op(this, "getLastCmmtByTaskId", false);
    // The ids can be loaded under the read lock, since a temporary table belongs to this
    // connection alone and no other reader sees it.
    if (!op.opened() || !op.loadIds(kIdsA, taskIds))
        return false;
    // SQLite takes the bare columns of a MAX() aggregate from the row holding the maximum.
    QSqlQuery* q = op.run(QStringLiteral("SELECT *,MAX(CREATE_DATE) FROM ") + kComment +
                          QStringLiteral(" WHERE TASK_ID IN (SELECT ID FROM temp.") + kIdsA +
                          QStringLiteral(") GROUP BY TASK_ID"));
    if (!q)
        return false;
    // The rows are read out completely before the likes are fetched, so the walk over the comments
    // is finished when the next statements start.
    QList<TaskLastCmmtInfo> rows;
    const Row r(*q);
    while (q->next()) {
        TaskLastCmmtInfo c;
        fillComment(r, c);
        rows << c;
    }
    for (TaskLastCmmtInfo& c : rows) {
        c.likedUsers = getLikedUsersOfComment(op.conn(), c.uuid);
        // A task without a comment gets no entry, so the caller has to expect missing keys. An
        // entry already in the map under the same task id is replaced.
        last.insert(c.subjectId, c);
    }
    return true;
}

bool DBTask::addTaskComments(const QList<TaskCmmtInfo>& comments) {
    if (comments.isEmpty())
        return false;
    // The false leaves the comment version alone: comments stored one by one say nothing about how
    // far the stream has been read.
    return writeComments("addTaskComments", comments, false);
}

namespace {

// Whether the stream version in `column` is still `version`, read inside the page's transaction.
bool holdsVersion(DBTask::Operation& op, const char* column, int version) {
    const QVariant v =
        op.value(QStringLiteral("SELECT MAX(") + QLatin1String(column) + QStringLiteral(") FROM ") + kSync);
    // A version that cannot be read counts as a changed one; the log line then shows -1.
    if (v.isValid() && readInt(v) == version)
        return true;
    infoLog()->print(3, "[DB] DBTask %s is %d, the page was asked from %d: not stored", column,
                     v.isValid() ? readInt(v) : -1, version);
    return false;
}

} // namespace

bool DBTask::syncComment(const QHash<QString, TaskCmmtInfo>& comments, std::optional<int> askedFrom) {
    // An empty page stores nothing and also leaves the version where it was.
    if (comments.isEmpty())
        return false;
    return writeComments("syncComment", comments.values(), true, askedFrom);
}

bool DBTask::writeComments(const char* name, const QList<TaskCmmtInfo>& comments, bool syncVersion,
                           std::optional<int> askedFrom) {
    Operation op(this, name, true);
    if (!op.opened() || !op.begin())
        return false;
    // Guards against a page that was asked for before the version moved. If it was asked from 40
    // and the row now says 55, storing it could put older comments over newer ones and set the
    // version back. The return rolls the transaction back.
    if (askedFrom && !holdsVersion(op, "CMMT_MAX_VERSION", *askedFrom))
        return false;
    QStringList ids;
    for (const TaskCmmtInfo& c : comments)
        ids << c.uuid;
    const QString inList = QStringLiteral(" IN (SELECT ID FROM temp.") + kIdsA + QLatin1Char(')');
    // Replacing means deleting first. Files and likes have no unique key, so without these
    // deletions every new copy of a comment would add its files and likes once more. Comments do
    // have one: the same id twice in one list makes the insert fail and undoes the whole call.
    if (!op.loadIds(kIdsA, ids) ||
        !op.exec(QStringLiteral("DELETE FROM ") + kComment + QStringLiteral(" WHERE ID") + inList) ||
        !op.exec(QStringLiteral("DELETE FROM ") + kFile + QStringLiteral(" WHERE COMMENT_ID") + inList) ||
        !op.exec(QStringLiteral("DELETE FROM ") + kLiked + QStringLiteral(" WHERE COMMENTID") + inList))
        return false;
    const QString insComment =
        QStringLiteral("INSERT INTO ") + kComment + QStringLiteral(" VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    const QString insFile =
        QStringLiteral("INSERT INTO ") + kFile + QStringLiteral(" VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    const QString insLiked = QStringLiteral("INSERT INTO ") + kLiked + QStringLiteral(" VALUES(?,?,?,?,?,?)");
    // Versions 17, 21 and 19 give 21, whatever their order. With only negative versions it would
    // stay 0.
    int maxVersion = 0;
    for (const TaskCmmtInfo& c : comments) {
        maxVersion = qMax(maxVersion, c.version);
        if (!op.exec(insComment,
                     {txt(c.uuid), txt(c.subjectId), txt(c.creatorId), txt(c.creatorName), txt(c.name),
                      txt(c.content), dateValue(c.createDate), dateValue(c.lastUpDate), flag(c.deleted),
                      c.version, c.attachments.size(), txt(c.summary), flag(c.liked), c.likedNum}))
            return false;
        for (const TaskAttachInfo& f : c.attachments) {
            // A comment's file is stored with the task's id too, so that getCmmtByTaskId can read
            // all files of a task at once and removeTasks can find them. Its version is that of
            // the comment.
            if (!op.exec(insFile,
                         {txt(f.uuid), txt(c.subjectId), txt(c.uuid), txt(f.name), txt(f.expand), f.size,
                          txt(f.url), txt(f.checkNum), txt(f.otherName), txt(f.summary), txt(f.creatorId),
                          flag(f.deleted), dateValue(f.createDate), dateValue(f.lastUpDate), c.version}))
                return false;
        }
        for (const CmmtLikedUser& u : c.likedUsers) {
            if (!op.exec(insLiked,
                         {txt(u.uuid), txt(c.uuid), txt(u.ico), txt(u.nickName), u.sex, txt(c.subjectId)}))
                return false;
        }
    }
    // The version changes in the same transaction as the rows. After a failure both are as before,
    // so the same page can be asked for again.
    if (syncVersion &&
        !op.exec(QStringLiteral("UPDATE ") + kSync + QStringLiteral(" SET CMMT_MAX_VERSION=?"), {maxVersion}))
        return false;
    if (!op.commit())
        return false;
    infoLog()->print(3, "[DB] DBTask %s cmmtId: %s", name, quotedList(ids).toUtf8().constData());
    return true;
}

// ---- writing tasks ----------------------------------------------------------------------------

namespace {

// Inserts the row set of one task (base, detail, extra, state, people, own attachments, tags).
// `storedTags`, when given, holds the ids of the tags already stored (a page looks them up once
// for all its tasks), and gains every tag inserted here.
bool insertTaskRows(DBTask::Operation& op, const TaskDetailInfo& t, qint64 keptTime,
                    QSet<QString>* storedTags = nullptr) {
    // The four role flags are worked out here, for the user who is signed in while the task is
    // written. The lists test the stored flags later and do not compare user ids again.
    const QString me = getUserId();
    QString showChar;
    int showNum = 0;
    // An id that cannot be split is stored with an empty prefix and 0. Sorted upward by show id,
    // such tasks stand together ahead of the others, whose prefix is never empty.
    if (!DBTask::splitShowId(t.showId, showChar, showNum)) {
        showChar.clear();
        showNum = 0;
    }
    static const QString insBase =
        QStringLiteral("INSERT INTO ") + kBase +
        QStringLiteral(
            " VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    // The order is that of the base table's columns, since the insert binds by position. Only the
    // first ten characters of the name are turned into pinyin; names that agree so far get the
    // same sort key, and getTaskTreeList then compares the full name when it sorts by name.
    const QVariant base[] = {txt(t.uuid),
                             txt(t.showId),
                             txt(t.name),
                             txt(toPinyin(t.name.left(10))),
                             txt(t.summary),
                             t.groupType,
                             txt(t.compId),
                             t.priority,
                             txt(t.parentUuid),
                             dateValue(t.planStartDate),
                             dateValue(t.planEndDate),
                             t.lifecycle,
                             txt(t.cronExpression),
                             txt(t.creatorId),
                             txt(t.creatorName),
                             txt(toPinyin(t.creatorName)),
                             txt(t.managerId),
                             txt(t.managerName),
                             txt(toPinyin(t.managerName)),
                             txt(t.modifyFrom),
                             txt(t.modifyTo),
                             t.lockStatus,
                             txt(t.lockerId),
                             dateValue(t.createDate),
                             dateValue(t.lastUpDate),
                             dateValue(t.lastOptDate),
                             dateValue(t.realStartDate),
                             dateValue(t.realEndDate),
                             txt(t.status),
                             t.progressPercent,
                             DBTask::taskStatusCode(t.status),
                             flag(t.deleted),
                             t.version,
                             txt(showChar),
                             showNum,
                             txt(t.projectId),
                             txt(t.kpiId),
                             txt(t.crmId),
                             flag(t.liked),
                             t.likedNum};
    // Built once: every row of a page runs them again.
    static const QString insDetail =
        QStringLiteral("INSERT INTO ") + kDetail + QStringLiteral(" VALUES(?,?)");
    static const QString insExtra =
        QStringLiteral("INSERT INTO ") + kExtra + QStringLiteral(" VALUES(?,?,?,?,?,?,?,?)");
    static const QString insState =
        QStringLiteral("INSERT INTO ") + kState + QStringLiteral(" VALUES(?,?,?,?,?,?)");
    static const QString insUser =
        QStringLiteral("INSERT INTO ") + kUser + QStringLiteral(" VALUES(?,?,?,?)");
    static const QString insFile =
        QStringLiteral("INSERT INTO ") + kFile + QStringLiteral(" VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    static const QString selTag = QStringLiteral("SELECT ID FROM ") + kTag + QStringLiteral(" WHERE ID=?");
    static const QString insTag =
        QStringLiteral("INSERT INTO ") + kTag + QStringLiteral(" VALUES(?,?,?,?,?,?,?,?)");
    static const QString insTagRel =
        QStringLiteral("INSERT INTO ") + kTagRel + QStringLiteral(" VALUES(?,?)");
    // MEMBER_NUM is the number of partners plus 2, so three partners give 5; followers are not
    // counted. The marks in the state row come from the record, while keptTime is the value the
    // caller saved from the old row or, for a new task, its creation time.
    if (!op.exec(insBase, base) || !op.exec(insDetail, {txt(t.uuid), txt(t.detail)}) ||
        !op.exec(insExtra, {t.uuid, t.partners.size() + 2, t.attachments.size(), flag(t.creatorId == me),
                            flag(t.managerId == me), flag(t.partners.contains(me)),
                            flag(t.followers.contains(me)), t.commentTimes}) ||
        !op.exec(insState, {t.uuid, flag(t.newStatus), t.version, flag(t.newComment), t.version, keptTime}))
        return false;
    for (auto it = t.partners.constBegin(); it != t.partners.constEnd(); ++it) {
        if (!op.exec(insUser, {txt(t.uuid), txt(it.key()), txt(it.value()), kPersonPartner}))
            return false;
    }
    for (auto it = t.followers.constBegin(); it != t.followers.constEnd(); ++it) {
        if (!op.exec(insUser, {txt(t.uuid), txt(it.key()), txt(it.value()), kPersonFollower}))
            return false;
    }
    // COMMENT_ID is bound as a null string on purpose. deleteTaskRows and detailBy find a task's
    // own files by IS NULL, so an empty text would hide the file from both of them.
    for (const TaskAttachInfo& f : t.attachments) {
        if (!op.exec(insFile,
                     {txt(f.uuid), txt(t.uuid), QVariant(QVariant::String), txt(f.name), txt(f.expand),
                      f.size, txt(f.url), txt(f.checkNum), txt(f.otherName), txt(f.summary), txt(f.creatorId),
                      flag(f.deleted), dateValue(f.createDate), dateValue(f.lastUpDate), t.version}))
            return false;
    }
    for (const TaskTagInfo& tag : t.tags) {
        bool stored;
        if (storedTags) {
            stored = storedTags->contains(tag.uuid);
        } else {
            QSqlQuery* q = op.run(selTag, {tag.uuid});
            if (!q)
                return false;
            stored = q->next();
            q->finish();
        }
        // A tag that is already stored keeps its row as it is, and only the pair with this task is
        // added.
        if (!stored) {
            if (!op.exec(insTag, {txt(tag.uuid), txt(tag.name), txt(tag.type), txt(tag.creatorId),
                                  dateValue(tag.createDate), dateValue(tag.lastUpDate), flag(tag.deleted),
                                  t.version}))
                return false;
            // Entered at once because the next task of the page may carry the same tag; a second
            // insert would break the primary key and undo the whole page.
            if (storedTags)
                storedTags->insert(tag.uuid);
        }
        if (!op.exec(insTagRel, {txt(tag.uuid), txt(t.uuid)}))
            return false;
    }
    return true;
}

// Deletes the row sets of the tasks listed in the temporary table (comments stay).
bool deleteTaskRows(DBTask::Operation& op, const QString& idTable) {
    const QString in = QStringLiteral(" IN (SELECT ID FROM temp.") + idTable + QLatin1Char(')');
    // Used when a task is about to be written again. Its comments come in a stream of their own
    // and must survive that, so the files are limited to those without a comment id. Tag rows stay
    // as well, since other tasks may use them.
    return op.exec(QStringLiteral("DELETE FROM ") + kBase + QStringLiteral(" WHERE ID") + in) &&
           op.exec(QStringLiteral("DELETE FROM ") + kDetail + QStringLiteral(" WHERE TASK_ID") + in) &&
           op.exec(QStringLiteral("DELETE FROM ") + kExtra + QStringLiteral(" WHERE TASK_ID") + in) &&
           op.exec(QStringLiteral("DELETE FROM ") + kState + QStringLiteral(" WHERE TASK_ID") + in) &&
           op.exec(QStringLiteral("DELETE FROM ") + kUser + QStringLiteral(" WHERE TASK_ID") + in) &&
           op.exec(QStringLiteral("DELETE FROM ") + kFile + QStringLiteral(" WHERE TASK_ID") + in +
                   QStringLiteral(" AND COMMENT_ID IS NULL")) &&
           op.exec(QStringLiteral("DELETE FROM ") + kTagRel + QStringLiteral(" WHERE TASK_ID") + in);
}

// Removes the tasks listed in the temporary table with everything stored under them.
bool removeTasks(DBTask::Operation& op, const QString& idTable) {
    const QString in = QStringLiteral(" IN (SELECT ID FROM temp.") + idTable + QLatin1Char(')');
    if (!op.exec(QStringLiteral("DELETE FROM ") + kBase + QStringLiteral(" WHERE ID") + in))
        return false;
    // The base table has its key in ID and these eight in TASK_ID, which is why it is handled
    // apart. Here the files go without regard to COMMENT_ID, because the comments are deleted too.
    for (const QString& t : {kDetail, kExtra, kState, kUser, kComment, kLiked, kFile, kTagRel}) {
        if (!op.exec(QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE TASK_ID") + in))
            return false;
    }
    return true;
}

// Long id lists are cut into several log lines: 2500 characters make pieces of 1024, 1024 and 452,
// and a cut may fall inside an id. The body runs before the test, so an empty list still prints
// one line.
void logPieces(const char* format, const QStringList& ids) {
    const QString all = quotedList(ids);
    int pos = 0;
    do {
        infoLog()->print(3, format, all.mid(pos, kLogPiece).toUtf8().constData());
        pos += kLogPiece;
    } while (pos < all.size());
}

} // namespace

bool DBTask::addOrUpdateTask(const TaskDetailInfo& task) {
    Operation op(this, "addOrUpdateTask", true);
    if (!op.opened() || !op.begin())
        return false;
    const QVariant stored =
        op.value(QStringLiteral("SELECT VERSION FROM ") + kBase + QStringLiteral(" WHERE ID=?"), {task.uuid});
    // A task that is not stored counts as -1, so any version from 0 up is written. A record that
    // is equal or older is skipped: with version 5 stored, another 5 changes nothing, and the
    // method still returns true.
    const int storedVersion = stored.isValid() ? readInt(stored) : -1;
    if (storedVersion < task.version) {
        // The time has to be read before deleteTaskRows removes the state row that holds it. A
        // task without such a row starts with its creation time.
        qint64 kept = task.createDate.toMSecsSinceEpoch();
        const QVariant keptStored = op.value(QStringLiteral("SELECT TASK_CREATE_OR_LAST_COMMENT_TIME FROM ") +
                                                 kState + QStringLiteral(" WHERE TASK_ID=?"),
                                             {task.uuid});
        if (keptStored.isValid())
            kept = readInt64(keptStored);
        if (!op.loadIds(kIdsA, {task.uuid}) || !deleteTaskRows(op, kIdsA) || !insertTaskRows(op, task, kept))
            return false;
    }
    if (!op.commit())
        return false;
    infoLog()->print(3, "[DB] DBTask addOrUpdateTask taskId: %s", task.uuid.toUtf8().constData());
    return true;
}

bool DBTask::syncTask(const QHash<QString, TaskDetailInfo>& tasks, QStringList* newTaskIds, bool skipNewIds,
                      std::optional<int> askedFrom) {
    const QList<TaskDetailInfo> records = tasks.values();
    if (records.isEmpty())
        return false;
    Operation op(this, "syncTask", true);
    if (!op.opened() || !op.begin())
        return false;
    if (askedFrom && !holdsVersion(op, "TASK_MAX_VERSION", *askedFrom))
        return false;
    QStringList ids;
    for (const TaskDetailInfo& t : records)
        ids << t.uuid;
    if (!op.loadIds(kIdsA, ids))
        return false;
    // Saved before the state rows are deleted. The map serves twice: it carries the times over to
    // the new rows, and an id missing from it is a task that was not stored before.
    QHash<QString, qint64> kept;
    QSqlQuery* q =
        op.run(QStringLiteral("SELECT TASK_ID,TASK_CREATE_OR_LAST_COMMENT_TIME FROM ") + kState +
               QStringLiteral(" WHERE TASK_ID IN (SELECT ID FROM temp.") + kIdsA + QLatin1Char(')'));
    if (!q)
        return false;
    while (q->next())
        kept.insert(q->value(0).toString(), readInt64(q->value(1)));
    // Unlike addOrUpdateTask this compares no versions for a single task: what the page brings
    // replaces what is stored. The only guard is askedFrom, for the page as a whole and only when
    // it is given.
    if (!deleteTaskRows(op, kIdsA))
        return false;
    // Which of the page's tags are stored already, in one query for the whole page.
    QSet<QString> storedTags;
    {
        // Tasks of one page often share tags, so each tag id is gathered only once. A page without
        // tags skips the query and starts with an empty set.
        QSet<QString> seen;
        QStringList tagIds;
        for (const TaskDetailInfo& t : records)
            for (const TaskTagInfo& tag : t.tags)
                if (!seen.contains(tag.uuid)) {
                    seen.insert(tag.uuid);
                    tagIds << tag.uuid;
                }
        if (!tagIds.isEmpty()) {
            if (!op.loadIds(kIdsB, tagIds))
                return false;
            QSqlQuery* tags =
                op.run(QStringLiteral("SELECT ID FROM ") + kTag +
                       QStringLiteral(" WHERE ID IN (SELECT ID FROM temp.") + kIdsB + QLatin1Char(')'));
            if (!tags)
                return false;
            while (tags->next())
                storedTags.insert(tags->value(0).toString());
        }
    }
    int maxVersion = 0;
    QStringList fresh;
    for (const TaskDetailInfo& t : records) {
        maxVersion = qMax(maxVersion, t.version);
        // A known task keeps its time, even when the page carries another creation date. A new one
        // starts with its creation date, and its id is reported unless skipNewIds is set.
        auto it = kept.constFind(t.uuid);
        qint64 time;
        if (it != kept.constEnd()) {
            time = it.value();
        } else {
            time = t.createDate.toMSecsSinceEpoch();
            if (!skipNewIds)
                fresh << t.uuid;
        }
        if (!insertTaskRows(op, t, time, &storedTags))
            return false;
    }
    // The highest version of the page replaces the stored one without a comparison, so versions 12
    // and 15 leave 15. It is part of the same transaction as the rows: either both are stored or
    // neither is.
    if (!op.exec(QStringLiteral("UPDATE ") + kSync + QStringLiteral(" SET TASK_MAX_VERSION=?"),
                 {maxVersion}) ||
        !op.commit())
        return false;
    // Only ids of a committed page are handed on, so a failed page fetches no comments.
    if (newTaskIds)
        *newTaskIds << fresh;
    infoLog()->print(3, "[DB] DBTask syncTask taskId: %s", quotedList(ids).toUtf8().constData());
    return true;
}

bool DBTask::syncTaskDel(const QList<DeletedTaskRecord>& deletedTasks, QStringList* deletedIds) {
    if (deletedTasks.isEmpty())
        return false;
    Operation op(this, "syncTaskDel", true);
    if (!op.opened() || !op.begin())
        return false;
    // Two different versions are in play: `version` numbers the stream of deletions and ends up in
    // DEL_MAX_VERSION, while `optVersion` is compared with the version of the stored task.
    int maxDelVersion = 0;
    QStringList candidates;
    for (const DeletedTaskRecord& d : deletedTasks) {
        maxDelVersion = qMax(maxDelVersion, d.version);
        if (!candidates.contains(d.taskId))
            candidates << d.taskId;
    }
    if (!op.loadIds(kIdsA, candidates))
        return false;
    QHash<QString, int> stored;
    QSqlQuery* q = op.run(QStringLiteral("SELECT ID,VERSION FROM ") + kBase +
                          QStringLiteral(" WHERE ID IN (SELECT ID FROM temp.") + kIdsA + QLatin1Char(')'));
    if (!q)
        return false;
    while (q->next())
        stored.insert(q->value(0).toString(), readInt(q->value(1)));
    QStringList remove;
    for (const DeletedTaskRecord& d : deletedTasks) {
        auto it = stored.constFind(d.taskId);
        // A task goes only if its stored version is not newer than the deletion. A deletion with
        // optVersion 8 removes a task stored with 7 or 8 but leaves one with 9. Tasks that are not
        // stored are passed over, and a task named twice is listed once.
        if (it != stored.constEnd() && it.value() <= d.optVersion && !remove.contains(d.taskId))
            remove << d.taskId;
    }
    // When nothing is left to remove, the empty id table makes the deletions match no rows, and
    // the version is still moved on so that these records count as handled.
    if (!op.loadIds(kIdsB, remove) || !removeTasks(op, kIdsB) ||
        !op.exec(QStringLiteral("UPDATE ") + kSync + QStringLiteral(" SET DEL_MAX_VERSION=?"),
                 {maxDelVersion}) ||
        !op.commit())
        return false;
    if (deletedIds)
        *deletedIds << remove;
    infoLog()->print(3, "[DB] DBTask syncTaskDel taskId: %s", quotedList(remove).toUtf8().constData());
    return true;
}

bool DBTask::syncTaskCheck(const QStringList& serverTaskIds, int checkVersion, QStringList* idsToDelete,
                           QStringList* idsToFetch) {
    // An empty list has to stop here: NOT IN an empty table matches every task, and the whole
    // store would be deleted.
    if (serverTaskIds.isEmpty())
        return false;
    Operation op(this, "syncTaskCheck", true);
    if (!op.opened())
        return false;
    // Read under the write lock, which is held until the end, so no page stored through this
    // object can change the version between this test and the deletions.
    const int local = readInt(op.value(QStringLiteral("SELECT MAX(TASK_MAX_VERSION) FROM ") + kSync));
    // The list describes the tasks as of checkVersion. Compared with a store of another version,
    // it would name as surplus or missing tasks that merely belong to a different state, so
    // nothing is changed.
    if (local != checkVersion) {
        infoLog()->print(3, "[DB] DBTask syncTaskCheck localVer %d != checkVer %d", local, checkVersion);
        return false;
    }
    if (!op.begin() || !op.loadIds(kIdsA, serverTaskIds))
        return false;
    const QString serverList = QStringLiteral("(SELECT ID FROM temp.") + kIdsA + QLatin1Char(')');
    QStringList toDelete;
    // With A and B stored and B and C in the server's list, A is deleted here and C is later
    // reported as to be fetched. The ids are read out first because the deletion removes the rows
    // that this query finds.
    QSqlQuery* q =
        op.run(QStringLiteral("SELECT ID FROM ") + kBase + QStringLiteral(" WHERE ID NOT IN ") + serverList);
    if (!q)
        return false;
    while (q->next())
        toDelete << q->value(0).toString();
    if (!op.loadIds(kIdsB, toDelete) || !removeTasks(op, kIdsB))
        return false;
    QSet<QString> have;
    q = op.run(QStringLiteral("SELECT ID FROM ") + kBase + QStringLiteral(" WHERE ID IN ") + serverList);
    if (!q)
        return false;
    while (q->next())
        have.insert(q->value(0).toString());
    QStringList toFetch;
    // Goes through the server's list itself, so the ids to fetch keep its order, and an id listed
    // twice is also reported twice.
    for (const QString& id : serverTaskIds) {
        if (!have.contains(id))
            toFetch << id;
    }
    if (!op.commit())
        return false;
    if (idsToDelete)
        *idsToDelete << toDelete;
    if (idsToFetch)
        *idsToFetch << toFetch;
    logPieces("[DB] DBTask syncTaskCheck taskId to del: %s", toDelete);
    logPieces("[DB] DBTask syncTaskCheck taskId to get: %s", toFetch);
    return true;
}

// ---- reading tasks ----------------------------------------------------------------------------

bool DBTask::getTaskDetailByTaskId(const QString& taskId, TaskDetailInfo& record) {
    return detailBy("getTaskDetailByTaskId", "ID", taskId, record);
}

bool DBTask::getTaskDetailByShowId(const QString& showId, TaskDetailInfo& record) {
    return detailBy("getTaskDetailByShowId", "SHOW_ID", showId, record);
}

// The column name is spliced into the statement and has to be a real column of the base table,
// here one of two literals; the key itself is bound. An empty key is refused before the file is
// opened.
bool DBTask::detailBy(const char* name, const char* keyColumn, const QString& key, TaskDetailInfo& record) {
    if (key.isEmpty())
        return false;
    Operation op(this, name, false);
    if (!op.opened() || !op.begin())
        return false;
    // All four tables are joined strictly, so a task that lacks one of its rows counts as not
    // found, just like an unknown key. insertTaskRows writes the four together.
    QSqlQuery* q = op.run(
        QStringLiteral("SELECT B.*,D.DETAIL,E.FILE_NUM,E.MEMBER_NUM,E.COMMENT_NUM,S.IS_STATUS_NEW,"
                       "S.IS_COMMENT_NEW FROM ") +
            kBase + QStringLiteral(" B JOIN ") + kDetail + QStringLiteral(" D ON B.ID=D.TASK_ID JOIN ") +
            kExtra + QStringLiteral(" E ON B.ID=E.TASK_ID JOIN ") + kState +
            QStringLiteral(" S ON B.ID=S.TASK_ID WHERE B.") + QLatin1String(keyColumn) + QStringLiteral("=?"),
        {key});
    if (!q || !q->next()) {
        op.commit();
        return false;
    }
    {
        const Row r(*q);
        fillTask(r, record);
        record.detail = r("DETAIL").toString();
    }
    q->finish();
    // The key may have been a show id, so the queries that follow take the task's own id from the
    // row just read.
    const QString id = record.uuid;
    // Attachments, partners and followers are added to what the record already holds, so callers
    // should pass a fresh one. If one of these queries fails, the record simply lacks that part
    // and the result is still true.
    if (QSqlQuery* f = op.run(QStringLiteral("SELECT * FROM ") + kFile +
                                  QStringLiteral(" WHERE TASK_ID=? AND COMMENT_ID IS NULL"),
                              {id})) {
        const Row r(*f);
        while (f->next())
            record.attachments << readAttachment(r);
    }
    if (QSqlQuery* u = op.run(QStringLiteral("SELECT USER_ID,USER_NAME,TYPE FROM ") + kUser +
                                  QStringLiteral(" WHERE TASK_ID=?"),
                              {id})) {
        while (u->next()) {
            const int type = readInt(u->value(2));
            if (type == kPersonPartner)
                record.partners.insert(u->value(0).toString(), u->value(1).toString());
            else if (type == kPersonFollower)
                record.followers.insert(u->value(0).toString(), u->value(1).toString());
        }
    }
    op.commit();
    return true;
}

bool DBTask::getTaskChildList(const QString& taskId, QList<ActTaskListItem>& children) {
    if (taskId.isEmpty())
        return false;
    Operation op(this, "getTaskChildList", false);
    if (!op.opened())
        return false;
    // The child rows carry no company id.
    QString columns = QLatin1String(kListColumns);
    // This goes by exact text, so it depends on how the column is written in kListColumns.
    // fillTask then finds no COMP_ID and leaves the field alone.
    columns.remove(QStringLiteral("B.COMP_ID,"));
    QSqlQuery* q = op.run(
        QStringLiteral("SELECT ") + columns + QStringLiteral(",S.IS_STATUS_NEW,S.IS_COMMENT_NEW FROM ") +
            kBase + QStringLiteral(" B JOIN ") + kExtra + QStringLiteral(" E ON B.ID=E.TASK_ID JOIN ") +
            kState +
            QStringLiteral(" S ON B.ID=S.TASK_ID WHERE B.PARENT_ID=? AND B.IS_DELETE=0 ORDER BY "
                           "B.SHOW_ID_CHAR,B.SHOW_ID_NUM"),
        {taskId});
    // True means that at least one child was appended; a task without children and a failed query
    // both give false.
    bool any = false;
    if (q) {
        const Row r(*q);
        while (q->next()) {
            ActTaskListItem item;
            fillTask(r, item);
            item.isFollower = readFlag(r("IS_FOLLOWER"));
            children << item;
            any = true;
        }
    }
    return any;
}

// ---- page lists -------------------------------------------------------------------------------

bool DBTask::getTaskMainList(int kind, int count, int start, int sort, TaskListPage* page) {
    Operation op(this, "getTaskMainList", false);
    if (!op.opened() || !op.begin())
        return false;
    const QString join = kBase + QStringLiteral(" B JOIN ") + kExtra + QStringLiteral(" E ON B.ID=E.TASK_ID");
    const QString where = QStringLiteral(" WHERE ") + listKindCondition(kind);
    // One pass over the index columns gives both the total and the page: the row numbers of every
    // matching task in list order. A COUNT(*) beside a LIMIT query walked the join twice, and
    // sorting whole rows read every wide row of the list; only the shown rows are read now.
    // As LIMIT and OFFSET: a negative count is no limit, a negative start is 0.
    const qint64 from = qMax(0, start);
    // A count of 20 with a start of 40 gives the positions 40 to 59, since `to` is the first one
    // no longer shown. The sum is made in 64 bits, so a large start and count cannot overflow.
    const qint64 to = count < 0 ? std::numeric_limits<qint64>::max() : from + count;
    // The row numbers connect the two statements. They refer to the same rows in both because the
    // whole method runs in one transaction.
    QVector<qint64> pageRows;
    if (QSqlQuery* q = op.run(QStringLiteral("SELECT B.rowid FROM ") + join + where +
                              QStringLiteral(" ORDER BY ") + listOrder(sort))) {
        qint64 n = 0;
        // The walk goes on after the page is full, because the total is the number of all matches.
        while (q->next()) {
            if (n >= from && n < to)
                pageRows << q->value(0).toLongLong();
            ++n;
        }
        page->total = int(n);
    }
    // The shown rows, a bounded number of row numbers per statement; my comments' likes are
    // those on the parent for a kind-4 task, on the task itself otherwise.
    constexpr int kRowsPerRead = 500;
    QHash<qint64, ActTaskListItem> rows;
    for (int chunk = 0; chunk < pageRows.size(); chunk += kRowsPerRead) {
        const int n = qMin(kRowsPerRead, int(pageRows.size()) - chunk);
        // The user id has to be the first value: its placeholder stands in the column list, ahead
        // of those for the row numbers.
        QVariantList values{getUserId()};
        QString marks;
        for (int i = 0; i < n; ++i) {
            marks += i ? QStringLiteral(",?") : QStringLiteral("?");
            values << pageRows.at(chunk + i);
        }
        // NULLIF turns an empty parent id into NULL, which equals no task id, so a kind-4 task
        // without a parent has no likes to sum. The state table is joined loosely here: a task
        // without a state row is still shown, with both marks read as false.
        QSqlQuery* q = op.run(
            QStringLiteral("SELECT B.rowid,") + QLatin1String(kListColumns) +
                QStringLiteral(",S.IS_STATUS_NEW,S.IS_COMMENT_NEW,(SELECT SUM(LIKED_NUM) FROM ") + kComment +
                QStringLiteral(
                    " C WHERE C.TASK_ID=(CASE WHEN B.GROUP_TYPE=4 THEN NULLIF(B.PARENT_ID,'') ELSE "
                    "B.ID END) AND C.CREATOR_ID=? AND C.LIKED_NUM>0) AS LIKE_NUM_SUM FROM ") +
                join + QStringLiteral(" LEFT JOIN ") + kState +
                QStringLiteral(" S ON B.ID=S.TASK_ID WHERE B.rowid IN (") + marks + QLatin1Char(')'),
            values);
        if (!q)
            break;
        const Row r(*q);
        while (q->next()) {
            ActTaskListItem item;
            fillTask(r, item);
            item.isFollower = readFlag(r("IS_FOLLOWER"));
            const int likes = readInt(r("LIKE_NUM_SUM"));
            item.myCommentLikedNum = likes >= 1 ? likes : 0;
            rows.insert(q->value(0).toLongLong(), item);
        }
    }
    // IN gives the rows in no promised order, so the page is put together again from the row
    // numbers, which are in list order. A row that was not read is left out.
    for (qint64 row : pageRows) {
        auto it = rows.constFind(row);
        if (it != rows.constEnd())
            page->list << it.value();
    }
    return op.commit();
}

namespace {
// The public lists want a real page. getTaskMainList itself would take a negative count as "no
// limit" and a negative start as 0; here both are refused, and so is a count of 0.
bool pagingOk(int count, int start) { return count > 0 && start >= 0; }
} // namespace

bool DBTask::getChargeByMeList(int count, int start, int sort, TaskListPage* page) {
    return pagingOk(count, start) && getTaskMainList(0, count, start, sort, page);
}

bool DBTask::getSubmitByMeList(int count, int start, int sort, TaskListPage* page) {
    return pagingOk(count, start) && getTaskMainList(1, count, start, sort, page);
}

bool DBTask::getCopyToMeList(int count, int start, int sort, TaskListPage* page) {
    return pagingOk(count, start) && getTaskMainList(2, count, start, sort, page);
}

bool DBTask::getFinishList(int count, int start, int sort, TaskListPage* page) {
    return pagingOk(count, start) && getTaskMainList(3, count, start, sort, page);
}

bool DBTask::getFollowByMeList(int count, int start, int sort, TaskListPage* page) {
    return pagingOk(count, start) && getTaskMainList(4, count, start, sort, page);
}

// ---- parent candidates, search rows, period lists --------------------------------------------

bool DBTask::getTaskParentList(const QString& taskId, int roleFilter, const QString& keyword, int pageSize,
                               int pageIndex, QList<TaskBaseInfo>* list, int* total) {
    if (pageSize <= 0 || pageIndex < 0)
        return false;
    Operation op(this, "getTaskParentList", false);
    if (!op.opened())
        return false;
    QString role;
    switch (roleFilter) {
    case 1:
        role = QStringLiteral(" (IS_CREATOR=1 OR IS_MANAGER=1) ");
        break;
    case 2:
        role = QStringLiteral(" IS_FOLLOWER=1 ");
        break;
    case 3:
        role = QStringLiteral(" IS_PARTNER=1 ");
        break;
    default:
        // Any other filter, 0 included, accepts a task in which the user has at least one of the
        // four roles.
        role = QStringLiteral(" (IS_CREATOR=1 OR IS_MANAGER=1 OR IS_PARTNER=1 OR IS_FOLLOWER=1) ");
    }
    QString where = QStringLiteral(" WHERE") + role;
    // The values have to follow the question marks in the text below: first the task's own id,
    // then the keyword twice. Each condition that is added brings its values along, and the
    // finished list serves the count as well as the page.
    QVariantList values;
    QString statuses = kOpenStatuses;
    if (!taskId.isEmpty()) {
        where += QStringLiteral(" AND B.ID<>?");
        values << taskId;
        const QString status =
            op.value(QStringLiteral("SELECT STATUS FROM ") + kBase + QStringLiteral(" WHERE ID=?"), {taskId})
                .toString();
        // An open task, or none, is offered only open parents. If the task itself is already
        // closed, closed ones are offered in addition to the open ones.
        if (status == QLatin1String("FINISH_DELAY") || status == QLatin1String("FINISH") ||
            status == QLatin1String("CANCEL"))
            statuses += QLatin1Char(',') + kClosedStatuses;
    }
    where += QStringLiteral(" AND B.STATUS IN (") + statuses + QLatin1Char(')');
    // The keyword may stand anywhere in the show id or the name. SQLite's LIKE ignores case for
    // plain ASCII letters, so "ab" also finds "AB12".
    if (!keyword.isEmpty()) {
        where += QStringLiteral(" AND (B.SHOW_ID LIKE '%'||?||'%' OR B.NAME LIKE '%'||?||'%')");
        values << keyword << keyword;
    }
    where += QStringLiteral(" AND B.IS_DELETE=0");
    const QString join = kBase + QStringLiteral(" B JOIN ") + kExtra +
                         QStringLiteral(" E ON B.ID=E.TASK_ID JOIN ") + kState +
                         QStringLiteral(" S ON B.ID=S.TASK_ID");
    *total = 0;
    const QVariant n = op.value(QStringLiteral("SELECT COUNT(*) FROM ") + join + where, values);
    if (n.isValid())
        *total = readInt(n);
    QVariantList pageValues = values;
    // Pages are counted from 0: a size of 20 and index 3 skip 60 rows. The product is made in 64
    // bits so that large values cannot overflow an int.
    pageValues << pageSize << qint64(pageSize) * pageIndex;
    QSqlQuery* q = op.run(
        QStringLiteral("SELECT B.ID,B.SHOW_ID,B.NAME,B.SUMMARY,B.CREATOR_ID,B.CREATOR_NAME,B.MANAGER_ID,"
                       "B.MANAGER_NAME,B.GROUP_TYPE,B.PLAN_END_DATE,B.UPDATE_DATE,B.LAST_OPT_DATE,"
                       "B.REL_END_DATE,B.STATUS,B.PROJECT_ID,B.KPI_ID,B.CRM_ID,B.LIKED,B.LIKED_NUM FROM ") +
            join + where + QStringLiteral(" ORDER BY B.UPDATE_DATE DESC LIMIT ? OFFSET ?"),
        pageValues);
    bool any = false;
    if (q) {
        const Row r(*q);
        while (q->next()) {
            TaskBaseInfo t;
            t.uuid = r("ID").toString();
            t.showId = r("SHOW_ID").toString();
            t.name = r("NAME").toString();
            t.summary = r("SUMMARY").toString();
            t.creatorId = r("CREATOR_ID").toString();
            t.creatorName = r("CREATOR_NAME").toString();
            t.managerId = r("MANAGER_ID").toString();
            t.managerName = r("MANAGER_NAME").toString();
            t.groupType = readInt(r("GROUP_TYPE"));
            t.planEndDate = readPlanEnd(r("PLAN_END_DATE"));
            t.lastUpDate = readDate(r("UPDATE_DATE"));
            t.lastOptDate = readDate(r("LAST_OPT_DATE"));
            t.realEndDate = readDate(r("REL_END_DATE"));
            t.status = r("STATUS").toString();
            t.projectId = r("PROJECT_ID").toString();
            t.kpiId = r("KPI_ID").toString();
            t.crmId = r("CRM_ID").toString();
            t.liked = readFlag(r("LIKED"));
            t.likedNum = readInt(r("LIKED_NUM"));
            *list << t;
            any = true;
        }
    }
    return any;
}

bool DBTask::getSchTaskInfoByIds(const QSet<QString>& taskIds, int statusFilter, int sort, int count,
                                 int offset, TaskSearchPage* page) {
    if (taskIds.isEmpty())
        return false;
    Operation op(this, "getSchTaskInfoByIds", false);
    if (!op.opened() || !op.loadIds(kIdsA, QStringList(taskIds.begin(), taskIds.end())))
        return false;
    // The filter is the position in this table: 1 means WAITING and 6 means CANCEL. Position 0 is
    // empty and not reached, since only 1 to 6 add a condition; any other value searches all
    // statuses.
    static const char* const statusWords[] = {nullptr,  "WAITING",      "RUNNING", "WAITING_AGREE",
                                              "FINISH", "FINISH_DELAY", "CANCEL"};
    QString where = QStringLiteral(" WHERE B.ID IN (SELECT ID FROM temp.") + kIdsA + QLatin1Char(')');
    QVariantList values;
    const unsigned s = unsigned(statusFilter);
    if (s >= 1 && s <= 6) {
        where += QStringLiteral(" AND B.STATUS=?");
        values << QString::fromLatin1(statusWords[s]);
    }
    where += QStringLiteral(" AND B.IS_DELETE=0");
    const unsigned so = unsigned(sort);
    // Only 1 to 11 go through listOrder here. Everything else, including the higher numbers
    // listOrder knows, sorts by LAST_OPT_DATE upward, which differs from the downward fallback
    // inside listOrder.
    const QString order = (so >= 1 && so <= 11) ? listOrder(sort) : QStringLiteral("LAST_OPT_DATE");
    // The count leaves out the state table, while the page below joins it. A task without a state
    // row is therefore counted but not listed, the same rule that getSchTaskInfoByCondition keeps.
    const QVariant n = op.value(QStringLiteral("SELECT COUNT(*) FROM ") + kBase + QStringLiteral(" B JOIN ") +
                                    kDetail + QStringLiteral(" D ON B.ID=D.TASK_ID") + where,
                                values);
    if (n.isValid())
        page->total = readInt(n);
    QVariantList pageValues = values;
    pageValues << count << offset;
    QSqlQuery* q = op.run(
        QStringLiteral("SELECT B.ID,B.SHOW_ID,B.NAME,D.DETAIL,B.CREATOR_NAME,B.MANAGER_NAME,"
                       "B.PLAN_END_DATE,B.GROUP_TYPE,B.STATUS,B.PRG_PERCENT,B.PROJECT_ID,B.KPI_ID,"
                       "B.CRM_ID,B.LIKED,B.LIKED_NUM FROM ") +
            kBase + QStringLiteral(" B JOIN ") + kDetail + QStringLiteral(" D ON B.ID=D.TASK_ID JOIN ") +
            kState + QStringLiteral(" S ON B.ID=S.TASK_ID") + where + QStringLiteral(" ORDER BY ") + order +
            QStringLiteral(" LIMIT ? OFFSET ?"),
        pageValues);
    bool any = false;
    while (q && q->next()) {
        const Row r(*q);
        TaskSearchRecord t;
        fillSummary(r, t);
        t.detail = r("DETAIL").toString();
        t.creatorName = r("CREATOR_NAME").toString();
        t.managerName = r("MANAGER_NAME").toString();
        t.planEndDate = readDate(r("PLAN_END_DATE"));
        page->list << t;
        any = true;
    }
    return any;
}

bool DBTask::getSchTaskInfoByCondition(const QString& matchCondition, const QVariantList& matchValues,
                                       int statusFilter, int sort, int count, int offset,
                                       TaskSearchPage* page) {
    if (matchCondition.isEmpty())
        return false;
    Operation op(this, "getSchTaskInfoByCondition", false);
    if (!op.opened() || !op.begin())
        return false;
    static const char* const statusWords[] = {nullptr,  "WAITING",      "RUNNING", "WAITING_AGREE",
                                              "FINISH", "FINISH_DELAY", "CANCEL"};
    // The brackets keep an OR in the caller's condition from escaping the filters added after it.
    // The condition can use the aliases B, D and S of the query below, and its values go first
    // because its placeholders do.
    QString where = QStringLiteral(" WHERE (") + matchCondition + QLatin1Char(')');
    QVariantList values = matchValues;
    const unsigned s = unsigned(statusFilter);
    if (s >= 1 && s <= 6) {
        where += QStringLiteral(" AND B.STATUS=?");
        values << QString::fromLatin1(statusWords[s]);
    }
    where += QStringLiteral(" AND B.IS_DELETE=0");
    const unsigned so = unsigned(sort);
    const QString order = (so >= 1 && so <= 11) ? listOrder(sort) : QStringLiteral("LAST_OPT_DATE");
    // One pass finds, counts and orders the matches (the total counts a task without its state
    // row, the page leaves it out); then only the shown rows are read.
    const qint64 from = qMax(0, offset);
    const qint64 to = count < 0 ? std::numeric_limits<qint64>::max() : from + count;
    QVector<qint64> pageRows;
    // The task rows are read in file order: walking an order index would look each row up to test
    // the keyword, and the matches are sorted anyway.
    QSqlQuery* q =
        op.run(QStringLiteral("SELECT B.rowid,S.TASK_ID IS NOT NULL FROM ") + kBase +
                   QStringLiteral(" B NOT INDEXED JOIN ") + kDetail +
                   QStringLiteral(" D ON B.ID=D.TASK_ID LEFT JOIN ") + kState +
                   QStringLiteral(" S ON B.ID=S.TASK_ID") + where + QStringLiteral(" ORDER BY ") + order,
               values);
    if (!q)
        return false;
    int total = 0;
    qint64 listed = 0;
    // Two counters are needed: `total` counts every match, while `listed` counts only those with a
    // state row and decides the page. Ten matches with one lacking its state row give a total of
    // 10 but nine places to page through.
    while (q->next()) {
        ++total;
        if (!q->value(1).toBool())
            continue;
        if (listed >= from && listed < to)
            pageRows << q->value(0).toLongLong();
        ++listed;
    }
    page->total = total;
    constexpr int kRowsPerRead = 500;
    QHash<qint64, TaskSearchRecord> rows;
    // Only the rows of the page are read in full, at most 500 row numbers to a statement, since
    // the number of placeholders in one statement is limited.
    for (int chunk = 0; chunk < pageRows.size(); chunk += kRowsPerRead) {
        const int n = qMin(kRowsPerRead, int(pageRows.size()) - chunk);
        QVariantList ids;
        QString marks;
        for (int i = 0; i < n; ++i) {
            marks += i ? QStringLiteral(",?") : QStringLiteral("?");
            ids << pageRows.at(chunk + i);
        }
        QSqlQuery* r = op.run(
            QStringLiteral("SELECT B.rowid,B.ID,B.SHOW_ID,B.NAME,D.DETAIL,B.CREATOR_NAME,B.MANAGER_NAME,"
                           "B.PLAN_END_DATE,B.GROUP_TYPE,B.STATUS,B.PRG_PERCENT,B.PROJECT_ID,B.KPI_ID,"
                           "B.CRM_ID,B.LIKED,B.LIKED_NUM FROM ") +
                kBase + QStringLiteral(" B JOIN ") + kDetail +
                QStringLiteral(" D ON B.ID=D.TASK_ID WHERE B.rowid IN (") + marks + QLatin1Char(')'),
            ids);
        if (!r)
            break;
        const Row row(*r);
        while (r->next()) {
            TaskSearchRecord t;
            fillSummary(row, t);
            t.detail = row("DETAIL").toString();
            t.creatorName = row("CREATOR_NAME").toString();
            t.managerName = row("MANAGER_NAME").toString();
            t.planEndDate = readDate(row("PLAN_END_DATE"));
            rows.insert(r->value(0).toLongLong(), t);
        }
    }
    bool any = false;
    // The rows were read in no fixed order; going through pageRows again restores the order of the
    // search. The result is true only when at least one row reached the page.
    for (qint64 row : pageRows) {
        auto it = rows.constFind(row);
        if (it != rows.constEnd()) {
            page->list << it.value();
            any = true;
        }
    }
    op.commit();
    return any;
}

bool DBTask::getTaskByTimAndStat(const QDateTime& from, const QDateTime& to, QList<TaskPeriodRecord>* list) {
    if (to < from)
        return false;
    Operation op(this, "getTaskByTimAndStat", false);
    if (!op.opened())
        return false;
    const qint64 fromMs = from.toMSecsSinceEpoch();
    const qint64 toMs = to.toMSecsSinceEpoch();
    // Finished tasks are chosen by their real end and unfinished ones by their planned end, with
    // both limits of the period included. CANCEL and POST_PONE are in neither group and do not
    // appear. Each BETWEEN needs its own pair of limits, hence the values twice.
    QSqlQuery* q = op.run(
        QStringLiteral(
            "SELECT B.ID,B.SHOW_ID,B.CREATOR_ID,B.CREATOR_NAME,B.MANAGER_ID,B.MANAGER_NAME,B.NAME,B.STATUS,"
            "B.GROUP_TYPE,B.PRG_PERCENT,B.PROJECT_ID,B.KPI_ID,B.CRM_ID,B.LIKED,B.LIKED_NUM FROM ") +
            kBase + QStringLiteral(" B JOIN ") + kExtra + QStringLiteral(" E ON B.ID=E.TASK_ID JOIN ") +
            kState +
            QStringLiteral(
                " S ON B.ID=S.TASK_ID WHERE (E.IS_CREATOR=1 OR E.IS_MANAGER=1) AND ((B.REL_END_DATE BETWEEN "
                "? AND "
                "? AND B.STATUS IN ('FINISH','FINISH_DELAY')) OR (B.PLAN_END_DATE BETWEEN ? AND ? AND "
                "B.STATUS "
                "IN ('WAITING','RUNNING','WAITING_AGREE'))) AND B.IS_DELETE=0 ORDER BY B.LAST_OPT_DATE DESC"),
        {fromMs, toMs, fromMs, toMs});
    bool any = false;
    while (q && q->next()) {
        const Row r(*q);
        TaskPeriodRecord t;
        fillSummary(r, t);
        t.creatorId = r("CREATOR_ID").toString();
        t.creatorName = r("CREATOR_NAME").toString();
        t.managerId = r("MANAGER_ID").toString();
        t.managerName = r("MANAGER_NAME").toString();
        *list << t;
        any = true;
    }
    return any;
}

bool DBTask::getTaskTreeList(const QDateTime& start, const QDateTime& end, int sortType,
                             QList<TaskTreeNode>& records) {
    if (!start.isValid() || !end.isValid() || end < start)
        return false;
    Operation op(this, "getTaskTreeList", false);
    if (!op.opened())
        return false;
    // Planned tasks are kept when they overlap the period: the start must not lie after its end,
    // nor the end before its start. A plan from day 3 to day 8 meets a period from day 5 to day 6,
    // since 3<=6 and 8>=5.
    const qint64 from = start.toMSecsSinceEpoch();
    const qint64 to = end.toMSecsSinceEpoch();
    // A period with only one end set counts from or up to that end.
    const QString planned = QStringLiteral(
        "((IFNULL(PLAN_START_DATE,0)>0 OR IFNULL(PLAN_END_DATE,0)>0) AND "
        "(CASE WHEN IFNULL(PLAN_START_DATE,0)>0 THEN PLAN_START_DATE ELSE PLAN_END_DATE END)<=? AND "
        "(CASE WHEN IFNULL(PLAN_END_DATE,0)>0 THEN PLAN_END_DATE ELSE PLAN_START_DATE END)>=?)");
    // A task with no planned date at all is placed by the day it was created. IFNULL makes NULL
    // and 0 count alike as "not planned", so each task falls under just one of the two conditions.
    const QString created = QStringLiteral(
        "(IFNULL(PLAN_START_DATE,0)=0 AND IFNULL(PLAN_END_DATE,0)=0 AND CREATE_DATE BETWEEN ? AND ?)");
    // Sorting by name goes on with the full name and the creation time, as the pinyin covers only
    // the beginning of a name.
    const QString order = sortType == 1 ? QStringLiteral("NAME_PINYIN,NAME,CREATE_DATE")
                                        : QStringLiteral("CREATE_DATE,NAME_PINYIN");
    // The order of the values follows the question marks: the planned test compares the start with
    // `to` before it compares the end with `from`, whereas the created test takes `from` and then
    // `to`.
    QSqlQuery* q =
        op.run(QStringLiteral(
                   "SELECT ID,PARENT_ID,SHOW_ID,CREATOR_ID,CREATOR_NAME,MANAGER_ID,MANAGER_NAME,NAME,STATUS,"
                   "GROUP_TYPE,PRG_PERCENT,CREATE_DATE,PLAN_END_DATE FROM ") +
                   kBase + QStringLiteral(" WHERE IS_DELETE=0 AND (") + planned + QStringLiteral(" OR ") +
                   created + QStringLiteral(") ORDER BY ") + order,
               {to, from, from, to});
    // Only a failed statement gives false. A period without tasks returns true with nothing
    // appended, unlike the list readers above, which give false when they find no row.
    if (!q)
        return false;
    while (q->next()) {
        TaskTreeNode n;
        n.uuid = q->value(0).toString();
        n.pid = q->value(1).toString();
        // A parent id of "0" stands for "no parent" and is made empty, so the user of the nodes
        // has one form of a root to test for.
        if (n.pid == QLatin1String("0"))
            n.pid.clear();
        n.showId = q->value(2).toString();
        n.creatorId = q->value(3).toString();
        n.creatorName = q->value(4).toString();
        n.mgrId = q->value(5).toString();
        n.mgrName = q->value(6).toString();
        n.title = q->value(7).toString();
        n.statusText = q->value(8).toString();
        n.type = readInt(q->value(9));
        // Rounded, whereas the task records cut the stored value: 66.7 gives 67 here and 66 there.
        n.progress = qRound(q->value(10).toDouble());
        // In UTC: the diagram file wants milliseconds, and each conversion of a local date-time
        // costs a time-zone lookup, more than the rest of the file's text together.
        n.createDate = utcDate(q->value(11));
        n.planEndDate = q->value(12).toLongLong() == 0 ? QDateTime() : utcDate(q->value(12)); // 0: none
        records << n;
    }
    return true;
}
