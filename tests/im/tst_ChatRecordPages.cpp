// History pages read from the newest end hold exactly the rows of the same page read from the
// oldest end, and of the plain offset query the store used before, also where versions and
// times tie and rows were stored out of order.
#include "tests/support/StoreFileRaw.h"

#include "app/SessionValues.h"
#include "im/store/DBChatRecord.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// The fields that decide a row's place in a page, plus the id by which the pages are compared.
struct SeedRow {
    QString id;
    qint64 version;
    qint64 time;
};

// n rows of conversation "peer"; `tieEvery` rows share a version, `timeTieEvery` a time within
// it (0: no ties); `scrambled` stores them in a shuffled order so row ids disagree with it.
QList<SeedRow> seedRows(int n, int tieEvery, int timeTieEvery, bool scrambled) {
    QList<SeedRow> rows;
    for (int i = 0; i < n; ++i) {
        // With tieEvery 3, rows 0 to 2 get version 100 and rows 3 to 5 get 101; with 0 each row
        // has a version of its own.
        const qint64 version = tieEvery ? 100 + i / tieEvery : 100 + i;
        // Without time ties the times are spread so that they do not follow the index: for n = 41
        // they run 5000, 5006, 5012 and so on, wrapping at 41. Since 7919 shares no factor with 41
        // or 45, the row counts used that way, no two times are equal.
        const qint64 time = timeTieEvery ? 5000 + i / timeTieEvery : 5000 + (i * 7919) % n;
        rows << SeedRow{QStringLiteral("r%1").arg(i, 3, 10, QLatin1Char('0')), version, time};
    }
    // Swapping pairs keeps the same set of rows whatever the indexes are. For n = 45 the first
    // step exchanges rows 0 and 11. The shuffle is fixed, so a failing page can be reproduced.
    if (scrambled)
        for (int i = 0; i < n; ++i)
            std::swap(rows[i], rows[(i * 37 + 11) % n]);
    return rows;
}

// Keeps the order of the list, because the pages are compared by position and not as sets.
QStringList pageIds(const QList<MsgSendInfo>& list) {
    QStringList out;
    for (const MsgSendInfo& m : list)
        out << m.id;
    return out;
}

} // namespace

class tst_ChatRecordPages : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        setUserId(QStringLiteral("me"));
    }

    // The rows vary where a page edge falls in relation to equal sort keys. With 41 rows, versions
    // shared by 6, times by 2 and pages of 7, the first edge parts rows 6 and 7, which both have
    // version 101 and time 5003.
    void bothEndsGiveTheSamePages_data() {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("tieEvery");
        QTest::addColumn<int>("timeTieEvery");
        QTest::addColumn<bool>("scrambled");
        QTest::addColumn<int>("pageSize");
        QTest::newRow("distinct versions") << 45 << 0 << 0 << false << 20;
        QTest::newRow("distinct, stored out of order") << 45 << 0 << 0 << true << 20;
        QTest::newRow("version ties, times apart") << 41 << 3 << 0 << true << 20;
        QTest::newRow("version and time ties across page edges") << 41 << 6 << 2 << true << 7;
        // 33 rows with version 100 and time 5000 throughout: neither key orders them, so the two
        // directions agree only if they settle ties in exactly opposite ways.
        QTest::newRow("all rows equal") << 33 << 1000 << 1000 << true << 20;
        QTest::newRow("one short page") << 5 << 2 << 2 << true << 20;
        // The last page is full here, so the loop ends after offsets 0 and 20 without an empty
        // third page.
        QTest::newRow("exactly two pages") << 40 << 4 << 4 << false << 20;
    }
    void bothEndsGiveTheSamePages() {
        QFETCH(int, records);
        QFETCH(int, tieEvery);
        QFETCH(int, timeTieEvery);
        QFETCH(bool, scrambled);
        QFETCH(int, pageSize);
        // A new file for each data row, because the row ids r000, r001 and so on repeat.
        const QString path = m_dir.filePath(QStringLiteral("pages%1.db").arg(++m_n));
        DBChatRecord store(QStringLiteral("_chat_record_db_"), path, QStringLiteral("pw"), 14);
        QList<ActRecordInfo> batch;
        for (const SeedRow& s : seedRows(records, tieEvery, timeTieEvery, scrambled)) {
            ActRecordInfo r;
            r.id = s.id;
            r.chatObjectId = QStringLiteral("peer");
            // Mixing own messages with received ones gives the joined unread column differing
            // values, which the comparison of unreadNum below relies on.
            r.senderId = s.id.endsWith(QLatin1Char('3')) ? QStringLiteral("me") : QStringLiteral("peer");
            r.body = QStringLiteral("body ") + s.id;
            r.version = s.version;
            r.recordTime = s.time;
            r.isSendSucc = true;
            r.unreadNum = 2;
            batch << r;
        }
        // Another conversation in between, so the pages must keep to their own.
        ActRecordInfo other;
        other.id = QStringLiteral("other");
        other.chatObjectId = QStringLiteral("else");
        other.version = 120;
        other.recordTime = 5003;
        batch.insert(batch.size() / 2, other);
        QList<ActRecordInfo> fresh;
        QVERIFY(store.updateRecordForSync(batch, 1, fresh));

        // The statement the history pages ran before, as it was.
        StoreFileRaw raw(path);
        QVERIFY(raw.ok());
        // No third sort key is named, so full ties come back in whatever order SQLite yields for
        // this statement, and the ascending pages are held to that same order.
        const QString oldSql = QStringLiteral(
            "SELECT R.*,U.UNREAD_NUM FROM TBL_RECORD_PRI R LEFT JOIN TBL_UNREAD_NUM U ON R.ID=U.MSG_ID "
            "WHERE R.CHAT_OBJECT_ID=? ORDER BY R.VERSION ASC,R.RECORD_TIME ASC LIMIT ? OFFSET ?");

        QStringList everyRow;
        for (int first = 0; first < records; first += pageSize) {
            QList<MsgSendInfo> ascending;
            QVERIFY(store.getRecordsAscending(1, QStringLiteral("peer"), first, pageSize, ascending));

            QList<MsgSendInfo> before;
            QSqlQuery q(raw.db());
            q.prepare(oldSql);
            q.addBindValue(QStringLiteral("peer"));
            q.addBindValue(pageSize);
            q.addBindValue(first);
            QVERIFY(q.exec());
            while (q.next())
                before << DBChatRecord::recordFromQuery(q);

            // Translates an offset from the oldest end into one from the newest. With 41 rows and
            // pages of 20, the page from 0 skips 21 and takes 20; the page from 40 skips 0 and
            // takes 1. Asking for a full 20 there would bring in rows of the page before.
            const int end = qMin(records, first + pageSize);
            QList<MsgSendInfo> newest;
            QVERIFY(
                store.getRecordsNewestFirst(1, QStringLiteral("peer"), records - end, end - first, newest));
            // The newest-first page arrives in descending order and has to be turned before
            // positions can be compared.
            std::reverse(newest.begin(), newest.end());

            const QString at = QStringLiteral("page from %1").arg(first);
            QVERIFY2(pageIds(ascending) == pageIds(before), qPrintable(at));
            QVERIFY2(pageIds(newest) == pageIds(ascending),
                     qPrintable(at + QStringLiteral(": ") + pageIds(newest).join(',') +
                                QStringLiteral(" vs ") + pageIds(ascending).join(',')));
            // Equal id lists were checked just above, so both pages have the same length and the
            // index is valid in each.
            for (int i = 0; i < newest.size(); ++i) {
                QCOMPARE(newest.at(i).body, ascending.at(i).body);
                QCOMPARE(newest.at(i).unreadNum, ascending.at(i).unreadNum);
            }
            everyRow << pageIds(ascending);
        }
        // The count and the count of distinct ids together show that the pages cover the
        // conversation: a row lost at an edge lowers the first, a row shown twice lowers the
        // second.
        QCOMPARE(everyRow.size(), records);
        QCOMPARE(QSet<QString>(everyRow.cbegin(), everyRow.cend()).size(), records);
    }

    // Skipping past the oldest row is a valid request with an empty answer, while a negative skip,
    // a zero limit, an empty conversation id and a kind without a table are refused.
    void newestFirstRefusesBadArguments_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("chat");
        QTest::addColumn<int>("skip");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("rows");
        QTest::newRow("plain") << 1 << "peer" << 0 << 20 << true << 3;
        QTest::newRow("past the oldest") << 1 << "peer" << 5 << 20 << true << 0;
        QTest::newRow("negative skip") << 1 << "peer" << -1 << 20 << false << 0;
        QTest::newRow("no limit") << 1 << "peer" << 0 << 0 << false << 0;
        QTest::newRow("no conversation") << 1 << "" << 0 << 20 << false << 0;
        QTest::newRow("unknown kind") << 4 << "peer" << 0 << 20 << false << 0;
    }
    void newestFirstRefusesBadArguments() {
        QFETCH(int, kind);
        QFETCH(QString, chat);
        QFETCH(int, skip);
        QFETCH(int, limit);
        const QString path = m_dir.filePath(QStringLiteral("args.db"));
        DBChatRecord store(QStringLiteral("_chat_record_db_"), path, QStringLiteral("pw"), 14);
        int count = 0;
        QVERIFY(store.getRecordCount(1, QStringLiteral("peer"), count));
        // The data rows share args.db. The first one inserts a0 to a2; later ones count 3 and
        // insert nothing, since a second insert of the same id would fail.
        for (int i = count; i < 3; ++i) {
            MsgSendInfo m;
            m.id = QStringLiteral("a%1").arg(i);
            m.chatObjectId = QStringLiteral("peer");
            m.version = i;
            QVERIFY(store.insertRecord(1, m));
        }
        QList<MsgSendInfo> out;
        QTEST(store.getRecordsNewestFirst(kind, chat, skip, limit, out), "ok");
        QTEST(int(out.size()), "rows");
        // a2 has the highest version, 2, so it must lead any page that skips nothing.
        if (!out.isEmpty())
            QCOMPARE(out.first().id, QStringLiteral("a2"));
    }

private:
    QTemporaryDir m_dir;
    int m_n = 0;
};

QTEST_GUILESS_MAIN(tst_ChatRecordPages)
#include "tst_ChatRecordPages.moc"
