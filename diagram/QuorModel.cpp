/*
 * Presents the open diagrams as one Qt item model. Each top-level row is a diagram whose index
 * points straight at the head node; the hidden root above the head has no index. The internal
 * pointer of an index is its TreeItem, and getTreeItem is the way back from index to node.
 * Inserting, removing, moving and loading change the trees between matching begin and end calls,
 * so that views and persistent indexes can follow; the private list helpers rely on their caller
 * for that.
 */
#include "diagram/QuorModel.h"

#include <QColor>
#include <QFile>
#include <QHash>
#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQueue>
#include <QStringList>
#include <QUrl>

#include <utility>
#include <vector>

#include "diagram/QuorInfo.h"
#include "diagram/QuorKeys.h"
#include "diagram/SpearStyle.h"
#include "diagram/TreeItem.h"

namespace {
// Must equal the number of entries in headers: columnCount uses that list at the top level and
// this constant below it.
constexpr int kColumns = 5;

// The children array has to be complete when passed in, because inserting stores its present
// value: entries the caller appends later would not reach the object.
QJsonObject nodeObject(const TreeItem* n, const QJsonArray& children) {
    using namespace QuorKeys;
    QJsonObject o;
    o.insert(QLatin1String(kTitle), n->title());
    o.insert(QLatin1String(kUuid), n->uuid());
    o.insert(QLatin1String(kShowid), n->showid());
    o.insert(QLatin1String(kPid), n->pid());
    o.insert(QLatin1String(kDetail), n->detail());
    o.insert(QLatin1String(kPriority), n->priority());
    o.insert(QLatin1String(kType), n->type());
    o.insert(QLatin1String(kStatus), n->status());
    o.insert(QLatin1String(kProgress), n->progress());
    o.insert(QLatin1String(kChildren), children);
    // A null string leaves its key out, while an empty but non-null one is written, so the two
    // stay distinct in the file.
    auto unlessNull = [&o](const char* key, const QString& value) {
        if (!value.isNull())
            o.insert(QLatin1String(key), value);
    };
    unlessNull(kManagerName, n->managerName());
    unlessNull(kManagerId, n->managerId());
    unlessNull(kCreatorName, n->creatorName());
    unlessNull(kCreatorId, n->creatorId());
    if (!n->followers().isEmpty())
        o.insert(QLatin1String(kFollowers), QJsonArray::fromStringList(n->followers()));
    o.insert(QLatin1String(kCreateDate), double(n->createDate()));
    o.insert(QLatin1String(kPlanEndDate), double(n->planEndDate()));
    unlessNull(kUrl, n->url());
    if (const SpearStyle* style = n->spearStyle()) {
        QJsonObject s;
        style->write(s);
        o.insert(QLatin1String(kSpearStyle), s);
    }
    return o;
}

// Moves count entries of a list before the entry that stood at destination, as
// TreeItem::moveChildren does with children.
template <typename T> bool moveInList(QList<T>& list, int from, int count, int destination) {
    // A destination inside the moved block has no meaning and fails; one at either edge changes
    // nothing and counts as done.
    if (destination > from && destination < from + count)
        return false;
    if (destination == from || destination == from + count)
        return true;
    const QList<T> moved = list.mid(from, count);
    for (int i = 0; i < count; ++i)
        list.removeAt(from);
    // The destination counts in the list before the removal. With A B C D, from 0, count 2 and
    // destination 3, the list shrinks to C D and the target is 3 - 2 = 1, which gives C A B D: the
    // block stands before D.
    const int target = destination > from ? destination - count : destination;
    for (int i = 0; i < count; ++i)
        list.insert(target + i, moved.at(i));
    return true;
}
} // namespace

struct QuorModel::Private {
    QList<QuorInfo*> quors;
    QVariantList headers{QStringLiteral("title"), QStringLiteral("uuid"), QStringLiteral("showid"),
                         QStringLiteral("pid"), QStringLiteral("type")};
    // The signature of insertRows has no room for nodes, so insertExistItemRows leaves them in
    // pending and sets this flag for the length of one call.
    bool insertExisting = false;
    QList<TreeItem*> pending;
    QUOR_MODEL_TYPE type = QUOR_MODEL_TASK;
    QNetworkAccessManager* network = nullptr;
    // Root node -> diagram row, rebuilt when a lookup finds it stale, so parent() of a head's
    // child does not search the diagram list.
    mutable QHash<const TreeItem*, int> rootRows;
    // Asked for at every paint of a view's row: the picture is read and decoded once.
    mutable QIcon noParentIcon;
};

QuorModel::QuorModel(QObject* parent) : QAbstractItemModel(parent), d(std::make_unique<Private>()) {
    qRegisterMetaType<MODEL_ERROR>("MODEL_ERROR");
}

QuorModel::~QuorModel() { qDeleteAll(d->quors); }

QUOR_MODEL_TYPE QuorModel::modelType() const { return d->type; }
void QuorModel::setModelType(QUOR_MODEL_TYPE type) { d->type = type; }
QList<QuorInfo*> QuorModel::quorList() const { return d->quors; }

// A cached row counts only if the list still holds that root there, so code that changes the list
// need not touch the cache. After the first of two diagrams is removed, the second is still cached
// as row 1; that is now out of range, so the hash is rebuilt and the second pass returns 0. A root
// of no open diagram gives -1.
int QuorModel::diagramRow(const TreeItem* root) const {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int row = d->rootRows.value(root, -1);
        if (row >= 0 && row < d->quors.size() && d->quors.at(row)->treeItem() == root)
            return row;
        if (attempt == 0) {
            d->rootRows.clear();
            for (int i = 0; i < d->quors.size(); ++i)
                d->rootRows.insert(d->quors.at(i)->treeItem(), i);
        }
    }
    return -1;
}

// A root gives an invalid index, a head the row of its diagram, and other nodes their place among
// their parent's children. The node must not be null.
QModelIndex QuorModel::makeIndex(const TreeItem* node, int column) const {
    const TreeItem* parent = node->parent();
    if (!parent)
        return QModelIndex();
    if (!parent->parent()) {
        const int row = diagramRow(parent);
        if (row < 0 || parent->childAtIndex(0) != node)
            return QModelIndex();
        return createIndex(row, column, const_cast<TreeItem*>(node));
    }
    const int row = node->index();
    return row < 0 ? QModelIndex() : createIndex(row, column, const_cast<TreeItem*>(node));
}

QModelIndex QuorModel::indexOfItem(const TreeItem* node, int column) const {
    if (!node || column < 0 || column >= kColumns)
        return QModelIndex();
    const TreeItem* root = node;
    while (root->parent())
        root = root->parent();
    if (diagramRow(root) < 0)
        return QModelIndex();
    // Every link of the chain must be listed by its parent, or the node has been taken out.
    for (const TreeItem* n = node; n->parent() && n->parent()->parent(); n = n->parent())
        if (n->index() < 0)
            return QModelIndex();
    return makeIndex(node, column);
}

QModelIndex QuorModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0)
        return QModelIndex();
    if (parent.isValid()) {
        // Only column 0 has children, as views and the model contract expect.
        const TreeItem* node = getTreeItem(parent);
        if (!node || parent.column() != 0 || row >= node->childCount() || column >= kColumns)
            return QModelIndex();
        return createIndex(row, column, node->childAtIndex(row));
    }
    if (row >= d->quors.size())
        return QModelIndex();
    // A diagram whose root has no child keeps its row but has no valid index.
    TreeItem* head = d->quors.at(row)->treeItem()->childAtIndex(0);
    return head ? createIndex(row, column, head) : QModelIndex();
}

// The hidden root is skipped: a node whose parent has no parent is a head and sits at the top
// level, so its parent index is invalid.
QModelIndex QuorModel::parent(const QModelIndex& index) const {
    const TreeItem* node = getTreeItem(index);
    if (!node || !node->parent() || !node->parent()->parent())
        return QModelIndex();
    return makeIndex(node->parent(), 0);
}

int QuorModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return d->quors.size();
    const TreeItem* node = getTreeItem(parent);
    return node && parent.column() == 0 ? node->childCount() : 0;
}

int QuorModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? kColumns : d->headers.size();
}

QVariant QuorModel::data(const QModelIndex& index, int role) const {
    const TreeItem* node = getTreeItem(index);
    if (!node)
        return QVariant();
    const bool headTitle = index.column() == 0 && node->isTopVaildItem();
    switch (role) {
    case Qt::DisplayRole:
        // Untranslated, a head "Plan" with counts 2 and 7 reads "Plan(2个无父任务/共7个任务)". If its
        // diagram is not found, the plain title is shown.
        if (headTitle && d->type == QUOR_MODEL_TASK) {
            // The counts of the diagram this head belongs to.
            const int row = diagramRow(node->parent());
            if (row >= 0) {
                const QuorInfo* info = d->quors.at(row);
                return node->title() + QLatin1Char('(') + QString::number(info->noParentNodeCount()) +
                       tr("个无父任务/共") + QString::number(info->nodeCount()) + tr("个任务") +
                       QLatin1Char(')');
            }
        }
        return node->data(index.column());
    case Qt::ToolTipRole:
        return headTitle ? QVariant() : QVariant(node->toolTipString());
    case Qt::DecorationRole:
        if (!node->isHaveParentTask())
            return QVariant();
        if (d->noParentIcon.isNull())
            d->noParentIcon = QIcon(QStringLiteral(":/quorvaneDiagram/noparent.png"));
        return d->noParentIcon;
    case Qt::ForegroundRole:
        return node->spearItemIsMovable() ? QVariant() : QVariant(QColor(Qt::red));
    default:
        return QVariant();
    }
}

bool QuorModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    TreeItem* node = getTreeItem(index);
    if (role != Qt::EditRole || !node || !node->setData(index.column(), value))
        return false;
    emit dataChanged(index, index);
    return true;
}

QVariant QuorModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < d->headers.size())
        return d->headers.at(section);
    return QVariant();
}

Qt::ItemFlags QuorModel::flags(const QModelIndex& index) const {
    return getTreeItem(index) ? QAbstractItemModel::flags(index) : Qt::NoItemFlags;
}

// Null means either the invisible top level or a foreign index. Methods that change rows therefore
// also test isValid() on the parent, so that a foreign parent is refused rather than taken for the
// top level. The pointer itself is not checked: an index kept after its node was deleted must not
// be passed in.
TreeItem* QuorModel::getTreeItem(const QModelIndex& index) const {
    // An index of another model would carry a pointer of another kind.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<TreeItem*>(index.internalPointer());
}

TreeItem* QuorModel::getParentTreeItem(const QModelIndex& index) const { return getTreeItem(parent(index)); }

TreeItem* QuorModel::getQuorHeadTreeItem() const {
    return d->quors.isEmpty() ? nullptr : d->quors.first()->treeItem()->childAtIndex(0);
}

void QuorModel::updateItem(const QModelIndex& index, TreeItem* source) {
    TreeItem* node = getTreeItem(index);
    if (!node || !source)
        return;
    node->setTitle(source->title());
    node->setDetail(source->detail());
    node->setManagerName(source->managerName());
    node->setManagerId(source->managerId());
    node->setFollowers(source->followers());
    node->setPlanEndDate(source->planEndDate());
    node->setPriority(source->priority());
    node->setEditModified(true);
}

// An empty reset changes no node but makes views read everything again. Persistent indexes become
// invalid, so state held through them is lost.
void QuorModel::refreshModel() {
    beginResetModel();
    endResetModel();
}

bool QuorModel::insertRows(int row, int count, const QModelIndex& parent) {
    TreeItem* node = getTreeItem(parent);
    if ((parent.isValid() && (!node || parent.column() != 0)) || row < 0 || row > rowCount(parent))
        return false;
    if (count < 1)
        return true;
    beginInsertRows(parent, row, row + count - 1);
    bool ok = false;
    // Nodes waiting in pending go in one behind the other; at the invisible top level each becomes
    // the head of a new diagram.
    if (d->insertExisting) {
        for (int i = 0; i < d->pending.size(); ++i)
            ok = node ? node->insertChildAtPosition(row + i, d->pending.at(i))
                      : insertQuorToList(row + i, d->pending.at(i));
    } else if (node) {
        ok = node->insertChildren(row, count, node->uuid());
    } else {
        ok = insertQuorToList(row, count);
    }
    endInsertRows();
    return ok;
}

// Announces nothing itself: insertRows calls it between its begin and end calls. The new diagrams
// all go in at the same row, which does no harm because they are alike.
bool QuorModel::insertQuorToList(int row, int count) {
    if (row < 0 || row > d->quors.size())
        return false;
    for (int i = 0; i < count; ++i) {
        auto* info = new QuorInfo;
        TreeItem* root = info->treeItem();
        root->appendChild(new TreeItem(QStringLiteral("自由主题"), QLatin1String(""), QLatin1String(""),
                                       QLatin1String(""), 0, root),
                          -1);
        d->quors.insert(row, info);
    }
    return true;
}

bool QuorModel::insertQuorToList(int row, TreeItem* head) {
    if (row < 0 || row > d->quors.size() || !head)
        return false;
    auto* info = new QuorInfo;
    info->treeItem()->appendChild(head, -1);
    d->quors.insert(row, info);
    return true;
}

bool QuorModel::insertExistItemRows(QModelIndex parent, QList<TreeItem*> nodes) {
    // Nulls go first because the announced row count is taken from nodes.size().
    nodes.removeAll(nullptr);
    d->pending = nodes;
    d->insertExisting = true;
    insertRows(rowCount(parent), nodes.size(), parent);
    d->insertExisting = false;
    d->pending.clear();
    return true;
}

bool QuorModel::removeRows(int row, int count, const QModelIndex& parent) {
    TreeItem* node = getTreeItem(parent);
    if ((parent.isValid() && (!node || parent.column() != 0)) || row < 0 || row + count > rowCount(parent))
        return false;
    if (count < 1)
        return true;
    // The announcement comes before the nodes are taken out, so that whoever holds pointers to
    // them can let go in time.
    beginRemoveRows(parent, row, row + count - 1);
    const bool ok = node ? node->removeChildren(row, count) : removeQuorFromList(row, count);
    endRemoveRows();
    return ok;
}

bool QuorModel::removeQuorFromList(int row, int count) {
    if (row < 0 || row + count > d->quors.size())
        return false;
    for (int i = 0; i < count; ++i)
        delete d->quors.takeAt(row);
    return true;
}

void QuorModel::unloadQuor(QuorInfo* info) {
    const int row = d->quors.indexOf(info);
    if (!info || row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    delete d->quors.takeAt(row);
    endRemoveRows();
}

// The destination counts rows before the move: moving row 0 to 2 under the same parent puts it
// before the old row 2, so it ends up at row 1.
bool QuorModel::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                         const QModelIndex& destinationParent, int destinationChild) {
    TreeItem* source = getTreeItem(sourceParent);
    TreeItem* destination = getTreeItem(destinationParent);
    if ((sourceParent.isValid() && (!source || sourceParent.column() != 0)) ||
        (destinationParent.isValid() && (!destination || destinationParent.column() != 0)))
        return false;
    // Checked before anything is announced: a view told of a move that then fails would no
    // longer match the tree.
    if (sourceRow < 0 || destinationChild < 0 || sourceRow + count > rowCount(sourceParent) ||
        destinationChild > rowCount(destinationParent))
        return false;
    if (count < 1)
        return true;
    if (source == destination && (destinationChild == sourceRow || destinationChild == sourceRow + count))
        return false;
    // Qt also refuses here to move rows below one of the moved nodes, which keeps the tree free of
    // cycles.
    if (!beginMoveRows(sourceParent, sourceRow, sourceRow + count - 1, destinationParent, destinationChild))
        return false;
    const bool ok = source && destination
                        ? source->moveChildren(sourceRow, count, destination, destinationChild)
                        : moveSrcToDstWithList(source, sourceRow, count, destination, destinationChild);
    endMoveRows();
    return ok;
}

bool QuorModel::moveSrcToDstWithList(TreeItem* source, int sourceRow, int count, TreeItem* destination,
                                     int destinationRow) {
    const int sourceSize = source ? source->childCount() : d->quors.size();
    const int destinationSize = destination ? destination->childCount() : d->quors.size();
    if (sourceRow < 0 || destinationRow < 0 || sourceRow + count > sourceSize ||
        destinationRow > destinationSize)
        return false;
    if (count < 1)
        return true;
    if (source && destination)
        return source->moveChildren(sourceRow, count, destination, destinationRow);
    if (!source && !destination)
        return moveInList(d->quors, sourceRow, count, destinationRow);
    if (source) {
        for (int i = 0; i < count; ++i) {
            auto* info = new QuorInfo;
            info->treeItem()->appendChild(source->takeAt(sourceRow), -1);
            d->quors.insert(destinationRow + i, info);
        }
        return true;
    }
    // A diagram cannot move under one of its own nodes.
    const TreeItem* top = destination;
    while (top->parent())
        top = top->parent();
    const int destinationDiagram = diagramRow(top);
    // With sourceRow 1 and count 2, a destination node inside diagram 1 or 2 is refused. This runs
    // before the first takeAt, so a refusal leaves the list unchanged.
    if (destinationDiagram >= sourceRow && destinationDiagram < sourceRow + count)
        return false;
    // Each head is taken out of its diagram before the emptied shell is deleted. The diagram's
    // names, counts and visit history go with the shell.
    for (int i = 0; i < count; ++i) {
        QuorInfo* info = d->quors.takeAt(sourceRow);
        if (info->treeItem()->childCount() > 0)
            destination->insertChildAtPosition(destinationRow + i, info->treeItem()->takeAt(0));
        delete info;
    }
    return true;
}

// Builds a node and its whole subtree from JSON below parent. The new row is announced only when
// parent has an index in this model; a hidden root or a detached node is filled silently. One
// announced row is enough for the subtree, since it is complete before endInsertRows.
void QuorModel::read(const QJsonObject& object, TreeItem* parent, int position) {
    if (!parent)
        return;
    // A position outside the list appends; the announcement says where the node lands.
    const int row = position >= 0 && position <= parent->childCount() ? position : parent->childCount();
    const QModelIndex parentIndex = indexOfItem(parent, 0);
    const bool announce = parentIndex.isValid();
    if (announce)
        beginInsertRows(parentIndex, row, row);
    QQueue<std::pair<QJsonObject, TreeItem*>> queue;
    queue.enqueue({object, parent});
    bool first = true;
    while (!queue.isEmpty()) {
        const auto [o, q] = queue.dequeue();
        auto* node = new TreeItem(o, q);
        // Only the top node obeys position; its descendants are appended with -1, which keeps the
        // order of the JSON arrays.
        q->appendChild(node, first ? position : -1);
        first = false;
        const QJsonValue children = o.value(QLatin1String(QuorKeys::kChildren));
        if (children.isArray())
            for (const QJsonValue& child : children.toArray())
                queue.enqueue({child.toObject(), node});
    }
    if (announce)
        endInsertRows();
}

// Turns a subtree into one JSON object using an explicit stack, so a deep tree does not exhaust
// the call stack. The object stays untouched when there is nothing to write.
void QuorModel::write(QJsonObject& object, TreeItem* start, bool withStart) {
    if (!start)
        return;
    if (!withStart) {
        // The root of an open diagram: its object is that of its (last) child.
        if (start->childCount() == 0)
            return;
        start = start->childAtIndex(start->childCount() - 1);
    }
    struct Frame {
        const TreeItem* node;
        int next;
        QJsonArray children;
    };
    // For a head with children A and B the frames finish in the order A, B, head. Each finished
    // object is appended to the array of the frame below it, which keeps the order of the
    // children.
    std::vector<Frame> stack;
    stack.push_back({start, 0, QJsonArray()});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next < top.node->childCount()) {
            // The counter advances before the push, because push_back may move the frames in
            // memory and leave top dangling; for the same reason the loop starts over at once.
            const TreeItem* child = top.node->childAtIndex(top.next++);
            stack.push_back({child, 0, QJsonArray()});
            continue;
        }
        // Built before pop_back, which destroys the frame that top refers to.
        const QJsonObject finished = nodeObject(top.node, top.children);
        stack.pop_back();
        if (stack.empty())
            object = finished;
        else
            stack.back().children.append(finished);
    }
}

QuorInfo* QuorModel::loadJsonQuor(const QByteArray& bytes) {
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (doc.isNull())
        return nullptr;
    auto* info = new QuorInfo;
    // The tree is filled before the row is announced, so views meet a complete diagram. Valid JSON
    // whose outermost value is an array gives an empty object here, and thus a diagram without a
    // head.
    info->loadQuor(doc.object(), this);
    const int row = d->quors.size();
    beginInsertRows(QModelIndex(), row, row);
    d->quors.append(info);
    endInsertRows();
    return info;
}

MODEL_ERROR QuorModel::loadFromFile(const QString& path, bool keepName, bool announce) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return MODEL_FILE_OPEN_ERROR;
    const QByteArray bytes = file.readAll();
    file.close();
    QuorInfo* info = loadJsonQuor(bytes);
    if (!info)
        return MODEL_JSON_INVALID;
    // Set before quorLoaded goes out, so its receivers can read the name. A template gets none,
    // and its first autosave then treats it as a new document.
    if (keepName)
        info->setFileName(path);
    if (announce)
        emit quorLoaded(index(d->quors.size() - 1, 0), MODEL_SUCCESS);
    return MODEL_SUCCESS;
}

MODEL_ERROR QuorModel::loadQuorFromFile(const QString& path) { return loadFromFile(path, true, true); }
MODEL_ERROR QuorModel::loadQuorFromTemplate(const QString& path) { return loadFromFile(path, false, true); }
// The default diagram comes from an embedded resource and loads without quorLoaded; only the
// return value tells the outcome.
MODEL_ERROR QuorModel::loadQuorTempl() {
    return loadFromFile(QStringLiteral(":/res/default.json"), false, false);
}

MODEL_ERROR QuorModel::reloadDataFromFile(const QString& path, QuorInfo* info) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return MODEL_FILE_OPEN_ERROR;
    const QByteArray bytes = file.readAll();
    file.close();
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (doc.isNull())
        return MODEL_JSON_INVALID;
    // A document of another model: its views would keep pointers into the nodes replaced here.
    if (!info || !d->quors.contains(info))
        return MODEL_PARAMS_INVALID;
    // Parsing and the membership check are done by now, so a bad file leaves the old tree alone. A
    // full model reset is needed because info->reset() destroys the tree that existing indexes
    // point into.
    beginResetModel();
    info->reset();
    info->loadQuor(doc.object(), this);
    endResetModel();
    emit quorLoaded(findQuor(path), MODEL_SUCCESS);
    return MODEL_SUCCESS;
}

// Returns at once; the outcome arrives later through quorLoaded. The network manager is made on
// first use and belongs to the model.
void QuorModel::loadQuorFromUrl(const QUrl& url) {
    if (!d->network) {
        d->network = new QNetworkAccessManager(this);
        connect(d->network, &QNetworkAccessManager::finished, this, &QuorModel::replyFinished);
    }
    d->network->get(QNetworkRequest(url));
}

void QuorModel::replyFinished(QNetworkReply* reply) {
    if (!reply)
        return;
    // The reply is still delivering its signal, so it must not be deleted directly. deleteLater
    // waits for the event loop, which leaves the body readable below.
    reply->deleteLater();
    const QByteArray body = reply->readAll();
    // An error page is not a diagram, even when its body is JSON.
    QuorInfo* info = reply->error() == QNetworkReply::NoError ? loadJsonQuor(body) : nullptr;
    if (!info) {
        emit quorLoaded(QModelIndex(), MODEL_JSON_INVALID);
        return;
    }
    // The address serves as the file name, so findQuor can find the diagram by it, and autosaves
    // go to the autosave folder instead.
    info->setFileName(reply->url().toString());
    emit quorLoaded(index(d->quors.size() - 1, 0), MODEL_SUCCESS);
}

QModelIndex QuorModel::findQuor(const QString& fileName) const {
    for (int row = 0; row < d->quors.size(); ++row)
        if (d->quors.at(row)->fileName() == fileName)
            return index(row, 0);
    return QModelIndex();
}

// Searches the first diagram level by level, without testing its head. With first set it stops at
// the first match, which no other match beats in nearness to the head; otherwise all matches come
// in level order.
QModelIndexList QuorModel::breadthFirst(const std::function<bool(const TreeItem*)>& match, bool first) const {
    QModelIndexList found;
    QQueue<QModelIndex> queue;
    const QModelIndex start = index(0, 0);
    if (!start.isValid())
        return found;
    queue.enqueue(start);
    while (!queue.isEmpty()) {
        const QModelIndex parent = queue.dequeue();
        const int rows = rowCount(parent);
        for (int r = 0; r < rows; ++r) {
            const QModelIndex child = index(r, 0, parent);
            const TreeItem* node = getTreeItem(child);
            if (match(node)) {
                found.append(child);
                if (first)
                    return found;
            }
            if (node->childCount() > 0)
                queue.enqueue(child);
        }
    }
    return found;
}

QModelIndex QuorModel::modelIndexByUuid(const QString& uuid) const {
    // Nodes without a uuid would match an empty search value.
    if (uuid.isEmpty())
        return QModelIndex();
    const QModelIndexList found =
        breadthFirst([&uuid](const TreeItem* n) { return n->uuid() == uuid; }, true);
    return found.isEmpty() ? QModelIndex() : found.first();
}

QModelIndexList QuorModel::searchModelIndexes(const QString& text) const {
    // Every title contains the empty string, so without this check an empty search would list all
    // nodes below the head.
    if (text.isEmpty())
        return QModelIndexList();
    return breadthFirst([&text](const TreeItem* n) { return n->title().contains(text, Qt::CaseInsensitive); },
                        false);
}
