// The diagram loader: nesting of the store's records in any order, status codes, who may move a
// task, the head-only file byte for byte, the range query of the store and its two orders, a
// newer load that an older one must not overwrite, and a page gone while its loader runs.

#include <QElapsedTimer>
#include <QFile>

#include "task/pages/diagram/QuorLoadWorker.h"
#include "task/pages/diagram/QuorWidget.h"
#include "tests/task/pages/TaskPagesTestEnv.h"

namespace {
TaskTreeNode rec(const QString& id, const QString& pid = QString(),
                 const QString& creator = QStringLiteral("u-x")) {
    TaskTreeNode n;
    n.uuid = id;
    n.pid = pid;
    n.creatorId = creator;
    n.statusText = QStringLiteral("RUNNING");
    return n;
}

// "A(B,C(D)),X" for a forest.
QString shape(const QList<TaskTreeNode>& nodes) {
    // A leaf is its bare id and a parent adds its children by recursion, siblings keeping their
    // order.
    QStringList parts;
    for (const TaskTreeNode& n : nodes)
        parts << (n.children.isEmpty() ? n.uuid : n.uuid + "(" + shape(n.children) + ")");
    return parts.join(',');
}

QList<TaskTreeNode> records(const QString& spec) {
    // "id:pid" items separated by blanks.
    QList<TaskTreeNode> out;
    // Skipping empty parts makes an empty spec give an empty list; otherwise it would give one
    // record with an empty id.
    for (const QString& item : spec.split(' ', Qt::SkipEmptyParts)) {
        // An item without a colon leaves no second part, and value(1) then gives an empty parent
        // where at(1) would be out of range.
        const QStringList p = item.split(':');
        out << rec(p.at(0), p.value(1));
    }
    return out;
}
} // namespace

class tst_QuorLoadWorker : public QObject {
    Q_OBJECT

private slots:
    void nesting_data() {
        QTest::addColumn<QString>("records");
        QTest::addColumn<QString>("tree");
        QTest::newRow("child first") << "c:P P"
                                     << "P(c)";
        QTest::newRow("parent first") << "P c:P"
                                      << "P(c)";
        QTest::newRow("children in store order") << "A B:A C:A"
                                                 << "A(B,C)";
        // C comes before A and B after it; both end up under A in store order, so C waits for its
        // parent without losing its place.
        QTest::newRow("later parent") << "C:A A B:A"
                                      << "A(C,B)";
        // The parent of X is not in the list. X is kept at the top level, but behind Y, which has
        // no parent at all.
        QTest::newRow("parent outside the range last") << "X:gone Y"
                                                       << "Y,X";
        QTest::newRow("grandchildren") << "D:C C:A A B:A"
                                       << "A(C(D),B)";
        // Neither record can be reached from a root, so without a special rule both would vanish
        // from the diagram; b is left at the top and a stays below it.
        QTest::newRow("cycle keeps one at the top") << "a:b b:a"
                                                    << "b(a)";
        QTest::newRow("own parent") << "s:s"
                                    << "s";
        QTest::newRow("empty") << ""
                               << "";
    }
    void nesting() {
        // The fetched variable hides the helper of the same name, hence the :: in the call below.
        QFETCH(QString, records);
        QFETCH(QString, tree);
        QCOMPARE(shape(QuorLoadWorker::arrange(::records(records), "u-me", {})), tree);
    }

    void statusAndMovable() {
        // Codes match whole, upper-case words; the other texts tried here, the empty one included,
        // give 0.
        QCOMPARE(QuorLoadWorker::taskStatusFromString("FINISH"), 2);
        QCOMPARE(QuorLoadWorker::taskStatusFromString("WAITING_AGREE"), 7);
        QCOMPARE(QuorLoadWorker::taskStatusFromString("finish"), 0);
        QCOMPARE(QuorLoadWorker::taskStatusFromString(""), 0);
        // One record for each way to the flag: the user's own task, a task of somebody in the list
        // of subordinates, another's whose flag was set beforehand, and one to which nothing
        // applies, so that the flag stays false.
        TaskTreeNode mine = rec("m", "", "u-me");
        TaskTreeNode below = rec("b", "", "u-sub2");
        TaskTreeNode above = rec("a", "", "u-boss");
        above.isMovable = true; // the record's own value stays for others' tasks
        TaskTreeNode plain = rec("p", "", "u-boss");
        mine.statusText = "CANCEL";
        // The records have no parents, so the top list keeps their order and the indices below
        // match it. arrange() also fills status from statusText: CANCEL gives 1.
        const QList<TaskTreeNode> top =
            QuorLoadWorker::arrange({mine, below, above, plain}, "u-me", {"u-sub1", "u-sub2"});
        QCOMPARE(top.at(0).status, 1);
        QVERIFY(top.at(0).isMovable);
        QVERIFY(top.at(1).isMovable);
        QVERIFY(top.at(2).isMovable);
        QVERIFY(!top.at(3).isMovable);
    }

    void headOnlyFile() {
        const QByteArray text =
            QuorLoadWorker::fileText(QuorLoadWorker::headNode(QStringLiteral("李娜"), {}));
        // An empty child list still opens and closes on two lines, keys are in alphabetical order,
        // and the head carries pid -1. The head's dates are written as 0, not left out.
        const QByteArray golden = "{\n"
                                  "    \"children\": [\n"
                                  "    ],\n"
                                  "    \"createdate\": 0,\n"
                                  "    \"creatorid\": \"\",\n"
                                  "    \"creatorname\": \"\",\n"
                                  "    \"ismovable\": false,\n"
                                  "    \"mgrid\": \"\",\n"
                                  "    \"mgrname\": \"\",\n"
                                  "    \"pid\": \"-1\",\n"
                                  "    \"planenddate\": 0,\n"
                                  "    \"progress\": 0,\n"
                                  "    \"showid\": \"\",\n"
                                  "    \"status\": 0,\n"
                                  "    \"title\": \"李娜\",\n"
                                  "    \"type\": 0,\n"
                                  "    \"url\": \"\",\n"
                                  "    \"uuid\": \"\"\n"
                                  "}\n";
        QCOMPARE(QString::fromUtf8(text), QString::fromUtf8(golden));
    }

    // The file is written straight from the nodes; it must read exactly as the JSON document
    // of the same nodes would, whatever the texts hold.
    void fileTextMatchesTheDocument() {
        // The id holds a quote and a backslash, and b repeats it as its parent, so escaping is
        // needed in ids as well as in titles.
        TaskTreeNode a = rec(QStringLiteral("a\"b\\c"), QString());
        // Covers the short escapes (quote, backslash, newline, tab), control characters that have
        // none, a character beyond 16 bits, and markup that needs no escape in JSON. The space
        // after \x1f matters: a hex digit there would become part of the escape.
        a.title = QStringLiteral("引号\" 反斜杠\\ 换行\n 制表\t 控制\x01\x1f 表情😀 <b>&amp;");
        a.creatorName = QStringLiteral("张伟");
        // Milliseconds beyond 32 bits, and below them an instant before 1970, which must come out
        // as a negative number.
        a.createDate = QDateTime::fromMSecsSinceEpoch(1796083200123);
        a.planEndDate = QDateTime::fromMSecsSinceEpoch(-5);
        a.isMovable = true;
        a.progress = 45;
        a.status = 5;
        a.type = 4;
        TaskTreeNode b = rec(QStringLiteral("b"), QStringLiteral("a\"b\\c"));
        // Nesting is set by hand, as fileText() is called without arrange(). Depth and siblings
        // exercise the indentation and the commas: a has two children, b one, c none.
        b.children << rec(QStringLiteral("c"), QStringLiteral("b"));
        a.children << b << rec(QStringLiteral("d"));
        const TaskTreeNode head =
            QuorLoadWorker::headNode(QStringLiteral("我"), {a, rec(QStringLiteral("e"))});
        QCOMPARE(QString::fromUtf8(QuorLoadWorker::fileText(head)),
                 QString::fromUtf8(QuorLoadWorker::documentText(head)));
    }

    void rangeQueryAndFile() {
        TaskPagesEnv env;
        env.reset();
        const QDateTime now = QDateTime::currentDateTime();
        // With a range of a week either way, in qualifies by its plan, kid by its end date, and
        // created by its creation date, having no plan. old ended about three years ago and gone
        // is deleted, so both must stay out.
        TaskDetailInfo inRange = TaskPagesEnv::task("in");
        inRange.planStartDate = now.addDays(-2);
        inRange.planEndDate = now.addDays(2);
        inRange.name = QStringLiteral("预算");
        TaskDetailInfo child = TaskPagesEnv::task("kid");
        child.parentUuid = "in";
        child.planEndDate = now;
        TaskDetailInfo old = TaskPagesEnv::task("old");
        old.planStartDate = now.addYears(-3);
        old.planEndDate = now.addYears(-3).addDays(1);
        TaskDetailInfo unplanned = TaskPagesEnv::task("created");
        unplanned.createDate = now.addDays(-1);
        TaskDetailInfo gone = TaskPagesEnv::task("gone");
        gone.planEndDate = now;
        gone.deleted = true;
        for (const TaskDetailInfo& t : {inRange, child, old, unplanned, gone})
            QVERIFY(env.add(t));
        QList<TaskTreeNode> got;
        QVERIFY(env.store->getTaskTreeList(now.addDays(-7), now.addDays(7), 0, got));
        QStringList ids;
        for (const TaskTreeNode& n : got) {
            ids << n.uuid;
            if (n.uuid == "in") { // the same instants as stored, to the millisecond
                QCOMPARE(n.createDate.toMSecsSinceEpoch(), inRange.createDate.toMSecsSinceEpoch());
                QCOMPARE(n.planEndDate.toMSecsSinceEpoch(), inRange.planEndDate.toMSecsSinceEpoch());
            } else if (n.uuid == "created") {
                QVERIFY(!n.planEndDate.isValid()); // none planned
            }
        }
        ids.sort();
        QCOMPARE(ids, (QStringList{"created", "in", "kid"}));

        auto* worker = new QuorLoadWorker(now.addDays(-7), now.addDays(7), 0, env.stores());
        // Connected before start(), so a load that finishes quickly is not missed.
        QSignalSpy done(worker, &QuorLoadWorker::workDone);
        worker->start();
        QVERIFY(done.wait(5000));
        QFile file(QuorLoadWorker::diagramPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject head = QJsonDocument::fromJson(file.readAll()).object();
        QCOMPARE(head.value("title").toString(), QStringLiteral("我"));
        QStringList top;
        // Written as id and number of children: in:1 shows that kid was nested below it and is not
        // a root as well.
        for (const QJsonValue& v : head.value("children").toArray())
            top << v.toObject().value("uuid").toString() + ":" +
                       QString::number(v.toObject().value("children").toArray().size());
        top.sort();
        QCOMPARE(top, (QStringList{"created:0", "in:1"}));
    }

    // Sort 0 is the creation order, sort 1 the order of the subjects' pinyin, not of their
    // characters' codes (中 < 安 < 报 there).
    void rangeQueryOrder_data() {
        QTest::addColumn<int>("sortType");
        QTest::addColumn<QStringList>("subjects");
        QTest::newRow("by creation") << 0 << QStringList{"报价", "中期报告", "安排会议"};
        QTest::newRow("by pinyin") << 1 << QStringList{"安排会议", "报价", "中期报告"};
    }
    void rangeQueryOrder() {
        QFETCH(int, sortType);
        QFETCH(QStringList, subjects);
        TaskPagesEnv env;
        env.reset();
        const QDateTime now = QDateTime::currentDateTime();
        int age = 3;
        for (const char* name : {"报价", "中期报告", "安排会议"}) {
            TaskDetailInfo t = TaskPagesEnv::task(QStringLiteral("o%1").arg(age));
            t.name = QString::fromUtf8(name);
            // The decrement comes after the id above was made and after this use: o3 is three days
            // old, o2 two and o1 one, which makes the adding order the creation order.
            t.createDate = now.addDays(-age--);
            QVERIFY(env.add(t));
        }
        QList<TaskTreeNode> got;
        QVERIFY(env.store->getTaskTreeList(now.addDays(-7), now.addDays(7), sortType, got));
        QStringList titles;
        for (const TaskTreeNode& n : got)
            titles << n.title;
        QCOMPARE(titles, subjects);
    }

    void olderLoadNeverOverwritesNewer() {
        QTemporaryDir dir;
        const QString path = dir.filePath("taskTree.json");
        TestStores stores;
        // The order of these two constructions decides which worker counts as newer, not the order
        // in which they write: below, the newer one writes first and the older one is then
        // refused.
        QuorLoadWorker older(QDateTime::currentDateTime(), QDateTime::currentDateTime(), 0, stores);
        QuorLoadWorker newer(QDateTime::currentDateTime(), QDateTime::currentDateTime(), 0, stores);
        QVERIFY(QuorLoadWorker::writeFile(path, "new\n", newer.generation()));
        QVERIFY(!QuorLoadWorker::writeFile(path, "old\n", older.generation()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("new\n"));
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).size() == 1); // no temporary left behind
    }

    // The page goes while its loader still reads the stores: the loader ends on its own, what it
    // reports reaches nobody, and quitting can wait for it.
    void pageDeletedWhileItsLoaderRuns() {
        TaskPagesEnv env;
        env.reset();
        QHash<QString, TaskDetailInfo> tasks;
        for (int i = 0; i < 300; ++i) {
            TaskDetailInfo t = TaskPagesEnv::task(QStringLiteral("p%1").arg(i));
            t.planEndDate = QDateTime::currentDateTime();
            // Thirty groups of ten: p10 is a root and p11 to p19 hang under it, since 17 - 17 % 10
            // = 10.
            if (i % 10)
                t.parentUuid = QStringLiteral("p%1").arg(i - i % 10);
            tasks.insert(t.uuid, t);
        }
        QVERIFY(env.store->syncTask(tasks, nullptr, false));
        // Removed first, so that its existence at the end shows that this load wrote it.
        QFile::remove(QuorLoadWorker::diagramPath());
        auto* page = new QuorWidget(env.stores(), nullptr);
        page->initLoad();
        QVERIFY(page->isLoading());
        delete page;
        QElapsedTimer waited;
        waited.start();
        QuorLoadWorker::waitForAll(5000);
        // waitForAll() may take 5 seconds; ending under 4 tells a thread that finished from a wait
        // that ran out.
        QVERIFY2(waited.elapsed() < 4000,
                 "the loader's thread ends with its load, not at the wait's time-out");
        QTest::qWait(50); // its queued report arrives into nothing
        QVERIFY(QFile::exists(QuorLoadWorker::diagramPath()));
    }
};

QTEST_MAIN(tst_QuorLoadWorker)
#include "tst_QuorLoadWorker.moc"
