// Run by hand: the first mail sync of 20 000 generated mails into an empty encrypted mail store,
// page by page, against the same statements run by the C API of the same library on a file of
// the same schema and settings without a key; then pages of a large box.
//   build/tests/bench_mailstore        (QV_BENCH_DIR=/dev/shm, QV_BENCH_PAGES=n for fewer pages,
//                                       QV_BENCH_NOKEY=1, QV_BENCH_ROLLBACK=1, QV_BENCH_SYNC_ONLY=1 for the
//                                       first sync alone, as for a profiler)

#include "app/Pinyin.h"
#include "mail/storage/DBInbox.h"
#include "mail/storage/InboxSyncResult.h"
#include "tests/support/StatementReplay.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// generatedMail() picks from this list with rng() % 20, so the number of words and that divisor
// must change together.
const char* const kWords[] = {"项目", "进度", "评审", "会议", "预算", "测试", "发布", "客户", "需求", "方案",
                              "接口", "文档", "培训", "安排", "总结", "报告", "计划", "风险", "版本", "反馈"};
const char* const kParagraph =
    "本周主要完成了登录模块的改版和消息同步的性能优化，剩余问题已经记录在任务中，预计周五之前全部关闭。"
    "会议定在三楼东侧会议室，请提前准备好各自模块的进度和风险，每人发言不超过十分钟。";

// The vector is taken by value, so sorting leaves the caller's page order alone. With an even
// count the upper of the two middle values is returned: for 400 pages that is index 200. An empty
// vector gives 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Mail `n` of a generated mail box: a Chinese subject, 2 to 6 KB of HTML, two to five
// addresses, files on every fifth mail; `kind` 0 received, 1 sent, 2 dustbin, 3 deleted box.
InboxMailInfo generatedMail(int n, int kind, std::mt19937& rng) {
    InboxMailInfo m;
    // The number is padded to six digits, 42 becoming bench-mail-000042, so the ids sort as text
    // in the order of n.
    m.id = QStringLiteral("bench-mail-%1").arg(n, 6, 10, QLatin1Char('0'));
    m.title = QString::fromUtf8(kWords[rng() % 20]) + QString::fromUtf8(kWords[rng() % 20]) +
              QStringLiteral("第%1期").arg(n);
    const int bytes = 2048 + int(rng() % 4096);
    QString html;
    // The target is in bytes, while QString counts UTF-16 units and a Chinese character takes
    // three bytes in UTF-8, hence the conversion before every test. Whole paragraphs are added, so
    // the body may pass the target by part of one.
    while (html.toUtf8().size() < bytes)
        html +=
            QStringLiteral("<p style=\"margin:0\">") + QString::fromUtf8(kParagraph) + QStringLiteral("</p>");
    m.content = html;
    // Versions rise with n, so every later sync page brings higher versions than the pages before
    // it.
    m.version = n;
    // Mails lie one minute apart. The cast comes before the product because 100000 * 60000 does
    // not fit into 32 bits.
    m.receiveDate = QDateTime::fromMSecsSinceEpoch(Q_INT64_C(1650000000000) + qint64(n) * 60000);
    m.isSent = kind == 1;
    m.isRead = rng() % 4 != 0;
    m.deleteState = kind == 2 ? 1 : kind == 3 ? 2 : 0;
    const char* const roles[] = {"TO", "COPY", "TO", "BCC"};
    // The count includes the sender, which takes the id ending in -0. The loop below therefore
    // starts at 1 and adds one to four recipients, with the roles COPY, TO, BCC, TO in that order.
    const int addresses = 2 + int(rng() % 4);
    m.contacts << InboxContactInfo{QStringLiteral("a-%1-0").arg(n),
                                   QStringLiteral("sender%1@quorvane.com").arg(n % 97),
                                   QStringLiteral("FROM"), 0, 0};
    for (int i = 1; i < addresses; ++i)
        m.contacts << InboxContactInfo{QStringLiteral("a-%1-%2").arg(n).arg(i),
                                       QStringLiteral("user%1@quorvane.com").arg((n + i) % 211),
                                       QString::fromLatin1(roles[i % 4]), 0, 0};
    // Mail 5 gets three files (1 + 5 % 3), mail 10 two and mail 15 one.
    if (n % 5 == 0)
        for (int i = 0; i < 1 + n % 3; ++i)
            m.files << InboxFileInfo{QStringLiteral("f-%1-%2").arg(n).arg(i),
                                     QStringLiteral("http://files.quorvane.com/f-%1-%2").arg(n).arg(i),
                                     QStringLiteral("附件%1.docx").arg(i), 1000 + n};
    return m;
}

InboxSyncResult pageOf(const QList<InboxMailInfo>& mails) {
    InboxSyncResult page;
    for (const InboxMailInfo& m : mails)
        page.mails.insert(m.id, m);
    return page;
}

// What both files hold at the end: the replay must have done the store's work.
QByteArray contents(sqlite3* db) {
    // The figures are joined into one text so that main() can compare both files with a single
    // test. They cover row counts, the sum of the versions and the stored highest version, not the
    // text of the mails.
    QByteArray out;
    for (const char* sql :
         {"SELECT count(*) FROM TBL_INBOX_BASE", "SELECT count(*) FROM TBL_INBOX_CANTACTS",
          "SELECT count(*) FROM TBL_INBOX_FILES", "SELECT total(VERSION) FROM TBL_INBOX_BASE",
          "SELECT INBOX_MAX_VERSION FROM TBL_SYNC_VERSION"})
        out += QByteArray::number(countOf(db, sql)) + ' ';
    return out;
}

// Runs the same query 31 times, an odd number, so the median is the time of one real run. `unread`
// is left with the count of the last run.
double readPageMs(DBInbox& store, int offset, int* unread) {
    std::vector<double> runs;
    for (int i = 0; i < 31; ++i) {
        // A fresh page for each run, built before the timer starts, keeps earlier results and its
        // construction out of the measured time.
        InboxMailPage page;
        QElapsedTimer t;
        t.start();
        store.getMailPage(page, MailBoxReceive, MailNewestFirst, 50, offset);
        runs.push_back(t.nsecsElapsed() / 1e6);
        *unread = page.unreadCount;
        if (page.mails.size() != 50)
            std::printf("  unexpected page size %d\n", int(page.mails.size()));
    }
    return median(runs);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    loadPinyinTable();
    // The folder is declared before the stores, so it is removed after they have been destroyed.
    QTemporaryDir dir(qEnvironmentVariableIsSet("QV_BENCH_DIR")
                          ? qEnvironmentVariable("QV_BENCH_DIR") + QStringLiteral("/mailbench-XXXXXX")
                          : QDir::tempPath() + QStringLiteral("/mailbench-XXXXXX"));
    // A variable that is unset or not a number reads as 0 and falls back to 400 pages, which makes
    // 20 000 mails.
    const int pages = qEnvironmentVariableIntValue("QV_BENCH_PAGES") > 0
                          ? qEnvironmentVariableIntValue("QV_BENCH_PAGES")
                          : 400;

    // 1. The first sync: 400 pages of 50.
    std::mt19937 rng(7);
    QList<InboxSyncResult> sync;
    for (int p = 0; p < pages; ++p) {
        QList<InboxMailInfo> mails;
        for (int i = 0; i < 50; ++i) {
            const int n = p * 50 + i + 1;
            mails << generatedMail(n, n % 4 == 0 ? 1 : 0, rng);
        }
        sync << pageOf(mails);
    }
    // QV_BENCH_NOKEY=1 leaves the timed store without a key too: what is left is the store's own cost.
    DBInbox store(dir.filePath("bench.db"),
                  qEnvironmentVariableIsSet("QV_BENCH_NOKEY") ? QString() : QStringLiteral("pw"));
    // Each page's statements are recorded on a second store taking the same pages, and
    // replayed on a file of the same schema without a key.
    DBInbox recorder(dir.filePath("recorder.db"), QStringLiteral("pw"));
    DBInbox plainSource(dir.filePath("plain.db"), QString());
    std::vector<StatementReplay> recorded(static_cast<size_t>(pages));
    {
        sqlite3* db = storeHandle(recorder);
        // Pages are recorded in sync order because a page's statements depend on what the earlier
        // pages left in the store. The replay keeps the same order.
        for (int p = 0; p < pages; ++p)
            recorded[size_t(p)].record(db, [&] { recorder.syncInBox(sync.at(p)); });
    }
    storeHandle(plainSource);
    // The raw connection to plain.db and the store's handle are both taken after this call, since
    // a handle fetched earlier would belong to a closed connection.
    SqliteHelperV2::closeThreadConnections();
    sqlite3* plainDb = nullptr;
    sqlite3_open(QFile::encodeName(dir.filePath(QStringLiteral("plain.db"))).constData(), &plainDb);
    sqlite3* storeDb = storeHandle(store);
    // The switch is applied to the store before its settings are copied, so that the plain side
    // runs under it too.
    applyRollbackSwitch(storeDb);
    std::printf("settings of both sides: %s\n", StatementReplay::copySettings(storeDb, plainDb).constData());

    std::vector<double> stored, plain, ratio, cpuRatio, storedCpu, plainCpu;
    std::vector<double> storeWritten, storeRead, plainWritten, plainRead;
    // The counts up to here are thrown away, so that page 0 is not charged with the setup.
    takePageCounts(storeDb);
    takePageCounts(plainDb);
    // Gathers failures from recording, from syncInBox() and from the replay; one is enough to mark
    // the printed result.
    int failures = 0;
    for (int p = 0; p < pages; ++p) {
        failures += recorded[size_t(p)].failures();
        double s = 0;
        double r = 0;
        double sCpu = 0;
        double rCpu = 0;
        const auto storeSide = [&] {
            QElapsedTimer t;
            t.start();
            const double cpu = threadCpuMs();
            if (!store.syncInBox(sync.at(p)))
                ++failures;
            sCpu = threadCpuMs() - cpu;
            s = t.nsecsElapsed() / 1e6;
        };
        const auto plainSide = [&] {
            const double cpu = threadCpuMs();
            r = recorded[size_t(p)].replay(plainDb, &failures);
            rCpu = threadCpuMs() - cpu;
        };
        // The sides take turns in going first, the plain one on odd pages, so that neither
        // regularly profits from caches the other has warmed.
        if (p % 2) {
            plainSide();
            storeSide();
        } else {
            storeSide();
            plainSide();
        }
        storedCpu.push_back(sCpu);
        plainCpu.push_back(rCpu);
        cpuRatio.push_back(sCpu / rCpu);
        stored.push_back(s);
        plain.push_back(r);
        // Ratios are formed page by page and the median is taken afterwards, which differs from
        // dividing medians: store times 2, 4, 9 against 1, 4, 3 give the ratios 2, 1, 3 and a
        // median of 2, while the medians 4 and 3 would give 1.33.
        ratio.push_back(s / r);
        const PageCounts mine = takePageCounts(storeDb);
        const PageCounts theirs = takePageCounts(plainDb);
        storeWritten.push_back(mine.written);
        storeRead.push_back(mine.read);
        plainWritten.push_back(theirs.written);
        plainRead.push_back(theirs.read);
    }
    const QByteArray mine = contents(storeHandle(store));
    const QByteArray theirs = contents(plainDb);
    // Half the pages at most, so the first and last stretch never overlap: 400 pages compare 50
    // with 50, 60 pages compare 30 with 30.
    const int edge = qMin(50, pages / 2);
    const std::vector<double> first(stored.begin(), stored.begin() + edge);
    const std::vector<double> last(stored.end() - edge, stored.end());
    std::printf(
        "first sync, %d pages of 50 (%d statements in the first): store %.2f ms, the same statements by the "
        "C API without a key %.2f ms a page (medians); store/plain %.2fx (median of per-page ratios)%s%s\n",
        pages, int(recorded.front().size()), median(stored), median(plain), median(ratio),
        failures ? " (statements failed!)" : "", mine != theirs ? " (the two files differ!)" : "");
    std::printf("last %d pages against the first %d: %.2fx (%.2f ms against %.2f ms, medians)\n", edge, edge,
                median(last) / median(first), median(last), median(first));
    std::printf(
        "by the thread's CPU time: store %.2f ms, plain %.2f ms a page (medians); store/plain %.2fx (median "
        "of per-page ratios)\n",
        median(storedCpu), median(plainCpu), median(cpuRatio));
    std::printf(
        "pages a sync page (medians): store %.0f written, %.0f read from the file; plain side %.0f written, "
        "%.0f read\n",
        median(storeWritten), median(storeRead), median(plainWritten), median(plainRead));
    sqlite3_close(plainDb);
    // The recorded statements and generated pages are no longer needed; their memory is released
    // before the large box is filled.
    recorded.clear();
    sync.clear();
    if (qEnvironmentVariableIsSet("QV_BENCH_SYNC_ONLY"))
        return 0;

    // 2. Pages of a received box of 60 000 among 100 000 mails.
    DBInbox large(dir.filePath("large.db"), QStringLiteral("pw"));
    // The printed fill time includes generating the mails, not just storing them.
    QElapsedTimer fill;
    fill.start();
    QList<InboxMailInfo> batch;
    for (int n = 1; n <= 100000; ++n) {
        const int slot = n % 20; // 12 received, 6 sent, 1 dustbin, 1 deleted box in every 20
        const int kind = slot < 12 ? 0 : slot < 18 ? 1 : slot == 18 ? 2 : 3;
        batch << generatedMail(n, kind, rng);
        // 100000 divides evenly by 500, so the last batch is written inside the loop and nothing
        // is left over after it. Another total would need a final write.
        if (batch.size() == 500) {
            large.syncInBox(pageOf(batch));
            batch.clear();
        }
    }
    std::printf("filled 100000 mails in %lld ms\n", static_cast<long long>(fill.elapsed()));
    int unread = 0;
    const double newest = readPageMs(large, 0, &unread);
    // Offset 10000 lies well within the 60000 received mails, so a full page of 50 is still
    // expected. This call also overwrites `unread`, and its value is the one printed.
    const double deep = readPageMs(large, 10000, &unread);
    std::printf(
        "received box of 60000: newest 50 with files, addresses and the unread count (%d) %.2f ms; at offset "
        "10000 %.2f ms (medians of 31)\n",
        unread, newest, deep);
    return 0;
}
