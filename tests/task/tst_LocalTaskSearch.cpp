#include "app/SessionValues.h"
#include "task/store/DBTask.h"
#include "task/store/LocalTaskSearch.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class tst_LocalTaskSearch : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<DBTask> m_store;

    void add(const QString& id, const QString& name, const QString& detail, const QString& manager,
             const QString& tag = QString(), const QString& status = QStringLiteral("RUNNING"),
             bool deleted = false) {
        TaskDetailInfo t;
        t.uuid = id;
        t.showId = QStringLiteral("T") + id;
        t.name = name;
        t.detail = detail;
        t.managerName = manager;
        t.status = status;
        t.deleted = deleted;
        t.version = 1;
        // Distinct keys for the orders the comparison below checks row by row.
        const int n = id.toInt();
        t.lastOptDate = QDateTime::fromMSecsSinceEpoch(1000000 + qint64((n * 7) % 11) * 1000);
        t.planEndDate = QDateTime::fromMSecsSinceEpoch(2000000 + qint64((n * 5) % 13) * 1000);
        t.creatorName = n % 2 ? QStringLiteral("abc creator") : QStringLiteral("other");
        if (!tag.isEmpty()) {
            TaskTagInfo g;
            g.uuid = QStringLiteral("g-") + id;
            g.name = tag;
            t.tags << g;
        }
        QVERIFY(m_store->addOrUpdateTask(t));
    }

private slots:
    void initTestCase() {
        setUserId(QStringLiteral("me"));
        m_store = std::make_unique<DBTask>(m_dir.filePath("search.db"), QStringLiteral("k1k2k3"));
        add("1", "Plan ABC launch", "", "");
        add("2", "other", "the abc detail", "");
        add("3", "other", "", "", "tag-AbC");
        add("4", "other", "", "abc manager");
        add("5", "abc and tag", "", "", "abc");
        add("6", "abc deleted", "", "", QString(), "RUNNING", true);
        add("7", "it's ABC done", "", "", QString(), "FINISH");
        add("8", "100%_sure", "", "");
    }
    void cleanupTestCase() {
        SqliteHelperV2::closeThreadConnections();
        m_store.reset();
    }

    void search_data() {
        QTest::addColumn<int>("fields");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("fields 39, any case, once each")
            << 39 << 0 << "abc" << QStringList{"1", "2", "3", "5", "7"};
        QTest::newRow("detail only") << 2 << 0 << "abc" << QStringList{"2"};
        QTest::newRow("manager") << 8 << 0 << "abc" << QStringList{"4"};
        QTest::newRow("finished only") << 39 << 4 << "abc" << QStringList{"7"};
        QTest::newRow("quote is text") << 1 << 0 << "it's" << QStringList{"7"};
        QTest::newRow("percent keeps its meaning") << 1 << 0 << "100%" << QStringList{"8"};
        QTest::newRow("tag only") << 32 << 0 << "abc" << QStringList{"3", "5"};
        QTest::newRow("show id") << 4 << 0 << "T8" << QStringList{"8"};
        QTest::newRow("creator, deleted left out") << 16 << 0 << "abc" << QStringList{"1", "3", "5", "7"};
        QTest::newRow("underscore matches one character") << 1 << 0 << "1_0" << QStringList{"8"};
        QTest::newRow("nothing") << 39 << 0 << "zzz" << QStringList{};
    }
    void search() {
        QFETCH(int, fields);
        QFETCH(int, status);
        QFETCH(QString, keyword);
        QFETCH(QStringList, ids);
        LocalTaskSearch s(m_store.get());
        TaskSearchPage page;
        QCOMPARE(s.search(fields, status, keyword, 20, 0, page, 1), !ids.isEmpty());
        QStringList got;
        for (const TaskSearchRecord& r : page.list)
            got << r.id;
        got.sort();
        QCOMPARE(got, ids);
        QCOMPARE(page.total, ids.size());
    }

    // The one statement gives what the id queries of buildSql handed to getSchTaskInfoByIds gave:
    // the same total and the same rows in the same order, page by page.
    void sameAsTheIdQueries_data() {
        QTest::addColumn<int>("fields");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("order");
        for (int order : {0, 1, 6, 7}) {
            QTest::addRow("fields 63 order %d", order) << 63 << 0 << "abc" << order;
            QTest::addRow("fields 39 running order %d", order) << 39 << 2 << "abc" << order;
            QTest::addRow("detail and tags order %d", order) << 34 << 0 << "A" << order;
            QTest::addRow("quote order %d", order) << 63 << 0 << "'" << order;
        }
    }
    void sameAsTheIdQueries() {
        QFETCH(int, fields);
        QFETCH(int, status);
        QFETCH(QString, keyword);
        QFETCH(int, order);
        LocalTaskSearch s(m_store.get());
        QString sql[3];
        QVariantList values[3];
        s.buildSql(fields, keyword, sql[0], values[0], sql[1], values[1], sql[2], values[2]);
        QStringList ids;
        for (int i = 0; i < 3; ++i) {
            if (!sql[i].isEmpty())
                m_store->getTaskIdByCondition(sql[i], values[i], ids);
        }
        const QSet<QString> unique(ids.begin(), ids.end());
        for (int pageIndex = 0; pageIndex < 4; ++pageIndex) {
            TaskSearchPage want, got;
            const bool wantAny = !unique.isEmpty() &&
                                 m_store->getSchTaskInfoByIds(unique, status, order, 2, 2 * pageIndex, &want);
            QCOMPARE(s.search(fields, status, keyword, 2, pageIndex, got, order), wantAny);
            QCOMPARE(got.total, want.total);
            QStringList gotIds, wantIds;
            for (const TaskSearchRecord& r : got.list)
                gotIds << r.id + QLatin1Char(' ') + r.name + QLatin1Char(' ') + r.detail + QLatin1Char(' ') +
                              r.status;
            for (const TaskSearchRecord& r : want.list)
                wantIds << r.id + QLatin1Char(' ') + r.name + QLatin1Char(' ') + r.detail + QLatin1Char(' ') +
                               r.status;
            QCOMPARE(gotIds, wantIds);
        }
    }

    void badArgumentsTouchNothing_data() {
        QTest::addColumn<int>("fields");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<int>("pageIndex");
        QTest::newRow("no fields") << 0 << "abc" << 20 << 0;
        QTest::newRow("empty keyword") << 39 << "" << 20 << 0;
        QTest::newRow("page size 0") << 39 << "abc" << 0 << 0;
        QTest::newRow("page index -1") << 39 << "abc" << 20 << -1;
    }
    void badArgumentsTouchNothing() {
        QFETCH(int, fields);
        QFETCH(QString, keyword);
        QFETCH(int, pageSize);
        QFETCH(int, pageIndex);
        LocalTaskSearch s(m_store.get());
        TaskSearchPage page;
        page.total = 77;
        QVERIFY(!s.search(fields, 0, keyword, pageSize, pageIndex, page, 1));
        QCOMPARE(page.total, 77);
    }

    void secondPage() {
        LocalTaskSearch s(m_store.get());
        TaskSearchPage page;
        QVERIFY(s.search(39, 0, "abc", 2, 2, page, 1));
        QCOMPARE(page.total, 5);
        QCOMPARE(page.list.size(), 1);
    }
};

QTEST_MAIN(tst_LocalTaskSearch)
#include "tst_LocalTaskSearch.moc"
