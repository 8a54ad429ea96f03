// Run by hand: the first full organisation synchronisation against the local demo service with
// a generated organisation, split into requests, batch write and read-back; the tree read of
// that store (median of 9); and the same batch write, several times, against the same statements
// through the cipher library's own SQLite engine without a key, the two in turn, with the median
// of the per-round ratios (QV_BENCH_ROUNDS rounds, default 7).
//
//   build/tests/bench_org [people] [departments]      (default 10000 500)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <sqlcipher/sqlite3.h>

#include "api/ApiUrls.h"
#include "api/MyHttp.h"
#include "app/SessionValues.h"
#include "org/ActOrgGet.h"
#include "org/DBOrg.h"
#include "org/OrgReplies.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/TestStores.h"

namespace {

// Flushes after each line, so progress shows at once even when stdout is a pipe or a file.
void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// Call it right after sending the request, as it connects to finished only here, then runs a local
// event loop until that signal or for 60 seconds. Connection and timer both have the loop as
// receiver and end with it, which lets main reuse one MyHttp for many pages.
bool waitFor(MyHttp& http) {
    QEventLoop loop;
    QObject::connect(&http, &MyHttp::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    return http.errorCode() == 0;
}

double ms(qint64 ns) { return double(ns) / 1e6; }

// The statements of the batch write, through sqlite3 on a plain file.
qint64 plainWrite(const QString& path, const OrgSyncData& b) {
    // Returns the nanoseconds from BEGIN to the end of COMMIT, preparing and finalising the
    // statements included. Opening the file, making the tables and closing stay outside, as the
    // store side also has its file created before its timing starts.
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    const char* schema =
        "CREATE TABLE DEPT(ID VARCHAR PRIMARY KEY,PARENT_ID VARCHAR,NAME NVARCHAR,ICO NVARCHAR,ADDRESS "
        "NVARCHAR,"
        "TELEPHONE VARCHAR,FAX VARCHAR,WEBSITE VARCHAR,SUMMARY NVARCHAR,CREATE_DATE INTEGER,UPDATE_DATE "
        "INTEGER,"
        "IS_DELETE INTEGER,VERSION INTEGER);"
        "CREATE TABLE PERSON(ID VARCHAR PRIMARY KEY,SIMPLE_ID VARCHAR,NAME NVARCHAR,FIRST_NAME NVARCHAR,"
        "LAST_NAME NVARCHAR,SEX INTEGER,BIRTHDAY INTEGER,HOME_ADDR VARCHAR,EMAIL VARCHAR,WEIXIN VARCHAR,QQ "
        "VARCHAR,"
        "AREA_ID VARCHAR,TELEPHONE VARCHAR,CELLPHONE VARCHAR,JOB NVARCHAR,SUMMARY NVARCHAR,SIGNATURE "
        "NVARCHAR,"
        "USER_ICON NVARCHAR,STATUS INTEGER,CREATE_DATE INTEGER,UPDATE_DATE INTEGER,IS_INSTALL_MOBILE INTEGER,"
        "IS_DELETE INTEGER,F_EMAIL VARCHAR,JOB_NUM VARCHAR,TERMINATION_DATE INTEGER,HIRE_DATE "
        "INTEGER,VERSION INTEGER);"
        "CREATE TABLE DEPT_MEM(DEPT_ID VARCHAR,USER_ID VARCHAR,IS_MAIN INTEGER,IS_DELETE INTEGER);"
        "CREATE INDEX DEPT_MEM_USER ON DEPT_MEM(USER_ID,DEPT_ID);"
        "CREATE TABLE USER_REL(ID VARCHAR PRIMARY KEY,MANAGER_ID VARCHAR,IS_DELETE INTEGER);"
        "CREATE TABLE ORG_VERSION(TABLENAME VARCHAR PRIMARY KEY,VERSION INTEGER);";
    sqlite3_exec(db, schema, nullptr, nullptr, nullptr);
    QElapsedTimer t;
    t.start();
    // One transaction around all four tables; in autocommit mode each delete and insert would be a
    // commit of its own, and the figure would mostly show file syncing.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    const auto prep = [db](const char* sql) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        return s;
    };
    // SQLITE_TRANSIENT has SQLite take its own copy, needed because the UTF-8 bytes live in a
    // local array that is gone before the statement runs.
    const auto text = [](sqlite3_stmt* s, int i, const QString& v) {
        const QByteArray u = v.toUtf8();
        sqlite3_bind_text(s, i, u.constData(), u.size(), SQLITE_TRANSIENT);
    };
    // The reset readies the statement for the next row but keeps the old bindings, so bindAll has
    // to set each parameter anew, NULLs included.
    const auto run = [](sqlite3_stmt* s) {
        sqlite3_step(s);
        sqlite3_reset(s);
    };
    sqlite3_stmt* version = prep("INSERT OR REPLACE INTO ORG_VERSION VALUES(?,?)");
    const auto saveVersion = [&](const char* table, int v) {
        // SQLITE_STATIC skips the copy: the table names passed in are string literals, which
        // outlive the statement.
        sqlite3_bind_text(version, 1, table, -1, SQLITE_STATIC);
        sqlite3_bind_int(version, 2, v);
        run(version);
    };
    // Each row: the delete of its key, then the insert of its values; a null value binds NULL.
    const auto bindAll = [&](sqlite3_stmt* st, const QVariantList& values) {
        for (int i = 0; i < values.size(); ++i) {
            const QVariant& v = values.at(i);
            // Null is tested first: an invalid QVariant is not a String either, so it would
            // otherwise reach toInt and be stored as 0. List positions count from 0 and SQL
            // parameters from 1, hence i + 1.
            if (v.isNull())
                sqlite3_bind_null(st, i + 1);
            else if (v.type() == QVariant::String)
                text(st, i + 1, v.toString());
            else
                sqlite3_bind_int(st, i + 1, v.toInt());
        }
    };
    // Writes one table of the batch. keyOf gives the values for the placeholders of delSql and
    // valuesOf those of insSql, each in the order of the question marks. The table's version is
    // saved in the same transaction as its rows.
    const auto replaceRows = [&](const char* table, const char* delSql, const char* insSql, int tableVersion,
                                 const auto& rows, const auto& keyOf, const auto& valuesOf) {
        sqlite3_stmt* del = prep(delSql);
        sqlite3_stmt* ins = prep(insSql);
        for (const auto& row : rows) {
            // Deleting first lets a key that occurs twice in the batch go in again, the later row
            // winning; a plain second insert would break the primary key. DEPT_MEM has no such
            // key, and there the delete is what keeps a pair from being stored twice.
            bindAll(del, keyOf(row));
            run(del);
            bindAll(ins, valuesOf(row));
            run(ins);
        }
        sqlite3_finalize(del);
        sqlite3_finalize(ins);
        saveVersion(table, tableVersion);
    };
    const QVariant null;
    replaceRows(
        "DEPT", "DELETE FROM DEPT WHERE ID=?",
        "INSERT INTO DEPT (ID,PARENT_ID,NAME,IS_DELETE,VERSION) VALUES (?,?,?,?,?)", b.deptVersion, b.depts,
        [](const DeptInfo& d) { return QVariantList{d.id}; },
        [](const DeptInfo& d) {
            return QVariantList{d.id, d.parentId, d.name, int(d.isDelete), d.version};
        });
    replaceRows(
        "DEPT_MEM", "DELETE FROM DEPT_MEM WHERE DEPT_ID=? AND USER_ID=?",
        "INSERT INTO DEPT_MEM (DEPT_ID,USER_ID,IS_MAIN,IS_DELETE) VALUES (?,?,?,?)", b.deptMemVersion,
        b.deptMems,
        [](const DeptMemInfo& m) {
            return QVariantList{m.deptId, m.userId};
        },
        [](const DeptMemInfo& m) {
            return QVariantList{m.deptId, m.userId, int(m.isMain), int(m.isDelete)};
        });
    replaceRows(
        "PERSON", "DELETE FROM PERSON WHERE ID=?",
        "INSERT INTO PERSON "
        "(ID,SIMPLE_ID,NAME,SEX,BIRTHDAY,EMAIL,F_EMAIL,JOB_NUM,HIRE_DATE,TELEPHONE,CELLPHONE,"
        "JOB,SUMMARY,SIGNATURE,USER_ICON,STATUS,VERSION,IS_INSTALL_MOBILE,IS_DELETE) "
        "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
        b.personVersion, b.persons, [](const PersonInfo& p) { return QVariantList{p.id}; },
        [&null](const PersonInfo& p) {
            // Nineteen values in the order of the nineteen columns above; a new column needs its
            // name, a question mark and a value at the same position. The fifth and ninth,
            // BIRTHDAY and HIRE_DATE, are bound as NULL for each person.
            return QVariantList{
                p.id,           p.simpleId,  p.name,     p.sex,       null,        p.email,
                p.fEmail,       p.jobNum,    null,       p.telephone, p.cellphone, p.job,
                p.summary,      p.signature, p.userIcon, p.status,    p.version,   int(p.isInstallMobile),
                int(p.isDelete)};
        });
    replaceRows(
        "USER_REL", "DELETE FROM USER_REL WHERE ID=?",
        "INSERT INTO USER_REL (ID,MANAGER_ID,IS_DELETE) VALUES (?,?,?)", b.userRelVersion, b.userRels,
        [](const UserRelInfo& r) { return QVariantList{r.id}; },
        [](const UserRelInfo& r) {
            return QVariantList{r.id, r.managerId, int(r.isDelete)};
        });
    // The last open statement; sqlite3_close refuses a connection that still has one.
    sqlite3_finalize(version);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const qint64 ns = t.nsecsElapsed();
    sqlite3_close(db);
    return ns;
}

// Passed to ActOrgGet as the untyped data pointer and cast back in collect. done is set after the
// reply is copied in, so main reads a complete rsp once its loop ends.
struct Collected {
    bool done = false;
    ActOrgGetRsp rsp;
};
void collect(ActOrgGetRsp* rsp, void* data) {
    auto* c = static_cast<Collected*>(data);
    c->rsp = *rsp;
    c->done = true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString people = args.value(1, QStringLiteral("10000"));
    const QString departments = args.value(2, QStringLiteral("500"));
    // Removes the service's folder and the stores' files at the end. Declared before the process
    // and the stores, so it is destroyed after them.
    QTemporaryDir dir;

    QProcess service;
    service.start(QStringLiteral(QV_BUILD_DIR "/bin/qv-local-service"),
                  {"--people", people, "--departments", departments, "--folder", dir.path()});
    QString host;
    // Output may arrive with half a line at its end; canReadLine leaves that in the buffer for the
    // next wait. mid(5) cuts off the five characters of "http " and keeps the host. The wait
    // returns false when the service exits or stays silent for 60 seconds, and host is then still
    // empty.
    while (host.isEmpty() && service.waitForReadyRead(60000)) {
        while (service.canReadLine()) {
            const QString line = QString::fromUtf8(service.readLine()).trimmed();
            if (line.startsWith(QLatin1String("http ")))
                host = line.mid(5);
        }
    }
    if (host.isEmpty()) {
        say(QStringLiteral("the demo service did not start"));
        return 1;
    }
    pointClientAt(dir.path(), host);

    MyHttp login;
    login.postForm(apiUrls().userLogin,
                   {{"identify", "user00000"}, {"password", "Demo@2026"}, {"app_key", apiAppKey()}});
    if (!waitFor(login))
        return 1;
    const QJsonObject reply = QJsonDocument::fromJson(login.readAll()).object();
    setApiToken(reply.value("token").toString());
    setApiUserId(reply.value("user").toObject().value("uuid").toString());
    setUserId(apiUserId());
    say(QStringLiteral("organisation: %1 people, %2 departments, on %3").arg(people, departments, host));

    // The whole first synchronisation as the contacts hub runs it.
    TestStores stores;
    DBOrg full(QStringLiteral("_bench_full_"), dir.filePath("full.db"), QStringLiteral("k3y"));
    // The override points to a local object, so it has to be set before the action starts and
    // taken back before main returns.
    TestStores::override<DBOrg>(&full);
    Collected c;
    QElapsedTimer t;
    t.start();
    ActOrgGet act(stores, QString(), &collect, &c, nullptr);
    act.startAsync(1);
    // Sleeps until an event comes instead of spinning, which would take processor time from the
    // work being timed.
    while (!c.done)
        app.processEvents(QEventLoop::WaitForMoreEvents);
    const qint64 totalNs = t.nsecsElapsed();
    say(QStringLiteral("first full sync, mode 1: %1 ms (%2 persons, %3 departments, %4 memberships)")
            .arg(ms(totalNs), 0, 'f', 0)
            .arg(c.rsp.persons.size())
            .arg(c.rsp.depts.size())
            .arg(c.rsp.deptMems.size()));

    // The same split into its parts: pages, one write, the tree read back.
    OrgSyncData batch;
    int pages = 0;
    t.restart();
    // One connection for all pages, as the synchronisation itself keeps it.
    MyHttp http;
    // batch grows page by page, and the versions it has reached go into the next request as its
    // starting point. ++pages also runs after the last page, so it ends as the number of requests.
    // Parsing the replies falls inside the measured time.
    for (bool more = true; more; ++pages) {
        ParamList params;
        appendCommonParams(params);
        params.append({"dept_version", QString::number(batch.deptVersion)});
        params.append({"user_version", QString::number(batch.personVersion)});
        params.append({"dept_user_rel_version", QString::number(batch.deptMemVersion)});
        params.append({"user_rel_version", QString::number(batch.userRelVersion)});
        params.append(qMakePair(QStringLiteral("limit"), QStringLiteral("100")));
        http.getForm(apiUrls().compListDeptMemberSync, params);
        if (!waitFor(http))
            return 1;
        bool ok = false;
        QString msg;
        more = OrgReplies::readOrgSyncPage(http.readAll(), batch, ok, msg);
    }
    const qint64 requestsNs = t.nsecsElapsed();
    // One sample of the write is one more figure of a noisy machine: the store and the plain
    // side write the batch in turn, each into a fresh file, and the ratio of each round counts.
    const int rounds = qMax(1, qEnvironmentVariableIntValue("QV_BENCH_ROUNDS")
                                   ? qEnvironmentVariableIntValue("QV_BENCH_ROUNDS")
                                   : 7);
    QList<qint64> writes;
    QList<qint64> plains;
    QList<double> ratios;
    for (int r = 0; r < rounds; ++r) {
        const QString name = QStringLiteral("round%1").arg(r);
        DBOrg round(QStringLiteral("_bench_round_"), dir.filePath(name + ".db"), QStringLiteral("k3y"));
        QMap<QString, int> none;
        round.getTableVersions(none); // creates the file outside the timing
        qint64 storeNs = 0;
        qint64 plainNs = 0;
        auto timeStore = [&] {
            t.restart();
            round.applyOrgSync(batch);
            storeNs = t.nsecsElapsed();
        };
        auto timePlain = [&] { plainNs = plainWrite(dir.filePath(name + "-plain.db"), batch); };
        // The order alternates, so a warm cache or a slow drift of the machine does not favour the
        // same side each time. With 7 rounds the store goes first in four and second in three.
        if (r % 2) {
            timePlain();
            timeStore();
        } else {
            timeStore();
            timePlain();
        }
        writes << storeNs;
        plains << plainNs;
        ratios << double(storeNs) / double(plainNs);
    }
    // Sorts a copy, so the caller's list keeps its order. Seven values give index 3, the middle;
    // an even count gives the upper of the two middle ones, index 2 of 4.
    auto median = [](QList<qint64> v) {
        std::sort(v.begin(), v.end());
        return v.at(v.size() / 2);
    };
    std::sort(ratios.begin(), ratios.end());
    DBOrg split(QStringLiteral("_bench_split_"), dir.filePath("split.db"), QStringLiteral("k3y"));
    QMap<QString, int> none;
    split.getTableVersions(none);
    split.applyOrgSync(batch);
    const qint64 writeNs = median(writes);
    QList<qint64> reads;
    for (int i = 0; i < 9; ++i) {
        QList<DeptInfo> depts;
        QList<PersonInfo> persons;
        DeptMemHash mems;
        t.restart();
        split.loadOrgTree(depts, persons, mems);
        reads << t.nsecsElapsed();
    }
    std::sort(reads.begin(), reads.end());
    // The read-back figure here is the fastest of the nine reads; the next line gives their
    // median, index 4 of the sorted list.
    say(QStringLiteral("  requests: %1 ms (%2 pages), write: %3 ms, read-back: %4 ms")
            .arg(ms(requestsNs), 0, 'f', 0)
            .arg(pages)
            .arg(ms(writeNs), 0, 'f', 0)
            .arg(ms(reads.first()), 0, 'f', 0));
    say(QStringLiteral("loadOrgTree, median of 9: %1 ms (min %2, max %3)")
            .arg(ms(reads.at(4)), 0, 'f', 1)
            .arg(ms(reads.first()), 0, 'f', 1)
            .arg(ms(reads.last()), 0, 'f', 1));
    say(QStringLiteral(
            "batch write, %1 rounds in turn: store %2 ms, the cipher library's SQLite %3 without a key "
            "%4 ms (medians); store / no key: %5 median of per-round ratios (%6-%7)")
            .arg(rounds)
            .arg(ms(writeNs), 0, 'f', 0)
            .arg(QString::fromLatin1(sqlite3_libversion()))
            .arg(ms(median(plains)), 0, 'f', 0)
            .arg(ratios.at(ratios.size() / 2), 0, 'f', 2)
            .arg(ratios.first(), 0, 'f', 2)
            .arg(ratios.last(), 0, 'f', 2));
    // full is about to go out of scope, and the override must not outlive it.
    TestStores::override<DBOrg>(nullptr);
    service.terminate();
    // Gives the process time to end by itself. On the early returns above, the QProcess destructor
    // kills it instead.
    service.waitForFinished(5000);
    return 0;
}
