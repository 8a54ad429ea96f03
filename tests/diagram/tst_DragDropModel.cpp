// Drag data of the diagram model, drag and drop flags, and the outline filter.
#include <QAbstractItemModelTester>
#include <QMimeData>
#include <QRandomGenerator>
#include <QTest>

#include <memory>

#include "diagram/DragDropModel.h"
#include "diagram/QuorKeys.h"
#include "diagram/QuorProxyModel.h"
#include "diagram/TreeItem.h"

class tst_DragDropModel : public QObject {
    Q_OBJECT
private:
    // Looked up when the test object is built. A file that isn't found gives an empty path, which
    // shows up later as a failed load in the test that needs it.
    QString plan = QFINDTESTDATA("data/plan.json");
    QString lookup = QFINDTESTDATA("data/lookup.json");

    static QByteArray indexBytes(const QMimeData& mime) {
        return mime.data(QLatin1String(QuorKeys::kMimeIndexList));
    }
    // Builds drag data that holds the index format alone, without text, so a test can choose the
    // raw bytes itself.
    static std::unique_ptr<QMimeData> withIndexBytes(const QByteArray& bytes) {
        auto mime = std::make_unique<QMimeData>();
        mime->setData(QLatin1String(QuorKeys::kMimeIndexList), bytes);
        return mime;
    }

private slots:
    void mimeTypesInOrder() {
        DragDropModel model;
        QCOMPARE(model.mimeTypes(), (QStringList{"text/plain", "QModelIndexList", "TreeItems"}));
        QCOMPARE(model.supportedDropActions(), Qt::CopyAction | Qt::MoveAction);
    }

    void roundTripGivesTheSameNodes() {
        DragDropModel model;
        QCOMPARE(model.loadQuorFromFile(plan), MODEL_SUCCESS);
        QCOMPARE(model.loadQuorFromFile(lookup), MODEL_SUCCESS);
        const QModelIndex head = model.index(0, 0);
        const QModelIndex alpha = model.index(0, 0, head);
        // Five entries, the third of them invalid. The invalid one is left out, so the bytes come
        // to 12 + 4 * 16 = 76 and four indexes come back, in the order they were dragged and not
        // in tree order.
        const QModelIndexList dragged{model.index(1, 0, alpha), model.index(2, 2, head), QModelIndex(),
                                      model.index(1, 0), alpha};
        // mimeData hands its object to the caller, so a unique_ptr takes it here and in the other
        // tests.
        std::unique_ptr<QMimeData> mime(model.mimeData(dragged));
        QCOMPARE(mime->text(), QStringLiteral("Alpha two;;Head(9个无父任务/共10个任务);Alpha"));
        QCOMPARE(indexBytes(*mime).size(), 12 + 4 * 16);
        QCOMPARE(model.indexList(mime.get()),
                 (QModelIndexList{dragged[0], dragged[1], dragged[3], dragged[4]}));
    }

    // Concerns an empty title at the front: nothing has been collected before B, so no separator
    // is written. Between other titles an empty part does leave two separators in a row, as
    // roundTripGivesTheSameNodes expects. The node without a title still counts in the index
    // bytes, 12 + 2 * 16 = 44.
    void emptyTitleAddsNoSeparator() {
        DragDropModel model;
        QVERIFY(model.loadJsonQuor(R"({"title":"H","children":[{"title":"","uuid":"e"},{"title":"B"}]})"));
        const QModelIndex head = model.index(0, 0);
        std::unique_ptr<QMimeData> mime(model.mimeData({model.index(0, 0, head), model.index(1, 0, head)}));
        QCOMPARE(mime->text(), QStringLiteral("B"));
        QCOMPARE(indexBytes(*mime).size(), 12 + 2 * 16);
    }

    void foreignCutOrStaleDataGivesNothing_data() {
        QTest::addColumn<int>("kind");
        // The enum is local to this function, so the switch in the test repeats its values as
        // plain numbers, 0 for OtherModel up to 5 for Removed. A new kind belongs at the end, or
        // the cases must be renumbered with it.
        enum { OtherModel, Cut, Extended, Random, NoFormat, Removed };
        QTest::newRow("another model") << int(OtherModel);
        QTest::newRow("cut by one byte") << int(Cut);
        QTest::newRow("one byte more") << int(Extended);
        QTest::newRow("random bytes") << int(Random);
        QTest::newRow("no index data") << int(NoFormat);
        QTest::newRow("node removed since") << int(Removed);
    }
    void foreignCutOrStaleDataGivesNothing() {
        QFETCH(int, kind);
        DragDropModel model;
        DragDropModel other;
        QCOMPARE(model.loadQuorFromFile(plan), MODEL_SUCCESS);
        QCOMPARE(other.loadQuorFromFile(plan), MODEL_SUCCESS);
        const QModelIndex head = model.index(0, 0);
        // Alpha and Gamma, rows 0 and 2 under the head. Two entries make 44 bytes, so the cut case
        // has 43 and the extended one 45.
        std::unique_ptr<QMimeData> own(model.mimeData({model.index(0, 0, head), model.index(2, 0, head)}));
        std::unique_ptr<QMimeData> mime;
        QByteArray bytes = indexBytes(*own);
        switch (kind) {
        case 0:
            // Same file and same row, so only the model that the index belongs to tells this data
            // from the model's own.
            mime.reset(other.mimeData({other.index(0, 0, other.index(0, 0))}));
            break;
        case 1:
            bytes.chop(1);
            mime = withIndexBytes(bytes);
            break;
        case 2:
            mime = withIndexBytes(bytes + '\0');
            break;
        case 3:
            for (int i = 0; i < 200; ++i) {
                // Lengths run from 0 to 63, so besides odd lengths the noise can also hit 12, 28,
                // 44 or 60, which fit the 12 + 16 * n layout. The values differ from run to run.
                QByteArray noise(int(QRandomGenerator::global()->bounded(64)), '\0');
                for (char& c : noise)
                    c = char(QRandomGenerator::global()->bounded(256));
                auto m = withIndexBytes(noise);
                QVERIFY(model.indexList(m.get()).isEmpty());
            }
            // Each round has been checked inside the loop and mime is still null, so the common
            // check below is skipped.
            return;
        case 4:
            mime = std::make_unique<QMimeData>();
            mime->setText(QStringLiteral("Alpha"));
            break;
        case 5:
            // The data was made before the removal. With row 0 gone Gamma moves up from row 2 to
            // row 1, and the second removal takes it away too, which leaves nothing for the check
            // below.
            mime = std::move(own);
            QVERIFY(model.removeRows(0, 1, head));
            // Gamma is still there, Alpha is gone.
            QCOMPARE(model.indexList(mime.get()), (QModelIndexList{model.index(1, 0, head)}));
            QVERIFY(model.removeRows(1, 1, head));
            break;
        }
        QVERIFY(model.indexList(mime.get()).isEmpty());
        QVERIFY(model.indexList(nullptr).isEmpty());
    }

    void movedNodeIsFoundWhereItIsNow() {
        DragDropModel model;
        QCOMPARE(model.loadQuorFromFile(plan), MODEL_SUCCESS);
        const QModelIndex head = model.index(0, 0);
        std::unique_ptr<QMimeData> mime(model.mimeData({model.index(2, 0, head)}));
        // Takes Gamma from row 2 under the head to the top level, behind the head. The drag data
        // predates the move, so indexList must follow the node itself and not the parent and row
        // it had when dragged.
        QVERIFY(model.moveRows(head, 2, 1, QModelIndex(), 1));
        const QModelIndexList found = model.indexList(mime.get());
        QCOMPARE(found, (QModelIndexList{model.index(1, 0)}));
        QCOMPARE(model.getTreeItem(found.first())->title(), QStringLiteral("Gamma"));
    }

    void flagsFollowTheMovableFlag() {
        DragDropModel model;
        QCOMPARE(model.loadQuorFromFile(plan), MODEL_SUCCESS);
        const QModelIndex head = model.index(0, 0);
        const QModelIndex beta = model.index(1, 0, head); // "ismovable": false
        QVERIFY(!(model.flags(beta) & Qt::ItemIsDragEnabled));
        QVERIFY(model.flags(beta) & Qt::ItemIsDropEnabled);
        QVERIFY(model.flags(model.index(0, 0, head)) & Qt::ItemIsDragEnabled);
        QCOMPARE(model.flags(QModelIndex()), Qt::ItemIsDropEnabled);
    }

    void dropAcceptsPlainTextOnly() {
        DragDropModel model;
        // An ignored drop is accepted before the data matters, even when there is none. The same
        // null data with a copy action is refused at the end of this test.
        QVERIFY(model.dropMimeData(nullptr, Qt::IgnoreAction, 0, 0, QModelIndex()));
        auto indexOnly = withIndexBytes("x");
        QVERIFY(!model.dropMimeData(indexOnly.get(), Qt::MoveAction, 0, 0, QModelIndex()));
        // The same object is refused without text and accepted once it has some, so the index
        // bytes neither help nor hinder.
        indexOnly->setText(QStringLiteral("t"));
        QVERIFY(model.dropMimeData(indexOnly.get(), Qt::MoveAction, 0, 0, QModelIndex()));
        QVERIFY(!model.dropMimeData(nullptr, Qt::CopyAction, 0, 0, QModelIndex()));
    }

    void outlineFilterKeepsThePathToAMatch() {
        DragDropModel model;
        model.setModelType(QUOR_MODEL_TARGET);
        QVERIFY(model.loadJsonQuor(R"({"title":"Head","children":[
            {"title":"P","children":[{"title":"Q","children":[{"title":"has x here"}]},{"title":"sibling"}]},
            {"title":"Other","children":[{"title":"nothing"}]}]})"));
        QVERIFY(model.loadJsonQuor(R"({"title":"Second head","children":[{"title":"none"}]})"));
        QuorProxyModel proxy;
        proxy.setSourceModel(&model);
        // Watches the proxy's signals and structure, so it has to exist before the filter changes;
        // its findings are reported as test failures.
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        proxy.setFilterFixedString(QStringLiteral("x"));
        QCOMPARE(proxy.rowCount(), 2); // heads always stay
        const QModelIndex head = proxy.index(0, 0);
        // Other is dropped since neither it nor its child contains an x. P and Q don't match
        // either, but stay as the way to "has x here".
        QCOMPARE(proxy.rowCount(head), 1);
        const QModelIndex p = proxy.index(0, 0, head);
        QCOMPARE(p.data().toString(), QStringLiteral("P"));
        QCOMPARE(proxy.rowCount(p), 1);
        const QModelIndex q = proxy.index(0, 0, p);
        QCOMPARE(q.data().toString(), QStringLiteral("Q"));
        QCOMPARE(proxy.index(0, 0, q).data().toString(), QStringLiteral("has x here"));
        // The second head has no match below it and is kept without children.
        QCOMPARE(proxy.rowCount(proxy.index(1, 0)), 0);
        proxy.setFilterFixedString(QString());
        QCOMPARE(proxy.rowCount(head), 2);
    }
};

// QTEST_MAIN supplies main(). The class is declared in a .cpp file, so its moc output has to be
// included after it.
QTEST_MAIN(tst_DragDropModel)
#include "tst_DragDropModel.moc"
