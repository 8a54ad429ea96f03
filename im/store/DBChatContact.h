#pragma once
// The signed-in user's recent conversations ("en_chatcontact.db"): one row per conversation
// (id and conversation kind) with the time and version of its latest message and its unread
// count, and the highest conversation version of the last contact sync. One store per process;
// any thread. Out lists are appended to, never emptied.

#include "storage/SqliteHelperV2.h"

#include "app/ImRecords.h"

#include <QList>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>

class DBChatContact : public SqliteHelperV2 {
    Q_OBJECT
public:
    static constexpr int kSchemaVersion = 7;

    DBChatContact(const QString& prefix, const QString& dbPath, const QString& password, int version);

    // The store of the file at `dbPath`, under `password`; the signed-in session opens its user's.
    DBChatContact(const QString& dbPath, const QString& password);

    void createTables(QSqlDatabase& db) override;
    // Any other version: both tables start empty.
    void upgradeTables(QSqlDatabase& db, int oldVersion, int newVersion) override;

    bool getMsgNum(const QString& id, int groupType, int& msgNum);
    bool getTotalMsgNum(int& total);
    // Refuses a negative count or an empty id; creates no row.
    bool setMsgNum(const QString& id, int groupType, int msgNum);
    // 0 when no sync has stored one.
    bool getMaxVersion(qint64& version);
    // Lowers the count, not below 0; nothing for a count of 0 or less or an empty id.
    void decreaseMsgNum(const QString& id, int groupType, int count);
    bool isContactExist(const QString& id, int groupType);
    // Merges into the stored row (newest time, highest version, counts added) or inserts; the
    // record holds the stored values afterwards.
    bool UpdateContact(ActContactInfo& contact);
    bool clearContacts();
    bool deleteContact(const QString& id, int groupType);
    bool getContact(const QString& id, int groupType, ActContactInfo& contact);
    // Replaces the rows of the server's conversation list; MAX_VERSION becomes this list's highest.
    bool UpdateContactListForSync(const QList<ActContactInfo>& contacts);
    bool getUnreadContacts(QList<ChatContactKey>& keys);
    // Newest first.
    void getContacts(QList<ActContactInfo>& contacts);
    // After a message sync: the batch's time, the stored count plus the batch's unread ones, the
    // stored version (0 for a new row). Stored rows are matched by id and kind.
    bool UpdateContactForSync(const QList<ActContactInfo>& contacts);

    QStringList createTableSqls() const;
    QStringList dropTableSqls() const;

private:
    static ActContactInfo contactFromQuery(const QSqlQuery& q);

    QReadWriteLock m_lock;
    QString m_contactTable;
    QString m_versionTable;
};
