// Times the diagram from file to painted picture, for generated trees of 2 000 and 20 000
// nodes, and one rename with its redraw. Run by hand: build/tests/diagram_bench
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "diagram/DragDropModel.h"
#include "diagram/QuorEditor.h"
#include "diagram/QuorScene.h"
#include "diagram/SpearItem.h"
#include "diagram/TreeItem.h"

namespace {
// Gives 6 to 20 characters, since bounded(15) returns 0 to 14. The code points run from U+4E00 to
// U+5DFF, all CJK ideographs that fit in one QChar.
QString chineseTitle(QRandomGenerator& random) {
    QString title;
    const int length = 6 + random.bounded(15);
    for (int i = 0; i < length; ++i)
        title += QChar(0x4e00 + random.bounded(0x1000));
    return title;
}

// About eight children a node, breadth first, until the count is reached.
QJsonObject generate(int count, QRandomGenerator& random) {
    // Children are kept as indexes until the tree is complete. QJsonObject is a value, so an
    // object put into its parent's array early would miss whatever is added to it later.
    struct Node {
        QJsonObject object;
        QList<int> children;
    };
    QVector<Node> nodes(count);
    for (int i = 0; i < count; ++i) {
        QJsonObject& o = nodes[i].object;
        o.insert(QStringLiteral("uuid"), QStringLiteral("n%1").arg(i));
        o.insert(QStringLiteral("title"), chineseTitle(random));
        o.insert(QStringLiteral("status"), random.bounded(8));
        o.insert(QStringLiteral("progress"), random.bounded(101));
        if (random.bounded(5) == 0)
            o.insert(QStringLiteral("url"), QStringLiteral("https://example.org/task/%1").arg(i));
        if (i > 0) {
            // Nodes 1 to 8 get parent 0, nodes 9 to 16 get parent 1, and so on. A parent's index
            // is therefore always smaller than its child's, which the assembly loop below relies
            // on.
            const int parent = (i - 1) / 8;
            nodes[parent].children << i;
            o.insert(QStringLiteral("pid"), QStringLiteral("n%1").arg(parent));
        }
    }
    // Runs from the last node to the first, so each child already holds its own children when it
    // is copied into its parent. Going forwards would copy children without their subtrees.
    for (int i = count - 1; i >= 0; --i) {
        if (nodes[i].children.isEmpty())
            continue;
        QJsonArray children;
        for (int c : nodes[i].children)
            children.append(nodes[c].object);
        nodes[i].object.insert(QStringLiteral("children"), children);
    }
    return nodes[0].object;
}

// The processor time of this thread: on a busy machine it tells the work apart from the waiting.
double threadCpuMs() {
    // Only the difference between two calls on the same thread means anything. Work done on other
    // threads is not counted.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Reads and restarts the timer in one call, so successive calls cut the run into adjoining phases
// and each phase starts where the previous one ended.
double msSince(QElapsedTimer& timer) {
    const double ms = timer.nsecsElapsed() / 1e6;
    timer.restart();
    return ms;
}

void run(int count, QTextStream& out) {
    // Seeded with the node count, so the same count yields the same tree and titles in every run
    // and the timings can be compared.
    QRandomGenerator random(count);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.json"));
    {
        // The inner scope closes the file, which flushes it, before anything reads it back.
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QJsonDocument(generate(count, random)).toJson(QJsonDocument::Compact));
    }
    // The page is ready before the clock starts, as a view's is: filling 16 MB of fresh memory
    // is no part of painting the diagram.
    QImage image(2000, 2000, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QElapsedTimer timer;
    timer.start();
    {
        // Parsing alone is a yardstick for the load. The document is dropped, and loadQuorFromFile
        // starts again from the path, so this time stays out of the "load to painted" sum.
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
        Q_UNUSED(doc)
    }
    const double parse = msSince(timer);
    // Taken after the parse, so the processor time spans the same four phases as the total beside
    // it: load, build, layout and paint.
    const double cpuStart = threadCpuMs();
    DragDropModel model;
    model.loadQuorFromFile(path);
    const double load = msSince(timer);
    QuorEditor editor;
    editor.resize(1200, 800);
    editor.setModel(&model);
    editor.setRootIndex(model.index(0, 0));
    editor.expandAll();
    const double build = msSince(timer);
    editor.updateQuor(false);
    const double layout = msSince(timer);
    {
        // render() scales the whole bounding rectangle into the image, so every size of tree is
        // painted completely. The painter ends with this scope, before the time is read.
        QPainter painter(&image);
        editor.scene()->render(&painter, QRectF(image.rect()), editor.scene()->itemsBoundingRect());
    }
    const double paint = msSince(timer);
    const double cpu = threadCpuMs() - cpuStart;
    out << QStringLiteral("%1 nodes: JSON parse %2 ms | load %3 ms | build+expand %4 ms | layout %5 ms | "
                          "first paint %6 ms | load to painted %7 ms (processor %8 ms)\n")
               .arg(count)
               .arg(parse, 0, 'f', 1)
               .arg(load, 0, 'f', 1)
               .arg(build, 0, 'f', 1)
               .arg(layout, 0, 'f', 1)
               .arg(paint, 0, 'f', 1)
               .arg(load + build + layout + paint, 0, 'f', 1)
               .arg(cpu, 0, 'f', 1);
    // The rename is timed only for trees of up to 2000 nodes; larger ones stop after the phase
    // report.
    if (count > 2000)
        return;
    QVector<double> renames;
    // With 2000 nodes this is n1000, a leaf: its first child would be number 8001.
    const QModelIndex target = model.modelIndexByUuid(QStringLiteral("n%1").arg(count / 2));
    for (int i = 0; i < 50; ++i) {
        // Restarted on each round, so a sample holds one rename plus the making of its random
        // title.
        timer.restart();
        editor.renameItem(target, chineseTitle(random));
        renames << timer.nsecsElapsed() / 1e6;
    }
    // After sorting, index 25 is the upper of the two middle values of 50, so a few slow rounds
    // don't shift the result.
    std::sort(renames.begin(), renames.end());
    out << QStringLiteral("%1 nodes: rename with redraw, median of 50: %2 ms\n")
               .arg(count)
               .arg(renames.at(25), 0, 'f', 2);
}
} // namespace

int main(int argc, char** argv) {
    // Must come before the QApplication, whose constructor picks the platform plugin. A platform
    // already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    // Sizes on the command line replace the two defaults.
    QList<int> counts{2000, 20000};
    if (argc > 1) {
        counts.clear();
        for (int i = 1; i < argc; ++i)
            counts << QString::fromLocal8Bit(argv[i]).toInt();
    }
    for (int count : counts) {
        // Flushed after each tree, so a finished result shows while the next, perhaps much larger
        // one, is running.
        run(count, out);
        out.flush();
    }
    return 0;
}
