// Helper of the save test: builds a large diagram, says "saving" and saves it over the file
// named on the command line; the test kills it in the middle.
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

#include "diagram/QuorInfo.h"
#include "diagram/QuorModel.h"
#include "diagram/TreeItem.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    QuorModel model;
    QuorInfo* info = model.loadJsonQuor(R"({"title":"big","uuid":"b"})");
    TreeItem* head = info->treeItem()->childAtIndex(0);
    const int count = QString::fromLocal8Bit(argv[2]).toInt();
    const QString detail(200, QLatin1Char('d'));
    for (int i = 0; i < count; ++i) {
        auto* node = new TreeItem(QStringLiteral("node %1").arg(i), QString::number(i), QString(),
                                  QStringLiteral("b"), 0, head);
        node->setDetail(detail);
        head->appendChild(node);
    }
    std::printf("saving\n");
    std::fflush(stdout);
    const bool ok = info->saveFile(QString::fromLocal8Bit(argv[1]));
    std::printf(ok ? "saved\n" : "failed\n");
    return ok ? 0 : 1;
}
