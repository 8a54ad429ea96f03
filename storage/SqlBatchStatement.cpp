/*
 * Compiles one SQL text on the driver's raw connection and steps it once per row. The constructor
 * finds the connection and prepares the statement; after that, the caller alternates binds with
 * exec. A failed bind is only remembered, and the next exec reports it instead of stepping. Binds
 * and exec share m_unreset, which says that the last run stopped on a row and the statement must
 * be reset first.
 */
#include "storage/SqlBatchStatement.h"

#include "storage/SqlCipherDriver.h"

#include <QSqlDatabase>

#include <sqlcipher/sqlite3.h>

SqlBatchStatement::SqlBatchStatement(const QString& connName, const QString& sql) : m_sql(sql) {
    QSqlDatabase db = QSqlDatabase::database(connName, false);
    m_driver = qobject_cast<SqlCipherDriver*>(db.driver());
    m_db = m_driver ? m_driver->connection() : nullptr;
    if (!m_db) {
        m_error = QStringLiteral("Database not open");
        return;
    }
    // Text holding no statement, such as a lone comment, compiles with SQLITE_OK but leaves m_stmt
    // null, so that counts as a failure too.
    if (sqlite3_prepare16_v2(m_db, sql.utf16(), (sql.size() + 1) * int(sizeof(QChar)), &m_stmt, nullptr) !=
            SQLITE_OK ||
        !m_stmt) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        fail(QStringLiteral("Unable to execute statement"));
        return;
    }
    m_texts.resize(sqlite3_bind_parameter_count(m_stmt));
}

SqlBatchStatement::~SqlBatchStatement() {
    // The driver closes with sqlite3_close_v2, so a connection closed first stays until this.
    sqlite3_finalize(m_stmt);
}

void SqlBatchStatement::fail(const QString& what) {
    m_error = what + QStringLiteral(": ") +
              (m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("no connection"));
    if (m_driver)
        m_driver->noteFailure(m_error, m_db ? sqlite3_errcode(m_db) : 0);
}

bool SqlBatchStatement::readyToBind(int pos) {
    if (!m_stmt || pos < 0 || pos >= m_texts.size()) {
        m_bindFailed = true;
        return false;
    }
    // SQLite refuses to bind while a statement stands on a row. The reset keeps earlier bindings,
    // so a position not bound again repeats its last value.
    if (m_unreset) {
        sqlite3_reset(m_stmt);
        m_unreset = false;
    }
    return true;
}

void SqlBatchStatement::bindText(int pos, const QString& text) {
    if (!readyToBind(pos))
        return;
    QByteArray& utf8 = m_texts[pos];
    SqlCipherDriver::toUtf8Into(text, utf8);
    // A zero length with a null pointer would be NULL: '' stays a text.
    if (sqlite3_bind_text(m_stmt, pos + 1, utf8.isNull() ? "" : utf8.constData(), utf8.size(),
                          SQLITE_STATIC) != SQLITE_OK)
        m_bindFailed = true;
}

void SqlBatchStatement::bindInt(int pos, qint64 value) {
    if (!readyToBind(pos))
        return;
    if (sqlite3_bind_int64(m_stmt, pos + 1, value) != SQLITE_OK)
        m_bindFailed = true;
}

bool SqlBatchStatement::exec() {
    m_hasRow = false;
    if (!m_stmt) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("No statement prepared");
        return false;
    }
    m_error.clear();
    if (m_unreset) {
        sqlite3_reset(m_stmt);
        m_unreset = false;
    }
    // Clearing the flag limits a bad bind to this run, and the next row starts afresh.
    if (m_bindFailed) {
        m_bindFailed = false;
        fail(QStringLiteral("Unable to bind parameters"));
        return false;
    }
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        m_hasRow = true;
        m_unreset = true;
        return true;
    }
    if (rc == SQLITE_DONE) {
        sqlite3_reset(m_stmt);
        return true;
    }
    // The step's own error, before the reset repeats it.
    fail(QStringLiteral("Unable to fetch row"));
    sqlite3_reset(m_stmt);
    return false;
}

// Read the columns before binding the next row, since that bind resets the statement.
qint64 SqlBatchStatement::intValue(int column) const {
    if (!m_hasRow || column < 0 || column >= sqlite3_column_count(m_stmt))
        return 0;
    return sqlite3_column_int64(m_stmt, column);
}
