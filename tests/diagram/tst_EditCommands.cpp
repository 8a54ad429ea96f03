// Every edit of the diagram runs, undoes and redoes with the saved diagram as the oracle:
// undo gives back exactly the file before, redo exactly the file after.
#include <QJsonArray>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include "EditorFixture.h"
#include "diagram/EditDelete.h"
#include "diagram/EditMove.h"
#include "diagram/EditPaste.h"
#include "diagram/InsertChild.h"
#include "diagram/InsertParent.h"
#include "diagram/ModifyDelLink.h"
#include "diagram/ModifyName.h"
#include "diagram/UndoStack.h"

using namespace editortest;

namespace {
// Lists a node before its children, depth first, and keeps repeats, so the callers can count
// duplicates.
QStringList allUuids(const TreeItem* n) {
    QStringList out{n->uuid()};
    for (const TreeItem* c : n->children())
        out << allUuids(c);
    return out;
}

// Covers the first diagram only, from its head downwards. The model must hold at least one.
QStringList diagramUuids(const QuorModel& model) {
    return allUuids(model.quorList().at(0)->treeItem()->childAtIndex(0));
}

// Runs an edit, then undo and redo, checking the file each time.
void roundTrip(Editing& e, const std::function<void()>& edit, QByteArray* after = nullptr) {
    // The edit must change the file and leave exactly one undo step, since a single undo has to
    // bring back the first bytes. The second undo and redo show that a redo leaves a state that
    // can be undone again. On return the edit is in force, so callers check its result directly or
    // undo it first. A failed check returns from this helper, not from the calling test.
    const QByteArray before = saved(*e.model);
    edit();
    const QByteArray changed = saved(*e.model);
    QVERIFY(changed != before);
    e.editor->undo();
    QCOMPARE(saved(*e.model), before);
    e.editor->redo();
    QCOMPARE(saved(*e.model), changed);
    e.editor->undo();
    QCOMPARE(saved(*e.model), before);
    e.editor->redo();
    QCOMPARE(saved(*e.model), changed);
    if (after)
        *after = changed;
}
} // namespace

// Most tests start from the fixture's default diagram: head h with a, b and c, where a has a1 and
// a2 and, deeper, a1x. Edits made through the editor land on its own undo stack; tests that need a
// command's own results build it by hand.
class tst_EditCommands : public QObject {
    Q_OBJECT
private slots:
    void insertions_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("parent");
        // The row where the new node is expected under the expected parent. b sits at row 1, so
        // "front" takes row 1 and pushes b to 2, "back" takes row 2, and "parent" takes over row 1
        // with b below it. A child goes behind a1 and a2, to row 2.
        QTest::addColumn<int>("row");
        QTest::newRow("front") << "front"
                               << "b"
                               << "h" << 1;
        QTest::newRow("back") << "back"
                              << "b"
                              << "h" << 2;
        QTest::newRow("child") << "child"
                               << "a"
                               << "a" << 2;
        QTest::newRow("parent") << "parent"
                                << "b"
                                << "h" << 1;
    }
    void insertions() {
        QFETCH(QString, operation);
        QFETCH(QString, selected);
        QFETCH(QString, parent);
        QFETCH(int, row);
        Editing e;
        const QStringList before = diagramUuids(*e.model);
        roundTrip(e, [&] {
            // The selection belongs to the edit, as the editor's insert methods take their place
            // from it.
            e.select({selected});
            if (operation == QLatin1String("front"))
                e.editor->insertSubject();
            else if (operation == QLatin1String("back"))
                e.editor->appendSubject();
            else if (operation == QLatin1String("child"))
                e.editor->insertChildSubject();
            else
                e.editor->insertParentSubject();
        });
        // Read after the last redo, so this is the uuid the redo gave back. roundTrip has already
        // shown that it equals the first one, as uuids are part of the saved file.
        const QString inserted = childUuids(*e.model, parent).at(row);
        QVERIFY(!before.contains(inserted));
        QVERIFY(!inserted.isEmpty() && inserted != QLatin1String("-1"));
        QCOMPARE(diagramUuids(*e.model).count(inserted), 1);
        QCOMPARE(e.model->getTreeItem(e.at(inserted))->pid(), parent);
        if (operation == QLatin1String("parent"))
            QCOMPARE(childUuids(*e.model, inserted), QStringList{selected});
        QVERIFY(e.editor->isModified());
    }

    void insertedNodeHasASpearWhereItsParentIsShown() {
        Editing e;
        e.select({QStringLiteral("b")});
        e.editor->insertSubject();
        const QString inserted = childUuids(*e.model, QStringLiteral("h")).at(1);
        QCOMPARE(spearChildUuids(e.editor->headSpear()), (QStringList{"a", inserted, "b", "c"}));
        // Laid out at once: the new bone slants upward (row 1) and b downward (row 2).
        QCOMPARE(e.spear(inserted)->direction(), -1);
        QCOMPARE(e.spear(QStringLiteral("b"))->direction(), 1);
    }

    void insertParentUndoPutsTheSpearBack() {
        Editing e;
        // Declared after e and so destroyed before it, while the model its commands point to still
        // exists. Using a separate stack goes around the editor's own undo, so the spears have to
        // follow the model's changes by themselves.
        UndoStack stack;
        auto* command = new InsertParent(e.model.get(), e.at(QStringLiteral("b")));
        stack.push(command);
        // push runs the command, so the uuid can be read from here on.
        const QString inserted = command->insertedUuid();
        QCOMPARE(e.spear(QStringLiteral("b"))->parentItem(), e.spear(inserted));
        QCOMPARE(e.spear(inserted)->parentItem(), e.editor->headSpear());
        stack.undo();
        QCOMPARE(childUuids(*e.model, QStringLiteral("h")), (QStringList{"a", "b", "c"}));
        QCOMPARE(e.spear(QStringLiteral("b"))->parentItem(), e.editor->headSpear());
        QCOMPARE(spearChildUuids(e.editor->headSpear()), (QStringList{"a", "b", "c"}));
        QVERIFY(!e.at(inserted).isValid());
    }

    void noSelectionNoCommand() {
        Editing e;
        e.editor->insertChildSubject();
        e.editor->insertSubject();
        e.editor->modifyDelLink();
        // Without a selection the methods must return before a command is pushed; an empty command
        // would add an undo step and mark the document as modified.
        QCOMPARE(e.editor->undoStack()->count(), 0);
        QVERIFY(!e.editor->isModified());
    }

    void headGetsNoSiblingsAndNoParent() {
        Editing e;
        const QByteArray before = saved(*e.model);
        e.select({QStringLiteral("h")});
        e.editor->insertSubject();
        e.editor->appendSubject();
        e.editor->insertParentSubject();
        QCOMPARE(saved(*e.model), before);
        // A sibling of the head would be a second top level row, that is, another diagram.
        QCOMPARE(e.model->rowCount(), 1);
    }

    void deleteTwoSiblingsAndUndo() {
        Editing e;
        roundTrip(e, [&] {
            e.select({QStringLiteral("b"), QStringLiteral("c")});
            e.editor->del();
        });
        QCOMPARE(childUuids(*e.model, QStringLiteral("h")), QStringList{"a"});
        // Built while b and c are still deleted, before the undo below brings them back. That
        // works because the command looks its nodes up when it runs, not when it is made.
        EditDelete command(e.model.get(), QJsonObject{{"children", QJsonArray{withPids(node("b"), "h"),
                                                                              withPids(node("c"), "h")}}});
        e.editor->undo();
        command.redo();
        // Each row is the one the node had at the moment of its removal: b leaves row 1, c moves
        // up and leaves row 1 too. Undo therefore has to insert in reverse, c at 1 and then b at
        // 1; the other way round would give a, c, b.
        QCOMPARE(command.removedRows(), (QList<int>{1, 1}));
        command.undo();
        QCOMPARE(childUuids(*e.model, QStringLiteral("h")), (QStringList{"a", "b", "c"}));
    }

    void deleteRestoresTheSubtreeWithItsUuids() {
        Editing e;
        // Renames a node inside the subtree that is deleted next, so that undoing the rename has
        // to work on a node the delete's undo has created anew.
        e.editor->renameItem(e.at(QStringLiteral("a1x")), QStringLiteral("renamed"));
        e.editor->deleteItem(e.at(QStringLiteral("a")));
        QVERIFY(!e.at(QStringLiteral("a1x")).isValid());
        e.editor->undo(); // the delete
        e.editor->undo(); // the rename, found again in the restored subtree
        QCOMPARE(e.model->getTreeItem(e.at(QStringLiteral("a1x")))->title(), QStringLiteral("A1X"));
        // Compares with a fresh fixture, which works because the fixture builds the same uuids
        // each time.
        QCOMPARE(saved(*e.model), (QByteArray(saved(*Editing().model))));
    }

    void deleteOfAnUnknownNodeUndoesNothing() {
        Editing e;
        const QByteArray before = saved(*e.model);
        EditDelete command(e.model.get(), withPids(node(QStringLiteral("nothere")), QStringLiteral("h")));
        command.redo();
        // A node that isn't found is recorded as row -1, and undo has to pass over that entry and
        // not insert the node.
        QCOMPARE(command.removedRows(), QList<int>{-1});
        command.undo();
        QCOMPARE(saved(*e.model), before);
    }

    void pasteTwiceThenUndoRemovesTheCopiesOnly() {
        Editing e;
        e.select({QStringLiteral("a")});
        e.editor->copy();
        // Taken after the copy, which is not an edit, and before the first paste, so it is what
        // two undos must give back.
        const QByteArray before = saved(*e.model);
        e.select({QStringLiteral("b")});
        e.editor->paste();
        e.select({QStringLiteral("b")});
        e.editor->paste();
        const QStringList copies = childUuids(*e.model, QStringLiteral("b"));
        QCOMPARE(copies.size(), 2);
        // Each paste gives out new uuids. Had the copies kept those of a, commands that look nodes
        // up by uuid could reach the original.
        QVERIFY(copies.at(0) != copies.at(1));
        QStringList all = diagramUuids(*e.model);
        for (const QString& u : all)
            QCOMPARE(all.count(u), 1);
        const TreeItem* copy = e.model->getTreeItem(e.at(copies.at(0)));
        QCOMPARE(copy->pid(), QStringLiteral("b"));
        // The pids inside the copy must point to the new uuids as well, not to those of the copied
        // nodes.
        QCOMPARE(copy->childAtIndex(0)->pid(), copy->uuid());
        QCOMPARE(copy->title(), QStringLiteral("A"));
        e.editor->undo();
        // Undo takes away the second copy only, though both have the same title and the same
        // parent.
        QCOMPARE(childUuids(*e.model, QStringLiteral("b")), QStringList{copies.at(0)});
        e.editor->undo();
        QCOMPARE(saved(*e.model), before);
        e.editor->redo();
        // The redo must bring back the uuid of the first run, or later commands on the stack would
        // no longer find the copy.
        QCOMPARE(childUuids(*e.model, QStringLiteral("b")), QStringList{copies.at(0)});
    }

    void pasteOfAListAppendsInOrderAndUndoesAll() {
        Editing e;
        const QByteArray before = saved(*e.model);
        // The nodes name x as their parent, which isn't in the diagram. The place comes from the
        // index given to the command.
        QJsonObject list{{"children", QJsonArray{withPids(node("n1"), "x"), withPids(node("n2"), "x"),
                                                 withPids(node("n3"), "x")}}};
        UndoStack stack;
        auto* command = new EditPaste(e.model.get(), e.at(QStringLiteral("c")), list);
        stack.push(command);
        const QStringList kids = childUuids(*e.model, QStringLiteral("c"));
        QCOMPARE(kids.size(), 3);
        QStringList titles;
        for (const QString& k : kids)
            titles << e.model->getTreeItem(e.at(k))->title();
        QCOMPARE(titles, (QStringList{"N1", "N2", "N3"}));
        // The uuids are kept last first: n3, n2, n1 for the rows n1, n2, n3.
        QCOMPARE(command->pastedUuids(), (QStringList{kids.at(2), kids.at(1), kids.at(0)}));
        stack.undo();
        QCOMPARE(saved(*e.model), before);
    }

    void moveWithinTheParentRestacksTheSpears() {
        Editing e;
        roundTrip(e, [&] {
            QJsonObject object;
            e.editor->saveObjects(object, {e.spear(QStringLiteral("a"))});
            // The target row is counted with the moved node still in its place: a goes from row 0
            // to 3, behind c, and ends up at row 2 once its old place has closed.
            e.editor->moveItems(QPoint(), {e.spear(QStringLiteral("a"))}, e.at(QStringLiteral("h")), 3);
        });
        e.editor->undo();
        e.editor->redo();
        QCOMPARE(childUuids(*e.model, QStringLiteral("h")), (QStringList{"b", "c", "a"}));
        // Moved by hand: the spears follow the rows without a rebuild.
        Editing f;
        EditMove move(f.model.get(), f.at(QStringLiteral("h")), 3,
                      withPids(node(QStringLiteral("a")), QStringLiteral("h")));
        move.redo();
        QCOMPARE(spearChildUuids(f.editor->headSpear()), (QStringList{"b", "c", "a"}));
        // The row a came from, needed to put it back in front of b. As a moved down, its present
        // row 2 says nothing about that.
        QCOMPARE(move.sourceRows(), QList<int>{0});
        move.undo();
        QCOMPARE(childUuids(*f.model, QStringLiteral("h")), (QStringList{"a", "b", "c"}));
        // Up again: from the last row to the first and back.
        EditMove up(f.model.get(), f.at(QStringLiteral("h")), 0,
                    withPids(node(QStringLiteral("c")), QStringLiteral("h")));
        up.redo();
        QCOMPARE(childUuids(*f.model, QStringLiteral("h")), (QStringList{"c", "a", "b"}));
        QCOMPARE(spearChildUuids(f.editor->headSpear()), (QStringList{"c", "a", "b"}));
        up.undo();
        QCOMPARE(childUuids(*f.model, QStringLiteral("h")), (QStringList{"a", "b", "c"}));
    }

    void moveOfTwoNodesKeepsTheirOrder() {
        Editing e;
        e.editor->expandAll();
        roundTrip(e, [&] {
            // Both go to row 1 of a in a single undo step. The second must land behind the first;
            // inserting each at row 1 in turn would give a1, c, b, a2.
            e.editor->moveItems(QPoint(), {e.spear(QStringLiteral("b")), e.spear(QStringLiteral("c"))},
                                e.at(QStringLiteral("a")), 1);
        });
        QCOMPARE(childUuids(*e.model, QStringLiteral("a")), (QStringList{"a1", "b", "c", "a2"}));
    }

    void moveWithoutDestinationDoesNothing() {
        Editing e;
        const QByteArray before = saved(*e.model);
        EditMove move(e.model.get(), QModelIndex(), 0,
                      withPids(node(QStringLiteral("a")), QStringLiteral("h")));
        move.redo();
        // Nothing was moved, so no source rows are kept and undo has nothing to put back.
        QVERIFY(move.sourceRows().isEmpty());
        move.undo();
        QCOMPARE(saved(*e.model), before);
    }

    void moveIntoItsOwnSubtreeIsRefused() {
        Editing e;
        e.editor->expandAll();
        const QByteArray before = saved(*e.model);
        // a1 lies below a, so the move would hang a under its own child and cut the whole branch
        // off the head.
        EditMove move(e.model.get(), e.at(QStringLiteral("a1")), 0,
                      withPids(node(QStringLiteral("a")), QStringLiteral("h")));
        move.redo();
        QCOMPARE(saved(*e.model), before);
        QCOMPARE(e.spear(QStringLiteral("a"))->parentItem(), e.editor->headSpear());
    }

    void insertChildWithANodeIsRedoneAfterUndo() {
        Editing e;
        // Handed over to the editor with the insertion and not deleted here. Its uuid is read
        // beforehand, so the test needn't touch the pointer again.
        auto* item = new TreeItem;
        item->setTitle(QStringLiteral("prepared"));
        item->setUuid(SystemHelper::randomUuid());
        item->setDetail(QStringLiteral("details"));
        item->setStatus(5);
        const QString uuid = item->uuid();
        roundTrip(e, [&] { e.editor->insertChildSubject(e.at(QStringLiteral("b")), item); });
        const TreeItem* back = e.model->getTreeItem(e.at(uuid));
        QVERIFY(back);
        QCOMPARE(back->detail(), QStringLiteral("details"));
        QCOMPARE(back->pid(), QStringLiteral("b"));
        // A null node is refused without a command, so the count stays at the one insertion above.
        e.editor->insertChildSubject(e.at(QStringLiteral("b")), nullptr);
        QCOMPARE(e.editor->undoStack()->count(), 1);
    }

    void preparedNodeWithoutUuidGetsOne() {
        Editing e;
        UndoStack stack;
        auto* command = new InsertChild(e.model.get(), e.at(QStringLiteral("b")));
        // Must come before push, which runs the insertion. The node has no uuid of its own, and
        // undo can find it only if the command gives it one.
        command->setTreeItem(new TreeItem);
        stack.push(command);
        const QString uuid = command->insertedUuid();
        QVERIFY(!uuid.isEmpty() && uuid != QLatin1String("-1"));
        stack.undo();
        QCOMPARE(childUuids(*e.model, QStringLiteral("b")), QStringList());
        // Shows that undo removed the new node and not one of the others.
        QCOMPARE(childUuids(*e.model, QStringLiteral("h")), (QStringList{"a", "b", "c"}));
    }

    void renameAndLinks() {
        Editing e;
        roundTrip(e, [&] { e.editor->renameItem(e.at(QStringLiteral("b")), QStringLiteral("new name")); });
        QCOMPARE(e.spear(QStringLiteral("b"))->text(), QStringLiteral("new name"));
        // c comes with a link in the default diagram; without one the file would not change and
        // roundTrip would fail.
        roundTrip(e, [&] {
            e.select({QStringLiteral("c")});
            e.editor->modifyDelLink();
        });
        // Answers in place of a dialog. The answer depends on the current link it is given: a has
        // none, so the expected result is the first address and not the "/more" one.
        e.editor->setLinkAsker([](const QString& current, QWidget*) {
            return QUrl(current.isEmpty() ? QStringLiteral("https://example.org/new")
                                          : current + QStringLiteral("/more"));
        });
        roundTrip(e, [&] {
            e.select({QStringLiteral("a")});
            e.editor->modifyLink();
        });
        QCOMPARE(e.model->getTreeItem(e.at(QStringLiteral("a")))->url(),
                 QStringLiteral("https://example.org/new"));
        // An empty answer means no change, so no command may be pushed.
        e.editor->setLinkAsker([](const QString&, QWidget*) { return QUrl(); });
        const int commands = e.editor->undoStack()->count();
        e.select({QStringLiteral("a")});
        e.editor->modifyLink();
        QCOMPARE(e.editor->undoStack()->count(), commands);
    }

    void deletingAnEmptyLinkRestoresItEmpty() {
        // The key "url" is present with an empty value, which the file tells apart from a missing
        // key. Deleting the link removes the key, so undo has to restore the key itself and not
        // merely an empty link.
        Editing e(node(QStringLiteral("h"), {node(QStringLiteral("a"), {}, {{"url", ""}})}));
        const QByteArray before = saved(*e.model);
        auto objectOfA = [&e] {
            QJsonObject o;
            QuorModel::write(o, e.model->getTreeItem(e.at(QStringLiteral("a"))), true);
            return o;
        };
        QVERIFY(objectOfA().contains(QStringLiteral("url")));
        UndoStack stack;
        stack.push(new ModifyDelLink(e.model.get(), e.at(QStringLiteral("a"))));
        QVERIFY(!objectOfA().contains(QStringLiteral("url")));
        stack.undo();
        QCOMPARE(saved(*e.model), before);
    }

    void commandsFindTheirNodeExactly_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("renamed");
        QTest::newRow("suffix of another") << "5" << QStringList{"5"};
        QTest::newRow("other letter case") << "A" << QStringList{"A"};
        QTest::newRow("empty uuid names no node") << "" << QStringList{};
    }
    void commandsFindTheirNodeExactly() {
        QFETCH(QString, target);
        QFETCH(QStringList, renamed);
        QuorModel model;
        // The decoys come first: 15 ends in 5 and stands before it, and a stands before A. A
        // search by suffix or without regard to case would stop at the wrong node. The model has
        // no editor here, so the empty uuid set below isn't replaced.
        load(model, node(QStringLiteral("h"),
                         {node(QStringLiteral("15")), node(QStringLiteral("a")), node(QStringLiteral("5")),
                          node(QStringLiteral("A")), node(QStringLiteral("blank"))}));
        // A row inserted by hand carries an empty uuid.
        model.getTreeItem(byUuid(model, QStringLiteral("blank")))->setUuid(QString());
        // Finds the row by exact comparison, so the index given to the command is right and the
        // result depends on the command's own lookup.
        QModelIndex index;
        for (int r = 0; r < model.rowCount(model.index(0, 0)); ++r)
            if (model.getTreeItem(model.index(r, 0, model.index(0, 0)))->uuid() == target)
                index = model.index(r, 0, model.index(0, 0));
        QVERIFY(index.isValid());
        ModifyName command(&model, index, QStringLiteral("renamed"));
        command.redo();
        QStringList changed;
        for (const TreeItem* c : model.getTreeItem(model.index(0, 0))->children())
            if (c->title() == QLatin1String("renamed"))
                changed << c->uuid();
        QCOMPARE(changed, renamed);
    }

    // Commands find nodes by uuid: a shown diagram's repeated or missing uuids are replaced, the
    // node found first keeping its own, so each edit reaches the node it was made on.
    void repeatedAndMissingUuidsAreMadeDistinctWhenShown() {
        Editing e(node(QStringLiteral("h"),
                       {node(QStringLiteral("d"), {}, {{"title", "first"}}),
                        node(QStringLiteral("d"), {node(QStringLiteral("d"))}, {{"title", "second"}}),
                        node(QString(), {}, {{"title", "blank"}})}),
                  QUOR_MODEL_TARGET, false);
        const QStringList uuids = diagramUuids(*e.model);
        // h, the two d on the first level, the d below the second one and the blank node. The
        // first d keeps its uuid, the other three nodes get new ones.
        QCOMPARE(uuids.size(), 5);
        QCOMPARE(QSet<QString>(uuids.begin(), uuids.end()).size(), 5);
        QVERIFY(!uuids.contains(QString()));
        const TreeItem* head = e.model->getTreeItem(e.model->index(0, 0));
        QCOMPARE(head->childAtIndex(0)->uuid(), QStringLiteral("d"));
        const TreeItem* second = head->childAtIndex(1);
        // With the parent's uuid replaced, the child's pid has to change along with it.
        QCOMPARE(second->childAtIndex(0)->pid(), second->uuid());
        // Before the uuids were made distinct both were called d, and a delete by uuid would have
        // met "first".
        roundTrip(e, [&] { e.editor->deleteItem(e.at(second->uuid())); });
        QCOMPARE(e.model->getTreeItem(e.model->index(0, 0))->childAtIndex(0)->title(),
                 QStringLiteral("first"));
    }

    // Undo puts a node back under the parent it really had, whatever its stored pid says.
    void undoReturnsANodeToItsParentWhateverItsPid_data() {
        QTest::addColumn<QJsonValue>("pid");
        QTest::newRow("no pid") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("-1") << QJsonValue(QStringLiteral("-1"));
        // b exists, so an undo that trusted the pid would quietly put a1 under b and not under a.
        QTest::newRow("another node") << QJsonValue(QStringLiteral("b"));
    }
    void undoReturnsANodeToItsParentWhateverItsPid() {
        QFETCH(QJsonValue, pid);
        QJsonObject a1 = node(QStringLiteral("a1"));
        // Undefined stands for the row without a pid, where the key is left out altogether.
        if (!pid.isUndefined())
            a1.insert(QStringLiteral("pid"), pid);
        const QJsonObject head =
            node(QStringLiteral("h"), {node(QStringLiteral("a"), {a1}), node(QStringLiteral("b"))});
        Editing deleting(head, QUOR_MODEL_TARGET, false);
        roundTrip(deleting, [&] { deleting.editor->deleteItem(deleting.at(QStringLiteral("a1"))); });
        // roundTrip ends with the delete in force, so one more undo is needed to see where a1
        // comes back.
        deleting.editor->undo();
        QCOMPARE(childUuids(*deleting.model, QStringLiteral("a")), QStringList{"a1"});

        Editing moving(head, QUOR_MODEL_TARGET, false);
        // a1 lies on the second level, and moveItems takes spears, so its spear must exist first.
        moving.editor->expandAll();
        roundTrip(moving, [&] {
            moving.editor->moveItems(QPoint(), {moving.spear(QStringLiteral("a1"))},
                                     moving.at(QStringLiteral("b")), 0);
        });
        moving.editor->undo();
        QCOMPARE(childUuids(*moving.model, QStringLiteral("a")), QStringList{"a1"});
        QCOMPARE(moving.model->rowCount(), 1); // not a diagram of its own
    }

    // Nothing changed, nothing to undo, and the document stays unmodified.
    void anEditThatChangesNothingIsNotKept() {
        Editing e;
        e.editor->expandAll();
        // Sets a clean starting point, so that the last check speaks of the edits below alone.
        e.editor->setModified(false);
        e.editor->renameItem(e.at(QStringLiteral("b")), QStringLiteral("B")); // its title already
        // Names a node that isn't in the diagram, so there is nothing to remove.
        e.editor->deleteItems(QJsonObject{{"children", QJsonArray{withPids(node("gone"), "h")}}});
        e.editor->moveItems(QPoint(), {e.spear(QStringLiteral("a"))}, e.at(QStringLiteral("a1")),
                            0); // into itself
        e.editor->setLinkAsker([](const QString& current, QWidget*) { return QUrl(current); });
        e.select({QStringLiteral("c")});
        e.editor->modifyLink(); // the link it has
        QCOMPARE(e.editor->undoStack()->count(), 0);
        QVERIFY(!e.editor->isModified());
    }

    void renameOfFiveLeavesFifteen() {
        // The same case as "suffix of another" above, here through the editor and with 15 again
        // placed first.
        Editing e(node(QStringLiteral("h"), {node(QStringLiteral("15")), node(QStringLiteral("5"))}));
        e.editor->renameItem(e.at(QStringLiteral("5")), QStringLiteral("five"));
        QCOMPARE(e.model->getTreeItem(e.at(QStringLiteral("15")))->title(), QStringLiteral("15"));
        QCOMPARE(e.model->getTreeItem(e.at(QStringLiteral("5")))->title(), QStringLiteral("five"));
    }

    void editSubjectIsNotUndone() {
        Editing e;
        e.editor->renameItem(e.at(QStringLiteral("a")), QStringLiteral("first"));
        TreeItem fields;
        fields.setTitle(QStringLiteral("edited"));
        fields.setDetail(QStringLiteral("d"));
        // Writes the fields straight into the model without a command. The undo that follows
        // therefore takes back the earlier rename of a and leaves b as edited.
        e.editor->editSubject(e.at(QStringLiteral("b")), &fields);
        QVERIFY(e.model->getTreeItem(e.at(QStringLiteral("b")))->isEditModified());
        e.editor->undo();
        QCOMPARE(e.model->getTreeItem(e.at(QStringLiteral("b")))->title(), QStringLiteral("edited"));
        QCOMPARE(e.model->getTreeItem(e.at(QStringLiteral("a")))->title(), QStringLiteral("A"));
        // The rename stays on the stack for a redo after it has been undone, so the count is still
        // one.
        QCOMPARE(e.editor->undoStack()->count(), 1);
    }

    void freeSubjectIsANewDiagram() {
        Editing e;
        e.editor->insertFreeSubject();
        // Adds a second top level row without an undo step, so undo can't take it away.
        QCOMPARE(e.model->rowCount(), 2);
        QCOMPARE(e.editor->undoStack()->count(), 0);
    }

    void undoShowsTheFirstLevelOnly() {
        Editing e;
        e.editor->renameItem(e.at(QStringLiteral("b")), QStringLiteral("x"));
        e.editor->expandAll();
        QVERIFY(e.spear(QStringLiteral("a1"))->isVisible());
        e.editor->undo();
        // The spear is gone, not just hidden, so a pointer fetched before an undo must be looked
        // up again. What remains is the head with a, b and c, four in all.
        QVERIFY(!e.spear(QStringLiteral("a1")));
        QCOMPARE(spearCount(*e.editor), 4);
    }

    void renameRedrawsThroughTheModel() {
        Editing e;
        const double before = e.editor->headSpear()->line().length();
        e.editor->renameItem(e.at(QStringLiteral("a")),
                             QStringLiteral("a very much longer title than before"));
        // The head's line has to make room for the longer title, though only the title of a was
        // changed, so the layout must have run again without a call from here.
        QVERIFY(e.editor->headSpear()->line().length() > before);
        QVERIFY(e.editor->isModified());
    }
};

QTEST_MAIN(tst_EditCommands)
#include "tst_EditCommands.moc"
