// Bringing diagrams into the model (files, templates, URLs, reloads) and finding nodes in it.
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "diagram/QuorInfo.h"
#include "diagram/QuorModel.h"
#include "diagram/TreeItem.h"
#include "tests/support/http/HttpTestServer.h"

namespace {
// The result keeps the order of the given indexes, which lets a test compare the order of the hits
// and not just which nodes were found. Each index must resolve to a node, because the item is
// dereferenced straight away.
QStringList titlesOf(const QuorModel& model, const QModelIndexList& indexes) {
    QStringList out;
    for (const QModelIndex& i : indexes)
        out << model.getTreeItem(i)->title();
    return out;
}
} // namespace

class tst_QuorLoading : public QObject {
    Q_OBJECT
private:
    // QFINDTESTDATA gives an empty string when it cannot find the file, so a load that
    // unexpectedly fails may just mean that the data directory was not found.
    QString data(const char* name) { return QFINDTESTDATA(QStringLiteral("data/") + QLatin1String(name)); }

private slots:
    // The spies store signal arguments as QVariants, and the value is read back with
    // value<MODEL_ERROR>(). The type is registered here because initTestCase runs once, ahead of
    // the other test slots.
    void initTestCase() { qRegisterMetaType<MODEL_ERROR>("MODEL_ERROR"); }

    void loadResults_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("result");
        // Serves as the expected row count and also as the expected number of rowsInserted and
        // quorLoaded signals, since a load adds at most one diagram.
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("headIndexValid");
        QTest::newRow("missing") << QStringLiteral("/nonexistent/x.json") << int(MODEL_FILE_OPEN_ERROR) << 0
                                 << false;
        QTest::newRow("not json") << data("notjson.txt") << int(MODEL_JSON_INVALID) << 0 << false;
        // A JSON array loads with success and adds a row, yet index(0, 0) is invalid. A top-level
        // row count above zero is therefore no promise that the head has a usable index.
        QTest::newRow("array") << data("array.json") << int(MODEL_SUCCESS) << 1 << false;
        QTest::newRow("diagram") << data("plan.json") << int(MODEL_SUCCESS) << 1 << true;
    }
    void loadResults() {
        QFETCH(QString, path);
        QFETCH(int, result);
        QFETCH(int, rows);
        QFETCH(bool, headIndexValid);
        // Both loaders must agree on result, rows and signals. Each pass has a fresh model, so the
        // counts start at zero.
        for (bool fromTemplate : {false, true}) {
            QuorModel model;
            QSignalSpy loaded(&model, &QuorModel::quorLoaded);
            QSignalSpy inserted(&model, &QuorModel::rowsInserted);
            const MODEL_ERROR got =
                fromTemplate ? model.loadQuorFromTemplate(path) : model.loadQuorFromFile(path);
            QCOMPARE(int(got), result);
            QCOMPARE(model.rowCount(), rows);
            QCOMPARE(inserted.count(), rows);
            // A failed file load reports its error through the return value alone and emits no
            // quorLoaded, unlike a failed URL load, which has just the signal to report with.
            QCOMPARE(loaded.count(), rows);
            if (rows) {
                QCOMPARE(model.index(0, 0).isValid(), headIndexValid);
                // For the array row both sides are invalid indexes, and those compare equal.
                QCOMPARE(loaded.at(0).at(0).toModelIndex(), model.index(0, 0));
                QCOMPARE(loaded.at(0).at(1).value<MODEL_ERROR>(), MODEL_SUCCESS);
                // A template load leaves the file name empty, so the new diagram is not tied to
                // the template's path.
                QCOMPARE(model.quorList().first()->fileName(), fromTemplate ? QString() : path);
            }
        }
    }

    void builtInTemplateIsAbsent() {
        QuorModel model;
        QSignalSpy loaded(&model, &QuorModel::quorLoaded);
        // In this test program the load without a path fails at the opening step, and like other
        // failed file loads it stays silent.
        QCOMPARE(model.loadQuorTempl(), MODEL_FILE_OPEN_ERROR);
        QCOMPARE(loaded.count(), 0);
    }

    void loadJsonQuorReadsBreadthFirst() {
        QuorModel model;
        // Text that does not parse gives a null pointer, so callers have to check before using the
        // result.
        QVERIFY(!model.loadJsonQuor("{"));
        QuorInfo* info =
            model.loadJsonQuor(R"({"title":"H","children":[{"title":"A","children":[{"title":"A1"}]},
                                               {}, {"title":"B"}, 3]})");
        // The number 3 in the children array is dropped as well, which leaves H, A, B and A1: four
        // nodes.
        QVERIFY(info);
        // Empty objects are skipped by the whole-file reader.
        QCOMPARE(info->nodeCount(), 4);
        // treeItem() is a root above the diagram's head, not the head itself. The head is its
        // single child, hence childAtIndex(0) before reading H's own children.
        const TreeItem* head = info->treeItem()->childAtIndex(0);
        QCOMPARE(head->childCount(), 2);
        // B was third in the array but sits at index 1, because the skipped empty object leaves no
        // gap.
        QCOMPARE(head->childAtIndex(1)->title(), QStringLiteral("B"));
        QCOMPARE(head->childAtIndex(0)->childAtIndex(0)->title(), QStringLiteral("A1"));
        QCOMPARE(info->treeItem()->childCount(), 1);
    }

    void sameFileTwiceAndFindQuor() {
        QuorModel model;
        // The template takes row 0, so the two copies of plan.json are in rows 1 and 2. The lookup
        // must return the first of them, and second.json is not found because a template's path is
        // not kept.
        QCOMPARE(model.loadQuorFromTemplate(data("second.json")), MODEL_SUCCESS);
        QCOMPARE(model.loadQuorFromFile(data("plan.json")), MODEL_SUCCESS);
        QCOMPARE(model.loadQuorFromFile(data("plan.json")), MODEL_SUCCESS);
        QCOMPARE(model.findQuor(data("plan.json")), model.index(1, 0));
        QVERIFY(!model.findQuor(data("second.json")).isValid());
        QVERIFY(!model.findQuor(QString()).isValid() || model.quorList().first()->fileName().isEmpty());
    }

    // Open, parse, then the document: each failure leaves the diagram as it was.
    void reloadChecksInOrder_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("withInfo");
        QTest::addColumn<int>("result");
        // The rows without a document show the order of the checks: with a null document, a
        // missing file still gives the open error and bad JSON the parse error.
        // MODEL_PARAMS_INVALID appears once the file itself is good.
        QTest::newRow("missing file, no document")
            << QStringLiteral("/nonexistent/x.json") << false << int(MODEL_FILE_OPEN_ERROR);
        QTest::newRow("not json, no document") << data("notjson.txt") << false << int(MODEL_JSON_INVALID);
        QTest::newRow("valid file, no document") << data("second.json") << false << int(MODEL_PARAMS_INVALID);
        QTest::newRow("not json") << data("notjson.txt") << true << int(MODEL_JSON_INVALID);
        QTest::newRow("valid") << data("second.json") << true << int(MODEL_SUCCESS);
    }
    void reloadChecksInOrder() {
        QFETCH(QString, path);
        QFETCH(bool, withInfo);
        QFETCH(int, result);
        QuorModel model;
        QCOMPARE(model.loadQuorFromFile(data("plan.json")), MODEL_SUCCESS);
        QuorInfo* info = model.quorList().first();
        // Both spies are made after the first load, so they count what the reload emits and
        // nothing else.
        QSignalSpy loaded(&model, &QuorModel::quorLoaded);
        QSignalSpy reset(&model, &QuorModel::modelReset);
        QCOMPARE(int(model.reloadDataFromFile(path, withInfo ? info : nullptr)), result);
        const bool ok = result == MODEL_SUCCESS;
        QCOMPARE(loaded.count(), ok ? 1 : 0);
        // A successful reload is announced as a model reset, so indexes taken before it must be
        // fetched again. A refused one leaves the views undisturbed.
        QCOMPARE(reset.count(), ok ? 1 : 0);
        QCOMPARE(model.getQuorHeadTreeItem()->title(),
                 ok ? QStringLiteral("Second") : QStringLiteral("Plan"));
        if (ok) {
            // The file name stays the one loaded; the reloaded path is another, so no index.
            QCOMPARE(info->fileName(), data("plan.json"));
            QVERIFY(!loaded.at(0).at(0).toModelIndex().isValid());
            // Second and its two children make 3. The count is rebuilt and not added to the six
            // nodes of the plan.
            QCOMPARE(info->nodeCount(), 3);
        }
    }

    void reloadOfTheLoadedFileSignalsItsIndex() {
        QuorModel model;
        // Loading second.json first puts the plan in row 1, so the signalled index has to come
        // from a real lookup and cannot pass by being row 0.
        QCOMPARE(model.loadQuorFromFile(data("second.json")), MODEL_SUCCESS);
        QCOMPARE(model.loadQuorFromFile(data("plan.json")), MODEL_SUCCESS);
        QSignalSpy loaded(&model, &QuorModel::quorLoaded);
        QCOMPARE(model.reloadDataFromFile(data("plan.json"), model.quorList().at(1)), MODEL_SUCCESS);
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(loaded.at(0).at(0).toModelIndex(), model.index(1, 0));

        // A document of another model is refused: that model's views still point into it.
        QuorModel other;
        QCOMPARE(other.reloadDataFromFile(data("plan.json"), model.quorList().at(1)), MODEL_PARAMS_INVALID);
    }

    void urlLoads_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("result");
        QTest::newRow("ok") << 200 << QByteArray(R"({"title":"Web","uuid":"w"})") << int(MODEL_SUCCESS);
        QTest::newRow("not json") << 200 << QByteArray("<html>") << int(MODEL_JSON_INVALID);
        // The body would parse, but the HTTP status decides: an error page must not turn into a
        // diagram. The result is the same code as for a body that is not JSON.
        QTest::newRow("404 with a json body")
            << 404 << QByteArray(R"({"title":"Missing"})") << int(MODEL_JSON_INVALID);
    }
    void urlLoads() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, result);
        HttpTestServer server;
        QVERIFY(server.start());
        server.script(QStringLiteral("/d.json"), HttpTestReply::json(body, status));
        QuorModel model;
        QSignalSpy loaded(&model, &QuorModel::quorLoaded);
        const QUrl url(server.baseUrl() + QStringLiteral("/d.json"));
        model.loadQuorFromUrl(url);
        // The load finishes later, from the event loop, and returns nothing, so the signal is the
        // place to learn the outcome. The wait gives up after 5000 ms.
        QVERIFY(loaded.wait(5000));
        QCOMPARE(int(loaded.at(0).at(1).value<MODEL_ERROR>()), result);
        if (result == MODEL_SUCCESS) {
            QCOMPARE(loaded.at(0).at(0).toModelIndex(), model.index(0, 0));
            // For a diagram from the network, the URL text takes the place of the file name.
            QCOMPARE(model.quorList().first()->fileName(), url.toString());
        } else {
            QVERIFY(!loaded.at(0).at(0).toModelIndex().isValid());
            QCOMPARE(model.rowCount(), 0);
        }
        // A second load goes through the same network access manager.
        model.loadQuorFromUrl(url);
        QVERIFY(loaded.wait(5000));
        // One direct child remains after two loads. A manager created per load and parented to the
        // model would make it two.
        QCOMPARE(model.findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
        // Finished replies are released.
        QTRY_COMPARE(model.findChildren<QNetworkReply*>().size(), 0);
        QVERIFY(server.mismatches().isEmpty());
    }

    void unreachableUrlFails() {
        quint16 port = 0;
        {
            // The inner block ends the server's life before the request is made, while its port
            // number is kept for the URL.
            HttpTestServer server;
            QVERIFY(server.start());
            port = server.port();
        }
        QuorModel model;
        QSignalSpy loaded(&model, &QuorModel::quorLoaded);
        // A closed port on the loopback address.
        model.loadQuorFromUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/none").arg(port)));
        QVERIFY(loaded.wait(5000));
        // A refused connection is reported as MODEL_JSON_INVALID too, so the code alone does not
        // tell a network failure from a bad body.
        QCOMPARE(loaded.at(0).at(1).value<MODEL_ERROR>(), MODEL_JSON_INVALID);
    }

    void uuidLookupIsBreadthFirstInTheFirstDiagram_data() {
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<QString>("title"); // empty: not found
        QTest::newRow("head not compared") << "dup"
                                           << "A1";
        QTest::newRow("nearer level wins") << "near"
                                           << "B2";
        QTest::newRow("earlier parent wins") << "z"
                                             << "A2";
        QTest::newRow("second diagram's head") << "h2"
                                               << "";
        QTest::newRow("second diagram's node") << "only2"
                                               << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("null") << QString() << "";
        // The uuid has to match exactly, in contrast to the title search, which ignores case.
        QTest::newRow("case-sensitive") << "NEAR"
                                        << "";
    }
    void uuidLookupIsBreadthFirstInTheFirstDiagram() {
        QFETCH(QString, uuid);
        QFETCH(QString, title);
        QuorModel model;
        // Before a diagram is loaded there is nothing to search, and the lookup must answer with
        // an invalid index.
        QVERIFY(!model.modelIndexByUuid(QStringLiteral("near")).isValid());
        QCOMPARE(model.loadQuorFromFile(data("lookup.json")), MODEL_SUCCESS);
        // The second diagram puts h2 and only2 into the model, so their rows prove that the lookup
        // stops at the first diagram.
        QCOMPARE(model.loadQuorFromFile(data("second.json")), MODEL_SUCCESS);
        const QModelIndex found = model.modelIndexByUuid(uuid);
        QCOMPARE(found.isValid(), !title.isEmpty());
        if (found.isValid()) {
            QCOMPARE(model.getTreeItem(found)->title(), title);
            QCOMPARE(found.column(), 0);
        }
    }

    void searchIgnoresCaseInBreadthFirstOrder() {
        QuorModel model;
        QVERIFY(model.searchModelIndexes(QStringLiteral("a")).isEmpty());
        QCOMPARE(model.loadQuorFromFile(data("lookup.json")), MODEL_SUCCESS);
        QCOMPARE(model.loadQuorFromFile(data("second.json")), MODEL_SUCCESS);
        // A11 comes after C1 NEAR because a whole level is listed before the next one; a
        // depth-first walk would put A11 right behind A1. C1 NEAR matches through the A inside
        // NEAR, so a hit may be anywhere in the title.
        QCOMPARE(titlesOf(model, model.searchModelIndexes(QStringLiteral("a"))),
                 (QStringList{"A", "A1", "A2", "C1 NEAR", "A11"}));
        // Titles are searched and uuids are not: in the same file the uuid near belongs to B2,
        // which is missing here.
        QCOMPARE(titlesOf(model, model.searchModelIndexes(QStringLiteral("Near"))), (QStringList{"C1 NEAR"}));
        QVERIFY(model.searchModelIndexes(QStringLiteral("Head")).isEmpty());
        // A null text finds nothing, although an empty string is formally contained in any title.
        QVERIFY(model.searchModelIndexes(QString()).isEmpty());
    }
};

// The test class is declared in a .cpp file, so the moc output has to be included below for its
// slots and meta-object to be compiled in.
QTEST_MAIN(tst_QuorLoading)
#include "tst_QuorLoading.moc"
