// Run by hand: the task store on an encrypted file of generated tasks (3 people, 2 tags and
// 3 comments each):
//   build/tests/bench_taskstore [tasks] [rounds]        (defaults 10000 and 15)
//   (QV_BENCH_DIR=/dev/shm, QV_BENCH_NOKEY=1, QV_BENCH_ROLLBACK=1)
// - the first page (20 rows) of the main list in all 16 orders,
// - the local keyword search over name, detail, show id and tags (fields 39), a common and a
//   rare keyword,
// - one 500-task synchronisation page against the same statements replayed by the C API of the
//   same library on a file without a key, with the store's connection settings, each distinct
//   statement prepared once per page. The statements are recorded on a third, untimed store
//   (the recording itself costs time), and the two timed sides run back to back in alternating
//   order, one pair per round; the figure is the median of the per-round ratios.

#include "app/SessionValues.h"
#include "task/store/DBTask.h"
#include "task/store/LocalTaskSearch.h"
#include "tests/support/StatementReplay.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTemporaryDir>

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const char* const kStatuses[] = {"RUNNING", "WAITING", "FINISH", "RUNNING", "POST_PONE"};
const char* const kPeople[][2] = {{"me", "张伟"}, {"u2", "李娜"}, {"u3", "王芳"}};

TaskDetailInfo task(int i, int version) {
    TaskDetailInfo t;
    t.uuid = QStringLiteral("task-%1").arg(i, 6, 10, QLatin1Char('0'));
    t.showId = QStringLiteral("T%1").arg(i + 1);
    // One task in a thousand carries the rare word.
    t.name =
        i % 1000 == 7 ? QStringLiteral("季度审计准备 %1").arg(i) : QStringLiteral("整理客户需求 %1").arg(i);
    t.detail = QStringLiteral("与客户沟通并整理需求文档，第 %1 项。").arg(i);
    t.summary = t.detail.left(10);
    t.groupType = i % 4 == 0 ? 1 : 0;
    t.compId = QStringLiteral("c1");
    const auto& creator = kPeople[i % 3];
    const auto& manager = kPeople[(i + 1) % 3];
    const auto& partner = kPeople[(i + 2) % 3];
    t.creatorId = creator[0];
    t.creatorName = QString::fromUtf8(creator[1]);
    t.managerId = manager[0];
    t.managerName = QString::fromUtf8(manager[1]);
    t.partners.insert(partner[0], QString::fromUtf8(partner[1]));
    t.priority = i % 3;
    const QDateTime base = QDateTime::fromMSecsSinceEpoch(1767225600000LL + qint64(i) * 3600000);
    t.planStartDate = base;
    t.planEndDate = base.addDays(7 + i % 20);
    t.createDate = base;
    t.lastUpDate = base.addSecs(version * 60);
    t.lastOptDate = t.lastUpDate;
    t.status = QString::fromLatin1(kStatuses[i % 5]);
    t.progressPercent = i % 101;
    t.version = version;
    for (int g = 0; g < 2; ++g) {
        TaskTagInfo tag;
        tag.uuid = QStringLiteral("tag-%1").arg((i + g) % 40);
        tag.name = QStringLiteral("标签%1").arg((i + g) % 40);
        tag.version = 1;
        t.tags << tag;
    }
    t.commentTimes = 3;
    t.memberSize = 3;
    return t;
}

QList<TaskCmmtInfo> comments(int i) {
    QList<TaskCmmtInfo> list;
    for (int c = 0; c < 3; ++c) {
        TaskCmmtInfo m;
        m.uuid = QStringLiteral("cm-%1-%2").arg(i).arg(c);
        m.subjectId = QStringLiteral("task-%1").arg(i, 6, 10, QLatin1Char('0'));
        m.creatorId = kPeople[c][0];
        m.creatorName = QString::fromUtf8(kPeople[c][1]);
        m.content = QStringLiteral("已经和客户确认，第 %1 条意见。").arg(c);
        m.createDate = QDateTime::fromMSecsSinceEpoch(1767225600000LL + qint64(i) * 3600000 + c * 60000);
        m.lastUpDate = m.createDate;
        m.version = i * 3 + c + 1;
        list << m;
    }
    return list;
}

// Page `round` of the synchronisation: 500 tasks, half already stored, half new.
QHash<QString, TaskDetailInfo> syncPage(int tasks, int round) {
    QHash<QString, TaskDetailInfo> page;
    const int version = tasks + 1000 + round;
    for (int k = 0; k < 250; ++k) {
        page.insert(task((round * 250 + k) % tasks, version).uuid, task((round * 250 + k) % tasks, version));
        TaskDetailInfo fresh = task(tasks + round * 250 + k, version);
        page.insert(fresh.uuid, fresh);
    }
    return page;
}

bool fill(DBTask& store, int tasks) {
    for (int start = 0; start < tasks; start += 500) {
        QHash<QString, TaskDetailInfo> page;
        QList<TaskCmmtInfo> all;
        for (int i = start; i < qMin(tasks, start + 500); ++i) {
            page.insert(task(i, i + 1).uuid, task(i, i + 1));
            all << comments(i);
        }
        if (!store.syncTask(page, nullptr, true) || !store.addTaskComments(all))
            return false;
    }
    return true;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// What both timed sides hold at the end: the replay must have done the store's work.
QByteArray contents(sqlite3* db) {
    QByteArray out;
    sqlite3_stmt* tables = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name", -1, &tables,
                       nullptr);
    while (sqlite3_step(tables) == SQLITE_ROW) {
        const QByteArray name = reinterpret_cast<const char*>(sqlite3_column_text(tables, 0));
        out += name + '=' + QByteArray::number(countOf(db, "SELECT count(*) FROM " + name)) + ' ';
    }
    sqlite3_finalize(tables);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    // As the program does at start (app/main.cpp).
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
    QCoreApplication app(argc, argv);
    const int tasks = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;
    const int rounds = argc > 2 ? QByteArray(argv[2]).toInt() : 15;
    // QV_BENCH_DIR=/dev/shm runs it on tmpfs, without the disk's commit latency.
    QTemporaryDir dir(qEnvironmentVariableIsSet("QV_BENCH_DIR")
                          ? qEnvironmentVariable("QV_BENCH_DIR") + QStringLiteral("/bench-XXXXXX")
                          : QDir::tempPath() + QStringLiteral("/bench-XXXXXX"));
    setUserId(QStringLiteral("me"));

    // QV_BENCH_NOKEY=1 leaves the timed store without a key too: what is left is the store's own cost.
    DBTask store(dir.filePath("en_task.db"),
                 qEnvironmentVariableIsSet("QV_BENCH_NOKEY") ? QString() : QStringLiteral("bench-key"));
    DBTask recorder(dir.filePath("recorder.db"), QStringLiteral("bench-key"));
    // The plain file starts as a copy of the recorder's statements applied to an empty file of the
    // same schema, so both timed sides hold the same rows.
    DBTask plainSource(dir.filePath("plain.db"), QString());
    QElapsedTimer fillTime;
    fillTime.start();
    if (!fill(store, tasks) || !fill(recorder, tasks) || !fill(plainSource, tasks)) {
        std::printf("filling the stores failed\n");
        return 1;
    }
    std::printf("%d tasks written to each of three stores in %.1f s\n", tasks, fillTime.elapsed() / 3000.0);
    SqliteHelperV2::closeThreadConnections();
    sqlite3* plain = nullptr;
    sqlite3_open(QFile::encodeName(dir.filePath("plain.db")).constData(), &plain);

    std::vector<double> lists;
    int shortPages = 0;
    for (int sort = 0; sort < 16; ++sort) {
        std::vector<double> runs;
        for (int i = 0; i < 21; ++i) {
            TaskListPage page;
            QElapsedTimer t;
            t.start();
            store.getTaskMainList(0, 20, 0, sort, &page);
            runs.push_back(t.nsecsElapsed() / 1e6);
            if (page.list.size() != 20)
                ++shortPages;
        }
        lists.push_back(median(runs));
    }
    std::printf("main list, first 20 rows, 16 orders: median %.2f ms, slowest order %.2f ms%s\n",
                median(lists), *std::max_element(lists.begin(), lists.end()),
                shortPages ? " (short pages!)" : "");

    LocalTaskSearch search(&store);
    for (const QString& word : {QStringLiteral("客户"), QStringLiteral("审计")}) {
        std::vector<double> runs;
        int total = 0;
        for (int i = 0; i < 11; ++i) {
            TaskSearchPage page;
            QElapsedTimer t;
            t.start();
            search.search(39, 0, word, 20, 0, page, 1);
            runs.push_back(t.nsecsElapsed() / 1e6);
            total = page.total;
        }
        std::printf("keyword search \"%s\" (fields 39, %d matches): median %.2f ms\n",
                    word.toUtf8().constData(), total, median(runs));
    }

    // Every page's statements are recorded before the timed rounds: the recorder shares the
    // store's connection name, and using it in between would close the timed store's connection
    // (and its page cache) every round.
    std::vector<QHash<QString, TaskDetailInfo>> pages;
    std::vector<StatementReplay> recorded(rounds);
    int failures = 0;
    {
        sqlite3* db = storeHandle(recorder);
        for (int round = 0; round < rounds; ++round) {
            pages.push_back(syncPage(tasks, round));
            recorded[round].record(db, [&] { recorder.syncTask(pages.back(), nullptr, true); });
            failures += recorded[round].failures();
        }
    }
    SqliteHelperV2::closeThreadConnections();
    sqlite3* storeDb = storeHandle(store);
    applyRollbackSwitch(storeDb);
    std::printf("settings of both sides: %s\n", StatementReplay::copySettings(storeDb, plain).constData());

    std::vector<double> ratios, encrypted, replayed, cpuRatios, encryptedCpu, replayedCpu;
    std::vector<double> storeWritten, storeRead, plainWritten, plainRead;
    takePageCounts(storeDb);
    takePageCounts(plain);
    for (int round = 0; round < rounds; ++round) {
        double enc = 0, pl = 0, encCpu = 0, plCpu = 0;
        auto runStore = [&] {
            QElapsedTimer t;
            t.start();
            const double cpu = threadCpuMs();
            store.syncTask(pages[round], nullptr, true);
            encCpu = threadCpuMs() - cpu;
            enc = t.nsecsElapsed() / 1e6;
        };
        auto runPlain = [&] {
            const double cpu = threadCpuMs();
            pl = recorded[round].replay(plain, &failures);
            plCpu = threadCpuMs() - cpu;
        };
        if (round % 2 == 0) {
            runStore();
            runPlain();
        } else {
            runPlain();
            runStore();
        }
        encryptedCpu.push_back(encCpu);
        replayedCpu.push_back(plCpu);
        cpuRatios.push_back(encCpu / plCpu);
        encrypted.push_back(enc);
        replayed.push_back(pl);
        ratios.push_back(enc / pl);
        const PageCounts mine = takePageCounts(storeDb);
        const PageCounts theirs = takePageCounts(plain);
        storeWritten.push_back(mine.written);
        storeRead.push_back(mine.read);
        plainWritten.push_back(theirs.written);
        plainRead.push_back(theirs.read);
    }
    const bool same = contents(storeHandle(store)) == contents(plain);
    std::printf(
        "500-task sync page (%d statements): encrypted store median %.1f ms, same statements by the C API "
        "without a key %.1f ms; median of per-round ratios %.2fx over %d rounds%s%s\n",
        int(recorded.front().size()), median(encrypted), median(replayed), median(ratios), rounds,
        failures ? " (replayed statements failed!)" : "", same ? "" : " (the two files differ!)");
    std::printf(
        "by the thread's CPU time: store %.1f ms, plain %.1f ms (medians); store/plain %.2fx (median of "
        "per-round ratios)\n",
        median(encryptedCpu), median(replayedCpu), median(cpuRatios));
    std::printf(
        "pages a sync page (medians): store %.0f written, %.0f read from the file; plain side %.0f written, "
        "%.0f read\n",
        median(storeWritten), median(storeRead), median(plainWritten), median(plainRead));
    sqlite3_close(plain);
    return 0;
}
