// Arbitrary bytes as a diagram file: loaded into a model, walked, written and read back as a
// subtree. Raw bytes seldom parse, so the same bytes also build node objects from the keys the
// reader knows, with values of every JSON type.
#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>

#include "diagram/QuorInfo.h"
#include "diagram/QuorModel.h"
#include "diagram/TreeItem.h"
#include "tests/diagram/FuzzQtApp.h"

namespace {
const char* const kKeys[] = {
    "title",     "uuid",      "showid",      "pid",       "detail",    "priority",   "url",
    "type",      "status",    "progress",    "children",  "children",  "children",   "spearstyle",
    "mgrname",   "mgrid",     "creatorname", "creatorid", "followers", "createdate", "planenddate",
    "ismovable", "textCount", "spearStates", "state",     "textColor", "broderPen",  "font",
    "r",         "a",         "width"};

void exercise(QuorModel& model) {
    // Every index the model offers, with every role a view asks for.
    QList<QModelIndex> pending{QModelIndex()};
    int visited = 0;
    while (!pending.isEmpty() && visited < 2000) {
        const QModelIndex parent = pending.takeLast();
        for (int r = 0; r < model.rowCount(parent); ++r) {
            for (int c = 0; c < model.columnCount(parent); ++c) {
                const QModelIndex i = model.index(r, c, parent);
                ++visited;
                if (!i.isValid())
                    continue;
                for (int role : {Qt::DisplayRole, Qt::ToolTipRole, Qt::DecorationRole, Qt::ForegroundRole})
                    model.data(i, role);
                if (model.parent(i) != parent)
                    __builtin_trap();
                if (c == 0)
                    pending.append(i);
            }
        }
    }
    model.modelIndexByUuid(QStringLiteral("a"));
    model.searchModelIndexes(QStringLiteral("a"));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startFuzzApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QuorModel model;
    model.loadJsonQuor(bytes);
    FuzzJsonGen gen(data, size, kKeys, int(sizeof(kKeys) / sizeof(kKeys[0])));
    const QJsonObject built = gen.object(6);
    QuorInfo* info = model.loadJsonQuor(QJsonDocument(built).toJson());
    exercise(model);
    if (info) {
        QJsonObject written;
        QuorModel::write(written, info->treeItem(), false);
        if (TreeItem* head = info->treeItem()->childAtIndex(0))
            model.read(written, head, int(size % 3) - 1);
        info->updateNoParentNodeCount();
        exercise(model);
    }
    return 0;
}
