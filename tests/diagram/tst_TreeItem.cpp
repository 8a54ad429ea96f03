// The node: reading a node object, writing a tree, the row contracts of insert, move and
// remove, tool tips, and trees deeper than any call stack.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <memory>
#include <random>

#include "diagram/QuorModel.h"
#include "diagram/SpearItem.h"
#include "diagram/SpearStyle.h"
#include "diagram/TreeItem.h"

namespace {
// Every field of a node; strings keep their null-ness, shown as the value "<null>".
QVariantMap fieldsOf(const TreeItem& n) {
    // Qt compares a null string equal to an empty one, so null has to be turned into a visible
    // marker for the tests to tell them apart.
    auto text = [](const QString& s) { return s.isNull() ? QStringLiteral("<null>") : s; };
    return {{"title", text(n.title())},
            {"uuid", text(n.uuid())},
            {"showid", text(n.showid())},
            {"pid", text(n.pid())},
            {"detail", text(n.detail())},
            {"url", text(n.url())},
            {"mgrname", text(n.managerName())},
            {"priority", n.priority()},
            {"type", n.type()},
            {"status", n.status()},
            {"progress", n.progress()},
            {"createdate", n.createDate()},
            {"planenddate", n.planEndDate()},
            {"movable", n.spearItemIsMovable()},
            {"followers", n.followers()},
            {"style", n.spearStyle() != nullptr}};
}

// Children titled "0", "1", ... under a node with uuid P.
std::unique_ptr<TreeItem> numbered(int count) {
    auto node = std::make_unique<TreeItem>(QStringLiteral("P"), QStringLiteral("P"), QString(), QString(), 0,
                                           nullptr);
    // Passing the parent to the constructor sets the link upwards but does not list the child;
    // appendChild puts it into the parent's list. Both are needed for a valid position.
    for (int i = 0; i < count; ++i)
        node->appendChild(new TreeItem(QString::number(i), QString::number(i), QString(),
                                       QStringLiteral("-1"), 0, node.get()));
    return node;
}

QStringList titles(const TreeItem& node) {
    QStringList out;
    for (const TreeItem* c : node.children())
        out << c->title();
    return out;
}

// The cached positions must agree with the lists after every edit.
void verifyLinks(const TreeItem& node) {
    // A failing QCOMPARE leaves this helper and marks the test as failed, but the calling test
    // carries on with its next line.
    for (int i = 0; i < node.childCount(); ++i) {
        QCOMPARE(node.childAtIndex(i)->parent(), &node);
        QCOMPARE(node.childAtIndex(i)->index(), i);
    }
}
} // namespace

// Covers the node alone first, from reading and writing to the row edits, then its ties to a spear
// and very deep trees. The row edits share one contract: they return false and change nothing when
// a range does not fit, and succeed without effect for a count of 0.
class tst_TreeItem : public QObject {
    Q_OBJECT
private slots:
    // A row names just the fields it is about, except the first, which pins down the defaults for
    // missing keys: title is null, pid is "-1", detail is empty, status and priority are -1,
    // progress and type are 0.
    void readsNodeObject_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QVariantMap>("expected");
        QTest::newRow("empty object")
            << QByteArray("{}")
            << QVariantMap{{"title", "<null>"}, {"uuid", "<null>"}, {"showid", "<null>"}, {"pid", "-1"},
                           {"detail", ""},      {"url", ""},        {"status", -1},       {"priority", -1},
                           {"progress", 0},     {"type", 0},        {"createdate", 0LL},  {"movable", true},
                           {"style", false}};
        // A key with the wrong type does not fall back to the default of a missing one: priority
        // becomes 0 here, not -1.
        QTest::newRow("text number is not integral")
            << QByteArray(R"({"priority":"3"})") << QVariantMap{{"priority", 0}};
        // A fraction is neither cut nor rounded but gives 0. In the whole-numbers row 3.0 is
        // accepted as 3, because the value counts and not how it is written.
        QTest::newRow("fraction is not integral")
            << QByteArray(R"({"type":2.5})") << QVariantMap{{"type", 0}};
        QTest::newRow("beyond 32 bits")
            << QByteArray(R"({"progress":4294967296})") << QVariantMap{{"progress", 0}};
        // Both ends matter here: -2147483648 is the smallest int and must still be read. The
        // expected value is written as a subtraction because the literal 2147483648 does not fit
        // an int.
        QTest::newRow("whole numbers")
            << QByteArray(R"({"status":7,"priority":-2147483648,"type":3.0})")
            << QVariantMap{{"status", 7}, {"priority", int(-2147483647 - 1)}, {"type", 3}};
        // A missing key means movable, but a present one must be a JSON boolean: the number 1 does
        // not count as true.
        QTest::newRow("number as movable")
            << QByteArray(R"({"ismovable":1})") << QVariantMap{{"movable", false}};
        QTest::newRow("movable false")
            << QByteArray(R"({"ismovable":false})") << QVariantMap{{"movable", false}};
        // Dates are treated differently from the whole-number fields: 1234.9 becomes 1234 and -5.7
        // becomes -5, not -6 and not 0.
        QTest::newRow("dates cut toward zero") << QByteArray(R"({"createdate":1234.9,"planenddate":-5.7})")
                                               << QVariantMap{{"createdate", 1234LL}, {"planenddate", -5LL}};
        // 1e300 cannot be held in 64 bits, and converting it directly would be undefined in C++,
        // so the result must be 0.
        QTest::newRow("date beyond 64 bits")
            << QByteArray(R"({"createdate":1e300})") << QVariantMap{{"createdate", 0LL}};
        QTest::newRow("date as text")
            << QByteArray(R"({"createdate":"12"})") << QVariantMap{{"createdate", 0LL}};
        // A number in the list is kept as its text, 12 becoming "12", rather than dropped.
        QTest::newRow("followers of text and number")
            << QByteArray(R"({"followers":["a",12]})") << QVariantMap{{"followers", QStringList{"a", "12"}}};
        QTest::newRow("followers not an array")
            << QByteArray(R"({"followers":{"a":1}})") << QVariantMap{{"followers", QStringList{}}};
        // An empty object counts as no style, so the node keeps a null style pointer, just as it
        // does for a value that is not an object.
        QTest::newRow("empty style") << QByteArray(R"({"spearstyle":{}})") << QVariantMap{{"style", false}};
        QTest::newRow("style as text")
            << QByteArray(R"({"spearstyle":"x"})") << QVariantMap{{"style", false}};
        QTest::newRow("style object")
            << QByteArray(R"({"spearstyle":{"textCount":3}})") << QVariantMap{{"style", true}};
        // A wrong type gives a null string even where a missing key has its own default: pid would
        // be "-1" and url empty if the keys were absent.
        QTest::newRow("wrong types give null strings")
            << QByteArray(R"({"title":5,"pid":5,"url":[],"mgrname":true})")
            << QVariantMap{{"title", "<null>"}, {"pid", "<null>"}, {"url", "<null>"}, {"mgrname", "<null>"}};
        QTest::newRow("strings") << QByteArray(R"({"title":"T","uuid":"u","pid":"7","detail":"d"})")
                                 << QVariantMap{{"title", "T"}, {"uuid", "u"}, {"pid", "7"}, {"detail", "d"}};
    }
    void readsNodeObject() {
        QFETCH(QByteArray, json);
        QFETCH(QVariantMap, expected);
        const TreeItem node(QJsonDocument::fromJson(json).object(), nullptr);
        const QVariantMap actual = fieldsOf(node);
        // Walks the expected keys, so fields a row does not mention are left unchecked.
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QCOMPARE(actual.value(it.key()), it.value());
        QCOMPARE(node.childCount(), 0);
    }

    void defaultNodeHasEmptyNotNullStrings() {
        const TreeItem node;
        QVERIFY(node.title().isNull());
        // The default constructor and reading an empty object differ: here the uuid is "-1" and
        // showid is empty, while {} leaves both null.
        QCOMPARE(node.uuid(), QStringLiteral("-1"));
        QCOMPARE(node.pid(), QStringLiteral("-1"));
        QVERIFY(!node.showid().isNull() && node.showid().isEmpty());
        QVERIFY(!node.url().isNull() && !node.creatorId().isNull());
    }

    void writesNodeObject_data() {
        QTest::addColumn<int>("setup");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("expected"); // Undefined: the key is left out
        enum { Default, NullUrl, Followers, Styled, Dated };
        // A default node's url is empty but not null, and that difference decides whether the key
        // is written; compare the null url row below.
        QTest::newRow("default url") << int(Default) << "url" << QJsonValue("");
        QTest::newRow("default mgrname") << int(Default) << "mgrname" << QJsonValue("");
        QTest::newRow("default creatorid") << int(Default) << "creatorid" << QJsonValue("");
        // Unlike url, a null title is still written, as an empty string.
        QTest::newRow("null title as empty") << int(Default) << "title" << QJsonValue("");
        QTest::newRow("default followers")
            << int(Default) << "followers" << QJsonValue(QJsonValue::Undefined);
        // Children are written even for a leaf, as an empty array, whereas an empty follower list
        // leaves its key out.
        QTest::newRow("leaf children") << int(Default) << "children" << QJsonValue(QJsonArray());
        // The reader understands ismovable, but the writer leaves it out here, so do not count on
        // it in the output.
        QTest::newRow("movable never") << int(Default) << "ismovable" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("default style") << int(Default) << "spearstyle" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("null url") << int(NullUrl) << "url" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("followers") << int(Followers) << "followers" << QJsonValue(QJsonArray{"a", "b"});
        // The style was given textCount alone; the writer adds the other two fields with their own
        // values.
        QTest::newRow("style") << int(Styled) << "spearstyle"
                               << QJsonValue(QJsonObject{{"inheritanceParent", false},
                                                         {"spearStates", QJsonArray()},
                                                         {"textCount", 6}});
        // The value is far beyond 32 bits but is kept exactly, since a JSON number as a double
        // holds whole numbers up to 2 to the power 53.
        QTest::newRow("create date") << int(Dated) << "createdate" << QJsonValue(1700000000123.0);
        QTest::newRow("priority") << int(Default) << "priority" << QJsonValue(-1);
    }
    void writesNodeObject() {
        QFETCH(int, setup);
        QFETCH(QString, key);
        QFETCH(QJsonValue, expected);
        TreeItem node;
        // The numbers follow the enum inside the data function, which is not visible here: 1
        // NullUrl, 2 Followers, 3 Styled, 4 Dated, and 0 changes nothing. Keep both in the same
        // order.
        if (setup == 1)
            node.setUrl(QString());
        if (setup == 2)
            node.setFollowers(QStringList{"a", "b"});
        if (setup == 3)
            node.setSpearStyle(QJsonObject{{"textCount", 6}});
        if (setup == 4)
            node.setCreateDate(1700000000123LL);
        QJsonObject out;
        // With true the given node itself is written into the object.
        QuorModel::write(out, &node, true);
        QCOMPARE(out.value(key), expected);
    }

    void writerNestsInListOrderAndLeavesRootOut() {
        TreeItem root;
        auto* head = new TreeItem(QStringLiteral("H"), QStringLiteral("h"), QString(), QString(), 0, &root);
        root.appendChild(head);
        for (const char* t : {"A", "B"})
            head->appendChild(
                new TreeItem(QLatin1String(t), QLatin1String(t), QString(), QString(), 0, head));
        head->childAtIndex(1)->appendChild(new TreeItem(QStringLiteral("C"), QStringLiteral("c"), QString(),
                                                        QString(), 0, head->childAtIndex(1)));
        QJsonObject out;
        // With false the root is skipped and its child's fields land directly in the object, so
        // the title found there is H and not the root's.
        QuorModel::write(out, &root, false);
        QCOMPARE(out.value("title").toString(), QStringLiteral("H"));
        const QJsonArray kids = out.value("children").toArray();
        QCOMPARE(kids.size(), 2);
        QCOMPARE(kids.at(0).toObject().value("title").toString(), QStringLiteral("A"));
        QCOMPARE(kids.at(1).toObject().value("children").toArray().at(0).toObject().value("uuid").toString(),
                 QStringLiteral("c"));

        TreeItem empty;
        QJsonObject untouched{{"keep", 1}};
        // With no child to write, the object must come back as it was, not emptied; the same goes
        // for a null node below.
        QuorModel::write(untouched, &empty, false);
        QCOMPARE(untouched, (QJsonObject{{"keep", 1}}));
        QuorModel::write(untouched, nullptr, true);
        QCOMPARE(untouched, (QJsonObject{{"keep", 1}}));
    }

    void insertChildren_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("order");
        const QString n = QStringLiteral("子主题");
        QTest::newRow("two at the front") << 0 << 2 << true << QStringList{n, n, "0", "1", "2"};
        // A position equal to the number of children, 3 here, means append; 4 is already out of
        // range.
        QTest::newRow("append") << 3 << 1 << true << QStringList{"0", "1", "2", n};
        QTest::newRow("one past the end") << 4 << 1 << false << QStringList{"0", "1", "2"};
        QTest::newRow("negative") << -1 << 1 << false << QStringList{"0", "1", "2"};
        // Inserting nothing at a valid position is a success, not an error.
        QTest::newRow("none") << 1 << 0 << true << QStringList{"0", "1", "2"};
    }
    void insertChildren() {
        QFETCH(int, position);
        QFETCH(int, count);
        QFETCH(bool, result);
        QFETCH(QStringList, order);
        auto node = numbered(3);
        node->childAtIndex(0)->index(); // fill the cache first, so the insert must correct it
        // The last argument has no effect on the new children: their titles are the fixed text
        // expected in the rows.
        QCOMPARE(node->insertChildren(position, count, QStringLiteral("ignored")), result);
        QCOMPARE(titles(*node), order);
        verifyLinks(*node);
        for (const TreeItem* c : node->children())
            if (c->title() == QStringLiteral("子主题")) {
                // New children take the parent's uuid as their pid, and their own uuid is empty
                // but not null.
                QCOMPARE(c->pid(), QStringLiteral("P"));
                QVERIFY(c->uuid().isEmpty() && !c->uuid().isNull());
            }
    }

    // The destination is a row counted before the move, as in Qt's item models: the block goes in
    // front of the child now at that row. A destination equal to the child count means the end.
    void moveChildrenWithinNode_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("destination");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("order");
        const QStringList same{"0", "1", "2", "3", "4", "5"};
        // Row 0 put in front of row 1 is where it already is, so the call succeeds and the order
        // stays.
        QTest::newRow("to next position") << 0 << 1 << 1 << true << same;
        QTest::newRow("to own position") << 2 << 1 << 2 << true << same;
        QTest::newRow("swap with next") << 0 << 1 << 2 << true << QStringList{"1", "0", "2", "3", "4", "5"};
        // Rows 0 to 2 go before the child now at 5. Once they are lifted out that child sits at 5
        // - 3 = 2, so the block starts at 2 and the order is 3, 4, 0, 1, 2, 5.
        QTest::newRow("three to 5") << 0 << 3 << 5 << true << QStringList{"3", "4", "0", "1", "2", "5"};
        QTest::newRow("three to the end") << 0 << 3 << 6 << true << QStringList{"3", "4", "5", "0", "1", "2"};
        // Moving up needs no such correction, since the lifted rows lie behind the destination.
        QTest::newRow("two to the front") << 3 << 2 << 0 << true << QStringList{"3", "4", "0", "1", "2", "5"};
        // Rows 1 to 3 cannot go in front of row 2, which is one of them.
        QTest::newRow("inside the range") << 1 << 3 << 2 << false << same;
        // 4 + 3 is 7, more than the six children, so the whole move is refused rather than
        // shortened.
        QTest::newRow("range overruns") << 4 << 3 << 0 << false << same;
        QTest::newRow("destination past end") << 0 << 1 << 7 << false << same;
        QTest::newRow("negative") << -1 << 1 << 0 << false << same;
        QTest::newRow("nothing") << 2 << 0 << 5 << true << same;
    }
    void moveChildrenWithinNode() {
        QFETCH(int, position);
        QFETCH(int, count);
        QFETCH(int, destination);
        QFETCH(bool, result);
        QFETCH(QStringList, order);
        auto node = numbered(6);
        // Asking for the positions beforehand fills the cache, so the move has old entries to
        // correct.
        verifyLinks(*node);
        QCOMPARE(node->moveChildren(position, count, node.get(), destination), result);
        QCOMPARE(titles(*node), order);
        verifyLinks(*node);
    }

    void moveChildrenToAnotherNode() {
        auto a = numbered(3);
        auto b = numbered(2);
        // Both nodes start with uuid P; a different one is needed to see that the moved children
        // take their new parent's id.
        b->setUuid(QStringLiteral("B"));
        // Children "1" and "2" of a go in front of b's row 1, between its "0" and "1", which gives
        // 0, 1, 2, 1.
        QVERIFY(a->moveChildren(1, 2, b.get(), 1));
        QCOMPARE(titles(*a), (QStringList{"0"}));
        QCOMPARE(titles(*b), (QStringList{"0", "1", "2", "1"}));
        QCOMPARE(b->childAtIndex(1)->pid(), QStringLiteral("B"));
        verifyLinks(*a);
        verifyLinks(*b);
    }

    // Moving a node below itself would cut it off from the root and make a loop of parents.
    void moveChildrenRefusesOwnSubtree() {
        auto node = numbered(3);
        TreeItem* first = node->childAtIndex(0);
        auto* grandchild =
            new TreeItem(QStringLiteral("g"), QStringLiteral("g"), QString(), QString(), 0, first);
        first->appendChild(grandchild);
        QVERIFY(!node->moveChildren(0, 1, first, 0));
        // The check must cover the whole range and any depth: the grandchild lies under the first
        // of the two rows.
        QVERIFY(!node->moveChildren(0, 2, grandchild, 0));
        // Child "1" is no ancestor of the grandchild, so this is allowed. The lists checked next
        // also show that the two refused calls moved nothing.
        QVERIFY(node->moveChildren(1, 1, grandchild, 0));
        QCOMPARE(titles(*node), (QStringList{"0", "2"}));
        QCOMPARE(titles(*grandchild), (QStringList{"1"}));
    }

    void removeChildren_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("order");
        // Asking for more than there are removes nothing, instead of removing the two that exist.
        QTest::newRow("five of three") << 1 << 5 << false << QStringList{"0", "1", "2"};
        QTest::newRow("negative") << -1 << 1 << false << QStringList{"0", "1", "2"};
        QTest::newRow("none") << 0 << 0 << true << QStringList{"0", "1", "2"};
        QTest::newRow("two from 1") << 1 << 2 << true << QStringList{"0"};
        QTest::newRow("first") << 0 << 1 << true << QStringList{"1", "2"};
    }
    void removeChildren() {
        QFETCH(int, position);
        QFETCH(int, count);
        QFETCH(bool, result);
        QFETCH(QStringList, order);
        auto node = numbered(3);
        // Fills the cached positions first, so that a removal has to correct those behind it.
        verifyLinks(*node);
        QCOMPARE(node->removeChildren(position, count), result);
        QCOMPARE(titles(*node), order);
        verifyLinks(*node);
    }

    void indexOfUnlistedAndParentless() {
        auto node = numbered(2);
        // Knows its parent but was never added to the parent's list, so it has no position: -1 and
        // not 0.
        TreeItem stray(QStringLiteral("s"), QString(), QString(), QString(), 0, node.get());
        QCOMPARE(stray.index(), -1);
        // takeAt takes the child out of the list and leaves it to the caller to delete. The taken
        // node still points at its old parent, so a parent alone does not prove that a node is
        // listed.
        TreeItem* taken = node->takeAt(0);
        QCOMPARE(taken->index(), -1);
        QCOMPARE(taken->parent(), node.get());
        // The second child has moved up to row 0.
        QCOMPARE(node->childAtIndex(0)->index(), 0);
        delete taken;
        // A node without a parent answers 0, not -1.
        QCOMPARE(TreeItem().index(), 0);
        QVERIFY(!node->childAtIndex(-1) && !node->childAtIndex(1));
    }

    // index() answers from cached positions; after any mix of edits it must still agree with
    // the lists themselves.
    void positionsAgreeWithListsAfterRandomEdits() {
        // The fixed seed gives the same edits on each run, so a failure can be repeated.
        std::mt19937 rng(7);
        TreeItem root;
        // Holds every living node, the root included. Inserts add to it and removals take a whole
        // subtree out, so no deleted node can be picked later.
        QList<TreeItem*> nodes{&root};
        for (int step = 0; step < 3000; ++step) {
            TreeItem* a = nodes.at(int(rng() % nodes.size()));
            TreeItem* b = nodes.at(int(rng() % nodes.size()));
            const int n = a->childCount();
            switch (rng() % 5) {
            case 0:
            case 1:
                // The remainder by n + 1 allows every position from the front to n, the append
                // position, and one to three children are added.
                a->insertChildren(int(rng() % (n + 1)), 1 + int(rng() % 3), QString());
                for (int i = 0; i < a->childCount(); ++i)
                    if (!nodes.contains(a->childAtIndex(i)))
                        nodes.append(a->childAtIndex(i));
                break;
            // a and b are picked independently, so b may lie inside the child to be moved. Such a
            // move is refused, which is fine here: the lists must agree either way.
            case 2:
                if (n)
                    a->moveChildren(int(rng() % n), 1, b, int(rng() % (b->childCount() + 1)));
                break;
            case 3:
                if (n)
                    a->moveChildren(int(rng() % n), 1, a, int(rng() % (n + 1)));
                break;
            default:
                // Taking only from nodes with more than two children keeps the tree from shrinking
                // away during the run.
                if (n > 2) {
                    TreeItem* gone = a->takeAt(int(rng() % n));
                    // Forget the whole subtree before it goes.
                    QList<TreeItem*> stack{gone};
                    // Walks the subtree with its own stack while it is still alive; after the
                    // delete its children could no longer be read.
                    while (!stack.isEmpty()) {
                        TreeItem* x = stack.takeLast();
                        nodes.removeAll(x);
                        stack += x->children();
                    }
                    delete gone;
                }
            }
            // Asking one random node per step mixes lookups with edits, so later edits meet caches
            // filled at different times.
            const TreeItem* probe = nodes.at(int(rng() % nodes.size()));
            // The root has no list to be looked up in.
            if (probe->parent())
                QCOMPARE(probe->index(), probe->parent()->children().indexOf(const_cast<TreeItem*>(probe)));
        }
        for (const TreeItem* node : nodes)
            verifyLinks(*node);
    }

    void toolTip_data() {
        QTest::addColumn<QByteArray>("json"); // empty: a default node
        QTest::addColumn<QString>("expected");
        // A default node has an empty but not null showid and still gives the separating space;
        // one read from {} has a null showid and gives no text.
        QTest::newRow("default node") << QByteArray() << " ";
        QTest::newRow("read from {}") << QByteArray("{}") << "";
        // Noon UTC: the same date in every time zone within eleven hours of it.
        QTest::newRow("everything")
            << QByteArray(R"({"showid":"12","title":"T","mgrname":"张三","createdate":1710504000000,)"
                          R"("planenddate":1710590400000})")
            << QStringLiteral("12 T\n 负责人:张三\n 创建时间:2024-03-15\n 截止时间:2024-03-16");
        // Zero and negative dates count as not set and get no line, and an empty manager name
        // drops its line too.
        QTest::newRow("no dates at 0 and -1")
            << QByteArray(R"({"showid":"1","title":"T","mgrname":"","createdate":0,"planenddate":-1})")
            << "1 T";
    }
    void toolTip() {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        // Empty bytes choose the default constructor instead of the JSON one, since the two give
        // different tool tips.
        const TreeItem node =
            json.isEmpty() ? TreeItem() : TreeItem(QJsonDocument::fromJson(json).object(), nullptr);
        QCOMPARE(node.toolTipString(), expected);
    }

    void parentTask_data() {
        QTest::addColumn<QString>("pid");
        QTest::addColumn<bool>("expected");
        QTest::newRow("-1") << "-1" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("null") << QString() << false;
        // "0" is an ordinary id and counts as a parent; "-1", an empty pid and a null one do not.
        QTest::newRow("0") << "0" << true;
    }
    void parentTask() {
        QFETCH(QString, pid);
        QFETCH(bool, expected);
        TreeItem node;
        node.setPid(pid);
        QCOMPARE(node.isHaveParentTask(), expected);
    }

    void setDataByColumn() {
        TreeItem node;
        node.setType(3);
        // Text that is not a number makes the call return false, yet the type has changed from 3
        // to 0. So false does not mean the node is untouched.
        QVERIFY(!node.setData(4, QStringLiteral("abc")));
        QCOMPARE(node.type(), 0);
        QVERIFY(node.setData(4, 9));
        QCOMPARE(node.data(4).toInt(), 9);
        // Column 5 does not exist: writing is refused and reading gives an invalid value. The
        // columns used in these tests are 0 for the title, 3 for the pid and 4 for the type.
        QVERIFY(!node.setData(5, 1));
        QVERIFY(!node.data(5).isValid());
        QVERIFY(node.setData(3, QStringLiteral("p")));
        QCOMPARE(node.pid(), QStringLiteral("p"));
    }

    void titleReachesTheSpear() {
        TreeItem node;
        SpearItem spear;
        // Ties the spear to the node, so a title set either by setTitle or through column 0 must
        // show up in the spear's text.
        node.setSpear(&spear, QModelIndex());
        node.setTitle(QStringLiteral("new"));
        QCOMPARE(spear.text(), QStringLiteral("new"));
        QVERIFY(node.setData(0, QStringLiteral("again")));
        QCOMPARE(spear.text(), QStringLiteral("again"));
        // The spear was declared last and is destroyed first, so the node lets go of it before its
        // pointer goes stale.
        node.setSpear(nullptr, QModelIndex());
    }

    void deepChainIsBuiltAndDestroyed() {
        auto* root = new TreeItem;
        TreeItem* tip = root;
        // Each node becomes the single child of the one before, 100000 levels deep; one nested
        // call per level could use up the stack.
        for (int i = 0; i < 100000; ++i) {
            auto* next = new TreeItem(QStringLiteral("n"), QString::number(i), QString(), QString(), 0, tip);
            tip->appendChild(next);
            tip = next;
        }
        // The last node is its parent's only child, so its position is 0 however deep it lies.
        QCOMPARE(tip->index(), 0);
        delete root; // must not recurse
    }
};

QTEST_MAIN(tst_TreeItem)
#include "tst_TreeItem.moc"
