#pragma once
// The accounts that signed in on this installation (table USERS of "en_user.db"), so the login
// window can offer them again. One store per process; any thread may call it.
//
// The remembered password is stored only in protected form (DataProtection); callers always see
// it as typed. LOGIN_TIME holds milliseconds since the epoch; the record carries Qt::TextDate text.

#include "storage/SqliteHelperV2.h"

#include <QList>
#include <QMetaType>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>

struct DBUserInfo {
    QString loginId;
    QString mail;
    QString phone;
    QString userId;
    QString name;
    QString userIcon;
    QString company;
    QString companyIcon;
    QString password;
    int loginState = 0;
    QString loginTime;
    bool isSavePassword = false;
    bool isAutoLogin = false;
};
Q_DECLARE_METATYPE(DBUserInfo)

class DBUsers : public SqliteHelperV2 {
    Q_OBJECT
public:
    static constexpr int kSchemaVersion = 4;

    DBUsers(const QString& prefix, const QString& dbPath, const QString& password, int version);

    // The process's store; the path and password of the first call are kept. The file is
    // checked (checkFile) before the store is handed out.
    static DBUsers* instance(const QString& dbPath, const QString& password);

    enum class FileCheck { Sound, Reset, Unchecked };
    // A file that cannot be opened as a database, or fails the quick integrity check, is moved
    // aside as "<file>.damaged-<yyyyMMdd-HHmmss>" (with its journal) and a fresh one is made:
    // otherwise no account would ever be remembered again. Unchecked: the file could not be
    // looked at for another reason (busy, unreadable) and is left alone.
    FileCheck checkFile();
    // Clears the remembered passwords that can no longer be opened after the protection key had
    // to be replaced; returns how many rows lost their password.
    int dropUnreadablePasswords();
    // The one message for the user about what the checks changed, then "".
    QString takeNotice();

    void createTables(QSqlDatabase& db) override;
    // checkFile sets a damaged file aside itself, with the login window's own notice.
    bool setsAsideDamagedFile() const override { return false; }
    // Keeps every row: columns the file lacks are added with empty values, unknown ones dropped.
    void upgradeTables(QSqlDatabase& db, int oldVersion, int newVersion) override;

    bool existsUser(const QString& userId);
    bool existsMail(const QString& mail);
    bool insertUser(const DBUserInfo& info);
    bool updateUser(const DBUserInfo& info);
    bool saveUser(const DBUserInfo& info);
    bool deleteUser(const QString& userId);
    bool deleteUserByMail(const QString& mail);
    bool deleteAllUsers();
    bool getUserById(const QString& userId, DBUserInfo& info);
    bool getUserByLoginId(const QString& loginId, DBUserInfo& info);
    bool getUserByMail(const QString& mail, DBUserInfo& info);
    // Login name, mail or phone in; the matching row's user id out.
    bool findUserId(QString& account);
    void listUsers(QList<DBUserInfo>& users);
    // Inserts every record in one transaction; a record whose key is taken fails alone.
    bool replaceAll(const QList<DBUserInfo>& users);

    QStringList createStatements() const;
    QStringList dropStatements() const;

    // The stored forms, exposed for tests of the conversions.
    static qint64 loginTimeToMs(const QString& text);
    static QString loginTimeFromMs(qint64 ms);
    static QString protectPassword(const QString& password);
    static QString unprotectPassword(const QString& stored);

private:
    void migrateColumns(QSqlDatabase& db, const QStringList& have);
    void protectLegacyPasswords(QSqlDatabase& db);
    static bool tryProtect(const QString& password, QString& stored);
    static bool isProtectedForm(const QString& stored);
    QVariantList rowValues(const DBUserInfo& info) const;
    bool readOne(const QString& column, const QString& value, DBUserInfo& info);
    static void readRow(const QSqlQuery& q, DBUserInfo& info);

    QReadWriteLock m_lock;
    QString m_table;
    QString m_filePassword;
    QString m_notice;
};
