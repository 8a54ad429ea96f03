#pragma once
// The signed-in user's chat messages ("en_chatrecord.db"): one record table per record kind
// (1 private, 2 groups and departments, 3 applications), the unread counts and unread members
// of own messages, and each table's highest stored version. One store per process; any thread.
//
// Every operation takes the store's lock (read for queries, write for changes) around its whole
// open-work-close cycle. A kind outside 1..3 names no table: the operation answers false at once.
// Versions are 64-bit throughout. The continuity flag (RECORD_IS_SERIAL) is 1 when the message
// before a record is known to be stored, 0 at the top of a gap in the local history.

#include "storage/SqliteHelperV2.h"

#include "app/ChatRecordStore.h"
#include "app/ImRecords.h"

#include <QList>
#include <QMap>
#include <QReadWriteLock>
#include <QSet>

#include <QString>
#include <QStringList>
#include <functional>

class DBChatRecord : public SqliteHelperV2, public ChatRecordStore {
    Q_OBJECT
public:
    static constexpr int kSchemaVersion = 14;

    DBChatRecord(const QString& prefix, const QString& dbPath, const QString& password, int version);
    ~DBChatRecord() override;

    // The store of the file at `dbPath`, under `password`; the signed-in session opens its user's.
    DBChatRecord(const QString& dbPath, const QString& password);

    static QString tableName(int kind);

    QStringList createTableSqls() const;
    QStringList dropTableSqls() const;
    void createTables(QSqlDatabase& db) override;
    // 13 to 14 adds the indexes and keeps every row; any other older file starts empty.
    void upgradeTables(QSqlDatabase& db, int oldVersion, int newVersion) override;
    // A sync batch touches a leaf of each conversation's index entries; with SQLite's default
    // 2 MiB those pages were read back from the file (and decrypted) in every batch.
    int pageCacheKiB() const override { return 4096; }
    // A sync batch changes some 460 pages: the write-ahead log halves what the cipher does.
    bool writeAheadLog() const override { return true; }

    // Single records.
    bool insertRecord(int kind, const MsgSendInfo& record) override;
    bool updateRecord(int kind, const MsgSendInfo& record);
    bool deleteRecord(int kind, const QString& id);
    bool deleteChatRecords(int kind, const QString& chatObjectId);
    bool getRecordCount(int kind, const QString& chatObjectId, int& count) override;
    // True when no conversation of any kind holds a record (a new file, or one set aside and
    // made again); false also when the store cannot be read.
    bool holdsNoRecords();
    // `version` is left as it is when the table has no stored maximum.
    bool getMaxVersion(int kind, qint64& version) override;
    bool setMaxVersion(int kind, qint64 version);
    // Highest version stored of the conversation; `version` is left as it is when it has none.
    bool getNewestVersion(int kind, const QString& chatObjectId, qint64& version);
    // Highest version stored of the conversation below `bound`; left as it is when it has none.
    bool getNewestVersionBelow(int kind, const QString& chatObjectId, qint64 bound, qint64& version);
    // Highest version of a sent, continuous record below `bound`.
    bool getLastSerialVersion(int kind, const QString& chatObjectId, qint64 bound, qint64& version);
    // Highest version of a sent record at the top of a gap, at most `bound`.
    bool getLastGapVersion(int kind, const QString& chatObjectId, qint64 bound, qint64& version);
    bool hasSentRecordWithVersion(int kind, qint64 version);
    // By ID or by TEMP_ID.
    bool getRecordById(int kind, const QString& id, MsgSendInfo& record);
    // Adds to `out` each of `ids` that a stored record has as its ID or TEMP_ID, in one read;
    // empty ids match nothing.
    bool getStoredIds(int kind, const QStringList& ids, QSet<QString>& out);
    bool getLastRecord(int kind, const QString& chatObjectId, MsgSendInfo& record);
    // Voice messages keep their own read state.
    bool setReadedBeforeVersion(int kind, const QString& chatObjectId, qint64 version);
    bool setReadedByIds(int kind, const QStringList& ids);

    // Acknowledgement of an own message: the row stored under record.tempId takes the server's
    // id, time and version; its continuity follows from whether `prevVersion` is stored.
    bool updateRecordForRsp(const MsgSendInfo& record, qint64 prevVersion, int kind);
    // The newest record of each conversation from the conversation-list sync.
    bool updateLastRecordForSync(const QList<ActLastRecordInfo>& records, int kind);

    // Batches. `newRecords` receives the records whose id and old id were not stored before.
    bool updateRecordForSync(const QList<ActRecordInfo>& records, int kind, QList<ActRecordInfo>& newRecords);
    // A page fetched below a gap: closes the gap at `closingVersion`.
    bool updateEarlyRecord(QList<ActRecordInfo> records, qint64 nextVersion, qint64 closingVersion, int kind);
    bool updateUnreadRecordForSync(QList<ActRecordInfo> records, qint64 nextVersion, int kind);

    // Conversation queries; output lists and maps are appended to, never emptied.
    bool getRecordsOfChat(int kind, const QString& chatObjectId, QList<MsgSendInfo>& out);
    // Newest first, only as far as the history has no gap: from the newest record (empty anchor)
    // or from below the anchor record (by ID or TEMP_ID) among the first count+1 rows at or
    // below `version`.
    bool getRecordsBeforeVersion(int kind, const QString& chatObjectId, const QString& anchorId,
                                 qint64 version, int count, QList<MsgSendInfo>& out);
    bool getRecordsAscending(int kind, const QString& chatObjectId, int offset, int limit,
                             QList<MsgSendInfo>& out);
    // The same order read from the newest end: `skip` newest rows left out, then up to `limit`
    // rows, newest first. Pages near the end of a long conversation read only their own rows.
    bool getRecordsNewestFirst(int kind, const QString& chatObjectId, int skip, int limit,
                               QList<MsgSendInfo>& out);
    // False when the table gave no row.
    bool getLastRecordPerChat(int kind, QMap<QString, MsgSendInfo>& out);

    // Unread bookkeeping of own messages.
    bool getUnreadNums(const QStringList& ids, QMap<QString, int>& out);
    bool updateUnreadNums(const QString& chatObjectId, const QList<IMUnreadNumInfo>& ranges);
    bool getUnreadUsers(const QString& msgId, QStringList& unreadUsers, QStringList& readUsers);
    bool setUnreadUsers(const QString& msgId, const QString& chatObjectId, int chatType,
                        const QStringList& unreadUsers, const QStringList& readUsers);

    static MsgSendInfo recordFromQuery(const QSqlQuery& q);

private:
    enum class BatchMode { Early, Unread };
    bool storeGapPage(QList<ActRecordInfo>& records, qint64 nextVersion, qint64 closingVersion, int kind,
                      BatchMode mode);
    qint64 readMaxVersion(const QString& conn, const QString& table);
    void replaceMaxVersion(const QString& conn, const QString& table, qint64 version);
    bool predecessorStored(const QString& conn, const QString& table, qint64 prevVersion);
    bool queryRecords(const QString& sql, const QVariantList& values, QList<MsgSendInfo>& rows);
    bool readOneRecord(int kind, const QString& where, const QVariantList& values, MsgSendInfo& record);
    bool readVersion(int kind, const QString& sql, const QVariantList& values, qint64& version);
    bool writeOne(int kind, const QString& sql, const QVariantList& values);
    // Runs work under the write lock in one transaction, committed when work answers true.
    bool writing(const std::function<bool(const QString& conn)>& work);

    QReadWriteLock m_lock;
    QString m_tblPri;
    QString m_tblGrp;
    QString m_tblOa;
    QString m_tblUnreadNum;
    QString m_tblUnreadUser;
    QString m_tblMaxVersion;
    QString m_path;
};
