#include "storage/SqliteHelperV2.h"

#include "app/FileLogger.h"
#include "storage/SqlCipherDriver.h"
#include "storage/StoreDamage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QThreadStorage>

#include <sys/stat.h>

#include <atomic>

const char* const SqliteHelperV2::kIdListMarker = "%IDS";

namespace {

std::atomic<SqliteHelperV2::Clock> g_clock{&QDateTime::currentMSecsSinceEpoch};

struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator==(const FileId& o) const { return dev == o.dev && ino == o.ino; }
};

bool fileIdOf(const QString& path, FileId& id) {
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    return true;
}

// The connections one thread keeps open between operations, closed when the thread ends.
class ThreadConnections {
public:
    ~ThreadConnections() { closeAll(); }

    bool has(const QString& name) const { return m_files.contains(name); }
    void add(const QString& name, const FileId& id) { m_files.insert(name, id); }

    // Still the same file on disk? A file removed or replaced under a kept connection must not
    // keep receiving writes that nobody will ever read.
    bool stillValid(const QString& name, const QString& path) const {
        FileId now;
        return fileIdOf(path, now) && now == m_files.value(name);
    }

    void drop(const QString& name) {
        m_files.remove(name);
        closeAndRemove(name);
    }

    void closeAll() {
        const QStringList names = m_files.keys();
        m_files.clear();
        for (const QString& n : names)
            closeAndRemove(n);
    }

    static void closeAndRemove(const QString& name) {
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

private:
    QHash<QString, FileId> m_files;
};

QThreadStorage<ThreadConnections*>& threadStorage() {
    static QThreadStorage<ThreadConnections*> storage;
    return storage;
}

void closeMainThreadConnections() { SqliteHelperV2::closeThreadConnections(); }

ThreadConnections* threadConnections() {
    QThreadStorage<ThreadConnections*>& s = threadStorage();
    if (!s.hasLocalData()) {
        s.setLocalData(new ThreadConnections);
        // The main thread's storage is not cleaned up at exit: close its connections while the
        // application object (and Qt SQL's registry) still exists.
        QCoreApplication* app = QCoreApplication::instance();
        if (app && QThread::currentThread() == app->thread()) {
            static std::atomic<bool> routineAdded{false};
            if (!routineAdded.exchange(true))
                qAddPostRoutine(closeMainThreadConnections);
        }
    }
    return s.localData();
}

SqlCipherDriver* cipherDriver(const QSqlDatabase& db) { return qobject_cast<SqlCipherDriver*>(db.driver()); }

bool execWith(QSqlQuery& q, const QString& sql, const QVariantList& values) {
    if (values.isEmpty())
        return q.exec(sql);
    if (!q.prepare(sql))
        return false;
    for (const QVariant& v : values)
        q.addBindValue(v);
    return q.exec();
}

QString errorDetail(const QString& dbName, const QSqlError& e) {
    return QStringLiteral("dbName=%1,msg=%2").arg(dbName, e.text());
}

void logStatementError(const char* function, const QString& dbName, const QSqlError& e, const QString& sql) {
    qvLog(LogName::Sql)
        ->print(1, "[sqlite] SqliteHelperV2 %s error:%s sql:%s", function,
                errorDetail(dbName, e).toUtf8().constData(), sql.toUtf8().constData());
}

QString emptyIfNull(const QString& s) { return s.isNull() ? QString(QLatin1String("")) : s; }

} // namespace

SqliteHelperV2::SqliteHelperV2(const QString& prefix, const QString& dbPath, const QString& password,
                               int version, QObject* parent)
    : QObject(parent), m_prefix(prefix), m_path(dbPath), m_password(password), m_version(version) {}

SqliteHelperV2::~SqliteHelperV2() = default;

void SqliteHelperV2::createTables(QSqlDatabase&) {}

void SqliteHelperV2::upgradeTables(QSqlDatabase&, int, int) {}

void SqliteHelperV2::setClock(Clock clock) {
    g_clock.store(clock ? clock : &QDateTime::currentMSecsSinceEpoch);
}

qint64 SqliteHelperV2::nowMs() { return g_clock.load()(); }

QString SqliteHelperV2::connectionName() const {
    return m_prefix + QString::asprintf("%p", static_cast<void*>(QThread::currentThreadId()));
}

void SqliteHelperV2::failOpen(const QString& connName, const QString& message) {
    qvLog(LogName::Sql)->print(1, "[sqlite] SqliteHelperV2 open :%s", message.toUtf8().constData());
    ThreadConnections* kept = threadConnections();
    if (kept->has(connName))
        kept->drop(connName);
    else if (QSqlDatabase::contains(connName))
        ThreadConnections::closeAndRemove(connName);
}

QString SqliteHelperV2::open() {
    if (m_prefix.isEmpty() || m_path.isEmpty() || m_version < 0) {
        const QString msg = QStringLiteral("参数错误 dbName=%1,dbPath=%2,version=%3")
                                .arg(m_prefix, m_path, QString::number(m_version));
        qvLog(LogName::Sql)->print(1, "[sqlite] SqliteHelperV2 open :%s", msg.toUtf8().constData());
        return QString();
    }
    SqlCipherDriver::registerDriver();

    QMutexLocker locker(&m_mutex);
    const QString name = connectionName();
    // A file whose statements said it is damaged (in any thread) is replaced before it is used
    // again: left in place it would keep failing every read and every write, on every start.
    if (setsAsideDamagedFile() && StoreDamage::isMarked(m_path))
        setAsideDamaged(name, QStringLiteral("a statement found the file damaged"));
    QString failure;
    bool damaged = false;
    if (connectAndCheck(name, failure, damaged))
        return name;
    if (damaged && setsAsideDamagedFile() && setAsideDamaged(name, failure) &&
        connectAndCheck(name, failure, damaged))
        return name;
    failOpen(name, failure);
    return QString();
}

bool SqliteHelperV2::setAsideDamaged(const QString& connName, const QString& why) {
    ThreadConnections* kept = threadConnections();
    if (kept->has(connName))
        kept->drop(connName);
    else if (QSqlDatabase::contains(connName))
        ThreadConnections::closeAndRemove(connName);
    QString aside;
    if (!StoreDamage::setAside(m_path, aside)) {
        qvLog(LogName::Sql)
            ->print(1, "[sqlite] SqliteHelperV2 open :dbName=%s damaged (%s), cannot be moved aside",
                    m_prefix.toUtf8().constData(), why.toUtf8().constData());
        return false;
    }
    qvLog(LogName::Sql)
        ->print(1, "[sqlite] SqliteHelperV2 open :dbName=%s damaged (%s), moved to %s",
                m_prefix.toUtf8().constData(), why.toUtf8().constData(), aside.toUtf8().constData());
    StoreDamage::announce(m_path, aside);
    return true;
}

bool SqliteHelperV2::connectAndCheck(const QString& name, QString& failure, bool& damaged) {
    ThreadConnections* kept = threadConnections();
    damaged = false;
    bool reuse = false;
    if (kept->has(name)) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        // The same prefix may name another store object (tests, a second file): reuse only a
        // connection to this very file with this very password.
        reuse = db.isOpen() && db.databaseName() == m_path && db.password() == m_password &&
                kept->stillValid(name, m_path);
        if (!reuse) {
            db = QSqlDatabase();
            kept->drop(name);
        }
    }
    if (!reuse) {
        // Left behind by an ended thread whose id this one now carries.
        if (QSqlDatabase::contains(name))
            ThreadConnections::closeAndRemove(name);
        QString openError;
        QString openCode;
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QString::fromLatin1(SqlCipherDriver::kDriverName), name);
            db.setDatabaseName(m_path);
            db.setPassword(m_password);
            if (!db.open()) {
                openError = db.lastError().text();
                openCode = db.lastError().nativeErrorCode();
            }
        }
        m_lastOpenCode = openCode;
        if (!openError.isNull()) {
            failure = QStringLiteral("打开失败 dbName=%1,msg=%2").arg(m_prefix, openError);
            damaged = StoreDamage::openFailureIsDamage(openCode);
            return false;
        }
        FileId id;
        fileIdOf(m_path, id);
        kept->add(name, id);
        if (pageCacheKiB() > 0) {
            QSqlQuery pragma(QSqlDatabase::database(name, false));
            pragma.exec(QStringLiteral("PRAGMA cache_size=-") + QString::number(pageCacheKiB()));
        }
        if (writeAheadLog()) {
            // A file that cannot switch now (another process in a write, a wrong key) keeps its
            // journal; it still works, and the next open tries again.
            QSqlQuery pragma(QSqlDatabase::database(name, false));
            if (!pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !pragma.next() ||
                pragma.value(0).toString() != QLatin1String("wal"))
                qvLog(LogName::Sql)
                    ->print(2, "[sqlite] SqliteHelperV2 open :dbName=%s keeps its journal mode",
                            m_prefix.toUtf8().constData());
        }
    }

    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        ok = runVersionProtocol(db, failure);
    }
    if (!ok)
        damaged = StoreDamage::isMarked(m_path);
    return ok;
}

int SqliteHelperV2::readDbVersion(QSqlDatabase& db, bool& ok) {
    ok = true;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT * FROM DB_VER"))) {
        // A missing table is a new file; anything else (a busy or damaged file) is no answer.
        if (q.lastError().databaseText().contains(QLatin1String("no such table")))
            return -1;
        ok = false;
        return -1;
    }
    if (!q.next())
        return -1;
    return q.value(0).toInt();
}

bool SqliteHelperV2::runVersionProtocol(QSqlDatabase& db, QString& failure) {
    SqlCipherDriver* drv = cipherDriver(db);
    bool readOk = false;
    const int stored = readDbVersion(db, readOk);
    if (!readOk) {
        failure = QStringLiteral("打开失败 dbName=%1,msg=%2").arg(m_prefix, db.driver()->lastError().text());
        if (drv)
            failure = QStringLiteral("打开失败 dbName=%1,msg=%2").arg(m_prefix, drv->lastFailureText());
        return false;
    }
    if (stored == m_version)
        return true;
    if (stored > m_version && !upgradesNewerFiles()) {
        // Written by a newer build: stamping it down would make that build treat its own tables
        // as old. Use it as it is.
        if (!m_newerFileLogged) {
            m_newerFileLogged = true;
            qvLog(LogName::Sql)
                ->print(3, "[sqlite] SqliteHelperV2 open :%s",
                        QStringLiteral("版本较新 dbName=%1,fileVersion=%2,version=%3")
                            .arg(m_prefix)
                            .arg(stored)
                            .arg(m_version)
                            .toUtf8()
                            .constData());
        }
        return true;
    }

    const bool creating = stored < 0;
    const QString failText =
        creating ? QStringLiteral("创建失败 dbName=%1,msg=%2") : QStringLiteral("更新失败 dbName=%1,msg=%2");
    // Without a transaction a failure half-way would leave half a schema behind.
    if (!db.transaction()) {
        failure = failText.arg(m_prefix, db.driver()->lastError().text());
        return false;
    }
    const quint64 failedBefore = drv ? drv->failedStatements() : 0;
    {
        QSqlQuery q(db);
        if (creating) {
            q.exec(QStringLiteral("CREATE TABLE DB_VER(VERSION VARCHAR(10))"));
            q.exec(QStringLiteral("INSERT INTO DB_VER VALUES(") + QString::number(m_version) +
                   QLatin1Char(')'));
        } else {
            q.exec(QStringLiteral("DELETE FROM DB_VER"));
            q.exec(QStringLiteral("INSERT INTO DB_VER VALUES(") + QString::number(m_version) +
                   QLatin1Char(')'));
        }
    }
    if (creating)
        createTables(db);
    else
        upgradeTables(db, stored, m_version);

    // SQLite keeps a transaction open after a failed statement, so the commit alone would stamp
    // the new version over a half-made schema: any failed statement of the step undoes it.
    if (drv && drv->failedStatements() != failedBefore) {
        failure = failText.arg(m_prefix, drv->lastFailureText());
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        failure = failText.arg(m_prefix, db.driver()->lastError().text());
        db.rollback();
        return false;
    }
    return true;
}

void SqliteHelperV2::close(const QString& connName) {
    if (connName.isEmpty())
        return;
    ThreadConnections* kept = threadConnections();
    if (kept->has(connName)) {
        QSqlDatabase db = QSqlDatabase::database(connName, false);
        SqlCipherDriver* drv = cipherDriver(db);
        if (drv && drv->inTransaction())
            db.rollback();
        return;
    }
    ThreadConnections::closeAndRemove(connName);
}

bool SqliteHelperV2::transaction(const QString& connName) {
    return QSqlDatabase::database(connName, false).transaction();
}

bool SqliteHelperV2::commit(const QString& connName) {
    return QSqlDatabase::database(connName, false).commit();
}

bool SqliteHelperV2::rollback(const QString& connName) {
    return QSqlDatabase::database(connName, false).rollback();
}

void SqliteHelperV2::closeThreadConnections() {
    QThreadStorage<ThreadConnections*>& s = threadStorage();
    if (s.hasLocalData())
        s.localData()->closeAll();
}

void SqliteHelperV2::logSlowSql(const char* function, const QString& sql, qint64 startMs) {
    const qint64 elapsed = nowMs() - startMs;
    if (elapsed > 50) {
        qvLog(LogName::Sql)
            ->print(3, "[sqlite] SqliteHelperV2 timeout!!! function : %s time : %lld sql : %s", function,
                    static_cast<long long>(elapsed), sql.toUtf8().constData());
    }
}

bool SqliteHelperV2::IsExist(const QString& connName, const QString& sql, const QVariantList& values) {
    const qint64 start = nowMs();
    bool found = false;
    {
        QSqlQuery q(QSqlDatabase::database(connName, false));
        q.setForwardOnly(true);
        if (execWith(q, sql, values))
            found = q.next();
        else
            logStatementError("IsExist", m_prefix, q.lastError(), sql);
    }
    logSlowSql("IsExist", sql, start);
    return found;
}

bool SqliteHelperV2::Update(const QString& connName, const QString& sql, const QVariantList& values) {
    const qint64 start = nowMs();
    bool ok = false;
    {
        QSqlQuery q(QSqlDatabase::database(connName, false));
        ok = execWith(q, sql, values);
        if (!ok)
            logStatementError("Update", m_prefix, q.lastError(), sql);
    }
    logSlowSql("Update", sql, start);
    return ok;
}

QVariant SqliteHelperV2::GetOneObj(const QString& connName, const QString& sql, const QVariantList& values) {
    const qint64 start = nowMs();
    QVariant result;
    {
        QSqlQuery q(QSqlDatabase::database(connName, false));
        q.setForwardOnly(true);
        if (execWith(q, sql, values)) {
            if (q.next())
                result = q.value(0);
        } else {
            logStatementError("GetOneObj", m_prefix, q.lastError(), sql);
        }
    }
    logSlowSql("GetOneObj", sql, start);
    return result;
}

QSqlQuery* SqliteHelperV2::Query(const QString& connName, const QString& sql, bool forwardOnly,
                                 const QVariantList& values) {
    const qint64 start = nowMs();
    auto* q = new QSqlQuery(QSqlDatabase::database(connName, false));
    q->setForwardOnly(forwardOnly);
    if (!execWith(*q, sql, values)) {
        logStatementError("Query", m_prefix, q->lastError(), sql);
        delete q;
        q = nullptr;
    }
    logSlowSql("Query", sql, start);
    return q;
}

QSqlQuery* SqliteHelperV2::Query(const QString& connName, const QString& sql, const QVariantList& values,
                                 bool forwardOnly) {
    return Query(connName, sql, forwardOnly, values);
}

QString SqliteHelperV2::bindTemplate(const QString& whereTemplate, const QStringList& values,
                                     QVariantList& binds) {
    QString out;
    out.reserve(whereTemplate.size());
    const int n = whereTemplate.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = whereTemplate.at(i);
        if (c == QLatin1Char('%') && i + 1 < n && whereTemplate.at(i + 1).isDigit()) {
            // The longest run of digits that still names a value: "%12" is the twelfth value
            // when there are twelve, else the first followed by "2".
            int j = i + 1;
            int number = 0;
            int end = -1;
            int best = 0;
            while (j < n && whereTemplate.at(j).isDigit()) {
                number = number * 10 + whereTemplate.at(j).digitValue();
                if (number > values.size())
                    break;
                if (number >= 1) {
                    best = number;
                    end = j;
                }
                ++j;
            }
            if (end >= 0) {
                out += QLatin1Char('?');
                binds << QVariant(emptyIfNull(values.at(best - 1)));
                i = end;
                continue;
            }
        }
        out += c;
    }
    return out;
}

bool SqliteHelperV2::DeleteData(const QString& connName, const QString& table, const QString& whereTemplate,
                                const QStringList& values) {
    if (table.isEmpty() || whereTemplate.isEmpty())
        return false;
    const qint64 start = nowMs();
    QVariantList binds;
    const QString sql = QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") +
                        bindTemplate(whereTemplate, values, binds);
    const bool ok = Update(connName, sql, binds);
    logSlowSql("DeleteData", sql, start);
    return ok;
}

QSqlQuery* SqliteHelperV2::QueryData(const QString& connName, const QString& table,
                                     const QStringList& columns, const QString& whereTemplate,
                                     const QStringList& values) {
    const qint64 start = nowMs();
    QVariantList binds;
    const QString where = bindTemplate(whereTemplate, values, binds);
    QString sql = QStringLiteral("SELECT ") +
                  (columns.isEmpty() ? QStringLiteral("*") : columns.join(QLatin1Char(','))) +
                  QStringLiteral(" FROM ") + table;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    QSqlQuery* q = Query(connName, sql, false, binds);
    logSlowSql("QueryData", sql, start);
    return q;
}

bool SqliteHelperV2::InsertData(const QString& connName, const QString& table,
                                const QMap<QString, QString>& record) {
    if (table.isEmpty() || record.isEmpty())
        return false;
    const qint64 start = nowMs();
    QVariantList binds;
    for (auto it = record.cbegin(); it != record.cend(); ++it)
        binds << QVariant(emptyIfNull(it.value()));
    const QString sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
                        QStringList(record.keys()).join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                        placeholders(record.size()) + QLatin1Char(')');
    const bool ok = Update(connName, sql, binds);
    logSlowSql("InsertData", sql, start);
    return ok;
}

bool SqliteHelperV2::UpdateData(const QString& connName, const QString& table,
                                const QMap<QString, QString>& record, const QString& whereTemplate,
                                const QStringList& values) {
    if (table.isEmpty() || record.isEmpty())
        return false;
    const qint64 start = nowMs();
    QVariantList binds;
    QStringList pairs;
    for (auto it = record.cbegin(); it != record.cend(); ++it) {
        pairs << it.key() + QStringLiteral("=?");
        binds << QVariant(emptyIfNull(it.value()));
    }
    const QString sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") +
                        pairs.join(QLatin1Char(',')) + QStringLiteral(" WHERE ") +
                        bindTemplate(whereTemplate, values, binds);
    const bool ok = Update(connName, sql, binds);
    logSlowSql("UpdateData", sql, start);
    return ok;
}

QList<QVariantList> SqliteHelperV2::chunkValues(const QVariantList& values, int reserved) {
    QList<QVariantList> chunks;
    const int per = qMax(1, kMaxBoundValues - qMax(0, reserved));
    for (int i = 0; i < values.size(); i += per)
        chunks << values.mid(i, per);
    return chunks;
}

QString SqliteHelperV2::placeholders(int count) {
    QString s;
    s.reserve(count * 2);
    for (int i = 0; i < count; ++i) {
        if (i)
            s += QLatin1Char(',');
        s += QLatin1Char('?');
    }
    return s;
}

bool SqliteHelperV2::UpdateByIdList(const QString& connName, const QString& sql, const QVariantList& ids,
                                    const QVariantList& before, const QVariantList& after) {
    if (ids.isEmpty())
        return true;
    QSqlDatabase db = QSqlDatabase::database(connName, false);
    SqlCipherDriver* drv = cipherDriver(db);
    const bool ownTransaction = !(drv && drv->inTransaction());
    if (ownTransaction && !db.transaction())
        return false;
    bool ok = true;
    for (const QVariantList& chunk : chunkValues(ids, before.size() + after.size())) {
        QString stmt = sql;
        stmt.replace(QLatin1String(kIdListMarker), placeholders(chunk.size()));
        if (!Update(connName, stmt, before + chunk + after)) {
            ok = false;
            break;
        }
    }
    if (ownTransaction) {
        if (ok && !db.commit())
            ok = false;
        if (!ok)
            db.rollback();
    }
    return ok;
}

bool SqliteHelperV2::QueryRows(const QString& connName, const QString& sql, const QVariantList& values,
                               const std::function<void(const QSqlQuery&)>& onRow) {
    QSqlQuery* q = Query(connName, sql, true, values);
    if (!q)
        return false;
    while (q->next())
        onRow(*q);
    delete q;
    return true;
}

bool SqliteHelperV2::QueryByIdList(const QString& connName, const QString& sql, const QVariantList& ids,
                                   const std::function<void(const QSqlQuery&)>& onRow,
                                   const QVariantList& before, const QVariantList& after) {
    for (const QVariantList& chunk : chunkValues(ids, before.size() + after.size())) {
        QString stmt = sql;
        stmt.replace(QLatin1String(kIdListMarker), placeholders(chunk.size()));
        if (!QueryRows(connName, stmt, before + chunk + after, onRow))
            return false;
    }
    return true;
}
