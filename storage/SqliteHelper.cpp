#include "storage/SqliteHelper.h"

#include "app/FileLogger.h"
#include "storage/SqlCipherDriver.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace {

void logLine(const QString& text) {
    LoggerRegistry::instance()
        ->getLogger(QString::fromLatin1(LogName::Sql), QString(), 5, false)
        ->print(1, "%s", text.toUtf8().constData());
}

bool isEmptyArg(const QString& value, const char* function, const char* argName) {
    if (!value.isEmpty())
        return false;
    logLine(QStringLiteral("Error!!! SqliteHelper %1 : %2 is empty")
                .arg(QLatin1String(function), QLatin1String(argName)));
    return true;
}

// Opens a plain connection; on failure logs and removes it again.
bool openConnection(const QString& connName, const QString& dbPath, const char* function,
                    const QString& shownName) {
    SqlCipherDriver::registerDriver();
    QString error;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QString::fromLatin1(SqlCipherDriver::kDriverName), connName);
        db.setDatabaseName(dbPath);
        if (db.open())
            return true;
        error = db.lastError().text();
    }
    QSqlDatabase::removeDatabase(connName);
    logLine(QStringLiteral("Error!!! SqliteHelper %1 : %2 open failed! reason:%3")
                .arg(QLatin1String(function), shownName, error));
    return false;
}

void closeAndRemove(const QString& connName) {
    {
        QSqlDatabase db = QSqlDatabase::database(connName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(connName);
}

void logStatement(const char* function, const QString& dbName, const QString& sql, const QSqlError& e) {
    logLine(QStringLiteral("Error!!! SqliteHelper %1 : %2 %3 failed! reason:%4")
                .arg(QLatin1String(function), dbName, sql, e.text()));
}

quint64 failures(const QSqlDatabase& db) {
    auto* drv = qobject_cast<SqlCipherDriver*>(db.driver());
    return drv ? drv->failedStatements() : 0;
}

QString lastFailure(const QSqlDatabase& db) {
    auto* drv = qobject_cast<SqlCipherDriver*>(db.driver());
    return drv ? drv->lastFailureText() : db.lastError().text();
}

} // namespace

QString SqliteHelper::threadConnectionName(const QString& dbName) {
    return dbName + QString::asprintf("%p", static_cast<void*>(QThread::currentThreadId()));
}

int SqliteHelper::ConnectAndCheckVersion(const QString& dbName, const QString& dbPath) {
    if (isEmptyArg(dbName, "ConnectAndCheckVersion", "pDBName") ||
        isEmptyArg(dbPath, "ConnectAndCheckVersion", "pDbPath"))
        return -1;
    if (!openConnection(dbName, dbPath, "ConnectAndCheckVersion", dbPath))
        return -1;
    int version = -1;
    {
        QSqlQuery q(QSqlDatabase::database(dbName, false));
        if (q.exec(QStringLiteral("SELECT * FROM DB_VER")) && q.next())
            version = q.value(0).toInt();
    }
    closeAndRemove(dbName);
    return version;
}

bool SqliteHelper::ConnectAndCreateTables(const QString& dbName, const QString& dbPath,
                                          const QStringList& sqlList, int version) {
    if (isEmptyArg(dbName, "ConnectAndCreateTables", "pDBName") ||
        isEmptyArg(dbPath, "ConnectAndCreateTables", "pDbPath"))
        return false;
    if (sqlList.isEmpty()) {
        logLine(QStringLiteral("Error!!! SqliteHelper ConnectAndCreateTables : qSqlList is empty"));
        return false;
    }
    if (version < 0) {
        logLine(QStringLiteral("Error!!! SqliteHelper ConnectAndCreateTables : version is <0"));
        return false;
    }
    if (!openConnection(dbName, dbPath, "ConnectAndCreateTables", dbPath))
        return false;
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::database(dbName, false);
        if (db.transaction()) {
            const quint64 before = failures(db);
            {
                QSqlQuery q(db);
                for (const QString& sql : sqlList)
                    q.exec(sql);
                q.exec(QStringLiteral("CREATE TABLE DB_VER(VERSION VARCHAR(10))"));
                q.exec(QStringLiteral("INSERT INTO DB_VER VALUES(") + QString::number(version) +
                       QLatin1Char(')'));
            }
            // A failed statement would otherwise be committed around, leaving half the tables.
            if (failures(db) == before)
                ok = db.commit();
            if (!ok) {
                const QString why = lastFailure(db);
                db.rollback();
                logLine(
                    QStringLiteral(
                        "Error!!! SqliteHelper ConnectAndCreateTables : %1 create tables failed! reason:%2")
                        .arg(dbPath, why));
            }
        } else {
            logLine(QStringLiteral(
                        "Error!!! SqliteHelper ConnectAndCreateTables : %1 create tables failed! reason:%2")
                        .arg(dbPath, db.lastError().text()));
        }
    }
    closeAndRemove(dbName);
    return ok;
}

bool SqliteHelper::IsExist(const QString& dbName, const QString& dbPath, const QString& sql) {
    if (isEmptyArg(dbName, "IsExist", "pDBName") || isEmptyArg(sql, "IsExist", "querySql"))
        return false;
    const QString conn = threadConnectionName(dbName);
    if (!openConnection(conn, dbPath, "IsExist", dbName))
        return false;
    bool found = false;
    {
        QSqlQuery q(QSqlDatabase::database(conn, false));
        q.setForwardOnly(true);
        if (q.exec(sql))
            found = q.next();
        else
            logStatement("IsExist", dbName, sql, q.lastError());
    }
    closeAndRemove(conn);
    return found;
}

bool SqliteHelper::update(const QString& dbName, const QString& dbPath, const QString& sql) {
    if (isEmptyArg(dbName, "update", "pDBName") || isEmptyArg(sql, "update", "sql"))
        return false;
    const QString conn = threadConnectionName(dbName);
    if (!openConnection(conn, dbPath, "update", dbName))
        return false;
    bool ok = false;
    {
        QSqlQuery q(QSqlDatabase::database(conn, false));
        ok = q.exec(sql);
        if (!ok)
            logStatement("update", dbName, sql, q.lastError());
    }
    closeAndRemove(conn);
    return ok;
}

bool SqliteHelper::update(const QString& dbName, const QString& dbPath, const QStringList& sqlList) {
    if (isEmptyArg(dbName, "update(2)", "pDBName"))
        return false;
    if (sqlList.isEmpty()) {
        logLine(QStringLiteral("Error!!! SqliteHelper update(2) : sqlList is empty"));
        return false;
    }
    const QString conn = threadConnectionName(dbName);
    if (!openConnection(conn, dbPath, "update(2)", dbName))
        return false;
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::database(conn, false);
        if (db.transaction()) {
            const quint64 before = failures(db);
            {
                QSqlQuery q(db);
                for (const QString& sql : sqlList) {
                    if (!q.exec(sql))
                        logStatement("update(2)", dbName, sql, q.lastError());
                }
            }
            if (failures(db) == before)
                ok = db.commit();
            if (!ok) {
                const QString why = lastFailure(db);
                db.rollback();
                logLine(QStringLiteral("Error!!! SqliteHelper update(2) : %1 transaction failed! reason:%2")
                            .arg(dbName, why));
            }
        } else {
            logLine(QStringLiteral("Error!!! SqliteHelper update(2) : %1 transaction failed! reason:%2")
                        .arg(dbName, db.lastError().text()));
        }
    }
    closeAndRemove(conn);
    return ok;
}

QVariant SqliteHelper::GetIntObj(const QString& dbName, const QString& dbPath, const QString& sql) {
    if (isEmptyArg(dbName, "GetIntObj", "pDBName") || isEmptyArg(sql, "GetIntObj", "sql"))
        return QVariant();
    const QString conn = threadConnectionName(dbName);
    if (!openConnection(conn, dbPath, "GetIntObj", dbName))
        return QVariant();
    QVariant result;
    {
        QSqlQuery q(QSqlDatabase::database(conn, false));
        q.setForwardOnly(true);
        if (q.exec(sql)) {
            if (q.next())
                result = q.value(0);
        } else {
            logStatement("GetIntObj", dbName, sql, q.lastError());
        }
    }
    closeAndRemove(conn);
    return result;
}

QSqlQuery* SqliteHelper::query(const QString& dbName, const QString& dbPath, const QString& sql) {
    if (isEmptyArg(dbName, "query", "pDBName") || isEmptyArg(sql, "query", "sql"))
        return nullptr;
    const QString conn = threadConnectionName(dbName);
    if (!openConnection(conn, dbPath, "query", dbName))
        return nullptr;
    auto* q = new QSqlQuery(QSqlDatabase::database(conn, false));
    if (q->exec(sql))
        return q;
    logStatement("query", dbName, sql, q->lastError());
    delete q;
    closeAndRemove(conn);
    return nullptr;
}

void SqliteHelper::CloseAndRemoveConnect(const QString& dbName) {
    if (isEmptyArg(dbName, "CloseAndRemoveConnect", "pDBName"))
        return;
    closeAndRemove(threadConnectionName(dbName));
}

void SqliteHelper::ConnectClose(const QString& connName) {
    if (isEmptyArg(connName, "ConnectClose", "pConnName"))
        return;
    QSqlDatabase db = QSqlDatabase::database(connName, false);
    if (db.isOpen())
        db.close();
}

void SqliteHelper::RemoveConnect(const QString& connName) {
    if (isEmptyArg(connName, "RemoveConnect", "pConnName"))
        return;
    QSqlDatabase::removeDatabase(connName);
}
