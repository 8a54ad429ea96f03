// The navigation list: drops through synthetic drag events land directly below their target and
// never first, the contacts row is neither dragged nor a target, other drag data is refused,
// hidden rows and the current row survive a move, and replaying the announced move on a second
// list gives the same order.
#include <QDragMoveEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "app/CommonTypes.h"
#include "pages/FunctionDelegate.h"
#include "pages/FunctionTreeItem.h"
#include "pages/FunctionTreeModel.h"
#include "pages/FunctionTreeWidget.h"
#include "pages/IndexWidgetItem.h"

namespace {
using Drops = QList<QPair<int, int>>;

// Rows in this order: 任务, 文档中心, 人事行政, 系统管理, 工作总结, 同事圈, 联系人.
const QList<CheckType> kTypes = {CheckTask,        CheckDocuCenter, CheckWorkAttendance, CheckSystemManage,
                                 CheckWorkSummary, CheckPostBar,    CheckContacts};

// One navigation list with the seven rows of kTypes. The view and the model are given the same
// root, so a test can read a result through the view, through model indexes or from the items
// themselves.
struct TreeList {
    FunctionTreeItem* root;
    std::unique_ptr<FunctionTreeModel> model;
    std::unique_ptr<FunctionTreeWidget> view;
    bool exposed = false;

    // With show false no window opens and exposed stays false. That is enough for moveItem, which
    // works by type, but drag aims at row rectangles, so the lists that are dragged in are built
    // with show true.
    explicit TreeList(bool show = true)
        : root(new FunctionTreeItem(QStringLiteral("root"), CheckNewTask, nullptr, 0)) {
        // The name carries the type's number: the first row is CheckTask, number 2, so it is
        // called "m2", the text rowHeightAndToolTip expects as its tool tip.
        for (CheckType t : kTypes)
            root->childItems() << new FunctionTreeItem(QStringLiteral("m%1").arg(int(t)), t, root, 1);
        view = std::make_unique<FunctionTreeWidget>(root);
        model = std::make_unique<FunctionTreeModel>(root);
        view->setItemDelegate(new FunctionDelegate(view.get()));
        view->setModel(model.get());
        view->setIndentation(0);
        FunctionTreeWidget::attachItemWidgets(view.get(), root);
        // Seven rows of 26 pixels make 182, so the centre of each row, down to 联系人 in the last
        // one, can be aimed at without scrolling.
        view->resize(200, 26 * kTypes.size());
        if (show) {
            view->show();
            exposed = QTest::qWaitForWindowExposed(view.get());
        }
    }
    // The view goes before the model it shows, and both go before the root they were given. Left
    // to the members' own destructors, view and model would end after this body, when root is
    // already deleted.
    ~TreeList() {
        view.reset();
        model.reset();
        delete root;
    }
    QPoint centreOf(int row) const { return view->visualRect(model->index(row, 0)).center(); }
    QList<int> order() const {
        QList<int> out;
        for (CheckType t : view->order())
            out << int(t);
        return out;
    }
    // Press on `from`, drag over `to` and drop there, as a real drag delivers it to the view.
    bool drag(int from, int to, const QByteArray& format = FunctionTreeWidget::kDragFormat) {
        // Item views take mouse and drag events through their viewport, and visualRect gives
        // viewport coordinates, so the positions from centreOf fit without mapping.
        QWidget* vp = view->viewport();
        // The press is what tells the view which row is dragged, since the mime data carries only
        // a format and an empty payload. The release ends the click, yet the drop below still
        // moves the pressed row.
        QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, centreOf(from));
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, centreOf(from));
        QMimeData mime;
        mime.setData(QString::fromLatin1(format), QByteArray());
        const QPoint at = centreOf(to);
        // Enter, move and drop follow each other as in a real drag. sendEvent returns only after
        // the event is handled, so the events and the mime data may live on the stack and the
        // drop's accepted flag can be read at the end.
        QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(vp, &enter);
        QDragMoveEvent move(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(vp, &move);
        QDropEvent drop(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(vp, &drop);
        return drop.isAccepted();
    }
};

// Turns old row numbers into the type numbers that order() returns: {1, 2, 0} gives
// CheckDocuCenter, CheckWorkAttendance, CheckTask.
QList<int> typesOf(const QList<int>& rows) {
    QList<int> out;
    for (int r : rows)
        out << int(kTypes.at(r));
    return out;
}
} // namespace

class tst_FunctionTree : public QObject {
    Q_OBJECT
private slots:
    void dropPlacement_data();
    void dropPlacement();
    void foreignDataRefused();
    void hiddenAndCurrentSurviveMove();
    void replayEqualsDrop_data();
    void replayEqualsDrop();
    void modelAnnouncesMoves();
    void rowHeightAndToolTip();
};

void tst_FunctionTree::dropPlacement_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<int>>("rows"); // the new order as indexes of the old rows
    QTest::addColumn<bool>("moved");
    // Row 0 is taken out and put below the old row 2, so the order begins 1, 2, 0. Upwards it
    // works the same way: row 4 dropped on row 1 gives 0, 1, 4.
    QTest::newRow("first onto third") << 0 << 2 << QList<int>{1, 2, 0, 3, 4, 5, 6} << true;
    QTest::newRow("fifth onto second") << 4 << 1 << QList<int>{0, 1, 4, 2, 3, 5, 6} << true;
    QTest::newRow("onto the first lands second") << 3 << 0 << QList<int>{0, 3, 1, 2, 4, 5, 6} << true;
    // Row 2 already lies below row 1, so the order stays, yet the drop counts as a move and is
    // announced. Only the signal count tells this case from a refused drop.
    QTest::newRow("onto the row above stays") << 2 << 1 << QList<int>{0, 1, 2, 3, 4, 5, 6} << true;
    QTest::newRow("onto itself") << 2 << 2 << QList<int>{0, 1, 2, 3, 4, 5, 6} << false;
    QTest::newRow("contacts is not dragged") << 6 << 1 << QList<int>{0, 1, 2, 3, 4, 5, 6} << false;
    QTest::newRow("contacts is no target") << 1 << 6 << QList<int>{0, 1, 2, 3, 4, 5, 6} << false;
}

void tst_FunctionTree::dropPlacement() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<int>, rows);
    QFETCH(bool, moved);
    TreeList list;
    QVERIFY(list.exposed);
    QSignalSpy spy(list.view.get(), &FunctionTreeWidget::sigItemPositionChange);
    list.drag(from, to);
    QCOMPARE(list.order(), typesOf(rows));
    QCOMPARE(spy.count(), moved ? 1 : 0);
    if (moved) {
        // The signal names the dragged type and then the target type, not rows. replayEqualsDrop
        // relies on this when it connects the signal straight to moveItem.
        QCOMPARE(spy.at(0).at(0).value<CheckType>(), kTypes.at(from));
        QCOMPARE(spy.at(0).at(1).value<CheckType>(), kTypes.at(to));
    }
    // The first row can only change by being dragged down itself.
    if (from != 0)
        QCOMPARE(list.order().first(), int(CheckTask));
}

void tst_FunctionTree::foreignDataRefused() {
    TreeList list;
    QSignalSpy spy(list.view.get(), &FunctionTreeWidget::sigItemPositionChange);
    // The same gesture as "first onto third", which does move a row; only the format differs, so
    // the refusal comes from the format.
    list.drag(0, 2, "text/plain");
    QCOMPARE(list.order(), typesOf({0, 1, 2, 3, 4, 5, 6}));
    QCOMPARE(spy.count(), 0);

    // A click on 联系人 after a press on another row clears the armed row.
    QTest::mousePress(list.view->viewport(), Qt::LeftButton, Qt::NoModifier, list.centreOf(1));
    // If row 1 were still armed, this drop on row 3 would give 0, 2, 3, 1 instead of the old
    // order.
    list.drag(6, 3);
    QCOMPARE(list.order(), typesOf({0, 1, 2, 3, 4, 5, 6}));
}

void tst_FunctionTree::hiddenAndCurrentSurviveMove() {
    TreeList list;
    list.view->hideItem(CheckWorkAttendance);
    list.view->setCurrentItem(list.model->index(1, 0)); // 文档中心
    list.drag(1, 4);                                    // 文档中心 below 工作总结
    QCOMPARE(list.order(), typesOf({0, 2, 3, 4, 1, 5, 6}));
    // The hidden row was row 2 and is row 1 after the move, so it is looked up by type; a fixed
    // row number would test another row.
    QVERIFY(list.view->isRowHidden(list.view->rowOfType(CheckWorkAttendance), QModelIndex()));
    QCOMPARE(list.view->currentItem()->type(), CheckDocuCenter);
    QCOMPARE(list.view->hiddenCount(), 1);
    // repaint paints at once, so whatever painting does to the row widgets has happened before
    // their visibility is read.
    list.view->repaint();
    FunctionTreeItem* hidden = FunctionTreeWidget::findItem(list.root, CheckWorkAttendance);
    QVERIFY(!hidden->itemWidget()->isVisible());
    QVERIFY(FunctionTreeWidget::findItem(list.root, CheckTask)->itemWidget()->isVisible());
}

void tst_FunctionTree::replayEqualsDrop_data() {
    QTest::addColumn<Drops>("drops");
    QTest::newRow("one down") << Drops{{0, 2}};
    QTest::newRow("one up") << Drops{{4, 1}};
    // The numbers are rows at the time of each drop, not old rows. By old rows the order goes 0 5
    // 1 2 3 4 6, then 5 1 2 3 0 4 6, then 5 1 3 2 0 4 6, and ends as 5 1 2 3 0 4 6.
    QTest::newRow("several") << Drops{{5, 0}, {0, 4}, {2, 3}, {3, 1}};
}

void tst_FunctionTree::replayEqualsDrop() {
    QFETCH(Drops, drops);
    TreeList dragged;
    TreeList replayed(false);
    connect(dragged.view.get(), &FunctionTreeWidget::sigItemPositionChange, replayed.view.get(),
            &FunctionTreeWidget::moveItem);
    QSignalSpy replaySignals(replayed.view.get(), &FunctionTreeWidget::sigItemPositionChange);
    for (const auto& d : drops)
        dragged.drag(d.first, d.second);
    // Two lists in which nothing moved would also be equal, so the dragged one must have changed
    // first.
    QVERIFY(dragged.order() != typesOf({0, 1, 2, 3, 4, 5, 6}));
    QCOMPARE(replayed.order(), dragged.order());
    // moveItem does not announce its own move; otherwise two lists that follow each other would
    // send the same move back and forth.
    QCOMPARE(replaySignals.count(), 0);
}

void tst_FunctionTree::modelAnnouncesMoves() {
    TreeList list(false);
    QSignalSpy about(list.model.get(), &QAbstractItemModel::rowsAboutToBeMoved);
    QSignalSpy moved(list.model.get(), &QAbstractItemModel::rowsMoved);
    QSignalSpy reset(list.model.get(), &QAbstractItemModel::modelReset);
    QPersistentModelIndex docs = list.model->index(1, 0);
    list.view->moveItem(CheckDocuCenter, CheckWorkSummary);
    QCOMPARE(about.count(), 1);
    QCOMPARE(moved.count(), 1);
    // A reset would make persistent indexes invalid, so the move has to go through the row move
    // signals. docs then follows its item from row 1 to row 4.
    QCOMPARE(reset.count(), 0);
    // Indexes held elsewhere follow the record.
    QCOMPARE(docs.row(), 4);
    QCOMPARE(static_cast<FunctionTreeItem*>(docs.internalPointer())->type(), CheckDocuCenter);
    // Unknown types move nothing.
    list.view->moveItem(CheckNone, CheckTask);
    // CheckCRM is a real type but has no row in this list, so here the target is the unknown one;
    // in the call before it was the moved type.
    list.view->moveItem(CheckTask, CheckCRM);
    QCOMPARE(moved.count(), 1);
}

void tst_FunctionTree::rowHeightAndToolTip() {
    TreeList list;
    QCOMPARE(list.view->visualRect(list.model->index(3, 0)).height(), 26);
    QCOMPARE(list.model->data(list.model->index(0, 0), Qt::ToolTipRole).toString(), QStringLiteral("m2"));
    QVERIFY(!list.model->data(list.model->index(0, 0), Qt::DisplayRole).isValid());
    QCOMPARE(list.model->rowCount(), kTypes.size());
    QVERIFY(!list.model->parent(list.model->index(0, 0)).isValid());
}

QTEST_MAIN(tst_FunctionTree)
#include "tst_FunctionTree.moc"
