#pragma once
// For the store benchmarks: records every statement a store runs on its connection, with the
// values bound to it, and runs the same statements again through the C API on another file, as
// a hand-written writer would: each distinct statement prepared once per replay and run again
// with new values, texts bound without copies. So the other side does exactly the store's work
// (same lookups, same writes, same transaction), without the store's own layers.

#include <sqlcipher/sqlite3.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QString>
#include <QVariant>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

// The C handle of a store's own connection (a store with open() naming its connection).
template <class Store> sqlite3* storeHandle(Store& store) {
    const QString conn = store.open();
    return static_cast<sqlite3*>(QSqlDatabase::database(conn, false).driver()->handle().value<void*>());
}

// The one number a query answers; -1 when it fails.
inline qint64 countOf(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    qint64 n = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        n = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return n;
}

// Milliseconds of CPU the calling thread has used. Timed beside the wall clock, it leaves out
// what the thread waited for: the disk, or a core of a machine that others load.
inline double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Pages a connection wrote to its file (to its log in write-ahead-log mode) and read from it
// since the last call: what the cipher encrypts and decrypts, besides the rollback journal's
// copies of changed pages.
struct PageCounts {
    int written = 0;
    int read = 0;
};
inline PageCounts takePageCounts(sqlite3* db) {
    PageCounts c;
    int highest = 0;
    sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_WRITE, &c.written, &highest, 1);
    sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_MISS, &c.read, &highest, 1);
    return c;
}

// QV_BENCH_ROLLBACK=1: the timed files keep the rollback journal instead of the store's own
// journal mode, to compare the two in one build.
inline void applyRollbackSwitch(sqlite3* db) {
    if (qEnvironmentVariableIsSet("QV_BENCH_ROLLBACK"))
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
}

class StatementReplay {
public:
    // Records what runs on `db` while `work` runs. Statements run by triggers are not recorded:
    // they run again by themselves on the other side.
    void record(sqlite3* db, const std::function<void()>& work) {
        m_runs.clear();
        m_failures = 0;
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &StatementReplay::onStatement, this);
        work();
        sqlite3_trace_v2(db, 0, nullptr, nullptr);
    }

    size_t size() const { return m_runs.size(); }
    // Statements whose values could not be read back from their expanded text.
    int failures() const { return m_failures; }

    // Runs the recorded statements on `db`; milliseconds. Counts in *failures the statements that
    // did not prepare, bind or finish.
    double replay(sqlite3* db, int* failures) const {
        QElapsedTimer t;
        t.start();
        std::vector<sqlite3_stmt*> prepared(m_texts.size(), nullptr);
        for (const Run& run : m_runs) {
            sqlite3_stmt*& s = prepared[run.text];
            if (!s) {
                const std::string& sql = m_texts[run.text];
                if (sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &s, nullptr) != SQLITE_OK) {
                    ++*failures;
                    s = nullptr;
                    continue;
                }
            }
            bool bound = true;
            for (const Value& v : run.values) {
                int rc = SQLITE_OK;
                switch (v.type) {
                case SQLITE_INTEGER:
                    rc = sqlite3_bind_int64(s, v.index, v.integer);
                    break;
                case SQLITE_FLOAT:
                    rc = sqlite3_bind_double(s, v.index, v.real);
                    break;
                case SQLITE_TEXT:
                    rc = sqlite3_bind_text(s, v.index, v.bytes.data(), int(v.bytes.size()), SQLITE_STATIC);
                    break;
                case SQLITE_BLOB:
                    rc = sqlite3_bind_blob(s, v.index, v.bytes.data(), int(v.bytes.size()), SQLITE_STATIC);
                    break;
                default:
                    rc = sqlite3_bind_null(s, v.index);
                    break;
                }
                bound = bound && rc == SQLITE_OK;
            }
            if (!bound) {
                ++*failures;
                continue;
            }
            int rc;
            while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(s); ++c)
                    sqlite3_column_text(s, c);
            }
            if (rc != SQLITE_DONE)
                ++*failures;
            sqlite3_reset(s);
        }
        for (sqlite3_stmt* s : prepared)
            sqlite3_finalize(s);
        return t.nsecsElapsed() / 1e6;
    }

    // Gives `to` the page cache, durability and temporary-storage settings of `from`, so the two
    // sides differ only by the key. Returns them as "name=value ..." for the benchmark's output.
    static QByteArray copySettings(sqlite3* from, sqlite3* to) {
        QByteArray out;
        for (const char* name : {"cache_size", "synchronous", "journal_mode", "temp_store", "page_size"}) {
            const QByteArray value = pragma(from, name);
            if (std::string(name) != "page_size")
                sqlite3_exec(to, (QByteArray("PRAGMA ") + name + '=' + value).constData(), nullptr, nullptr,
                             nullptr);
            const QByteArray mine = pragma(to, name);
            out += QByteArray(out.isEmpty() ? "" : " ") + name + '=' + value;
            if (mine != value)
                out += " (other side " + mine + ')';
        }
        return out;
    }

private:
    struct Value {
        int index = 0; // 1-based parameter number
        int type = SQLITE_NULL;
        sqlite3_int64 integer = 0;
        double real = 0;
        std::string bytes;
    };
    struct Run {
        size_t text = 0; // into m_texts
        std::vector<Value> values;
    };

    static QByteArray pragma(sqlite3* db, const char* name) {
        QByteArray value;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, (QByteArray("PRAGMA ") + name).constData(), -1, &s, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        return value;
    }

    static int onStatement(unsigned, void* context, void* stmt, void* text) {
        auto* self = static_cast<StatementReplay*>(context);
        // A statement inside a trigger comes as a comment "-- ...".
        const char* sql = static_cast<const char*>(text);
        if (sql && sql[0] == '-' && sql[1] == '-')
            return 0;
        auto* s = static_cast<sqlite3_stmt*>(stmt);
        const char* templ = sqlite3_sql(s);
        char* expanded = sqlite3_expanded_sql(s);
        if (!templ || !expanded) {
            ++self->m_failures;
            sqlite3_free(expanded);
            return 0;
        }
        Run run;
        auto found = self->m_index.find(templ);
        if (found == self->m_index.end()) {
            found = self->m_index.emplace(templ, self->m_texts.size()).first;
            self->m_texts.push_back(templ);
        }
        run.text = found->second;
        if (!readValues(templ, expanded, run.values))
            ++self->m_failures;
        sqlite3_free(expanded);
        self->m_runs.push_back(std::move(run));
        return 0;
    }

    // The expanded text is the statement's text with each parameter written as a literal: walks
    // both, and reads the literal found where the statement has a parameter.
    static bool readValues(const char* t, const char* e, std::vector<Value>& values) {
        int highest = 0;
        while (*t) {
            if (*t == '\'' || *t == '"') {
                // Quoted text of the statement itself is the same in both.
                const char q = *t;
                do {
                    if (*t != *e)
                        return false;
                    ++t;
                    ++e;
                    if (*t == q && t[1] == q) {
                        t += 2;
                        e += 2;
                    }
                } while (*t && *t != q);
                if (!*t)
                    return false;
                ++t;
                ++e;
                continue;
            }
            if (*t != '?') {
                if (*t != *e)
                    return false;
                ++t;
                ++e;
                continue;
            }
            ++t;
            Value v;
            if (*t >= '0' && *t <= '9') {
                v.index = int(std::strtol(t, const_cast<char**>(&t), 10));
            } else {
                v.index = highest + 1;
            }
            highest = v.index > highest ? v.index : highest;
            if (!readLiteral(e, v))
                return false;
            values.push_back(std::move(v));
        }
        return *e == '\0';
    }

    static bool readLiteral(const char*& e, Value& v) {
        if (e[0] == 'N' && e[1] == 'U' && e[2] == 'L' && e[3] == 'L') {
            v.type = SQLITE_NULL;
            e += 4;
            return true;
        }
        if (*e == '\'') {
            v.type = SQLITE_TEXT;
            for (++e;; ++e) {
                if (!*e)
                    return false;
                if (*e == '\'') {
                    if (e[1] != '\'')
                        break;
                    ++e;
                }
                v.bytes += *e;
            }
            ++e;
            return true;
        }
        if ((e[0] == 'x' || e[0] == 'X') && e[1] == '\'') {
            v.type = SQLITE_BLOB;
            for (e += 2; *e && *e != '\''; e += 2) {
                const char pair[3] = {e[0], e[1], 0};
                v.bytes += char(std::strtol(pair, nullptr, 16));
            }
            if (*e != '\'')
                return false;
            ++e;
            return true;
        }
        const char* start = e;
        if (*e == '-' || *e == '+')
            ++e;
        bool real = false;
        while ((*e >= '0' && *e <= '9') || *e == '.' || *e == 'e' || *e == 'E' ||
               ((*e == '-' || *e == '+') && (e[-1] == 'e' || e[-1] == 'E'))) {
            real = real || *e == '.' || *e == 'e' || *e == 'E';
            ++e;
        }
        if (e == start)
            return false;
        const std::string number(start, e);
        if (real) {
            v.type = SQLITE_FLOAT;
            v.real = std::strtod(number.c_str(), nullptr);
        } else {
            v.type = SQLITE_INTEGER;
            v.integer = std::strtoll(number.c_str(), nullptr, 10);
        }
        return true;
    }

    std::vector<std::string> m_texts;
    std::unordered_map<std::string, size_t> m_index;
    std::vector<Run> m_runs;
    int m_failures = 0;
};
