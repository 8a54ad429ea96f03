#pragma once
// The Qt SQL driver behind every local database: SQLite with page encryption, registered under
// the name "SQLITECIPHER". A non-empty password keys the file; an empty one opens a plain file.
//
// The encrypting library exports the same symbols as plain SQLite, so Qt's own SQLite plugin
// must never be loaded into this process: register this driver before any connection is added.

#include <QSet>
#include <QSqlDriver>
#include <QSqlRecord>
#include <QSqlResult>
#include <QVector>

struct sqlite3;
struct sqlite3_stmt;

class SqlCipherResult;

class SqlCipherDriver : public QSqlDriver {
    Q_OBJECT
public:
    static const char* const kDriverName;
    // Waiting time for a file locked by another connection or process.
    static constexpr int kDefaultBusyTimeoutMs = 10000;

    explicit SqlCipherDriver(QObject* parent = nullptr);
    ~SqlCipherDriver() override;

    // Idempotent and thread-safe; every user of the driver calls it before adding a connection.
    static void registerDriver();
    // Key derivations done in this process so far (each costs tens of milliseconds).
    static int keyDerivations();

    bool hasFeature(DriverFeature f) const override;
    // Options: "BUSY_TIMEOUT=<ms>" separated by ';'.
    bool open(const QString& db, const QString& user, const QString& password, const QString& host, int port,
              const QString& connOpts) override;
    void close() override;
    QSqlResult* createResult() const override;
    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;
    QStringList tables(QSql::TableType type) const override;
    QSqlRecord record(const QString& tableName) const override;
    QString escapeIdentifier(const QString& identifier, IdentifierType type) const override;
    QVariant handle() const override;

    // True while a transaction begun on this connection is open.
    bool inTransaction() const;
    // Count of statements that failed on this connection; lets a caller see whether anything
    // failed inside a block of statements whose answers it did not check one by one.
    quint64 failedStatements() const { return m_failedStatements; }
    // Error text of the latest failed statement on this connection.
    QString lastFailureText() const { return m_lastFailure; }

    sqlite3* connection() const { return m_db; }

    // Writes `s` as UTF-8 into `out`, reusing its buffer. Text with an unpaired surrogate is left
    // to QString's own conversion, so such text is stored exactly as before.
    static void toUtf8Into(const QString& s, QByteArray& out);

private:
    friend class SqlCipherResult;
    friend class SqlBatchStatement;
    bool runSimple(const char* sql, const QString& what);
    // `code` is SQLite's answer; one that says the file is damaged marks it for the next open.
    void noteFailure(const QString& text, int code);

    sqlite3* m_db = nullptr;
    QString m_path;
    quint64 m_fileDev = 0;
    quint64 m_fileIno = 0;
    mutable QSet<SqlCipherResult*> m_results;
    quint64 m_failedStatements = 0;
    QString m_lastFailure;
};

class SqlCipherResult : public QSqlResult {
public:
    explicit SqlCipherResult(const SqlCipherDriver* driver);
    ~SqlCipherResult() override;

    QVariant handle() const override;
    // Releases the statement; called by the driver when the connection closes under it.
    void finalize();

protected:
    using QSqlResult::bindValue;
    void bindValue(int pos, const QVariant& val, QSql::ParamType type) override;
    bool reset(const QString& query) override;
    bool prepare(const QString& query) override;
    bool exec() override;
    QVariant data(int i) override;
    bool isNull(int i) override;
    bool fetch(int i) override;
    bool fetchFirst() override;
    bool fetchLast() override;
    int size() override;
    int numRowsAffected() override;
    QSqlRecord record() const override;
    QVariant lastInsertId() const override;
    void detachFromResultSet() override;

private:
    SqlCipherDriver* drv() const;
    bool compile(const QString& query);
    bool run();
    bool stepOne();
    void setStatementError(const QString& what, int code);
    void clearRows();
    void buildRecord() const;
    friend class SqlCipherDriver;

    sqlite3_stmt* m_stmt = nullptr;
    QVector<QVector<QVariant>> m_rows; // cached rows; only the current one when forward-only
    int m_firstCached = 0;             // row index of m_rows[0]
    bool m_done = false;
    bool m_failed = false;
    bool m_unreset = false; // stepped since the last sqlite3_reset
    int m_changes = 0;
    int m_paramCount = 0;
    int m_columnCount = 0;
    // Bound texts in UTF-8, alive until they are bound again; their buffers are reused.
    QVector<QByteArray> m_texts;
    // Built on first use: statements that are only run never need it.
    mutable QSqlRecord m_record;
    mutable bool m_recordBuilt = false;
};
