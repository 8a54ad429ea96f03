/*
 * Turns dragged rows into bytes and finds the rows again from those bytes. mimeData writes a
 * header and one entry per node, and indexList accepts the bytes only if the token and length fit,
 * then looks the ids up in the current trees. The drop itself changes nothing here. Writer and
 * reader must agree on field order and sizes, so the two methods and the size constants have to be
 * changed together.
 */
#include "diagram/DragDropModel.h"

#include <QDataStream>
#include <QHash>
#include <QMimeData>
#include <QRandomGenerator>
#include <QSet>
#include <QStringList>

#include <vector>

#include "diagram/QuorInfo.h"
#include "diagram/QuorKeys.h"
#include "diagram/TreeItem.h"

// The drag data: model token (64 bits), entry count (32 bits), then per index the node's
// drag id (64 bits), row and column (32 bits each), big-endian. 12 + 16 bytes per index.
namespace {
constexpr int kHeaderBytes = 12;
constexpr int kEntryBytes = 16;
} // namespace

struct DragDropModel::Private {
    const quint64 token = QRandomGenerator::system()->generate64();
};

DragDropModel::DragDropModel(QObject* parent) : QuorModel(parent), d(std::make_unique<Private>()) {}
DragDropModel::~DragDropModel() = default;

QStringList DragDropModel::mimeTypes() const {
    return {QStringLiteral("text/plain"), QLatin1String(QuorKeys::kMimeIndexList),
            QLatin1String(QuorKeys::kMimeTreeItems)};
}

QMimeData* DragDropModel::mimeData(const QModelIndexList& indexes) const {
    QString text;
    QByteArray entries;
    // Entries go into a buffer of their own because the count, which stands before them, is known
    // only once indexes without a node have been skipped.
    QDataStream stream(&entries, QIODevice::WriteOnly);
    quint32 count = 0;
    for (const QModelIndex& index : indexes) {
        const TreeItem* node = getTreeItem(index);
        if (!node)
            continue;
        if (!text.isEmpty())
            text += QLatin1Char(';');
        text += data(index, Qt::DisplayRole).toString();
        stream << quint64(node->dragId()) << qint32(index.row()) << qint32(index.column());
        ++count;
    }
    QByteArray bytes;
    QDataStream header(&bytes, QIODevice::WriteOnly);
    header << d->token << count;
    bytes += entries;
    auto* mime = new QMimeData;
    mime->setData(QLatin1String(QuorKeys::kMimeIndexList), bytes);
    mime->setText(text);
    return mime;
}

QModelIndexList DragDropModel::indexList(const QMimeData* data) const {
    if (!data || !data->hasFormat(QLatin1String(QuorKeys::kMimeIndexList)))
        return {};
    const QByteArray bytes = data->data(QLatin1String(QuorKeys::kMimeIndexList));
    if (bytes.size() < kHeaderBytes)
        return {};
    QDataStream stream(bytes);
    quint64 token = 0;
    quint32 count = 0;
    stream >> token >> count;
    // The count must match the real length before it drives the loop: three entries need 12 + 48 =
    // 60 bytes, so a count of 4 with 60 bytes is refused.
    if (token != d->token || (bytes.size() - kHeaderBytes) % kEntryBytes != 0 ||
        quint64(bytes.size() - kHeaderBytes) / kEntryBytes != count)
        return {};
    struct Entry {
        quint64 id;
        qint32 column;
    };
    std::vector<Entry> entries;
    // A set, because several entries may name one node in different columns. The walk below stops
    // when each distinct id is found, while the entries keep their repeats.
    QSet<quint64> wanted;
    for (quint32 i = 0; i < count; ++i) {
        quint64 id = 0;
        qint32 row = 0, column = 0;
        // The row is read to step over it and is not used further: the index is rebuilt from the
        // node's present place, which may have changed since the drag began.
        stream >> id >> row >> column;
        entries.push_back({id, column});
        wanted.insert(id);
    }
    // The ids are checked against the nodes the model shows now: nothing in the data is
    // taken for a pointer.
    QHash<quint64, const TreeItem*> live;
    std::vector<const TreeItem*> walk;
    // The search starts at the first child of each diagram's tree item, so that tree item itself
    // is never matched.
    for (const QuorInfo* info : quorList())
        if (const TreeItem* head = info->treeItem()->childAtIndex(0))
            walk.push_back(head);
    while (!walk.empty() && live.size() < wanted.size()) {
        const TreeItem* node = walk.back();
        walk.pop_back();
        if (wanted.contains(node->dragId()))
            live.insert(node->dragId(), node);
        for (int i = 0; i < node->childCount(); ++i)
            walk.push_back(node->childAtIndex(i));
    }
    QModelIndexList indexes;
    for (const Entry& e : entries) {
        const TreeItem* node = live.value(e.id);
        const QModelIndex index = node ? indexOfItem(node, e.column) : QModelIndex();
        if (index.isValid())
            indexes.append(index);
    }
    return indexes;
}

bool DragDropModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int, int, const QModelIndex&) {
    // An ignored drop counts as handled and its data is not looked at.
    if (action == Qt::IgnoreAction)
        return true;
    // The editor performs the move itself; the model only says whether the data is usable.
    return data && data->hasFormat(QStringLiteral("text/plain"));
}

Qt::DropActions DragDropModel::supportedDropActions() const { return Qt::CopyAction | Qt::MoveAction; }

Qt::ItemFlags DragDropModel::flags(const QModelIndex& index) const {
    // Drops are allowed on every index, even one without a node, whereas dragging depends on the
    // node.
    Qt::ItemFlags f = QuorModel::flags(index) | Qt::ItemIsDropEnabled;
    const TreeItem* node = getTreeItem(index);
    if (node && node->spearItemIsMovable())
        f |= Qt::ItemIsDragEnabled;
    return f;
}
