// The diagram model: tree shape, shown data, row insertion, removal and moves (also between
// nodes and the top level), subtree reads and field updates, all watched by Qt's model tester.
#include <QAbstractItemModelTester>
#include <QIcon>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include "diagram/QuorInfo.h"
#include "diagram/QuorModel.h"
#include "diagram/SpearItem.h"
#include "diagram/TreeItem.h"

namespace {
// Goes through rowCount() and index(), so the titles come in the order a view would see them.
QStringList childTitles(const QuorModel& model, const QModelIndex& parent) {
    QStringList out;
    for (int r = 0; r < model.rowCount(parent); ++r)
        out << model.getTreeItem(model.index(r, 0, parent))->title();
    return out;
}

// Reads the diagram records directly instead of going through indexes, which also exposes a record
// left behind after its head has moved away. Each record must have a head, because child 0 is
// dereferenced.
QStringList headTitles(const QuorModel& model) {
    QStringList out;
    for (const QuorInfo* info : model.quorList())
        out << info->treeItem()->childAtIndex(0)->title();
    return out;
}
} // namespace

// Each test builds its own model, so edits do not leak between tests. Where a tester is used it is
// attached after loading, and from then on it turns broken indexes or badly announced changes into
// test failures.
class tst_QuorModel : public QObject {
    Q_OBJECT
private:
    QString plan = QFINDTESTDATA("data/plan.json");
    QString second = QFINDTESTDATA("data/second.json");

    // Plan (Alpha [alpha one, Alpha two], Beta, Gamma) and Second (Only here, dupe).
    void loadBoth(QuorModel& model) {
        // The order matters: the tests address Plan as row 0 and Second as row 1.
        QCOMPARE(model.loadQuorFromFile(plan), MODEL_SUCCESS);
        QCOMPARE(model.loadQuorFromFile(second), MODEL_SUCCESS);
    }

private slots:
    void newModelIsEmpty() {
        QuorModel model;
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 5);
        QStringList headers;
        // Runs one past the five columns on purpose. Column 5 has no header, and its invalid
        // QVariant turns into the empty string at the end of the expected list.
        for (int c = 0; c < 6; ++c)
            headers << model.headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, (QStringList{"title", "uuid", "showid", "pid", "type", ""}));
        QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
        // Without a diagram there is no head, and the result is null.
        QVERIFY(!model.getQuorHeadTreeItem());
    }

    void treeShapeOfTwoDiagrams() {
        QuorModel model;
        loadBoth(model);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 2);
        const QModelIndex secondHead = model.index(1, 0);
        const QModelIndex only = model.index(0, 0, secondHead);
        QCOMPARE(model.parent(only), secondHead);
        QCOMPARE(model.getParentTreeItem(only)->title(), QStringLiteral("Second"));
        // A head counts as top level for views, so it has no parent item or parent index, even
        // though treeItem() holds it as a child. That root must not show up in the model.
        QVERIFY(!model.getParentTreeItem(secondHead));
        QVERIFY(!model.parent(secondHead).isValid());
        // Read from the inside out: Plan, then its row 0, Alpha, then Alpha's row 1, which is
        // Alpha two.
        const QModelIndex alphaTwo = model.index(1, 0, model.index(0, 0, model.index(0, 0)));
        QCOMPARE(model.getTreeItem(alphaTwo)->uuid(), QStringLiteral("a2"));
        QCOMPARE(model.parent(alphaTwo), model.index(0, 0, model.index(0, 0)));
        QCOMPARE(model.getQuorHeadTreeItem()->title(), QStringLiteral("Plan"));
        // Only column 0 has children.
        QCOMPARE(model.rowCount(model.index(0, 1)), 0);
    }

    void shownData() {
        QuorModel model;
        loadBoth(model);
        const QModelIndex head = model.index(0, 0);
        const QModelIndex alpha = model.index(0, 0, head);
        const QModelIndex alphaOne = model.index(0, 0, alpha);
        const QModelIndex beta = model.index(1, 0, head);
        // Six nodes, three without a parent task less the head's own count.
        QCOMPARE(model.data(head).toString(), QStringLiteral("Plan(2个无父任务/共6个任务)"));
        // The total includes the head: Second, Only here and dupe make 3.
        QCOMPARE(model.data(model.index(1, 0)).toString(), QStringLiteral("Second(2个无父任务/共3个任务)"));
        // The counts are appended in the title column alone; the uuid column of the same head
        // shows the plain value.
        QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("h1"));
        // A head has no tooltip, while the node below it gets one built from title, manager and
        // creation date.
        QVERIFY(!model.data(head, Qt::ToolTipRole).isValid());
        QCOMPARE(model.data(alpha, Qt::ToolTipRole).toString(),
                 QStringLiteral("Alpha\n 负责人:张三\n 创建时间:2024-03-15"));
        QVERIFY(!model.data(alpha, Qt::DecorationRole).isValid());
        QVERIFY(!model.data(beta, Qt::DecorationRole).isValid());
        QVERIFY(!qvariant_cast<QIcon>(model.data(alphaOne, Qt::DecorationRole)).isNull());
        // One icon for every ask: a view asks at each paint of each row.
        QCOMPARE(qvariant_cast<QIcon>(model.data(alphaOne, Qt::DecorationRole)).cacheKey(),
                 qvariant_cast<QIcon>(model.data(alphaOne, Qt::DecorationRole)).cacheKey());
        QCOMPARE(qvariant_cast<QColor>(model.data(beta, Qt::ForegroundRole)), QColor(Qt::red));
        // An invalid value leaves the text colour to the view; Beta above is the case with a
        // colour of its own.
        QVERIFY(!model.data(alpha, Qt::ForegroundRole).isValid());
        // Reading through EditRole gives nothing, although setData writes the title through that
        // role. An editor opened on the node would not be filled from here.
        QVERIFY(!model.data(alpha, Qt::EditRole).isValid());
        QVERIFY(!model.data(QModelIndex()).isValid());
        QCOMPARE(model.flags(alpha), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        QCOMPARE(model.flags(QModelIndex()), Qt::NoItemFlags);

        // With this type the head shows its bare title, without the task counts. The other columns
        // are unaffected.
        model.setModelType(QUOR_MODEL_TARGET);
        QCOMPARE(model.data(head).toString(), QStringLiteral("Plan"));
        QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("h1"));
    }

    void setDataRenamesThroughEditRoleOnly() {
        QuorModel model;
        loadBoth(model);
        const QModelIndex alpha = model.index(0, 0, model.index(0, 0));
        SpearItem spear;
        // Links the node to a graphics item, so that the rename below has to reach both the stored
        // title and the shown text.
        model.getTreeItem(alpha)->setSpear(&spear, alpha);
        QSignalSpy changed(&model, &QuorModel::dataChanged);
        // A refused role must leave the model silent, as the unchanged signal count confirms.
        QVERIFY(!model.setData(alpha, QStringLiteral("x"), Qt::DisplayRole));
        QCOMPARE(changed.count(), 0);
        // No role is passed, so the default, EditRole, applies.
        QVERIFY(model.setData(alpha, QStringLiteral("Renamed")));
        QCOMPARE(model.getTreeItem(alpha)->title(), QStringLiteral("Renamed"));
        QCOMPARE(spear.text(), QStringLiteral("Renamed"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex(), alpha);
        // Column 4 is the numeric type, and text that does not convert to a number is rejected.
        QVERIFY(!model.setData(model.index(0, 4, model.index(0, 0)), QStringLiteral("no number")));
        // spear is declared after model and so is destroyed first. Unlinking it here keeps the
        // node from holding a pointer to a dead object when the model goes.
        model.getTreeItem(alpha)->setSpear(nullptr, QModelIndex());
    }

    void rowEditsKeepTheModelConsistent() {
        QuorModel model;
        loadBoth(model);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QModelIndex head = model.index(0, 0);

        // Two new nodes in front of Alpha, Beta, Gamma.
        QVERIFY(model.insertRows(0, 2, head));
        QCOMPARE(childTitles(model, head), (QStringList{"子主题", "子主题", "Alpha", "Beta", "Gamma"}));
        const TreeItem* fresh = model.getTreeItem(model.index(1, 0, head));
        // A new node takes the uuid of its parent as pid, while its own uuid stays empty.
        QCOMPARE(fresh->pid(), QStringLiteral("h1"));
        QVERIFY(fresh->uuid().isEmpty());
        // The head has five children by now, so rows 0 to 5 are valid positions, 5 being the end.
        // 6 and -1 lie just outside.
        QVERIFY(!model.insertRows(6, 1, head));
        QVERIFY(!model.insertRows(-1, 1, head));

        // A new diagram at the end.
        QVERIFY(model.insertRows(2, 1));
        // Inserting at the top level creates a whole diagram with its own head, whose default
        // title differs from that of a child node.
        QCOMPARE(headTitles(model), (QStringList{"Plan", "Second", "自由主题"}));

        QVERIFY(model.removeRows(0, 2, head));
        QCOMPARE(childTitles(model, head), (QStringList{"Alpha", "Beta", "Gamma"}));
        // Rows 2 and 3 are asked for, but the last row is 2. The call is refused as a whole, not
        // cut down to the row that exists.
        QVERIFY(!model.removeRows(2, 2, head));
        QVERIFY(model.removeRows(2, 1));
        QCOMPARE(model.rowCount(), 2);

        // Within a node: to the next position is no move; past the next sibling swaps.
        QVERIFY(!model.moveRows(head, 0, 1, head, 1));
        // The destination is counted before the row is taken out, as in Qt's beginMoveRows. Alpha
        // goes in front of the old row 2, Gamma, and so ends up behind Beta in row 1.
        QVERIFY(model.moveRows(head, 0, 1, head, 2));
        QCOMPARE(childTitles(model, head), (QStringList{"Beta", "Alpha", "Gamma"}));
        // Destination 1 lies inside the moved block of rows 0 and 1, which has no meaning as a
        // move.
        QVERIFY(!model.moveRows(head, 0, 2, head, 1));

        // Between diagrams, a node into its own subtree is refused.
        const QModelIndex alpha = model.index(1, 0, head);
        QVERIFY(!model.moveRows(head, 1, 1, model.index(0, 0, alpha), 0));
        QVERIFY(model.moveRows(alpha, 0, 1, model.index(1, 0), 0));
        QCOMPARE(childTitles(model, model.index(1, 0)), (QStringList{"alpha one", "Only here", "dupe"}));
        // A move under another node rewrites pid to the uuid of the new parent, here the head of
        // Second.
        QCOMPARE(model.getTreeItem(model.index(0, 0, model.index(1, 0)))->pid(), QStringLiteral("h2"));
    }

    void movesBetweenNodeAndTopLevel() {
        QuorModel model;
        loadBoth(model);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QModelIndex head = model.index(0, 0);
        // A persistent index follows its node only if the model announces each move with the right
        // rows. Gamma is tracked through the whole test this way.
        QPersistentModelIndex gamma = model.index(2, 0, head);

        // Node to top level: Gamma heads a new diagram between the two.
        QVERIFY(model.moveRows(head, 2, 1, QModelIndex(), 1));
        QCOMPARE(headTitles(model), (QStringList{"Plan", "Gamma", "Second"}));
        QCOMPARE(gamma.row(), 1);
        QVERIFY(!gamma.parent().isValid());
        QCOMPARE(model.getTreeItem(gamma)->pid(), QStringLiteral("h1")); // taken, pid kept

        // Top level to top level.
        QVERIFY(model.moveRows(QModelIndex(), 0, 1, QModelIndex(), 3));
        // Destination 3 equals the number of diagrams and so means behind the last one. Once Plan
        // has left row 0, it lands in row 2.
        QCOMPARE(headTitles(model), (QStringList{"Gamma", "Second", "Plan"}));
        QVERIFY(!model.moveRows(QModelIndex(), 0, 1, QModelIndex(), 1));

        // Back under a node: the emptied diagram record goes.
        const QModelIndex plan = model.index(2, 0);
        QVERIFY(model.moveRows(QModelIndex(), 0, 1, plan, 0));
        QCOMPARE(model.quorList().size(), 2);
        QCOMPARE(headTitles(model), (QStringList{"Second", "Plan"}));
        // Plan is looked up again in row 1: with Gamma's record gone from row 0, the diagrams
        // behind it moved up by one.
        QCOMPARE(childTitles(model, model.index(1, 0)), (QStringList{"Gamma", "Alpha", "Beta"}));
        QCOMPARE(model.getTreeItem(gamma)->pid(), QStringLiteral("h1"));
        QCOMPARE(model.parent(gamma), model.index(1, 0));

        // A diagram cannot go under one of its own nodes.
        QVERIFY(!model.moveRows(QModelIndex(), 1, 1, model.index(1, 0, model.index(1, 0)), 0));
        // The same refusal on the call that takes items instead of indexes, where null stands for
        // the top level. The target is Gamma, a child of the very diagram being moved.
        QVERIFY(!model.moveSrcToDstWithList(nullptr, 1, 1,
                                            model.getTreeItem(model.index(0, 0, model.index(1, 0))), 0));
        QCOMPARE(model.quorList().size(), 2);
    }

    void insertsExistingNodesInOrder() {
        QuorModel model;
        loadBoth(model);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QModelIndex head = model.index(1, 0);
        // The node is built without a parent; the insertion below attaches it.
        auto* p = new TreeItem(QStringLiteral("P"), QStringLiteral("p"), QString(), QStringLiteral("-1"), 0,
                               nullptr);
        auto* q = new TreeItem(QStringLiteral("Q"), QStringLiteral("q"), QString(), QStringLiteral("-1"), 0,
                               nullptr);
        QVERIFY(model.insertExistItemRows(head, {p, q}));
        // Existing nodes go behind the present children and keep the order of the list.
        QCOMPARE(childTitles(model, head), (QStringList{"Only here", "dupe", "P", "Q"}));
        QCOMPARE(p->pid(), QStringLiteral("h2"));
        // Hanging under the head is the very object passed in, not a copy, so pointers held by the
        // caller now refer to a node in the model.
        QCOMPARE(q->parent(), model.getTreeItem(head));
        // Afterwards plain inserts create nodes again.
        QVERIFY(model.insertRows(0, 1, head));
        QCOMPARE(childTitles(model, head).first(), QStringLiteral("子主题"));

        auto* r = new TreeItem(QStringLiteral("R"), QStringLiteral("r"), QString(), QString(), 0, nullptr);
        // With an invalid parent, the node becomes the head of a new diagram at the end.
        QVERIFY(model.insertExistItemRows(QModelIndex(), {r}));
        QCOMPARE(headTitles(model), (QStringList{"Plan", "Second", "R"}));
    }

    void readsSubtrees() {
        QuorModel model;
        loadBoth(model);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QModelIndex head = model.index(1, 0);
        // The item pointer is used across several reads, which works because inserting children
        // changes the parent in place.
        TreeItem* parent = model.getTreeItem(head);
        const QJsonObject sub = QJsonDocument::fromJson(R"({"title":"Top","uuid":"t","children":[
            {"title":"A","children":[{"title":"A1"}]},{"title":"B"},{"title":"C"}]})")
                                    .object();
        // One call inserts the complete subtree at the given row, and children keep their array
        // order. The tester checks that views are told about nodes on every level.
        model.read(sub, parent, 0);
        QCOMPARE(childTitles(model, head), (QStringList{"Top", "Only here", "dupe"}));
        const QModelIndex top = model.index(0, 0, head);
        QCOMPARE(childTitles(model, top), (QStringList{"A", "B", "C"}));
        QCOMPARE(childTitles(model, model.index(0, 0, top)), (QStringList{"A1"}));

        // A child that is not an object still becomes a node, with defaults.
        model.read(QJsonDocument::fromJson(R"({"title":"N","children":[5]})").object(), parent,
                   parent->childCount());
        // Top, Only here and dupe fill rows 0 to 2, so N, added at childCount(), is in row 3.
        const QModelIndex n = model.index(3, 0, head);
        QCOMPARE(model.rowCount(n), 1);
        // This differs from the whole-file reader, which drops a child that is a plain number.
        const TreeItem* odd = model.getTreeItem(model.index(0, 0, n));
        QVERIFY(odd->title().isNull());
        // A node read without a status reports -1, which keeps it apart from a stored 0.
        QCOMPARE(odd->status(), 0 - 1);
        // A position past the end appends, and the views are told so.
        model.read(QJsonObject{{"title", "Last"}}, parent, 99);
        QCOMPARE(childTitles(model, head).last(), QStringLiteral("Last"));
        // A null parent leaves nowhere to insert. The call has to return without touching the
        // model.
        model.read(QJsonObject{{"title", "Nowhere"}}, nullptr, 0);
    }

    void updateItemCopiesTheEditableFields() {
        QuorModel model;
        loadBoth(model);
        const QModelIndex beta = model.index(1, 0, model.index(0, 0));
        // The source stays outside the model and serves only as a carrier of values. Its uuid,
        // type, status and creation date differ from Beta's, so a field copied by mistake would
        // show.
        TreeItem source(QStringLiteral("New"), QStringLiteral("other"), QStringLiteral("9"),
                        QStringLiteral("x"), 7, nullptr);
        source.setDetail(QStringLiteral("d"));
        source.setManagerName(QStringLiteral("m"));
        source.setManagerId(QStringLiteral("mid"));
        source.setFollowers(QStringList{"f"});
        source.setPlanEndDate(42);
        source.setPriority(1);
        source.setStatus(3);
        source.setCreateDate(5);
        QSignalSpy changed(&model, &QuorModel::dataChanged);
        model.updateItem(beta, &source);
        const TreeItem* b = model.getTreeItem(beta);
        QCOMPARE(b->title(), QStringLiteral("New"));
        QCOMPARE(b->detail(), QStringLiteral("d"));
        QCOMPARE(b->managerId(), QStringLiteral("mid"));
        QCOMPARE(b->followers(), QStringList{"f"});
        QCOMPARE(b->planEndDate(), 42LL);
        QCOMPARE(b->priority(), 1);
        QCOMPARE(b->uuid(), QStringLiteral("b"));
        // Beta keeps its own status of 5 and does not take the source's 3. The 5 given to the
        // source is its creation date, which is not copied either.
        QCOMPARE(b->status(), 5);
        QCOMPARE(b->createDate(), 0LL);
        QCOMPARE(b->type(), 0);
        QVERIFY(!b->spearItemIsMovable());
        QVERIFY(b->isEditModified());
        // The update emits no dataChanged, so views do not learn of the new values from this call.
        QCOMPARE(changed.count(), 0);
        // An invalid index or a null source makes the call do nothing.
        model.updateItem(QModelIndex(), &source);
        model.updateItem(beta, nullptr);
    }

    void unloadAndReloadKeepTheModelConsistent() {
        QuorModel model;
        loadBoth(model);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QuorInfo* first = model.quorList().first();
        // Changes the item directly, behind the model's back, so that the reload has something to
        // undo.
        first->treeItem()->childAtIndex(0)->setTitle(QStringLiteral("Changed"));
        QCOMPARE(model.reloadDataFromFile(plan, first), MODEL_SUCCESS);
        // The reload refills the same record, so a QuorInfo pointer held elsewhere stays usable.
        QCOMPARE(model.quorList().first(), first);
        QCOMPARE(model.getQuorHeadTreeItem()->title(), QStringLiteral("Plan"));
        // The head index is fetched anew because the reload resets the model, and a plain index
        // from before would be stale.
        QCOMPARE(model.rowCount(model.index(0, 0)), 3);
        model.unloadQuor(first);
        QCOMPARE(headTitles(model), (QStringList{"Second"}));
        model.unloadQuor(first); // no longer held: nothing
        model.unloadQuor(nullptr);
        QCOMPARE(model.rowCount(), 1);
    }
};

QTEST_MAIN(tst_QuorModel)
#include "tst_QuorModel.moc"
