#include "storage/SqlCipherDriver.h"

#include <QDateTime>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriverCreator>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QStringList>

#include "storage/StoreDamage.h"

#include <QHash>

#include <atomic>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sqlcipher/sqlite3.h>

const char* const SqlCipherDriver::kDriverName = "SQLITECIPHER";

namespace {

QString sqliteMessage(sqlite3* db) {
    if (!db)
        return QStringLiteral("no connection");
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// Type of a column for QSqlField, from its declared type by SQLite's affinity rules.
QVariant::Type declaredType(const char* decl) {
    if (!decl)
        return QVariant::String;
    const QByteArray t = QByteArray(decl).toUpper();
    if (t.contains("INT"))
        return QVariant::LongLong;
    if (t.contains("CHAR") || t.contains("CLOB") || t.contains("TEXT"))
        return QVariant::String;
    if (t.contains("BLOB"))
        return QVariant::ByteArray;
    if (t.contains("REAL") || t.contains("FLOA") || t.contains("DOUB"))
        return QVariant::Double;
    return QVariant::String;
}

// The page key of a keyed file is derived from its passphrase and the salt in the file's first
// 16 bytes (PBKDF2-HMAC-SHA1, 64 000 rounds, 32 bytes: the cipher library's format for these
// files). The derivation costs tens of milliseconds, and every connection of every thread would
// pay it again; it is done once per file, salt and passphrase in the process, and every
// connection gets the key raw.
struct DerivedKey {
    std::mutex lock;
    bool done = false;
    QByteArray raw; // the key's 64 hex digits, or empty when it did not open the file
};

std::mutex g_keysLock;
QHash<QByteArray, std::shared_ptr<DerivedKey>> g_keys;
std::atomic<int> g_derivations{0};

// Every connection of SQLite would take its page cache's first hundred pages in one block at its
// first read, some 440 KB, and the client keeps a connection per store and thread for its whole
// run; without the block each page is taken when it is read. Must come before SQLite starts, so
// before the first open of the process; if something started it already, the block stays.
void leaveOutPageCacheBlocks() {
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0); });
}

QByteArray fileSalt(const QByteArray& path) {
    QByteArray salt(16, '\0');
    FILE* f = ::fopen(path.constData(), "rb");
    if (!f)
        return QByteArray();
    const size_t n = ::fread(salt.data(), 1, size_t(salt.size()), f);
    ::fclose(f);
    return n == size_t(salt.size()) ? salt : QByteArray();
}

std::shared_ptr<DerivedKey> derivedKeyEntry(const QByteArray& path, const QByteArray& salt,
                                            const QByteArray& pass) {
    const QByteArray id = path + '\0' + salt + '\0' + pass;
    std::lock_guard<std::mutex> guard(g_keysLock);
    std::shared_ptr<DerivedKey>& entry = g_keys[id];
    if (!entry)
        entry = std::make_shared<DerivedKey>();
    return entry;
}

// The raw key of `pass` for a file with `salt` ("x'<key><salt>'"), derived at its first use.
QByteArray rawKeyFor(DerivedKey& entry, const QByteArray& salt, const QByteArray& pass) {
    std::lock_guard<std::mutex> guard(entry.lock);
    if (!entry.done) {
        entry.done = true;
        unsigned char key[32];
        ++g_derivations;
        if (PKCS5_PBKDF2_HMAC_SHA1(pass.constData(), pass.size(),
                                   reinterpret_cast<const unsigned char*>(salt.constData()), salt.size(),
                                   64000, int(sizeof key), key) == 1)
            entry.raw = QByteArray(reinterpret_cast<const char*>(key), int(sizeof key)).toHex();
    }
    // With the salt spelled out, a new file is made with it and an existing one must have it.
    return entry.raw.isEmpty() ? QByteArray() : "x'" + entry.raw + salt.toHex() + "'";
}
} // namespace

int SqlCipherDriver::keyDerivations() { return g_derivations; }

namespace {} // namespace

void SqlCipherDriver::toUtf8Into(const QString& s, QByteArray& out) {
    const int n = s.size();
    out.resize(n * 3); // at most three bytes for each UTF-16 unit (four for a pair of two)
    char* const begin = out.data();
    char* dst = begin;
    const ushort* src = s.utf16();
    const ushort* const end = src + n;
    while (src < end) {
        const uint c = *src++;
        if (c < 0x80) {
            *dst++ = char(c);
        } else if (c < 0x800) {
            *dst++ = char(0xc0 | (c >> 6));
            *dst++ = char(0x80 | (c & 0x3f));
        } else if (c < 0xd800 || c > 0xdfff) {
            *dst++ = char(0xe0 | (c >> 12));
            *dst++ = char(0x80 | ((c >> 6) & 0x3f));
            *dst++ = char(0x80 | (c & 0x3f));
        } else {
            if (c > 0xdbff || src == end || *src < 0xdc00 || *src > 0xdfff) {
                out = s.toUtf8();
                return;
            }
            const uint u = 0x10000 + ((c - 0xd800) << 10) + (*src++ - 0xdc00);
            *dst++ = char(0xf0 | (u >> 18));
            *dst++ = char(0x80 | ((u >> 12) & 0x3f));
            *dst++ = char(0x80 | ((u >> 6) & 0x3f));
            *dst++ = char(0x80 | (u & 0x3f));
        }
    }
    out.resize(int(dst - begin));
}

namespace {

bool onlyTerminators(const QString& rest) {
    for (const QChar c : rest) {
        if (!c.isSpace() && c != QLatin1Char(';'))
            return false;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------

SqlCipherDriver::SqlCipherDriver(QObject* parent) : QSqlDriver(parent) {}

SqlCipherDriver::~SqlCipherDriver() { close(); }

void SqlCipherDriver::registerDriver() {
    static std::once_flag once;
    std::call_once(once, [] {
        QSqlDatabase::registerSqlDriver(QString::fromLatin1(kDriverName),
                                        new QSqlDriverCreator<SqlCipherDriver>);
    });
}

bool SqlCipherDriver::hasFeature(DriverFeature f) const {
    switch (f) {
    case Transactions:
    case BLOB:
    case Unicode:
    case PreparedQueries:
    case PositionalPlaceholders:
    case LastInsertId:
    case FinishQuery:
    case LowPrecisionNumbers:
        return true;
    // Named placeholders are turned into positional ones by QSqlResult before they reach us.
    case NamedPlaceholders:
    case QuerySize:
    case BatchOperations:
    case SimpleLocking:
    case EventNotifications:
    case MultipleResultSets:
    case CancelQuery:
        return false;
    }
    return false;
}

bool SqlCipherDriver::open(const QString& db, const QString&, const QString& password, const QString&, int,
                           const QString& connOpts) {
    if (isOpen())
        close();

    int busyTimeout = kDefaultBusyTimeoutMs;
    for (const QString& opt : connOpts.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString o = opt.trimmed();
        if (o.startsWith(QLatin1String("BUSY_TIMEOUT="))) {
            bool ok = false;
            const int v = o.mid(13).toInt(&ok);
            if (ok && v >= 0)
                busyTimeout = v;
        }
    }

    auto fail = [this](const QString& what, int code) {
        setLastError(QSqlError(QStringLiteral("Error opening database"), what, QSqlError::ConnectionError,
                               QString::number(code)));
        if (m_db) {
            sqlite3_close_v2(m_db);
            m_db = nullptr;
        }
        setOpenError(true);
        return false;
    };

    if (db.isEmpty())
        return fail(QStringLiteral("no database file given"), SQLITE_MISUSE);

    // No per-call locking inside SQLite: a connection is used only by the thread that opened it,
    // as for every Qt database connection.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const QByteArray path = db.toUtf8();
    const QByteArray pass = password.toUtf8();
    // A file that has its salt already opens with the key derived once for it; a raw key given
    // by the caller, or a file still without a first page, is keyed as it is.
    std::shared_ptr<DerivedKey> derived;
    QByteArray salt;
    if (!pass.isEmpty() && !pass.startsWith("x'")) {
        salt = fileSalt(path);
        struct stat st;
        // A file still to be made gets a salt of ours, so its key is derived here once too.
        if (salt.isEmpty() && (::stat(path.constData(), &st) != 0 || st.st_size == 0)) {
            salt.resize(16);
            if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), salt.size()) != 1)
                salt.clear();
        }
        if (!salt.isEmpty())
            derived = derivedKeyEntry(path, salt, pass);
    }
    int rc = SQLITE_OK;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QByteArray raw = derived && attempt == 0 ? rawKeyFor(*derived, salt, pass) : QByteArray();
        if (attempt == 0 && derived && raw.isEmpty())
            continue;
        const bool existed = ::access(path.constData(), F_OK) == 0;
        leaveOutPageCacheBlocks();
        rc = sqlite3_open_v2(path.constData(), &m_db, flags, nullptr);
        if (rc != SQLITE_OK)
            return fail(sqliteMessage(m_db), rc);
        // A store we create is owner-only; SQLite gives its journals the mode of the store.
        if (!existed && ::access(path.constData(), F_OK) == 0)
            ::chmod(path.constData(), S_IRUSR | S_IWUSR);

        if (!pass.isEmpty()) {
            const QByteArray& key = raw.isEmpty() ? pass : raw;
            if (raw.isEmpty() && !pass.startsWith("x'"))
                ++g_derivations;
            rc = sqlite3_key(m_db, key.constData(), key.size());
            if (rc != SQLITE_OK)
                return fail(sqliteMessage(m_db), rc);
            // Same page size as plain SQLite: fewer, larger pages keep the cost of encryption small.
            // Part of our file format, so it is set for every keyed file before its first read.
            rc = sqlite3_exec(m_db, "PRAGMA cipher_page_size = 4096", nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK)
                return fail(sqliteMessage(m_db), rc);
        }
        sqlite3_busy_timeout(m_db, busyTimeout);

        // The key is only checked when the first page is read: read it now, so a wrong password
        // fails the open instead of the first statement.
        rc = sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            break;
        if (rc == SQLITE_NOTADB && !raw.isEmpty()) {
            // The derived key does not open this file (another format): the passphrase decides,
            // and this file is not given the derived key again.
            {
                std::lock_guard<std::mutex> guard(derived->lock);
                derived->raw.clear();
            }
            sqlite3_close_v2(m_db);
            m_db = nullptr;
            continue;
        }
        break;
    }
    if (rc != SQLITE_OK) {
        QString why = sqliteMessage(m_db);
        if (rc == SQLITE_NOTADB)
            why += QStringLiteral(" (wrong password, or not a database file)");
        return fail(why, rc);
    }

    m_path = db;
    struct stat st;
    if (::stat(path.constData(), &st) == 0) {
        m_fileDev = quint64(st.st_dev);
        m_fileIno = quint64(st.st_ino);
    }
    setOpen(true);
    setOpenError(false);
    return true;
}

void SqlCipherDriver::noteFailure(const QString& text, int code) {
    ++m_failedStatements;
    m_lastFailure = text;
    if (m_fileIno != 0 && StoreDamage::isDamageCode(code))
        StoreDamage::mark(m_path, m_fileDev, m_fileIno);
}

void SqlCipherDriver::close() {
    const auto results = m_results;
    for (SqlCipherResult* r : results) {
        // A result still being looked at keeps describing its columns.
        if (r->isActive() && r->isSelect())
            r->buildRecord();
        r->finalize();
    }
    if (m_db) {
        // A file moved away under this connection (a damaged store set aside) has a new file at
        // its path. The last close of a write-ahead log deletes "<path>-wal" and "<path>-shm" by
        // name, which are the new file's by now: the side files are kept instead.
        struct stat st;
        if (m_fileIno != 0 && (::stat(QFile::encodeName(m_path).constData(), &st) != 0 ||
                               quint64(st.st_dev) != m_fileDev || quint64(st.st_ino) != m_fileIno)) {
            int keep = 1;
            sqlite3_file_control(m_db, "main", SQLITE_FCNTL_PERSIST_WAL, &keep);
        }
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_fileDev = m_fileIno = 0;
    if (isOpen())
        setOpen(false);
    setOpenError(false);
}

QSqlResult* SqlCipherDriver::createResult() const { return new SqlCipherResult(this); }

bool SqlCipherDriver::runSimple(const char* sql, const QString& what) {
    if (!m_db)
        return false;
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const QSqlError e(what, sqliteMessage(m_db), QSqlError::TransactionError, QString::number(rc));
        setLastError(e);
        noteFailure(e.text(), rc);
        return false;
    }
    return true;
}

// IMMEDIATE takes the write lock at the start: two connections that both read and then write
// inside transactions would otherwise fail at once with "database is locked" instead of waiting.
bool SqlCipherDriver::beginTransaction() {
    return runSimple("BEGIN IMMEDIATE", QStringLiteral("Unable to begin transaction"));
}

bool SqlCipherDriver::commitTransaction() {
    return runSimple("COMMIT", QStringLiteral("Unable to commit transaction"));
}

bool SqlCipherDriver::rollbackTransaction() {
    return runSimple("ROLLBACK", QStringLiteral("Unable to roll back transaction"));
}

bool SqlCipherDriver::inTransaction() const { return m_db && sqlite3_get_autocommit(m_db) == 0; }

QStringList SqlCipherDriver::tables(QSql::TableType type) const {
    QStringList out;
    if (!m_db)
        return out;
    QByteArray sql;
    if (type & QSql::Tables)
        sql = "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'";
    if (type & QSql::Views)
        sql += QByteArray(sql.isEmpty() ? "" : " UNION ALL ") +
               "SELECT name FROM sqlite_master WHERE type='view'";
    if (type & QSql::SystemTables)
        sql += QByteArray(sql.isEmpty() ? "" : " UNION ALL ") +
               "SELECT name FROM sqlite_master WHERE type='table' AND name LIKE 'sqlite_%'";
    if (sql.isEmpty())
        return out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        return out;
    while (sqlite3_step(st) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
}

QSqlRecord SqlCipherDriver::record(const QString& tableName) const {
    QSqlRecord rec;
    if (!m_db || tableName.isEmpty())
        return rec;
    const QString sql = QStringLiteral("PRAGMA table_info(%1)").arg(escapeIdentifier(tableName, TableName));
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare16_v2(m_db, sql.utf16(), -1, &st, nullptr) != SQLITE_OK)
        return rec;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        const char* decl = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        QSqlField f(name, declaredType(decl), tableName);
        f.setRequired(sqlite3_column_int(st, 3) != 0);
        rec.append(f);
    }
    sqlite3_finalize(st);
    return rec;
}

QString SqlCipherDriver::escapeIdentifier(const QString& identifier, IdentifierType type) const {
    if (isIdentifierEscaped(identifier, type))
        return identifier;
    QString s = identifier;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QVariant SqlCipherDriver::handle() const { return QVariant::fromValue(static_cast<void*>(m_db)); }

// ---------------------------------------------------------------------------------------------

SqlCipherResult::SqlCipherResult(const SqlCipherDriver* driver) : QSqlResult(driver) {
    driver->m_results.insert(this);
}

SqlCipherResult::~SqlCipherResult() {
    finalize();
    if (SqlCipherDriver* d = drv())
        d->m_results.remove(this);
}

SqlCipherDriver* SqlCipherResult::drv() const {
    // QSqlResult keeps a guarded pointer: null once the driver is gone.
    return const_cast<SqlCipherDriver*>(static_cast<const SqlCipherDriver*>(driver()));
}

QVariant SqlCipherResult::handle() const { return QVariant::fromValue(static_cast<void*>(m_stmt)); }

void SqlCipherResult::finalize() {
    if (m_stmt) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
    m_unreset = false;
    m_paramCount = 0;
    m_columnCount = 0;
    m_texts.clear();
    clearRows();
}

void SqlCipherResult::clearRows() {
    m_rows.clear();
    m_firstCached = 0;
    m_done = false;
    m_failed = false;
}

void SqlCipherResult::setStatementError(const QString& what, int code) {
    SqlCipherDriver* d = drv();
    const QSqlError e(what, sqliteMessage(d ? d->m_db : nullptr), QSqlError::StatementError,
                      QString::number(code));
    setLastError(e);
    if (d)
        d->noteFailure(e.text(), code);
}

bool SqlCipherResult::compile(const QString& query) {
    finalize();
    m_record.clear();
    m_recordBuilt = false;
    m_changes = 0;
    setAt(QSql::BeforeFirstRow);
    setActive(false);
    SqlCipherDriver* d = drv();
    if (!d || !d->m_db) {
        setStatementError(QStringLiteral("Database not open"), SQLITE_MISUSE);
        return false;
    }
    const void* tail = nullptr;
    const int rc =
        sqlite3_prepare16_v2(d->m_db, query.utf16(), (query.size() + 1) * int(sizeof(QChar)), &m_stmt, &tail);
    if (rc != SQLITE_OK) {
        setStatementError(QStringLiteral("Unable to execute statement"), rc);
        finalize();
        return false;
    }
    if (!m_stmt) {
        setStatementError(QStringLiteral("Empty statement"), SQLITE_MISUSE);
        return false;
    }
    // One statement per call: a second one hidden in the text would run unnoticed otherwise.
    if (tail) {
        const QString rest = QString::fromUtf16(static_cast<const ushort*>(tail));
        if (!onlyTerminators(rest)) {
            const QSqlError e(QStringLiteral("Unable to execute multiple statements at a time"), QString(),
                              QSqlError::StatementError, QString::number(SQLITE_MISUSE));
            setLastError(e);
            d->noteFailure(e.text(), SQLITE_MISUSE);
            finalize();
            return false;
        }
    }
    m_paramCount = sqlite3_bind_parameter_count(m_stmt);
    m_columnCount = sqlite3_column_count(m_stmt);
    m_texts.resize(m_paramCount);
    return true;
}

void SqlCipherResult::buildRecord() const {
    if (m_recordBuilt || !m_stmt)
        return;
    m_recordBuilt = true;
    m_record.clear();
    const int n = m_columnCount;
    for (int c = 0; c < n; ++c) {
        const QString name = QString::fromUtf16(static_cast<const ushort*>(sqlite3_column_name16(m_stmt, c)));
        QString table;
        if (const char* t = sqlite3_column_table_name(m_stmt, c))
            table = QString::fromUtf8(t);
        m_record.append(QSqlField(name, declaredType(sqlite3_column_decltype(m_stmt, c)), table));
    }
}

// QSqlResult's own positional binding builds a ":<n>" name and a hash entry for every value it
// is given; input values go straight into the bound-value list instead.
void SqlCipherResult::bindValue(int pos, const QVariant& val, QSql::ParamType type) {
    if (type != QSql::In || pos < 0) {
        QSqlResult::bindValue(pos, val, type);
        return;
    }
    QVector<QVariant>& values = boundValues();
    if (values.size() <= pos)
        values.resize(pos + 1);
    values[pos] = val;
}

bool SqlCipherResult::reset(const QString& query) { return compile(query) && run(); }

bool SqlCipherResult::prepare(const QString& query) { return compile(query); }

bool SqlCipherResult::exec() {
    if (!m_stmt) {
        setStatementError(QStringLiteral("No statement prepared"), SQLITE_MISUSE);
        return false;
    }
    // Every parameter is bound again below (the counts must match), so no clearing of bindings.
    // A run that reached its end was reset then already.
    if (m_unreset) {
        sqlite3_reset(m_stmt);
        m_unreset = false;
    }
    clearRows();

    const QVector<QVariant>& values = boundValues();
    const int expected = m_paramCount;
    if (values.size() != expected) {
        const QSqlError e(QStringLiteral("Parameter count mismatch"),
                          QStringLiteral("%1 values bound, %2 expected").arg(values.size()).arg(expected),
                          QSqlError::StatementError, QString::number(SQLITE_RANGE));
        setLastError(e);
        if (SqlCipherDriver* d = drv())
            d->noteFailure(e.text(), SQLITE_RANGE);
        return false;
    }
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values.at(i);
        const int pos = i + 1;
        int rc = SQLITE_OK;
        if (v.isNull()) {
            rc = sqlite3_bind_null(m_stmt, pos);
        } else {
            switch (v.userType()) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int(m_stmt, pos, v.toBool() ? 1 : 0);
                break;
            case QMetaType::Int:
                rc = sqlite3_bind_int64(m_stmt, pos, *static_cast<const int*>(v.constData()));
                break;
            case QMetaType::LongLong:
                rc = sqlite3_bind_int64(m_stmt, pos, *static_cast<const qlonglong*>(v.constData()));
                break;
            case QMetaType::UInt:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Long:
            case QMetaType::ULong:
            case QMetaType::Char:
            case QMetaType::SChar:
            case QMetaType::UChar:
                rc = sqlite3_bind_int64(m_stmt, pos, v.toLongLong());
                break;
            case QMetaType::ULongLong:
                rc = sqlite3_bind_int64(m_stmt, pos, static_cast<sqlite3_int64>(v.toULongLong()));
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(m_stmt, pos, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                // Copied by SQLite: the array may be raw data whose owner frees it while rows
                // are still being read.
                const QByteArray& b = *static_cast<const QByteArray*>(v.constData());
                rc = sqlite3_bind_blob(m_stmt, pos, b.constData(), b.size(), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QDateTime: {
                QByteArray& s = m_texts[i];
                s = v.toDateTime().toString(Qt::ISODateWithMs).toUtf8();
                rc = sqlite3_bind_text(m_stmt, pos, s.constData(), s.size(), SQLITE_STATIC);
                break;
            }
            default: {
                // The files are UTF-8: converting here is cheaper than letting SQLite do it. The
                // text stays in m_texts until this value is bound again, so SQLite need not copy
                // it, and the buffer is reused by the next run.
                QByteArray& s = m_texts[i];
                if (v.userType() == QMetaType::QString) {
                    const QString& text = *static_cast<const QString*>(v.constData());
                    SqlCipherDriver::toUtf8Into(text, s);
                } else {
                    s = v.toString().toUtf8();
                }
                rc = sqlite3_bind_text(m_stmt, pos, s.constData(), s.size(), SQLITE_STATIC);
                break;
            }
            }
        }
        if (rc != SQLITE_OK) {
            setStatementError(QStringLiteral("Unable to bind parameters"), rc);
            return false;
        }
    }
    return run();
}

bool SqlCipherResult::run() {
    clearRows();
    setAt(QSql::BeforeFirstRow);
    setActive(false);
    SqlCipherDriver* d = drv();
    if (!m_stmt || !d || !d->m_db)
        return false;
    if (!stepOne() && m_failed)
        return false; // stepOne has set the error
    if (m_done)
        m_changes = sqlite3_changes(d->m_db);
    setSelect(m_columnCount > 0);
    setActive(true);
    return true;
}

// Steps one row into the cache. False at the end (m_done set) or on an error.
bool SqlCipherResult::stepOne() {
    if (!m_stmt || m_done)
        return false;
    const int rc = sqlite3_step(m_stmt);
    m_unreset = true;
    if (rc == SQLITE_DONE) {
        m_done = true;
        // Ends the read at once, so this connection holds no lock while the caller looks at rows.
        sqlite3_reset(m_stmt);
        m_unreset = false;
        return false;
    }
    if (rc != SQLITE_ROW) {
        setStatementError(QStringLiteral("Unable to fetch row"), rc);
        sqlite3_reset(m_stmt);
        m_unreset = false;
        m_done = true;
        m_failed = true;
        setActive(false);
        return false;
    }
    const int n = m_columnCount;
    // A forward-only result keeps one row, and its storage is used again for the next one.
    if (isForwardOnly() && !m_rows.isEmpty()) {
        m_firstCached += m_rows.size();
        m_rows.resize(1);
    } else {
        m_rows.append(QVector<QVariant>());
    }
    QVector<QVariant>& row = m_rows.last();
    row.resize(n);
    const QSql::NumericalPrecisionPolicy policy = numericalPrecisionPolicy();
    for (int c = 0; c < n; ++c) {
        switch (sqlite3_column_type(m_stmt, c)) {
        case SQLITE_INTEGER: {
            const qint64 v = sqlite3_column_int64(m_stmt, c);
            if (policy == QSql::LowPrecisionInt32)
                row[c] = QVariant(int(v));
            else
                row[c] = QVariant(qlonglong(v));
            break;
        }
        case SQLITE_FLOAT: {
            const double v = sqlite3_column_double(m_stmt, c);
            if (policy == QSql::LowPrecisionInt32)
                row[c] = QVariant(int(v));
            else if (policy == QSql::LowPrecisionInt64)
                row[c] = QVariant(qlonglong(v));
            else
                row[c] = QVariant(v);
            break;
        }
        case SQLITE_BLOB: {
            const void* p = sqlite3_column_blob(m_stmt, c);
            const int bytes = sqlite3_column_bytes(m_stmt, c);
            row[c] = QVariant(QByteArray(static_cast<const char*>(p), bytes));
            break;
        }
        case SQLITE_NULL:
            row[c] = QVariant(QVariant::String);
            break;
        default: {
            const char* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, c));
            const int bytes = sqlite3_column_bytes(m_stmt, c);
            row[c] = QVariant(QString::fromUtf8(p, bytes));
            break;
        }
        }
    }
    return true;
}

bool SqlCipherResult::fetch(int i) {
    if (i < 0 || !isActive() || !isSelect())
        return false;
    while (i >= m_firstCached + m_rows.size()) {
        if (!stepOne())
            return false;
    }
    if (i < m_firstCached)
        return false; // forward-only results cannot go back
    setAt(i);
    return true;
}

bool SqlCipherResult::fetchFirst() { return fetch(0); }

bool SqlCipherResult::fetchLast() {
    if (!isActive() || !isSelect())
        return false;
    while (!m_done)
        stepOne();
    if (m_failed)
        return false;
    const int total = m_firstCached + m_rows.size();
    if (total == 0)
        return false;
    setAt(total - 1);
    return true;
}

QVariant SqlCipherResult::data(int i) {
    const int r = at() - m_firstCached;
    if (r < 0 || r >= m_rows.size() || i < 0 || i >= m_rows.at(r).size())
        return QVariant();
    return m_rows.at(r).at(i);
}

bool SqlCipherResult::isNull(int i) { return data(i).isNull(); }

int SqlCipherResult::size() { return -1; }

int SqlCipherResult::numRowsAffected() { return m_changes; }

QSqlRecord SqlCipherResult::record() const {
    if (!isActive() || !isSelect())
        return QSqlRecord();
    buildRecord();
    return m_record;
}

QVariant SqlCipherResult::lastInsertId() const {
    SqlCipherDriver* d = drv();
    if (!d || !d->m_db)
        return QVariant();
    const qint64 id = sqlite3_last_insert_rowid(d->m_db);
    return id ? QVariant(qlonglong(id)) : QVariant();
}

void SqlCipherResult::detachFromResultSet() {
    if (m_stmt && m_unreset) {
        sqlite3_reset(m_stmt);
        m_unreset = false;
    }
    m_done = true;
}
