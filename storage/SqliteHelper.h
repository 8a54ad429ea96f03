#pragma once
// Static helpers for plain (unencrypted) SQLite files, such as the user database of older builds.
// Each call makes its own connection through the same driver as the stores, with no password,
// and removes it again before returning (query excepted: its caller ends the connection with
// CloseAndRemoveConnect). Failures are written to "sqlLog" and answered with the failure value.

#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlQuery;

class SqliteHelper {
public:
    static int ConnectAndCheckVersion(const QString& dbName, const QString& dbPath);
    // All statements, DB_VER and its row in one transaction; a failing statement undoes them all.
    static bool ConnectAndCreateTables(const QString& dbName, const QString& dbPath,
                                       const QStringList& sqlList, int version);
    static bool IsExist(const QString& dbName, const QString& dbPath, const QString& sql);
    static bool update(const QString& dbName, const QString& dbPath, const QString& sql);
    // All or nothing: a failing statement rolls the whole list back.
    static bool update(const QString& dbName, const QString& dbPath, const QStringList& sqlList);
    static QVariant GetIntObj(const QString& dbName, const QString& dbPath, const QString& sql);
    static QSqlQuery* query(const QString& dbName, const QString& dbPath, const QString& sql);
    static void CloseAndRemoveConnect(const QString& dbName);
    static void ConnectClose(const QString& connName);
    static void RemoveConnect(const QString& connName);

    // dbName followed by the calling thread's id.
    static QString threadConnectionName(const QString& dbName);
};
