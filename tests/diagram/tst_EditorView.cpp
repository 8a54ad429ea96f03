// The editor towards the user: clipboard forms, moves and drops with the client's signal,
// zoom and fit, the context menu, printing, autosave, and the view's gestures.
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "EditorFixture.h"
#include "diagram/GraphicsView.h"
#include "diagram/QuorInfo.h"
#include "diagram/TextItem.h"
#include "diagram/UndoStack.h"

using namespace editortest;

namespace {
// Writes one node through the model's own writer, so a test can compare clipboard contents with
// exactly what the model would write for that uuid.
QJsonObject nodeObject(const QuorModel& model, const QString& uuid) {
    QJsonObject o;
    QuorModel::write(o, model.getTreeItem(byUuid(model, uuid)), true);
    return o;
}

// Collects the ids stored in each action's data, in menu order. Tests compare these numbers
// because they also identify the chosen action, whereas the labels are only display text.
QList<int> menuData(QuorEditor& editor, SpearItem* spear) {
    QMenu menu;
    editor.createPopMenu(menu, spear);
    QList<int> out;
    for (QAction* a : menu.actions())
        out << a->data().toInt();
    return out;
}

// An editor whose viewport is exactly 900 × 600.
void exactViewport(QuorEditor& editor) {
    // The viewport equals the widget's size only when neither the editor nor the view draws a
    // frame and no scroll bar takes space. The fit tests compute their scales from 900 and 600, so
    // a few lost pixels would change their expected numbers.
    editor.setFrameStyle(QFrame::NoFrame);
    editor.view()->setFrameShape(QFrame::NoFrame);
    editor.view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor.view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor.resize(900, 600);
    editor.show();
    // The size is checked after the window is exposed, because layouts and pending resizes are
    // only applied once a widget is shown.
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QCOMPARE(editor.view()->viewport()->size(), QSize(900, 600));
}
} // namespace

// Each slot builds its own Editing fixture, so no model, selection or undo history carries over
// between tests. A slot ending in _data supplies the rows for the slot of the same name. Many
// tests take saved() bytes before an action and compare them afterwards, which catches any change
// that reaches the saved form, not just the one the test has in mind.
class tst_EditorView : public QObject {
    Q_OBJECT
private slots:
    void clipboardForms() {
        Editing e;
        // Deeper nodes have no spear until they are expanded, and a1x has to be selectable further
        // down.
        e.editor->expandAll();
        QSignalSpy available(e.editor.get(), &QuorEditor::clipBoardAvailable);
        // The head is selected along with two of its children, yet only the children end up on the
        // clipboard. Several nodes are wrapped in an object whose single key is "children".
        e.select({QStringLiteral("h"), QStringLiteral("b"), QStringLiteral("a")});
        e.editor->copy();
        QJsonArray children = e.editor->clipBoard().value(QStringLiteral("children")).toArray();
        QCOMPARE(e.editor->clipBoard().keys(), QStringList{"children"});
        QCOMPARE(children.size(), 2);
        // A set, because the order of the copied nodes is not part of what is checked; for the
        // same reason the loop below looks up each expected object by its uuid.
        QSet<QString> copied;
        for (const QJsonValue& v : children)
            copied << v.toObject().value(QStringLiteral("uuid")).toString();
        QCOMPARE(copied, (QSet<QString>{"a", "b"}));
        for (const QJsonValue& v : children)
            QCOMPARE(v.toObject(),
                     nodeObject(*e.model, v.toObject().value(QStringLiteral("uuid")).toString()));
        QCOMPARE(available.last().at(0).toBool(), true);

        // a1x lies inside a, so copying a already carries it. The selection therefore reduces to
        // one node, and the clipboard holds that node's object directly, without the "children"
        // wrapper.
        e.select({QStringLiteral("a"), QStringLiteral("a1x")});
        e.editor->copy();
        QCOMPARE(e.editor->clipBoard(), nodeObject(*e.model, QStringLiteral("a")));

        e.select({QStringLiteral("c")});
        e.editor->copy();
        QCOMPARE(e.editor->clipBoard(), nodeObject(*e.model, QStringLiteral("c")));

        // Copying with nothing selected empties the clipboard instead of keeping the previous
        // contents, and the signal reports false so that listeners can follow.
        e.editor->scene()->clearSelection();
        e.editor->copy();
        QVERIFY(!e.editor->hasClipBoardData());
        QCOMPARE(available.last().at(0).toBool(), false);
        const QByteArray before = saved(*e.model);
        e.select({QStringLiteral("b")});
        // Pasting from an empty clipboard must not push an undo command either: an empty step
        // would make the user's next undo appear to do nothing.
        e.editor->paste();
        QCOMPARE(saved(*e.model), before);
        QCOMPARE(e.editor->undoStack()->count(), 0);
    }

    void cutAndDelete() {
        Editing e;
        const QByteArray before = saved(*e.model);
        // A single cut node is stored in the direct form, so its uuid can be read at the top level
        // of the clipboard object.
        e.select({QStringLiteral("b")});
        e.editor->cut();
        QCOMPARE(e.editor->clipBoard().value(QStringLiteral("uuid")).toString(), QStringLiteral("b"));
        QCOMPARE(childUuids(*e.model, QStringLiteral("h")), (QStringList{"a", "c"}));
        QCOMPARE(e.editor->undoStack()->count(), 1);
        // One undo brings b back at its old place among its siblings, since the saved bytes must
        // match completely.
        e.editor->undo();
        QCOMPARE(saved(*e.model), before);
        e.select({QStringLiteral("c")});
        e.editor->del();
        // Deleting c leaves the clipboard alone: it still holds b from the cut, even though that
        // cut has been undone. This is what separates del from cut.
        QCOMPARE(e.editor->clipBoard().value(QStringLiteral("uuid")).toString(), QStringLiteral("b"));
        QCOMPARE(childUuids(*e.model, QStringLiteral("h")), (QStringList{"a", "b"}));
    }

    void movesTellTheTaskViewOnly_data() {
        // The model type travels as an int column and is cast back in the test, which avoids
        // registering the enum as a metatype for the data table.
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("told");
        QTest::newRow("task view") << int(QUOR_MODEL_TASK) << true;
        QTest::newRow("editable diagram") << int(QUOR_MODEL_TARGET) << false;
    }
    void movesTellTheTaskViewOnly() {
        QFETCH(int, type);
        QFETCH(bool, told);
        Editing e(sampleDiagram(), static_cast<QUOR_MODEL_TYPE>(type));
        QSignalSpy changed(e.editor.get(), &QuorEditor::changeTaskParent);
        // Two spears move in one call to row 0 of a. They keep their given order and land ahead of
        // a's existing children, hence mid(0, 2).
        e.editor->moveItems(QPoint(), {e.spear(QStringLiteral("b")), e.spear(QStringLiteral("c"))},
                            e.at(QStringLiteral("a")), 0);
        QCOMPARE(childUuids(*e.model, QStringLiteral("a")).mid(0, 2), (QStringList{"b", "c"}));
        // One signal covers the whole move, with both uuids in a single list, so a client sees one
        // change of parent and not one per spear.
        QCOMPARE(changed.count(), told ? 1 : 0);
        if (told) {
            QCOMPARE(changed.at(0).at(0).toStringList(), (QStringList{"b", "c"}));
            QCOMPARE(changed.at(0).at(1).toString(), QStringLiteral("a"));
            QCOMPARE(changed.at(0).at(2).value<CHANGE_PARENT_TYPE>(), CHANGE_PARENT_MOVE);
        }
        // Both model types count as modified after the move, whether or not a signal was sent.
        QVERIFY(e.editor->isModified());
    }

    void dragWithAnUnmovableSpearIsRejected() {
        Editing e(node(QStringLiteral("h"),
                       {node(QStringLiteral("a")), node(QStringLiteral("b"), {}, {{"ismovable", false}}),
                        node(QStringLiteral("c"))}),
                  QUOR_MODEL_TASK);
        const QByteArray before = saved(*e.model);
        QSignalSpy changed(e.editor.get(), &QuorEditor::changeTaskParent);
        // The drag mixes a movable spear with an unmovable one. The whole move is refused, so a
        // stays put as well; moving only the permitted part would split what the user dragged as a
        // unit.
        e.editor->moveItems(QPoint(), {e.spear(QStringLiteral("a")), e.spear(QStringLiteral("b"))},
                            e.at(QStringLiteral("c")), 0);
        QCOMPARE(saved(*e.model), before);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(e.editor->undoStack()->count(), 0);
        QVERIFY(!e.spear(QStringLiteral("b"))->isMovable());
        // The model's "ismovable" value must also reach the item's Qt flag, not just the spear's
        // own accessor.
        QVERIFY(!(e.spear(QStringLiteral("b"))->flags() & QGraphicsItem::ItemIsMovable));
        // An invalid target index means there is nowhere to drop. Even the movable a then stays
        // where it is.
        e.editor->moveItems(QPoint(), {e.spear(QStringLiteral("a"))}, QModelIndex(), 0);
        QCOMPARE(saved(*e.model), before);
    }

    void dropFromTheOutlineBuildsSpearsAndIsNotUndone() {
        Editing e(sampleDiagram(), QUOR_MODEL_TASK);
        QSignalSpy changed(e.editor.get(), &QuorEditor::changeTaskParent);
        std::unique_ptr<QMimeData> data(e.model->mimeData({e.at(QStringLiteral("a1"))}));
        // a1 is still collapsed here and has no spear. The drop therefore has to create spears for
        // it and for its subtree, not merely give an existing one a new parent.
        QVERIFY(!e.spear(QStringLiteral("a1")));
        // Row 1 puts a1 between a and b. The model's children and the spear's children are checked
        // separately, because the scene has to show the same order as the model.
        e.editor->onDropTo(data.get(), e.at(QStringLiteral("h")), 1);
        QCOMPARE(childUuids(*e.model, QStringLiteral("h")), (QStringList{"a", "a1", "b", "c"}));
        QCOMPARE(spearChildUuids(e.editor->headSpear()), (QStringList{"a", "a1", "b", "c"}));
        QVERIFY(e.spear(QStringLiteral("a1x")));
        QCOMPARE(e.spear(QStringLiteral("a1"))->direction(), -1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toStringList(), QStringList{"a1"});
        QCOMPARE(changed.at(0).at(1).toString(), QStringLiteral("h"));
        // The change type tells a drop apart from a move made inside the view, which reports
        // CHANGE_PARENT_MOVE.
        QCOMPARE(changed.at(0).at(2).value<CHANGE_PARENT_TYPE>(), CHANGE_PARENT_DROP);
        QCOMPARE(e.editor->undoStack()->count(), 0);
        // Data of another model names nothing here.
        DragDropModel other;
        load(other, sampleDiagram());
        // Both models are loaded from the same sample, so a node with uuid b exists in each. The
        // data must still be refused: matching uuids are not enough to name a node of this model.
        std::unique_ptr<QMimeData> foreign(other.mimeData({byUuid(other, QStringLiteral("b"))}));
        const QByteArray now = saved(*e.model);
        e.editor->onDropTo(foreign.get(), e.at(QStringLiteral("c")), 0);
        QCOMPARE(saved(*e.model), now);
        QVERIFY(!e.editor->treeItemFromMimeData(foreign.get()));
    }

    // The head's label counts the tasks without a parent as they are after a drop: one of them
    // dropped under another leaves one fewer, in the title and in what the label shows.
    void headLabelCountsAfterADrop() {
        // An empty pid marks a task without a parent. The head carries "-1" and so does not count
        // as one of them.
        const QJsonObject noParent{{QStringLiteral("pid"), QString()}};
        const QJsonObject head =
            node(QStringLiteral("h"),
                 {node(QStringLiteral("a"), {}, noParent), node(QStringLiteral("b"), {}, noParent),
                  node(QStringLiteral("c"), {}, noParent)},
                 {{QStringLiteral("title"), QStringLiteral("李娜")}, {QStringLiteral("pid"), "-1"}});
        Editing e(head, QUOR_MODEL_TASK, false);
        e.editor->updateQuor(false);
        // Three children have an empty pid, which gives the 3; the total of 4 is those three plus
        // the head.
        QCOMPARE(e.editor->headSpear()->text(), QStringLiteral("李娜(3个无父任务/共4个任务)"));
        std::unique_ptr<QMimeData> data(e.model->mimeData({e.at(QStringLiteral("b"))}));
        // Dropping b under a gives b a parent, so the first number falls from 3 to 2. The total
        // stays 4 because no task was added or removed.
        e.editor->onDropTo(data.get(), e.at(QStringLiteral("a")), 0);
        QCOMPARE(childUuids(*e.model, QStringLiteral("h")), (QStringList{"a", "c"}));
        QCOMPARE(e.editor->headSpear()->text(), QStringLiteral("李娜(2个无父任务/共4个任务)"));
        // The text item is checked as well as text(), since the stored title could be right while
        // the drawn label still shows the old count. Only the start is compared, so the way the
        // rest is displayed doesn't matter.
        QVERIFY2(e.editor->headSpear()->textItem()->toPlainText().startsWith(QStringLiteral("李娜(2个")),
                 qPrintable(e.editor->headSpear()->textItem()->toPlainText()));
        QCOMPARE(e.model->data(e.model->index(0, 0)).toString(), e.editor->headSpear()->text());
    }

    void droppedDataSurvivesTheQueuedCall() {
        Editing e;
        e.editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(e.editor.get()));
        GraphicsView* view = e.editor->view();
        SpearItem* b = e.spear(QStringLiteral("b"));
        // The middle of the spear's line is mapped from item to scene to viewport coordinates,
        // because drag events sent to the viewport carry viewport positions.
        const QPoint onB = view->mapFromScene(b->mapToScene(b->line().pointAt(0.5)));
        {
            std::unique_ptr<QMimeData> data(e.model->mimeData({e.at(QStringLiteral("a2"))}));
            // The events follow the order of a real drag: enter, move, drop. The move marks the
            // target and the insert row, which can be checked before the drop is sent.
            QDragEnterEvent enter(onB, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(view->viewport(), &enter);
            QDragMoveEvent move(onB, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(view->viewport(), &move);
            QVERIFY(move.isAccepted());
            QCOMPARE(view->markedTarget(), b);
            // b has no children yet, so the only possible row is 0.
            QCOMPARE(view->dropRow(), 0);
            QDropEvent drop(onB, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(view->viewport(), &drop);
        } // the dragged data is gone before the queued drop runs
        // The mark is cleared while the drop event is handled, before the queued call has changed
        // the model.
        QVERIFY(!view->markedTarget());
        // QTRY_COMPARE runs the event loop until the queued call is delivered. By then the
        // original QMimeData has been deleted, so the drop can only succeed if what it needs was
        // kept elsewhere.
        QTRY_COMPARE(childUuids(*e.model, QStringLiteral("b")), QStringList{"a2"});
    }

    void dragOverItsOwnSubtreeIsRefused() {
        Editing e;
        e.editor->expandAll();
        e.editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(e.editor.get()));
        GraphicsView* view = e.editor->view();
        std::unique_ptr<QMimeData> data(e.model->mimeData({e.at(QStringLiteral("a"))}));
        // Both a itself and a deeper descendant are tried. Accepting either would make a node its
        // own ancestor and cut the subtree off from the head.
        for (const char* own : {"a", "a1x"}) {
            SpearItem* s = e.spear(QLatin1String(own));
            const QPoint at = view->mapFromScene(s->mapToScene(s->line().pointAt(0.5)));
            QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(view->viewport(), &move);
            QVERIFY2(!move.isAccepted(), own);
            QVERIFY(!view->markedTarget());
        }
    }

    void insertRowAlongATarget_data() {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QPointF>("cursor");
        QTest::addColumn<int>("row");
        // Along a horizontal target the children run towards smaller x: the first starts at 300,
        // then 200 and 100. A cursor at 250 has passed only the first, giving row 1; at 350 it has
        // passed none, and at 50 all three, giving row 3.
        QTest::newRow("horizontal, between first and second") << 0 << QPointF(250, 0) << 1;
        QTest::newRow("horizontal, before all") << 0 << QPointF(350, 0) << 0;
        QTest::newRow("horizontal, after all") << 0 << QPointF(50, 0) << 3;
        QTest::newRow("downward, middle") << 1 << QPointF(0, 150) << 1;
        // Upward targets mirror the downward case: the children start at -100, -200 and -300, so
        // the comparison has to follow the direction's sign. At -150 only the first has been
        // passed.
        QTest::newRow("upward, middle") << -1 << QPointF(0, -150) << 1;
        QTest::newRow("upward, past the end") << -1 << QPointF(0, -350) << 3;
    }
    void insertRowAlongATarget() {
        QFETCH(int, direction);
        QFETCH(QPointF, cursor);
        QFETCH(int, row);
        Editing e;
        e.editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(e.editor.get()));
        auto* target = new SpearItem(QStringLiteral("t"), direction, 20);
        e.editor->scene()->addItem(target);
        const double starts[] = {100, 200, 300};
        for (int i = 0; i < 3; ++i) {
            auto* child = new SpearItem(QStringLiteral("c"), 0, 20);
            child->setParentItem(target);
            // Turns a child's distance along the target into a coordinate. For the second child,
            // horizontal gives 400 - 200 = 200, downward gives 200 and upward -200.
            const double v = direction == 0 ? 400 - starts[i] : direction * starts[i];
            child->setLine(direction == 0 ? QLineF(v, 0, v - 10, 0) : QLineF(0, v, -10, v));
        }
        GraphicsView* view = e.editor->view();
        QCOMPARE(view->insertRow(view->mapFromScene(cursor), nullptr, target), row);
        // A target without children yields row 0 whatever the cursor position.
        QCOMPARE(view->insertRow(QPoint(), nullptr, new SpearItem(QStringLiteral("empty"), 0, 20)), 0);
    }

    void insertRowSkipsTheDraggedSpearsOwnGap() {
        Editing e;
        e.editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(e.editor.get()));
        auto* target = new SpearItem(QStringLiteral("t"), 0, 20);
        e.editor->scene()->addItem(target);
        QList<SpearItem*> kids;
        // Listed from the largest x down, so that kids.at(0) is the first child in row order.
        for (double x : {300.0, 200.0, 100.0}) {
            auto* child = new SpearItem(QStringLiteral("c"), 0, 20);
            child->setParentItem(target);
            child->setLine(x, 0, x - 10, 0);
            kids << child;
        }
        GraphicsView* view = e.editor->view();
        // Just behind the dragged first child: it would stay where it is.
        QCOMPARE(view->insertRow(view->mapFromScene(QPointF(250, 0)), kids.at(0), target), 2);
    }

    void ctrlWheelZooms_data() {
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("zoom");
        // From the starting value 250, one wheel notch of 120 moves the zoom by 6: up gives 256
        // and down 244.
        QTest::newRow("up") << 120 << 256;
        QTest::newRow("down") << -120 << 244;
    }
    void ctrlWheelZooms() {
        QFETCH(int, delta);
        QFETCH(int, zoom);
        Editing e;
        QSignalSpy zoomed(e.editor.get(), &QuorEditor::zoomValueChanged);
        QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(e.editor->view()->viewport(), &wheel);
        // The wheel only announces the new value. Something outside, such as a slider, is expected
        // to pass it back through zoomQuor, which is the call that scales the view.
        QCOMPARE(zoomed.count(), 1);
        QCOMPARE(zoomed.at(0).at(0).toInt(), zoom);
        // The view changes only when the value comes back.
        QCOMPARE(e.editor->view()->transform(), QTransform());
    }

    void plainWheelScrollsSideways() {
        Editing e;
        e.editor->zoomQuor(450); // 16:1, wider than the view
        e.editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(e.editor.get()));
        QScrollBar* bar = e.editor->view()->horizontalScrollBar();
        QVERIFY(bar->maximum() > bar->minimum());
        // Scrolling up by a notch lowers the bar's value, so the bar starts at its maximum to
        // leave room for the move.
        bar->setValue(bar->maximum());
        QSignalSpy zoomed(e.editor.get(), &QuorEditor::zoomValueChanged);
        QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(e.editor->view()->viewport(), &wheel);
        QCOMPARE(zoomed.count(), 0);
        QVERIFY(bar->value() < bar->maximum());
    }

    void zoomValueGivesTheScale_data() {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<double>("scale");
        // 250 stands for full size and every 50 steps double the scale: 2^((zoom - 250) / 50). So
        // 300 gives 2, 150 gives 2^-2 = 0.25 and 500 gives 2^5 = 32.
        QTest::newRow("1:1") << 250 << 1.0;
        QTest::newRow("2:1") << 300 << 2.0;
        QTest::newRow("1:2") << 200 << 0.5;
        QTest::newRow("1:4") << 150 << 0.25;
        QTest::newRow("slider end") << 500 << 32.0;
    }
    void zoomValueGivesTheScale() {
        QFETCH(int, zoom);
        QFETCH(double, scale);
        Editing e;
        e.editor->zoomQuor(zoom);
        QCOMPARE(e.editor->view()->transform().m11(), scale);
        QCOMPARE(e.editor->view()->transform().m22(), scale);
        // Rotation is combined with the zoom and doesn't replace it. At 90 degrees the scale moves
        // from m11 to m12, and rotateReset must bring it back to m11 unchanged.
        e.editor->rotateQuor(90);
        const QTransform t = e.editor->view()->transform();
        // An absolute tolerance is used because QCOMPARE's fuzzy comparison of doubles is
        // relative, so a tiny rounding remainder would not count as equal to 0.
        QVERIFY(qAbs(t.m11()) < 1e-9);
        QVERIFY(qAbs(t.m12() - scale) < 1e-9);
        e.editor->rotateReset();
        QCOMPARE(e.editor->view()->transform().m11(), scale);
    }

    void zoomStepsEmitOnly() {
        Editing e;
        QSignalSpy zoomed(e.editor.get(), &QuorEditor::zoomValueChanged);
        e.editor->zoomIn();
        e.editor->zoomOut(3);
        QCOMPARE(zoomed.count(), 2);
        QCOMPARE(zoomed.at(0).at(0).toInt(), 251);
        // The steps build on each other although the view isn't scaled: 250 + 1 = 251, then 251 -
        // 3 = 248. The editor therefore remembers the announced value itself.
        QCOMPARE(zoomed.at(1).at(0).toInt(), 248);
        QCOMPARE(e.editor->view()->transform(), QTransform());
        e.editor->zoomQuor(400);
        // Unlike the single steps, fullSize both announces 250 and resets the view at once, from
        // the scale of 8 that zoom 400 gave.
        e.editor->fullSize();
        QCOMPARE(zoomed.last().at(0).toInt(), 250);
        QCOMPARE(e.editor->view()->transform(), QTransform());
    }

    void fitting_data() {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<double>("scale");
        // The expected scales leave 100 pixels free in each direction, so 800 × 500 of the
        // viewport is usable. Here 800 / 400 = 2 and 500 / 200 = 2.5; the smaller one wins, and
        // scale 2 is zoom 300.
        QTest::newRow("400 x 200") << QRectF(10, 20, 400, 200) << 300 << 2.0;
        // 250 + 50 * log2(0.7) is about 224.3, so the announced zoom is the whole number 224. The
        // view keeps the exact scale 0.7 and is not recomputed from the rounded value, which would
        // leave it slightly off.
        QTest::newRow("scale 0.7") << QRectF(0, 0, 800 / 0.7, 100) << 224 << 0.7;
        // 800 / 100 = 8 but 500 / 1000 = 0.5, so the height limits the fit.
        QTest::newRow("height decides") << QRectF(0, 0, 100, 1000) << 200 << 0.5;
    }
    void fitting() {
        QFETCH(QRectF, rect);
        QFETCH(int, zoom);
        QFETCH(double, scale);
        Editing e;
        exactViewport(*e.editor);
        // Starts from a rotated view, to show that fitting also resets the rotation and announces
        // 0, keeping a client's rotation control in step.
        e.editor->rotateQuor(30);
        QSignalSpy zoomed(e.editor.get(), &QuorEditor::zoomValueChanged);
        QSignalSpy rotated(e.editor.get(), &QuorEditor::rotateValueChanged);
        e.editor->equalRatio(rect);
        QCOMPARE(zoomed.count(), 1);
        QCOMPARE(zoomed.at(0).at(0).toInt(), zoom);
        QCOMPARE(rotated.count(), 1);
        QCOMPARE(rotated.at(0).at(0).toInt(), 0);
        QVERIFY(qAbs(e.editor->view()->transform().m11() - scale) < 1e-9);
        QCOMPARE(e.editor->view()->transform().m12(), 0.0);
        QCOMPARE(e.editor->zoomValue(), zoom);
    }

    void noFitWithoutArea() {
        Editing e;
        exactViewport(*e.editor);
        QSignalSpy zoomed(e.editor.get(), &QuorEditor::zoomValueChanged);
        // A rectangle of zero width would mean dividing by zero when computing the scale. It is
        // ignored without a signal, and so is showSelected while nothing is selected.
        e.editor->equalRatio(QRectF(0, 0, 0, 100));
        e.editor->showSelected();
        QCOMPARE(zoomed.count(), 0);
        e.editor->showEntire();
        QCOMPARE(zoomed.count(), 1);
        // The whole diagram now fits in the view.
        const QRectF all = e.editor->headSpear()->childrenBoundingRect();
        const QRect shown = e.editor->view()->mapFromScene(all).boundingRect();
        // mapFromScene rounds to whole pixels, so the diagram may reach one pixel past the edge
        // and still count as fitting.
        QVERIFY(e.editor->view()->viewport()->rect().adjusted(-1, -1, 1, 1).contains(shown));
    }

    void menuEntriesPerModelType() {
        Editing editable;
        // The head of an editable diagram gets no 1006, the delete entry, because the diagram
        // can't exist without its head. A menu opened on no spear lacks it too.
        QCOMPARE(menuData(*editable.editor, editable.editor->headSpear()), (QList<int>{1004, 1005}));
        QCOMPARE(menuData(*editable.editor, editable.spear(QStringLiteral("a"))),
                 (QList<int>{1004, 1005, 1006}));
        QCOMPARE(menuData(*editable.editor, nullptr), (QList<int>{1004, 1005}));
        Editing task(sampleDiagram(), QUOR_MODEL_TASK);
        QCOMPARE(menuData(*task.editor, task.spear(QStringLiteral("a"))), (QList<int>{1001, 1002, 1003}));
        // An editor without a model falls back to the same entries as the task view.
        QuorEditor bare;
        QCOMPARE(menuData(bare, nullptr), (QList<int>{1001, 1002, 1003}));
        QMenu menu;
        editable.editor->createPopMenu(menu, editable.spear(QStringLiteral("a")));
        QCOMPARE(menu.actions().at(2)->text(), QStringLiteral("删除节点"));
    }

    void menuChoices_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("signal");
        // The first number is cast to the model type and must select the menu that holds the
        // choice: 0 the one with 1001 to 1003, 1 the one with 1004 and 1005.
        QTest::newRow("new subtask") << 0 << 1001 << "createNewSubTask";
        QTest::newRow("details") << 0 << 1002 << "oneTaskClicked";
        QTest::newRow("in the diagram") << 0 << 1003 << "changeQuorWithModelIndex";
        QTest::newRow("edit node") << 1 << 1004 << "editTaskDetail";
        QTest::newRow("new child node") << 1 << 1005 << "insertChildTask";
    }
    void menuChoices() {
        QFETCH(int, type);
        QFETCH(int, choice);
        QFETCH(QString, signal);
        Editing e(node(QStringLiteral("h"), {node(QStringLiteral("a"), {}, {{"showid", "#7"}})}),
                  static_cast<QUOR_MODEL_TYPE>(type));
        // All five signals write to the same list, each name first. A wrong signal, or an extra
        // one sent earlier, then shows up at position 0; if none is sent, value(0) is an empty
        // string and the comparison fails cleanly.
        QStringList seen;
        connect(e.editor.get(), &QuorEditor::createNewSubTask,
                [&](QString t, QString id, QString show) { seen << "createNewSubTask" << t << id << show; });
        connect(e.editor.get(), &QuorEditor::oneTaskClicked,
                [&](QString t, QString id) { seen << "oneTaskClicked" << t << id; });
        auto uuidOf = [&e](const QModelIndex& i) { return e.model->getTreeItem(i)->uuid(); };
        connect(e.editor.get(), &QuorEditor::changeQuorWithModelIndex,
                [&](QModelIndex i) { seen << "changeQuorWithModelIndex" << uuidOf(i); });
        connect(e.editor.get(), &QuorEditor::editTaskDetail,
                [&](QModelIndex i) { seen << "editTaskDetail" << uuidOf(i); });
        connect(e.editor.get(), &QuorEditor::insertChildTask,
                [&](QModelIndex i) { seen << "insertChildTask" << uuidOf(i); });
        // Replaces the blocking menu with a function that picks the action by its id. Returning
        // nullptr stands for a menu closed without a choice.
        e.editor->setMenuRunner([choice](QMenu& menu, const QPoint&) -> QAction* {
            for (QAction* a : menu.actions())
                if (a->data().toInt() == choice)
                    return a;
            return nullptr;
        });
        e.editor->onRightClicked(e.spear(QStringLiteral("a")));
        QCOMPARE(seen.value(0), signal);
        QVERIFY(seen.contains(QStringLiteral("a")));
        if (choice == 1001)
            QCOMPARE(seen, (QStringList{"createNewSubTask", "A", "a", "#7"}));
    }

    void menuDeleteIsUndoable() {
        Editing e;
        const QByteArray before = saved(*e.model);
        // Delete is the last entry for any spear other than the head, so last() picks it here.
        e.editor->setMenuRunner([](QMenu& menu, const QPoint&) { return menu.actions().last(); });
        e.editor->onRightClicked(e.spear(QStringLiteral("b")));
        QCOMPARE(childUuids(*e.model, QStringLiteral("h")), (QStringList{"a", "c"}));
        e.editor->undo();
        QCOMPARE(saved(*e.model), before);
    }

    void taskViewHeadGetsNoMenu() {
        Editing e(sampleDiagram(), QUOR_MODEL_TASK);
        int shown = 0;
        e.editor->setMenuRunner([&shown](QMenu&, const QPoint&) -> QAction* {
            ++shown;
            return nullptr;
        });
        // The count stays at 0 for the head of a task view and stays at 1 for the later null
        // spear: in both cases the runner isn't called at all, so no empty menu appears.
        e.editor->onRightClicked(e.editor->headSpear());
        QCOMPARE(shown, 0);
        e.editor->onRightClicked(e.spear(QStringLiteral("a")));
        QCOMPARE(shown, 1);
        e.editor->onRightClicked(nullptr);
        QCOMPARE(shown, 1);
    }

    void rightClickNamesTheSpearUnderTheCursor() {
        Editing e;
        e.editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(e.editor.get()));
        GraphicsView* view = e.editor->view();
        QSignalSpy clicked(view, &GraphicsView::rightClicked);
        e.editor->setMenuRunner([](QMenu&, const QPoint&) -> QAction* { return nullptr; });
        TextItem* text = e.spear(QStringLiteral("b"))->textItem();
        // Aims at the label and not the line. The hit item is then the TextItem, and the view has
        // to report the spear it belongs to.
        const QPoint onText = view->mapFromScene(text->mapToScene(text->boundingRect().center()));
        QContextMenuEvent onSpear(QContextMenuEvent::Mouse, onText);
        QCoreApplication::sendEvent(view->viewport(), &onSpear);
        QCOMPARE(clicked.count(), 1);
        // The signal carries the spear as a void pointer, so it is cast back before comparing.
        QCOMPARE(static_cast<SpearItem*>(clicked.at(0).at(0).value<void*>()), e.spear(QStringLiteral("b")));
        QVERIFY(e.spear(QStringLiteral("b"))->isSelected());
        // A click on an empty spot still emits the signal, with a null pointer, and clears the
        // selection left by the first click.
        QContextMenuEvent empty(QContextMenuEvent::Mouse, QPoint(2, 2));
        QCoreApplication::sendEvent(view->viewport(), &empty);
        QCOMPARE(clicked.count(), 2);
        QVERIFY(!clicked.at(1).at(0).value<void*>());
        QVERIFY(e.editor->scene()->selectedItems().isEmpty());
    }

    void clickWithoutMovingAsksForNoMove() {
        Editing e;
        e.editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(e.editor.get()));
        GraphicsView* view = e.editor->view();
        SpearItem* b = e.spear(QStringLiteral("b"));
        const QPoint onB = view->mapFromScene(b->mapToScene(b->line().pointAt(0.5)));
        QSignalSpy moved(view, &GraphicsView::moveSpear);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, onB);
        QVERIFY(b->isSelected());
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, onB);
        // A pressed spear is drawn faintly as a sign that it can be dragged. The release must
        // restore full opacity even when no drag took place.
        QCOMPARE(b->opacity(), 0.2);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, onB);
        QCOMPARE(b->opacity(), 1.0);
        QVERIFY(!moved.isEmpty());
        // The release does emit moveSpear, but with an invalid target index, and moveItems leaves
        // the model alone for such a target. So the tree stays as it was.
        QVERIFY(!moved.last().at(2).toModelIndex().isValid());
        QCOMPARE(childUuids(*e.model, QStringLiteral("h")), (QStringList{"a", "b", "c"}));
    }

    void dragMovesTheSpearOntoAnother_data() {
        QTest::addColumn<bool>("byTitle");
        QTest::newRow("pressed on its line") << false;
        QTest::newRow("pressed on its title") << true;
    }
    void dragMovesTheSpearOntoAnother() {
        QFETCH(bool, byTitle);
        Editing e;
        e.editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(e.editor.get()));
        GraphicsView* view = e.editor->view();
        SpearItem* c = e.spear(QStringLiteral("c"));
        SpearItem* b = e.spear(QStringLiteral("b"));
        TextItem* title = c->textItem();
        const QPointF pressed = byTitle ? title->mapToScene(title->boundingRect().center())
                                        : c->mapToScene(c->line().pointAt(0.5));
        const QPoint from = view->mapFromScene(pressed);
        const QPoint to = view->mapFromScene(b->mapToScene(b->line().pointAt(0.5)));
        if (byTitle)
            QVERIFY(view->itemAt(from) == title);
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
        QVERIFY(c->isSelected());
        // Pressing the title selects the spear and not the text item, so the whole spear is
        // dragged and its label can't be pulled off alone.
        QVERIFY(!title->isSelected());
        QCOMPARE(c->opacity(), 0.2);
        // The button stays down while the cursor travels to b.
        for (int step = 1; step <= 4; ++step) {
            // Four equal steps; the last one, at step 4 / 4, lands exactly on b, so the marked
            // target is settled before the release.
            const QPoint at = from + (to - from) * step / 4;
            // Built by hand so that the event reports the left button as held; a move without a
            // pressed button would not count as a drag.
            QMouseEvent move(QEvent::MouseMove, at, view->viewport()->mapToGlobal(at), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(view->viewport(), &move);
        }
        QCOMPARE(view->markedTarget(), b);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
        QCOMPARE(childUuids(*e.model, QStringLiteral("b")), QStringList{"c"});
        QCOMPARE(childUuids(*e.model, QStringLiteral("h")), (QStringList{"a", "b"}));
    }

    void doubleClickAsksToEdit() {
        Editing e;
        QSignalSpy edit(e.editor.get(), &QuorEditor::editTaskDetail);
        // A left double click with nothing selected has no node to edit. The right button is then
        // tried with c selected, so each condition is shown to be needed on its own.
        QMouseEvent left(QEvent::MouseButtonDblClick, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        e.editor->doubleClicked(&left);
        QCOMPARE(edit.count(), 0);
        e.select({QStringLiteral("c")});
        QMouseEvent right(QEvent::MouseButtonDblClick, QPointF(1, 1), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        e.editor->doubleClicked(&right);
        QCOMPARE(edit.count(), 0);
        e.editor->doubleClicked(&left);
        QCOMPARE(edit.count(), 1);
        QCOMPARE(edit.at(0).at(0).toModelIndex(), QModelIndex(e.at(QStringLiteral("c"))));
    }

    void printsThroughTheDialogSeam_data() {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("cancelled") << false;
    }
    void printsThroughTheDialogSeam() {
        QFETCH(bool, accepted);
        Editing e;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("diagram.pdf"));
        e.editor->setPrintDialogRunner([&](QPrinter& printer, QWidget* parent) {
            // The dialog must be given the editor as its parent. If it isn't, the runner refuses,
            // no file appears and the accepted row fails.
            if (parent != e.editor.get())
                return false;
            printer.setOutputFormat(QPrinter::PdfFormat);
            // The file name is set even in the cancelled case, so a missing file there proves that
            // nothing was painted, not merely that no target was given.
            printer.setOutputFileName(pdf);
            return accepted;
        });
        e.editor->print();
        QFile file(pdf);
        QCOMPARE(file.exists(), accepted);
        if (accepted) {
            QVERIFY(file.open(QIODevice::ReadOnly));
            // Every PDF starts with these five bytes, so the check tells real output from an empty
            // or foreign file.
            QVERIFY(file.read(5) == "%PDF-");
        }
    }

    void autosaveRunsOnItsTimer() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plan.json"));
        {
            // The inner scope closes the file, which flushes it to disk before the model loads it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QJsonDocument(withPids(sampleDiagram())).toJson());
        }
        DragDropModel model;
        QCOMPARE(model.loadQuorFromFile(path), MODEL_SUCCESS);
        // Declared after the model and therefore destroyed before it, so the editor never outlives
        // the model it shows.
        QuorEditor editor;
        // The normal interval, 30 seconds, is checked before it is shortened below to keep the
        // test quick.
        QCOMPARE(editor.autosaveTimer()->interval(), 30000);
        QVERIFY(editor.autosaveTimer()->isActive());
        editor.setModel(&model);
        editor.setRootIndex(model.index(0, 0));
        // Clears autosaves left by earlier runs, as an old copy containing the same title would
        // make the search succeed at once.
        QDir(QuorInfo::autosaveFolder()).removeRecursively();
        editor.renameItem(byUuid(model, QStringLiteral("b")), QStringLiteral("autosaved title"));
        // Setting the interval on an active timer restarts it, so the first autosave after the
        // rename comes about 20 ms later.
        editor.autosaveTimer()->setInterval(20);
        const auto autosaved = [] {
            const QDir folder(QuorInfo::autosaveFolder());
            // Searches the contents of all files in the folder, which keeps the test independent
            // of how autosave files are named.
            for (const QString& name : folder.entryList(QDir::Files)) {
                QFile file(folder.filePath(name));
                if (file.open(QIODevice::ReadOnly) && file.readAll().contains("autosaved title"))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(autosaved(), 3000);
        QFile opened(path);
        QVERIFY(opened.open(QIODevice::ReadOnly));
        // The autosave goes to a separate folder. The file the user opened must keep its old
        // contents until they save it themselves.
        QVERIFY(!opened.readAll().contains("autosaved title"));
    }
};

QTEST_MAIN(tst_EditorView)
#include "tst_EditorView.moc"
