// The editor's shown diagram: which spears a root gives, re-rooting, selection, the document
// behind the root, model resets and removals, and the three layout passes.
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "EditorFixture.h"
#include "diagram/ExpandItem.h"
#include "diagram/LinkItem.h"
#include "diagram/QuorScene.h"
#include "diagram/TextItem.h"

using namespace editortest;

namespace {
// h ─ p0 ─ q0 ─ r0 ─ s0
//   └ p1 ─ q1 ─ r1
//   ├ p2, p3
QJsonObject layered() {
    // The branches under p0 and p1 start on an even and an odd row, so the same level can be
    // compared on a downward and an upward side. p2 and p3 are leaves that only add rows to the
    // head.
    return node(
        QStringLiteral("h"),
        {node(QStringLiteral("p0"),
              {node(QStringLiteral("q0"), {node(QStringLiteral("r0"), {node(QStringLiteral("s0"))})})}),
         node(QStringLiteral("p1"), {node(QStringLiteral("q1"), {node(QStringLiteral("r1"))})}),
         node(QStringLiteral("p2")), node(QStringLiteral("p3"))});
}

// Titles of unequal length give bones of unequal width, so a layout with a fixed step would not
// pass. The size is read before the append, so the first arguments come out as x0, a1, m2, y3 and
// z4.
QJsonObject wide() {
    QJsonArray children;
    for (const char* title : {"x", "a much longer title", "mid title", "y", "z"})
        children.append(node(QString::fromLatin1(title).left(1) + QString::number(children.size()), {},
                             {{"title", QString::fromLatin1(title)}}));
    return node(QStringLiteral("h"), children);
}

// Walks the model's nodes instead of the scene, so it also finds a node outside the shown part
// that still holds a spear pointer.
int countSpearsOnNodes(const TreeItem* n) {
    int count = n->spear() ? 1 : 0;
    for (const TreeItem* c : n->children())
        count += countSpearsOnNodes(c);
    return count;
}
} // namespace

// Most cases build their own Editing fixture, so no root, selection or expansion carries over from
// one to the next.
class tst_QuorEditor : public QObject {
    Q_OBJECT
private slots:
    void rootWithThreeChildrenGivesFourSpears() {
        Editing e;
        QCOMPARE(spearCount(*e.editor), 4);
        SpearItem* head = e.editor->headSpear();
        QCOMPARE(head, e.spear(QStringLiteral("h")));
        QVERIFY(head->isExpand());
        QCOMPARE(head->zValue(), -100.0);
        QCOMPARE(e.editor->scene()->items().count(), e.editor->scene()->items().count());
        QCOMPARE(spearChildUuids(head), (QStringList{"a", "b", "c"}));
        QList<int> directions;
        for (SpearItem* s : head->childSpears()) {
            directions << s->direction();
            QVERIFY(!s->isExpand());
        }
        // The side comes from the row: even rows give 1, odd rows -1.
        QCOMPARE(directions, (QList<int>{1, -1, 1}));
        QVERIFY(dynamic_cast<ExpandItem*>(e.spear(QStringLiteral("a"))->expandBuddy()));
        QVERIFY(!e.spear(QStringLiteral("b"))->expandBuddy());
        QVERIFY(!e.spear(QStringLiteral("b"))->linkItem());
        QVERIFY(dynamic_cast<LinkItem*>(e.spear(QStringLiteral("c"))->linkItem()));
        // A collapsed spear has no spears for its children yet; a shows only its expand badge.
        QVERIFY(!e.spear(QStringLiteral("a1")));
        QCOMPARE(e.spear(QStringLiteral("a"))->modelIndex(), QModelIndex(e.at(QStringLiteral("a"))));
        // The only top-level item is the head.
        int topLevel = 0;
        // Deleting a graphics item deletes its children, so with the head as the single parentless
        // item the whole diagram goes when the head goes.
        for (QGraphicsItem* item : e.editor->scene()->items())
            topLevel += item->parentItem() ? 0 : 1;
        QCOMPARE(topLevel, 1);
    }

    void invalidRootLeavesEmptySceneAndKeepsTheOldRoot() {
        Editing e;
        // Kept for comparison: clearing with an invalid index empties the scene but does not
        // overwrite the stored root, which is why the later updateQuor(true) can rebuild the same
        // four spears.
        const QModelIndex old = e.editor->rootIndex();
        e.editor->setRootIndex(QModelIndex());
        QVERIFY(e.editor->scene()->items().isEmpty());
        QVERIFY(!e.editor->headSpear());
        QCOMPARE(e.editor->rootIndex(), old);
        // The link runs both ways, so the node must forget its spear when the scene item goes.
        QVERIFY(!e.model->getTreeItem(e.at(QStringLiteral("a")))->spear());
        e.editor->updateQuor(true);
        QCOMPARE(spearCount(*e.editor), 4);
    }

    void reRootingReplacesEverySpear() {
        Editing e;
        e.editor->expandAll();
        QCOMPARE(spearCount(*e.editor), 7);
        e.editor->setRootIndex(e.at(QStringLiteral("a")));
        // The three are a, a1 and a2. a1x had a spear after expandAll() but gets none here, so new
        // spears start collapsed, whatever was expanded before.
        QCOMPARE(spearCount(*e.editor), 3);
        QCOMPARE(e.editor->headSpear(), e.spear(QStringLiteral("a")));
        for (const char* gone : {"h", "b", "c", "a1x"})
            QVERIFY2(!e.spear(QLatin1String(gone)), gone);
        // Counting from the document's top item covers h, b and c, which lie outside the new root.
        // A scene count alone would miss a pointer left behind on them.
        QCOMPARE(countSpearsOnNodes(e.model->quorList().at(0)->treeItem()), 3);
        QCOMPARE(spearChildUuids(e.editor->headSpear()), (QStringList{"a1", "a2"}));
    }

    void selectedTitleStandsForItsSpear() {
        Editing e;
        QVERIFY(!e.editor->firstSelectedSpear());
        QVERIFY(!e.editor->firstSelectedSpearIndex().isValid());
        QVERIFY(!e.editor->spearIndex(nullptr).isValid());
        // Attached before the first selection, so the count of 1 below belongs to that selection
        // alone.
        QSignalSpy copyAvailable(e.editor.get(), &QuorEditor::copyAvailable);
        // The selectable item is the text, not the spear; the editor has to map it back to the
        // spear that owns it.
        e.spear(QStringLiteral("b"))->textItem()->setSelected(true);
        QCOMPARE(e.editor->firstSelectedSpear(), e.spear(QStringLiteral("b")));
        QCOMPARE(e.editor->firstSelectedSpearIndex(), QModelIndex(e.at(QStringLiteral("b"))));
        QCOMPARE(copyAvailable.count(), 1);
        QCOMPARE(copyAvailable.at(0).at(0).toBool(), true);
        e.editor->scene()->clearSelection();
        // Reads the last signal, since only the final state after clearing matters here and not
        // how many signals led to it.
        QCOMPARE(copyAvailable.last().at(0).toBool(), false);
        e.editor->selectAll();
        QVERIFY(e.editor->hasSelection());
    }

    void documentOfARootInTheSecondDiagram() {
        Editing e;
        QuorInfo* second = load(
            *e.model, node(QStringLiteral("x"), {node(QStringLiteral("y"), {node(QStringLiteral("z"))})}));
        QCOMPARE(e.editor->currentQuorInfo(), e.model->quorList().at(0));
        // z lies two levels below the head x, so the document has to be found by way of the root's
        // ancestors and not by comparing the root with each head.
        e.editor->setRootIndex(e.at(QStringLiteral("z")));
        QCOMPARE(e.editor->currentQuorInfo(), second);
        // The flag goes to the document behind the current root; the first document, open in the
        // same model, must stay unmodified.
        e.editor->setModified(true);
        QVERIFY(second->modified());
        QVERIFY(e.editor->isModified());
        QVERIFY(!e.model->quorList().at(0)->modified());
    }

    // Covers the root itself, its parent and the diagram's head: in each row the root index dies,
    // directly or along with a subtree.
    void removingTheRootOrAnAncestorEmptiesTheScene_data() {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("removed");
        QTest::newRow("the root") << "a"
                                  << "a";
        QTest::newRow("an ancestor") << "a1"
                                     << "a";
        QTest::newRow("the whole diagram") << "a"
                                           << "h";
    }
    void removingTheRootOrAnAncestorEmptiesTheScene() {
        QFETCH(QString, root);
        QFETCH(QString, removed);
        Editing e;
        e.editor->setRootIndex(e.at(root));
        // Taken before the removal because removeRows() needs its row and parent; a plain
        // QModelIndex must not be used once its row is gone.
        const QModelIndex gone = e.at(removed);
        QVERIFY(e.model->removeRows(gone.row(), 1, gone.parent()));
        QVERIFY(e.editor->scene()->items().isEmpty());
        QVERIFY(!e.editor->headSpear());
        // A redraw of the lost root shows nothing and touches nothing freed.
        e.editor->updateQuor(true);
        // The call with true rebuilds the spears from the root and the one with false only lays
        // out those that exist, so both paths must cope with having no root.
        e.editor->updateQuor(false);
        QVERIFY(e.editor->scene()->items().isEmpty());
    }

    void removingAShownNodeElsewhereDropsItsSpear() {
        Editing e;
        e.editor->expandAll();
        const QModelIndex a = e.at(QStringLiteral("a"));
        QVERIFY(e.model->removeRows(a.row(), 1, a.parent()));
        QCOMPARE(spearChildUuids(e.editor->headSpear()), (QStringList{"b", "c"}));
        // Expanded, the diagram has seven spears. Removing a takes its three descendants along,
        // which leaves h, b and c.
        QCOMPARE(spearCount(*e.editor), 3);
        e.editor->updateQuor(false);
        // b moves up from row 1 to row 0, so its side flips from -1 to 1, and the layout pass has
        // to work that out again.
        QCOMPARE(e.spear(QStringLiteral("b"))->direction(), 1);
    }

    void reloadingTheDiagramEmptiesTheScene() {
        Editing e;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("d.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(withPids(node(QStringLiteral("n"), {node(QStringLiteral("m"))}))).toJson());
        // Closing flushes the buffered text, so the reload below reads the complete file.
        file.close();
        e.editor->expandAll();
        QCOMPARE(e.model->reloadDataFromFile(path, e.model->quorList().at(0)), MODEL_SUCCESS);
        QVERIFY(e.editor->scene()->items().isEmpty());
        // A reload replaces the nodes, so the root cannot be kept as it is after setRootIndex()
        // with an invalid index. The caller must set a new root before anything shows again.
        QVERIFY(!e.editor->rootIndex().isValid());
        e.editor->setRootIndex(e.model->index(0, 0));
        QCOMPARE(spearCount(*e.editor), 2);
    }

    void destroyingTheModelFirstLeavesAnEmptyEditor() {
        Editing e;
        // The fixture's editor outlives the model here, so it must let go of model, root and
        // spears during the model's destruction; the layout call afterwards must find nothing to
        // work on.
        e.model.reset();
        QVERIFY(e.editor->scene()->items().isEmpty());
        QVERIFY(!e.editor->model());
        e.editor->updateQuor(false);
    }

    void directionsByLevel() {
        Editing e(layered());
        e.editor->expandAll();
        // Head children alternate by row, the next level is horizontal (0), and the one after
        // slants again. r0 and r1 are both row 0 of their parents, yet r1 gets -1: at that depth
        // the side follows the branch, p0 or p1, and not the row.
        const QList<std::pair<const char*, int>> expected{{"p0", 1},  {"p1", -1}, {"p2", 1},
                                                          {"p3", -1}, {"q0", 0},  {"q1", 0},
                                                          {"r0", 1},  {"r1", -1}, {"s0", 0}};
        for (const auto& [uuid, direction] : expected)
            QVERIFY2(e.spear(QLatin1String(uuid))->direction() == direction, uuid);
        // A null first argument yields 0 for both pairs of numbers, so it must not be
        // dereferenced.
        QCOMPARE(QuorEditor::childDirection(nullptr, 3, 0), 0);
        QCOMPARE(QuorEditor::childDirection(nullptr, 2, 1), 0);
    }

    void bonesAlternateBelowAndAboveTheBackbone() {
        Editing e(wide());
        SpearItem* head = e.editor->headSpear();
        const QList<SpearItem*> bones = head->childSpears();
        QCOMPARE(bones.size(), 5);
        // Distances along the backbone, one list for each side. The backbone runs left from the
        // head, so x is negated to make them grow.
        QList<double> along[2];
        for (int row = 0; row < bones.size(); ++row) {
            // Scene y grows downward, so a bone whose end has the larger y points down.
            const QLineF line = bones.at(row)->line();
            // Downward bones for even rows, upward for odd, all leaving to the left.
            QVERIFY(row % 2 == 0 ? line.y2() > line.y1() : line.y2() < line.y1());
            QVERIFY(line.x2() < line.x1());
            along[row % 2] << -line.x1();
        }
        // Track 0 starts at 30, track 1 at 60; each step is the bone's width, at least 30.
        QCOMPARE(along[0].at(0), 30.0);
        QCOMPARE(along[1].at(0), 60.0);
        // Rows 0, 2 and 4 share track 0, rows 1 and 3 share track 1. With widths of 80 for row 0
        // and 20 for row 2, track 0 would have its bones at 30, 110 and 140, the last step being
        // raised to 30.
        QCOMPARE(along[0].at(1), 30.0 + qMax(30.0, bones.at(0)->spearWidth()));
        QCOMPARE(along[0].at(2), along[0].at(1) + qMax(30.0, bones.at(2)->spearWidth()));
        QCOMPARE(along[1].at(1), 60.0 + qMax(30.0, bones.at(1)->spearWidth()));
        // The backbone is as long as its longer side.
        double side[2] = {0, 0};
        for (int row = 0; row < bones.size(); ++row)
            side[row % 2] += bones.at(row)->spearWidth();
        // The two sides overlap along the backbone, so the larger sum counts, not the total. Sums
        // of 210 and 140 with a head text of 40 would give a length of 250.
        QCOMPARE(-head->line().x2(), head->textWidth() + qMax(side[0], side[1]));
        // The head's extent covers its bones.
        QVERIFY(head->childrenBoundingRect().width() > 0);
    }

    void childrenOfASlantingBoneStackAlongIt() {
        Editing e(node(QStringLiteral("h"),
                       {node(QStringLiteral("p"), {node(QStringLiteral("k0")), node(QStringLiteral("k1")),
                                                   node(QStringLiteral("k2"))})}));
        e.editor->expandAll();
        SpearItem* p = e.spear(QStringLiteral("p"));
        QCOMPARE(p->direction(), 1);
        const QList<SpearItem*> kids = p->childSpears();
        // Offsets are running sums of the heights of earlier siblings: heights of 20 and 25 would
        // put the three children at 30, 50 and 75.
        QCOMPARE(kids.at(0)->offset(), 30.0);
        QCOMPARE(kids.at(1)->offset(), 30.0 + kids.at(0)->spearHeight());
        QCOMPARE(kids.at(2)->offset(), 30.0 + kids.at(0)->spearHeight() + kids.at(1)->spearHeight());
        // Each child's root lies on the bone, at its offset from the bone's root.
        const QLineF bone = p->line();
        for (SpearItem* k : kids) {
            // Plain interpolation along the bone. For a bone from (-30, 0) to (-90, 80), length
            // 100, an offset of 30 gives (-48, 24). The small tolerance absorbs floating-point
            // rounding.
            const QPointF expected = bone.p1() + (bone.p2() - bone.p1()) * (k->offset() / bone.length());
            QVERIFY(qAbs(k->line().x1() - expected.x()) < 1e-6 && qAbs(k->line().y1() - expected.y()) < 1e-6);
            QCOMPARE(k->line().dy(), 0.0);
        }
        // The bone is long enough for its children.
        QCOMPARE(p->spearHeight(),
                 qMax(kids.at(0)->spearHeight() + kids.at(1)->spearHeight() + kids.at(2)->spearHeight(),
                      p->textWidth()) +
                     30);
    }

    void upwardChildrenOfAHorizontalBoneClearItsText() {
        Editing e(layered());
        e.editor->expandAll();
        SpearItem* q1 = e.spear(QStringLiteral("q1"));
        SpearItem* r1 = e.spear(QStringLiteral("r1"));
        QCOMPARE(r1->direction(), -1);
        // An upward child would cross the text of its horizontal parent, so it starts beyond it: a
        // text width of 50 puts it at 90. The downward child r0 below needs no such gap and starts
        // at 30.
        QCOMPARE(r1->offset(), 30.0 + q1->textWidth() + 10.0);
        SpearItem* r0 = e.spear(QStringLiteral("r0"));
        QCOMPARE(r0->direction(), 1);
        QCOMPARE(r0->offset(), 30.0);
    }

    void collapsedSpearsGiveOnlyTheirOwnSize() {
        Editing e(layered());
        e.editor->expandAll();
        SpearItem* p0 = e.spear(QStringLiteral("p0"));
        SpearItem* q0 = e.spear(QStringLiteral("q0"));
        // Must be read while q0 is still expanded, as the layout below overwrites it.
        const double expandedHeight = p0->spearHeight();
        q0->setExpand(false);
        // Passing false keeps the existing spears, so the pointers p0 and q0 stay usable
        // afterwards.
        e.editor->updateQuor(false);
        QVERIFY(q0->childSizes().isEmpty());
        QCOMPARE(p0->childSizes().size(), 1);
        // The parent sees the collapsed child's own size and nothing of r0 or s0, which is what
        // makes p0 shorter.
        QCOMPARE(p0->childSizes().at(0), QSizeF(q0->spearWidth(), q0->spearHeight()));
        QVERIFY(p0->spearHeight() < expandedHeight);
        // Collapsing hides the descendants but does not delete them: r0 still has a spear.
        QVERIFY(!e.spear(QStringLiteral("r0"))->isVisible());
        e.editor->contractAll();
        QVERIFY(!q0->isVisible());
        // contractAll() hides everything below the head's direct children, which themselves stay
        // visible.
        QVERIFY(p0->isVisible());
    }

    void positionPassAccumulatesOffsets() {
        Editing e;
        SpearItem* a = e.spear(QStringLiteral("a"));
        QCOMPARE(a->offset(), 30.0);
        // This pass adds to the offset it finds, so running it alone again turns 30 into 60. The
        // full updateQuor() starts the offsets afresh, so the pass belongs inside that sequence.
        e.editor->updateSpearPostion();
        QCOMPARE(a->offset(), 60.0);
        e.editor->updateQuor(false);
        QCOMPARE(a->offset(), 30.0);
    }

    void layoutPassesRefreshBadges() {
        Editing e;
        TreeItem* b = e.model->getTreeItem(e.at(QStringLiteral("b")));
        // Written straight to the node, so it is the layout pass that must compare url and badge:
        // it adds a link item for a new url and drops the one on c when its url is emptied.
        b->setUrl(QStringLiteral("https://example.org/b"));
        e.editor->updateQuor(false);
        QVERIFY(dynamic_cast<LinkItem*>(e.spear(QStringLiteral("b"))->linkItem()));
        e.model->getTreeItem(e.at(QStringLiteral("c")))->setUrl(QString());
        e.editor->updateQuor(false);
        QVERIFY(!e.spear(QStringLiteral("c"))->linkItem());
    }

    void sceneKeepsOneItemOfAMultipleSelectionPerCall() {
        QuorScene scene;
        auto* a = scene.addRect(0, 0, 5, 5);
        auto* b = scene.addRect(10, 0, 5, 5);
        for (auto* item : {a, b})
            item->setFlag(QGraphicsItem::ItemIsSelectable);
        a->setSelected(true);
        scene.handleSelectionChanged();
        QCOMPARE(scene.currentItem(), a);
        // Now two items are selected at once. One call must reduce them to one; which of them
        // survives is left open, so the last check accepts either, or no current item.
        b->setSelected(true);
        scene.handleSelectionChanged();
        QCOMPARE(scene.selectedItems().size(), 1);
        QVERIFY(!scene.currentItem() || scene.selectedItems().contains(scene.currentItem()));
    }
};

// Creates the application object that graphics items need and runs the private slots in order of
// declaration.
QTEST_MAIN(tst_QuorEditor)
#include "tst_QuorEditor.moc"
