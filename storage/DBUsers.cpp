#include "storage/DBUsers.h"

#include "app/FileLogger.h"
#include "app/UserPaths.h"
#include "platform/DataProtection.h"
#include "storage/SqlCipherDriver.h"
#include "storage/StoreDamage.h"

#include <QAtomicPointer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace {

// Table order; the create statement, the insert and the migration all follow it.
const char* const kColumns[] = {
    "LOGIN_ID",     "MAIL",     "PHONE",       "USERID",           "NAME",          "USER_ICON", "COMPANY",
    "COMPANY_ICON", "PASSWORD", "LOGIN_STATE", "IS_SAVE_PASSWORD", "IS_AUTO_LOGIN", "LOGIN_TIME"};
const char* const kDefinitions[] = {"LOGIN_ID VARCHAR(128) UNIQUE",
                                    "MAIL VARCHAR(128)",
                                    "PHONE VARCHAR(128)",
                                    "USERID VARCHAR(128) UNIQUE",
                                    "NAME NTEXT",
                                    "USER_ICON NTEXT",
                                    "COMPANY NTEXT",
                                    "COMPANY_ICON NTEXT",
                                    "PASSWORD VARCHAR(128)",
                                    "LOGIN_STATE INTEGER",
                                    "IS_SAVE_PASSWORD VARCHAR(10)",
                                    "IS_AUTO_LOGIN VARCHAR(10)",
                                    "LOGIN_TIME INTEGER"};
// What a migrated row gets in a column its old table did not have.
const char* const kMigrationDefaults[] = {"''", "''", "''", "''",      "''",      "''", "''",
                                          "''", "''", "0",  "'false'", "'false'", "0"};
constexpr int kColumnCount = int(sizeof(kColumns) / sizeof(kColumns[0]));

QStringList columnNames() {
    QStringList out;
    for (const char* c : kColumns)
        out << QString::fromLatin1(c);
    return out;
}

QString createStatementFor(const QString& table) {
    QStringList defs;
    for (const char* d : kDefinitions)
        defs << QString::fromLatin1(d);
    return QStringLiteral("CREATE TABLE ") + table + QLatin1Char('(') + defs.join(QLatin1Char(',')) +
           QLatin1Char(')');
}

// Empty texts are stored as '' and never as NULL (a null QString would bind as NULL).
QVariant text(const QString& s) { return QVariant(s.isNull() ? QString(QLatin1String("")) : s); }

QVariant flag(bool b) { return QVariant(b ? QStringLiteral("true") : QStringLiteral("false")); }

// The remembered accounts are read before anybody signs in: their messages go to the log of
// that time.
FileLogger* startLog() {
    return LoggerRegistry::instance()->getLogger(QString::fromLatin1(LogName::Info), logBeforeLoginDir(), 5,
                                                 false);
}

enum class Health { Sound, Damaged, Unknown };

// The check runs on the store's own connection, which stays open for the login window: opening
// the file costs a key derivation, and a connection of the check's own would pay it twice.
Health connectionHealth(const QString& conn, QString& detail) {
    QSqlQuery q(QSqlDatabase::database(conn, false));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("PRAGMA quick_check"))) {
        detail = q.lastError().text();
        return StoreDamage::isDamageCode(q.lastError().nativeErrorCode()) ? Health::Damaged : Health::Unknown;
    }
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString();
    if (rows != QStringList{QStringLiteral("ok")}) {
        detail = rows.join(QStringLiteral("; ")).left(300);
        return Health::Damaged;
    }
    return Health::Sound;
}

QMutex g_usersInstanceMutex;
QAtomicPointer<DBUsers> g_usersInstance;

} // namespace

DBUsers::DBUsers(const QString& prefix, const QString& dbPath, const QString& password, int version)
    : SqliteHelperV2(prefix, dbPath, password, version, nullptr), m_lock(QReadWriteLock::NonRecursive),
      m_table(QStringLiteral("USERS")), m_filePassword(password) {}

DBUsers* DBUsers::instance(const QString& dbPath, const QString& password) {
    if (DBUsers* p = g_usersInstance.loadAcquire())
        return p;
    QMutexLocker locker(&g_usersInstanceMutex);
    if (DBUsers* p = g_usersInstance.loadAcquire())
        return p;
    auto* store = new DBUsers(QStringLiteral("_users_db_"), dbPath, password, kSchemaVersion);
    store->checkFile();
    store->dropUnreadablePasswords();
    g_usersInstance.storeRelease(store);
    return store;
}

DBUsers::FileCheck DBUsers::checkFile() {
    QWriteLocker locker(&m_lock);
    const QString path = dbPath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return FileCheck::Sound;
    QString detail;
    Health health = Health::Sound;
    const QString conn = open();
    if (conn.isEmpty()) {
        // "Not a database" or "corrupt" is damage here: this file's key is the installation's
        // own, never another one. Anything else (busy, unreadable) is no verdict.
        health = StoreDamage::isDamageCode(lastOpenErrorCode()) || StoreDamage::isMarked(path)
                     ? Health::Damaged
                     : Health::Unknown;
        detail = health == Health::Damaged ? QStringLiteral("not a database, or corrupt")
                                           : QStringLiteral("cannot be opened");
    } else {
        health = connectionHealth(conn, detail);
        close(conn);
    }
    if (health == Health::Sound)
        return FileCheck::Sound;
    if (health == Health::Unknown) {
        startLog()->print(1, "[DB] remembered accounts not checked: %s", detail.toUtf8().constData());
        return FileCheck::Unchecked;
    }
    // Connections kept from before the check would go on writing into the damaged file.
    closeThreadConnections();
    QString aside;
    if (!StoreDamage::setAside(path, aside)) {
        startLog()->print(1, "[DB] remembered accounts damaged (%s), cannot be moved aside",
                          detail.toUtf8().constData());
        return FileCheck::Unchecked;
    }
    startLog()->print(1, "[DB] remembered accounts damaged (%s), moved to %s", detail.toUtf8().constData(),
                      aside.toUtf8().constData());
    close(open());
    m_notice = QStringLiteral("本机记住的账号信息已损坏，已重置，请重新输入账号和密码登录。");
    return FileCheck::Reset;
}

int DBUsers::dropUnreadablePasswords() {
    QWriteLocker locker(&m_lock);
    const QString conn = open();
    if (conn.isEmpty())
        return 0;
    QList<qint64> unreadable;
    {
        QSqlQuery q(QSqlDatabase::database(conn, false));
        q.setForwardOnly(true);
        if (q.exec(QStringLiteral("SELECT rowid, PASSWORD FROM ") + m_table +
                   QStringLiteral(" WHERE PASSWORD<>''"))) {
            DataProtection* p = DataProtection::instance();
            while (q.next()) {
                const auto decoded = QByteArray::fromBase64Encoding(q.value(1).toString().toLatin1(),
                                                                    QByteArray::AbortOnBase64DecodingErrors);
                QByteArray secret;
                if (decoded && p->recognises(decoded.decoded) && !p->unprotect(decoded.decoded, secret))
                    unreadable << q.value(0).toLongLong();
            }
        }
    }
    // Only a replaced key makes the failures final; anything else may open again later.
    int dropped = 0;
    if (!unreadable.isEmpty() && DataProtection::instance()->takeKeyReplaced()) {
        QVariantList ids;
        for (qint64 id : unreadable)
            ids << id;
        const QString sql = QStringLiteral("UPDATE ") + m_table +
                            QStringLiteral(" SET PASSWORD='', IS_AUTO_LOGIN='false' WHERE rowid IN (") +
                            QLatin1String(kIdListMarker) + QLatin1Char(')');
        if (UpdateByIdList(conn, sql, ids)) {
            dropped = unreadable.size();
            startLog()->print(1, "[DB] protection key replaced, %d remembered passwords dropped", dropped);
            if (m_notice.isEmpty())
                m_notice = QStringLiteral(
                    "本机保存密码所用的密钥已损坏并已重新生成，记住的密码已清除，请重新输入密码登录。");
        }
    }
    close(conn);
    return dropped;
}

QString DBUsers::takeNotice() {
    QWriteLocker locker(&m_lock);
    QString notice;
    notice.swap(m_notice);
    return notice;
}

QStringList DBUsers::createStatements() const { return {createStatementFor(m_table)}; }

QStringList DBUsers::dropStatements() const { return {QStringLiteral("DROP TABLE ") + m_table}; }

void DBUsers::createTables(QSqlDatabase& db) {
    QSqlQuery q(db);
    for (const QString& s : createStatements())
        q.exec(s);
}

void DBUsers::upgradeTables(QSqlDatabase& db, int, int) {
    QSqlQuery q(db);
    QStringList have;
    if (q.exec(QStringLiteral("PRAGMA table_info(") + m_table + QLatin1Char(')'))) {
        while (q.next())
            have << q.value(1).toString().toUpper();
    }
    q.finish();
    const QStringList want = columnNames();
    if (have.isEmpty()) {
        createTables(db);
        return;
    }
    if (have != want)
        migrateColumns(db, have);
    protectLegacyPasswords(db);
}

void DBUsers::migrateColumns(QSqlDatabase& db, const QStringList& have) {
    QSqlQuery q(db);
    const QStringList want = columnNames();

    // Rebuild with the current columns and copy the rows over. OR IGNORE keeps the first-stored
    // row where an old table without the unique keys held duplicates.
    const QString tmp = m_table + QStringLiteral("_MIGRATING");
    QStringList select;
    for (int i = 0; i < kColumnCount; ++i) {
        const QString c = want.at(i);
        select << (have.contains(c) ? c : QString::fromLatin1(kMigrationDefaults[i]));
    }
    q.exec(createStatementFor(tmp));
    q.exec(QStringLiteral("INSERT OR IGNORE INTO %1 (%2) SELECT %3 FROM %4 ORDER BY rowid")
               .arg(tmp, want.join(QLatin1Char(',')), select.join(QLatin1Char(',')), m_table));
    q.exec(QStringLiteral("DROP TABLE ") + m_table);
    q.exec(QStringLiteral("ALTER TABLE ") + tmp + QStringLiteral(" RENAME TO ") + m_table);
}

// Older builds kept the password as typed; protect those values now rather than at the row's
// next write. A value that cannot be protected here is left as it was.
void DBUsers::protectLegacyPasswords(QSqlDatabase& db) {
    QList<QPair<QString, QString>> updates;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT rowid, PASSWORD FROM ") + m_table +
                    QStringLiteral(" WHERE PASSWORD<>''")))
            return;
        while (q.next()) {
            const QString stored = q.value(1).toString();
            if (isProtectedForm(stored))
                continue;
            QString protectedForm;
            if (tryProtect(stored, protectedForm))
                updates << qMakePair(q.value(0).toString(), protectedForm);
        }
    }
    QSqlQuery u(db);
    for (const auto& up : updates) {
        u.prepare(QStringLiteral("UPDATE ") + m_table + QStringLiteral(" SET PASSWORD=? WHERE rowid=?"));
        u.addBindValue(up.second);
        u.addBindValue(up.first.toLongLong());
        u.exec();
    }
}

qint64 DBUsers::loginTimeToMs(const QString& text) {
    const QDateTime t = QDateTime::fromString(text, Qt::TextDate);
    return t.isValid() ? t.toMSecsSinceEpoch() : 0;
}

QString DBUsers::loginTimeFromMs(qint64 ms) {
    // 0 is what an unknown time is stored as; it reads back as no time rather than as 1970.
    if (ms == 0)
        return QString();
    return QDateTime::fromMSecsSinceEpoch(ms).toString(Qt::TextDate);
}

bool DBUsers::tryProtect(const QString& password, QString& stored) {
    QByteArray blob;
    QString error;
    if (!DataProtection::instance()->protect(password.toUtf8(), blob, &error)) {
        qvLog(LogName::Sql)
            ->print(1, "[DB] remembered password not protected: %s", error.toUtf8().constData());
        return false;
    }
    stored = QString::fromLatin1(blob.toBase64());
    return true;
}

bool DBUsers::isProtectedForm(const QString& stored) {
    const auto decoded =
        QByteArray::fromBase64Encoding(stored.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded && DataProtection::instance()->recognises(decoded.decoded);
}

QString DBUsers::protectPassword(const QString& password) {
    QString stored;
    // Never the password as typed: without protection it is simply not remembered.
    if (password.isEmpty() || !tryProtect(password, stored))
        return QString(QLatin1String(""));
    return stored;
}

QString DBUsers::unprotectPassword(const QString& stored) {
    if (stored.isEmpty())
        return QString(QLatin1String(""));
    const auto decoded =
        QByteArray::fromBase64Encoding(stored.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    DataProtection* p = DataProtection::instance();
    if (decoded && p->recognises(decoded.decoded)) {
        QByteArray secret;
        QString error;
        if (p->unprotect(decoded.decoded, secret, &error))
            return QString::fromUtf8(secret);
        // Ours but not openable here (changed, or made under another user's key): handing the
        // blob out as if it were the password would only fill the password box with noise.
        qvLog(LogName::Sql)->print(1, "[DB] remembered password unreadable: %s", error.toUtf8().constData());
        return QString(QLatin1String(""));
    }
    // A value from before protection: it is the password itself, protected at the next write.
    return stored;
}

QVariantList DBUsers::rowValues(const DBUserInfo& info) const {
    return {text(info.loginId),
            text(info.mail),
            text(info.phone),
            text(info.userId),
            text(info.name),
            text(info.userIcon),
            text(info.company),
            text(info.companyIcon),
            text(protectPassword(info.password)),
            QVariant(info.loginState),
            flag(info.isSavePassword),
            flag(info.isAutoLogin),
            QVariant(loginTimeToMs(info.loginTime))};
}

void DBUsers::readRow(const QSqlQuery& q, DBUserInfo& info) {
    info.loginId = q.value(QStringLiteral("LOGIN_ID")).toString();
    info.mail = q.value(QStringLiteral("MAIL")).toString();
    info.phone = q.value(QStringLiteral("PHONE")).toString();
    info.userId = q.value(QStringLiteral("USERID")).toString();
    info.name = q.value(QStringLiteral("NAME")).toString();
    info.userIcon = q.value(QStringLiteral("USER_ICON")).toString();
    info.company = q.value(QStringLiteral("COMPANY")).toString();
    info.companyIcon = q.value(QStringLiteral("COMPANY_ICON")).toString();
    info.password = unprotectPassword(q.value(QStringLiteral("PASSWORD")).toString());
    info.loginState = q.value(QStringLiteral("LOGIN_STATE")).toInt();
    info.isSavePassword = q.value(QStringLiteral("IS_SAVE_PASSWORD")).toBool();
    info.isAutoLogin = q.value(QStringLiteral("IS_AUTO_LOGIN")).toBool();
    info.loginTime = loginTimeFromMs(q.value(QStringLiteral("LOGIN_TIME")).toLongLong());
}

bool DBUsers::existsUser(const QString& userId) {
    QReadLocker locker(&m_lock);
    const QString conn = open();
    if (conn.isEmpty())
        return false;
    const bool found = IsExist(
        conn, QStringLiteral("SELECT * FROM ") + m_table + QStringLiteral(" WHERE USERID=?"), {text(userId)});
    close(conn);
    return found;
}

bool DBUsers::existsMail(const QString& mail) {
    if (mail.isEmpty())
        return false;
    QReadLocker locker(&m_lock);
    const QString conn = open();
    if (conn.isEmpty())
        return false;
    const bool found = IsExist(
        conn, QStringLiteral("SELECT * FROM ") + m_table + QStringLiteral(" WHERE MAIL=?"), {text(mail)});
    close(conn);
    return found;
}

bool DBUsers::insertUser(const DBUserInfo& info) {
    QWriteLocker locker(&m_lock);
    const QString conn = open();
    if (conn.isEmpty())
        return false;
    // With its column list, so a file of a newer build with further columns still takes rows.
    const QString sql = QStringLiteral("INSERT INTO ") + m_table + QStringLiteral(" (") +
                        columnNames().join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                        placeholders(kColumnCount) + QLatin1Char(')');
    const bool ok = Update(conn, sql, rowValues(info));
    close(conn);
    return ok;
}

bool DBUsers::updateUser(const DBUserInfo& info) {
    QWriteLocker locker(&m_lock);
    const QString conn = open();
    if (conn.isEmpty())
        return false;
    QVariantList values = rowValues(info);
    const QVariant userId = values.takeAt(3);
    QStringList sets;
    const QStringList names = columnNames();
    for (int i = 0; i < kColumnCount; ++i) {
        if (i != 3)
            sets << names.at(i) + QStringLiteral("=?");
    }
    values << userId;
    const QString sql = QStringLiteral("UPDATE ") + m_table + QStringLiteral(" SET ") +
                        sets.join(QLatin1Char(',')) + QStringLiteral(" WHERE USERID=?");
    const bool ok = Update(conn, sql, values);
    close(conn);
    return ok;
}

bool DBUsers::saveUser(const DBUserInfo& info) {
    if (existsUser(info.userId))
        return updateUser(info);
    return insertUser(info);
}

bool DBUsers::deleteUser(const QString& userId) {
    QWriteLocker locker(&m_lock);
    const QString conn = open();
    if (conn.isEmpty())
        return false;
    const bool ok = Update(conn, QStringLiteral("DELETE FROM ") + m_table + QStringLiteral(" WHERE USERID=?"),
                           {text(userId)});
    close(conn);
    return ok;
}

bool DBUsers::deleteUserByMail(const QString& mail) {
    if (mail.isEmpty())
        return false;
    QWriteLocker locker(&m_lock);
    const QString conn = open();
    if (conn.isEmpty())
        return false;
    const bool ok = Update(conn, QStringLiteral("DELETE FROM ") + m_table + QStringLiteral(" WHERE MAIL=?"),
                           {text(mail)});
    close(conn);
    return ok;
}

bool DBUsers::deleteAllUsers() {
    QWriteLocker locker(&m_lock);
    const QString conn = open();
    if (conn.isEmpty())
        return false;
    const bool ok = Update(conn, QStringLiteral("DELETE FROM ") + m_table);
    close(conn);
    return ok;
}

bool DBUsers::readOne(const QString& column, const QString& value, DBUserInfo& info) {
    QReadLocker locker(&m_lock);
    const QString conn = open();
    if (conn.isEmpty())
        return false;
    bool found = false;
    QSqlQuery* q = Query(conn,
                         QStringLiteral("SELECT * FROM ") + m_table + QStringLiteral(" WHERE ") + column +
                             QStringLiteral("=?"),
                         false, {text(value)});
    if (q) {
        if (q->next()) {
            readRow(*q, info);
            found = true;
        }
        delete q;
    }
    close(conn);
    return found;
}

bool DBUsers::getUserById(const QString& userId, DBUserInfo& info) {
    return readOne(QStringLiteral("USERID"), userId, info);
}

bool DBUsers::getUserByLoginId(const QString& loginId, DBUserInfo& info) {
    return readOne(QStringLiteral("LOGIN_ID"), loginId, info);
}

bool DBUsers::getUserByMail(const QString& mail, DBUserInfo& info) {
    if (mail.isEmpty())
        return false;
    return readOne(QStringLiteral("MAIL"), mail, info);
}

bool DBUsers::findUserId(QString& account) {
    if (account.isEmpty())
        return false;
    QReadLocker locker(&m_lock);
    const QString conn = open();
    if (conn.isEmpty())
        return false;
    bool found = false;
    const QVariant v = text(account);
    QSqlQuery* q = Query(conn,
                         QStringLiteral("SELECT * FROM ") + m_table +
                             QStringLiteral(" WHERE LOGIN_ID=? OR MAIL=? OR PHONE=?"),
                         false, {v, v, v});
    if (q) {
        if (q->next()) {
            account = q->value(QStringLiteral("USERID")).toString();
            found = true;
        }
        delete q;
    }
    close(conn);
    return found;
}

void DBUsers::listUsers(QList<DBUserInfo>& users) {
    QReadLocker locker(&m_lock);
    const QString conn = open();
    if (conn.isEmpty())
        return;
    QSqlQuery* q = Query(
        conn, QStringLiteral("SELECT * FROM ") + m_table + QStringLiteral(" ORDER BY LOGIN_TIME DESC"), true);
    if (q) {
        while (q->next()) {
            DBUserInfo info;
            readRow(*q, info);
            users.append(info);
        }
        delete q;
    }
    close(conn);
}

bool DBUsers::replaceAll(const QList<DBUserInfo>& users) {
    QWriteLocker locker(&m_lock);
    const QString conn = open();
    if (conn.isEmpty())
        return false;
    if (!transaction(conn)) {
        close(conn);
        return false;
    }
    const QString sql = QStringLiteral("INSERT INTO ") + m_table + QStringLiteral(" (") +
                        columnNames().join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                        placeholders(kColumnCount) + QLatin1Char(')');
    for (const DBUserInfo& info : users)
        Update(conn, sql, rowValues(info)); // a taken key fails alone; the others go in
    bool ok = commit(conn);
    if (!ok)
        rollback(conn);
    close(conn);
    return ok;
}
