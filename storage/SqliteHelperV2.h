#pragma once
// Base of every local store: one encrypted database file, reached by each thread through a
// connection of its own, and the DB_VER schema-version protocol with the store's create and
// upgrade hooks.
//
// Calling order of a store operation: take the store's own read-write lock, `open`, run the
// statements, delete every QSqlQuery obtained, `close`, release the lock.
//
// Opening a keyed file costs a key derivation, so a thread's connection is kept open after
// `close` and reused by its next operation; it is closed when the thread ends (or by
// closeThreadConnections). The version check still runs on every `open`.
//
// Values from users or servers go in as bound values: the statement operations take them as a
// list for the "?" (or ":name") placeholders; the template operations bind their values too.

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QSqlQuery;

class SqliteHelperV2 : public QObject {
    Q_OBJECT
public:
    // SQLite's limit of bound values in one statement.
    static constexpr int kMaxBoundValues = 999;
    // Marker in the statements of the id-list operations, replaced by "?,?,…".
    static const char* const kIdListMarker;

    SqliteHelperV2(const QString& prefix, const QString& dbPath, const QString& password, int version,
                   QObject* parent = nullptr);
    ~SqliteHelperV2() override;

    // The hooks of the version protocol. They run inside open's transaction on the connection they
    // are given and must not call a store operation. A statement that fails in them undoes the
    // whole step: the version is not written and open reports failure.
    virtual void createTables(QSqlDatabase& db);
    virtual void upgradeTables(QSqlDatabase& db, int oldVersion, int newVersion);
    // A file written by a newer build is used as it is unless the store says its upgrade hook
    // also handles newer versions (for a store whose data can always be fetched again).
    virtual bool upgradesNewerFiles() const { return false; }
    // Page cache of each new connection in KiB; 0 keeps SQLite's default (about 2 MiB). A store
    // whose pages are read again and again gains most: every page read from the file must be
    // decrypted first.
    virtual int pageCacheKiB() const { return 0; }
    // Write-ahead log instead of the rollback journal. With the cipher a changed page is then
    // encrypted once, at the commit, instead of once more for the journal's copy. The mode stays
    // in the file; its -wal and -shm files belong to it and go wherever it goes.
    virtual bool writeAheadLog() const { return false; }
    // A file found damaged (not a database, or corrupt) is set aside and a new one made. A store
    // whose file must never be replaced behind its owner's back says no.
    virtual bool setsAsideDamagedFile() const { return true; }

    // The calling thread's connection name, "" on any failure (logged to "sqlLog").
    QString open();
    // Ends the operation on the connection: an unfinished transaction is rolled back. A kept
    // connection stays open for the thread's next operation; any other one is closed and removed.
    static void close(const QString& connName);
    static bool transaction(const QString& connName);
    static bool commit(const QString& connName);
    static bool rollback(const QString& connName);

    // Closes and removes every connection the calling thread keeps open, of every store.
    static void closeThreadConnections();

    bool IsExist(const QString& connName, const QString& sql, const QVariantList& values = QVariantList());
    bool Update(const QString& connName, const QString& sql, const QVariantList& values = QVariantList());
    QVariant GetOneObj(const QString& connName, const QString& sql,
                       const QVariantList& values = QVariantList());
    // A new query before its first row, owned by the caller; null when the statement failed.
    QSqlQuery* Query(const QString& connName, const QString& sql, bool forwardOnly = false,
                     const QVariantList& values = QVariantList());
    QSqlQuery* Query(const QString& connName, const QString& sql, const QVariantList& values,
                     bool forwardOnly = false);
    // Calls onRow for every row; false when the statement failed.
    bool QueryRows(const QString& connName, const QString& sql, const QVariantList& values,
                   const std::function<void(const QSqlQuery&)>& onRow);

    // Template operations: the where-template holds %1, %2 … for the values, in their order.
    bool DeleteData(const QString& connName, const QString& table, const QString& whereTemplate,
                    const QStringList& values);
    QSqlQuery* QueryData(const QString& connName, const QString& table, const QStringList& columns,
                         const QString& whereTemplate, const QStringList& values);
    bool InsertData(const QString& connName, const QString& table, const QMap<QString, QString>& record);
    bool UpdateData(const QString& connName, const QString& table, const QMap<QString, QString>& record,
                    const QString& whereTemplate, const QStringList& values);

    // Id lists of any length: `sql` holds kIdListMarker where the list goes, e.g.
    // "DELETE FROM T WHERE ID IN (%IDS) AND KIND=?". The list is split into chunks that fit the
    // bound-value limit together with `before` (values bound ahead of the list) and `after`.
    static QList<QVariantList> chunkValues(const QVariantList& values, int reserved = 0);
    static QString placeholders(int count);
    // All chunks or none: runs inside the connection's transaction, or begins one of its own.
    bool UpdateByIdList(const QString& connName, const QString& sql, const QVariantList& ids,
                        const QVariantList& before = QVariantList(),
                        const QVariantList& after = QVariantList());
    // Calls onRow for every row of every chunk; false when a chunk failed.
    bool QueryByIdList(const QString& connName, const QString& sql, const QVariantList& ids,
                       const std::function<void(const QSqlQuery&)>& onRow,
                       const QVariantList& before = QVariantList(),
                       const QVariantList& after = QVariantList());

    // Writes the slow-statement line when more than 50 ms have passed since startMs.
    void logSlowSql(const char* function, const QString& sql, qint64 startMs);

    // Turns a where-template into a statement with "?" and the values to bind, in one pass:
    // text inside a value is never read as a placeholder.
    static QString bindTemplate(const QString& whereTemplate, const QStringList& values, QVariantList& binds);

    QString dbName() const { return m_prefix; }
    QString dbPath() const { return m_path; }
    int version() const { return m_version; }

    // Milliseconds since the epoch; replaceable so tests can time statements exactly.
    using Clock = qint64 (*)();
    static void setClock(Clock clock);
    static qint64 nowMs();

protected:
    // SQLite's code for the latest failed physical open of the file ("" after a good one).
    QString lastOpenErrorCode() const { return m_lastOpenCode; }

private:
    QString connectionName() const;
    bool runVersionProtocol(QSqlDatabase& db, QString& failure);
    // The calling thread's connection opened (or kept) and its version checked; `damaged` tells a
    // failure that comes from the file's bytes.
    bool connectAndCheck(const QString& connName, QString& failure, bool& damaged);
    bool setAsideDamaged(const QString& connName, const QString& why);
    void failOpen(const QString& connName, const QString& message);
    static int readDbVersion(QSqlDatabase& db, bool& ok);

    QString m_prefix;
    QString m_path;
    QString m_password;
    int m_version;
    QMutex m_mutex;
    bool m_newerFileLogged = false;
    QString m_lastOpenCode;
};
