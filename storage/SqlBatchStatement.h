#pragma once
// One statement of a batch on a connection of the "SQLITECIPHER" driver: prepared once, run for
// every row, its values bound straight from Qt's types. It skips what a QSqlQuery costs per run
// (a QVariant per value, the bound-value list, a copied error, the cached row), which is most of
// the driver's own share of a large write. Failures count on the connection like those of any
// other statement of the driver.
//
// Lives within one store operation: create it after the connection is opened and let it go
// before the operation ends.

#include <QByteArray>
#include <QString>
#include <QVector>

struct sqlite3;
struct sqlite3_stmt;
class SqlCipherDriver;

class SqlBatchStatement {
public:
    SqlBatchStatement(const QString& connName, const QString& sql);
    ~SqlBatchStatement();
    SqlBatchStatement(const SqlBatchStatement&) = delete;
    SqlBatchStatement& operator=(const SqlBatchStatement&) = delete;

    // False when the connection is not of this driver or the statement did not compile.
    bool isValid() const { return m_stmt != nullptr; }

    // Positions count from 0, as for QSqlQuery. A null text is bound as '' and never as NULL.
    void bindText(int pos, const QString& text);
    void bindInt(int pos, qint64 value);

    // Runs the statement with the values bound since the last run, up to its first row or its
    // end. False on an error: the text is in errorText().
    bool exec();
    // After exec: whether it stopped on a row, and that row's integer columns (from 0).
    bool hasRow() const { return m_hasRow; }
    qint64 intValue(int column) const;

    const QString& sql() const { return m_sql; }
    const QString& errorText() const { return m_error; }

private:
    void fail(const QString& what);
    // A position this statement has; the last run's statement reset first. Marks the batch
    // failed when not.
    bool readyToBind(int pos);

    SqlCipherDriver* m_driver = nullptr;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_sql;
    QString m_error;
    // UTF-8 of the bound texts, kept until the next run binds that position again (SQLite does
    // not copy them); the buffers are reused row after row.
    QVector<QByteArray> m_texts;
    bool m_bindFailed = false;
    bool m_hasRow = false;
    bool m_unreset = false;
};
