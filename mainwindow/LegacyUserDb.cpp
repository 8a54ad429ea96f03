#include "mainwindow/LegacyUserDb.h"

#include "mainwindow/LegacyDraftImport.h"
#include "storage/DBManager.h"
#include "storage/SqliteHelper.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

const char* const LegacyUserDb::kOldUserFiles[9] = {"chatcontact.db",   "chatrecord.db", "inbox.db",
                                                    "inbox_contact.db", "maildraft.db",  "setting.db",
                                                    "org.db",           "task.db",       "taskdraft.db"};

QList<DBUserInfo> LegacyUserDb::readAccounts(const QString& userDbFile) {
    QList<DBUserInfo> users;
    const QString conn = QStringLiteral("old_user_db");
    QSqlQuery* q = SqliteHelper::query(conn, userDbFile, QStringLiteral("SELECT * FROM USERS"));
    if (q) {
        while (q->next()) {
            auto text = [q](const char* column) { return q->value(QLatin1String(column)).toString(); };
            DBUserInfo u;
            u.loginId = text("LOGIN_ID");
            u.mail = text("MAIL");
            u.phone = text("PHONE");
            u.userId = text("USERID");
            u.name = text("NAME");
            u.userIcon = text("USER_ICON");
            u.company = text("COMPANY");
            u.companyIcon = text("COMPANY_ICON");
            u.password = text("PASSWORD");
            u.loginState = q->value(QStringLiteral("LOGIN_STATE")).toInt();
            u.isSavePassword = q->value(QStringLiteral("IS_SAVE_PASSWORD")).toBool();
            u.isAutoLogin = q->value(QStringLiteral("IS_AUTO_LOGIN")).toBool();
            u.loginTime = QDateTime::fromMSecsSinceEpoch(q->value(QStringLiteral("LOGIN_TIME")).toLongLong())
                              .toString(Qt::TextDate);
            users << u;
        }
        delete q;
    }
    SqliteHelper::CloseAndRemoveConnect(conn);
    return users;
}

QList<DBUserInfo> LegacyUserDb::migrate(const QString& usersFolder, const Store& store) {
    QList<DBUserInfo> users;
    if (usersFolder.isEmpty())
        return users;
    const QDir dir(usersFolder);
    const QString oldFile = dir.filePath(QStringLiteral("user.db"));
    if (QFile::exists(oldFile)) {
        bool keep = false;
        if (!QFile::exists(dir.filePath(QStringLiteral("en_user.db")))) {
            users = readAccounts(oldFile);
            if (!users.isEmpty()) {
                bool stored = false;
                if (store) {
                    stored = store(users);
                } else if (DBUsers* db = DBManager::instance()->userDb()) {
                    stored = db->replaceAll(users);
                }
                // Accounts that could not be stored stay in the old file for the next start.
                keep = !stored;
            }
        }
        if (!keep)
            QFile::remove(oldFile);
    }
    for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        if (sub.isSymLink())
            continue;
        const QDir db(sub.absoluteFilePath() + QStringLiteral("/db"));
        if (!db.exists())
            continue;
        // Drafts exist nowhere else: they move into the encrypted stores, or the file is kept aside.
        const QString password = DBManager::databasePasswordFor(sub.fileName());
        if (db.exists(QStringLiteral("taskdraft.db")))
            LegacyDraftImport::importTaskDrafts(db.path(), password);
        if (db.exists(QStringLiteral("maildraft.db")))
            LegacyDraftImport::importMailDrafts(db.path(), password);
        for (const char* name : kOldUserFiles)
            QFile::remove(db.filePath(QLatin1String(name)));
    }
    return users;
}
