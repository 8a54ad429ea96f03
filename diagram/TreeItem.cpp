/*
 * Holds one node of the task tree: its task fields, its ordered children and links to the spear
 * and style that display it. A node owns its children and its style, but neither its parent nor
 * its spear. Edits to the child list go through the insert, move, take and remove methods, which
 * also lower a mark telling index() from where the cached row numbers must be counted again. Both
 * constructors that take a parent only store the pointer; the node joins the parent's list when
 * appendChild() or insertChildAtPosition() is called.
 */
#include "diagram/TreeItem.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <atomic>
#include <vector>

#include "diagram/QuorJson.h"
#include "diagram/QuorKeys.h"
#include "diagram/SpearItem.h"
#include "diagram/SpearStyle.h"
#include "diagram/SpearStyleDialog.h"
#include "diagram/SystemHelper.h"

namespace {
// Counts from 1, so the first two nodes made get 1 and 2. Being atomic, it gives no number twice
// even when nodes are made on several threads.
std::atomic<quint64> g_nextDragId{1};

// No conversion takes place: the number 5 gives a null string, not "5".
QString stringOf(const QJsonValue& v) { return v.isString() ? v.toString() : QString(); }
} // namespace

// The state behind a TreeItem. Methods reach into the Private of other nodes too, since moves and
// row counting must change parent and child together.
struct TreeItem::Private {
    QList<TreeItem*> children;
    TreeItem* parent = nullptr;
    QString title;
    QString uuid;
    QString showid;
    // The uuid of the parent task as text, kept apart from the parent pointer: appendChild() sets
    // only the pointer, while the insert and move methods set both.
    QString pid;
    QString detail;
    int type = 0;
    int status = -1;
    int progress = 0;
    int priority = -1;
    QString url;
    QString managerName;
    QString managerId;
    QString creatorName;
    QString creatorId;
    QStringList followers;
    // Milliseconds; the tooltip leaves out dates that are 0 or less.
    long long createDate = 0;
    long long planEndDate = 0;
    bool movable = true;
    bool editModified = false;
    // Not owned: the destructor leaves it alone.
    SpearItem* spear = nullptr;
    // Null while the node has no style of its own.
    std::unique_ptr<SpearStyle> style;
    // Fixed for the life of the node: initData() does not touch it, and a change of uuid leaves it
    // as it is.
    const quint64 dragId = g_nextDragId.fetch_add(1);

    // index() answers from a cached row: children before rowsValid carry their true position,
    // so the views' many parent() calls never scan a sibling list. Edits only lower the mark.
    mutable int row = 0;
    // Counts how many leading children have a correct row. With 6 children counted, an insert at 2
    // lowers it from 6 to 2; the next index() of a child behind that point renumbers from 2 and
    // sets it to 7.
    mutable int rowsValid = 0;
    void invalidateRowsFrom(int position) { rowsValid = qMin(rowsValid, qMax(0, position)); }
};

TreeItem::TreeItem() : d(std::make_unique<Private>()) { initData(); }

TreeItem::TreeItem(QString title, QString uuid, QString showid, QString pid, int type, TreeItem* parent)
    : d(std::make_unique<Private>()) {
    // Must come before the assignments, because it resets the parent and nearly every other field.
    initData();
    d->parent = parent;
    d->title = std::move(title);
    d->uuid = std::move(uuid);
    d->showid = std::move(showid);
    d->pid = std::move(pid);
    d->type = type;
}

// Reads the node's own fields only; no children are built from the object. Title, uuid and showid
// are taken even when their key is absent and are then null, so a missing uuid replaces the "-1"
// default. The other fields keep their defaults from initData() when the key is absent.
TreeItem::TreeItem(const QJsonObject& o, TreeItem* parent) : d(std::make_unique<Private>()) {
    using namespace QuorKeys;
    initData();
    d->parent = parent;
    setTitle(stringOf(o.value(QLatin1String(kTitle))));
    d->uuid = stringOf(o.value(QLatin1String(kUuid)));
    d->showid = stringOf(o.value(QLatin1String(kShowid)));
    auto present = [&o](const char* key) { return o.contains(QLatin1String(key)); };
    if (present(kPid))
        d->pid = stringOf(o.value(QLatin1String(kPid)));
    if (present(kDetail))
        d->detail = stringOf(o.value(QLatin1String(kDetail)));
    if (present(kPriority))
        d->priority = QuorJson::wholeInt(o.value(QLatin1String(kPriority)));
    if (present(kType))
        d->type = QuorJson::wholeInt(o.value(QLatin1String(kType)));
    if (present(kStatus))
        d->status = QuorJson::wholeInt(o.value(QLatin1String(kStatus)));
    if (present(kProgress))
        d->progress = QuorJson::wholeInt(o.value(QLatin1String(kProgress)));
    const QJsonValue style = o.value(QLatin1String(kSpearStyle));
    if (style.isObject())
        setSpearStyle(style.toObject());
    if (present(kUrl))
        d->url = stringOf(o.value(QLatin1String(kUrl)));
    if (present(kManagerName))
        d->managerName = stringOf(o.value(QLatin1String(kManagerName)));
    if (present(kManagerId))
        d->managerId = stringOf(o.value(QLatin1String(kManagerId)));
    if (present(kCreatorName))
        d->creatorName = stringOf(o.value(QLatin1String(kCreatorName)));
    if (present(kCreatorId))
        d->creatorId = stringOf(o.value(QLatin1String(kCreatorId)));
    const QJsonValue followers = o.value(QLatin1String(kFollowers));
    if (followers.isArray())
        setFollowers(followers.toArray());
    if (present(kCreateDate))
        d->createDate = QuorJson::truncatedInt64(o.value(QLatin1String(kCreateDate)));
    if (present(kPlanEndDate))
        d->planEndDate = QuorJson::truncatedInt64(o.value(QLatin1String(kPlanEndDate)));
    if (present(kIsMovable)) {
        const QJsonValue movable = o.value(QLatin1String(kIsMovable));
        // An absent key leaves the node movable, but a value that is present and not a boolean
        // makes it immovable.
        d->movable = movable.isBool() && movable.toBool();
    }
}

// Deletes the whole subtree. The parent's list is not touched, so a node must be taken out of it,
// as by takeAt(), before it is deleted on its own.
TreeItem::~TreeItem() {
    // Without recursion: a chain of a hundred thousand levels must not exhaust the stack.
    // Each node taken from the work list gives up its children before it is deleted, so every
    // destructor that runs below finds an empty list.
    std::vector<TreeItem*> pending(d->children.begin(), d->children.end());
    d->children.clear();
    while (!pending.empty()) {
        TreeItem* node = pending.back();
        pending.pop_back();
        pending.insert(pending.end(), node->d->children.begin(), node->d->children.end());
        node->d->children.clear();
        delete node;
    }
}

// The text fields become empty rather than null, a difference toolTipString() looks at. The title
// is not reset here.
void TreeItem::initData() {
    d->parent = nullptr;
    d->uuid = QStringLiteral("-1");
    d->showid = QLatin1String("");
    d->pid = QStringLiteral("-1");
    d->detail = QLatin1String("");
    d->type = 0;
    d->status = -1;
    d->progress = 0;
    d->priority = -1;
    d->url = QLatin1String("");
    d->managerName = QLatin1String("");
    d->managerId = QLatin1String("");
    d->creatorName = QLatin1String("");
    d->creatorId = QLatin1String("");
    d->followers.clear();
    d->createDate = 0;
    d->planEndDate = 0;
    d->movable = true;
    d->editModified = false;
    d->spear = nullptr;
    d->style.reset();
}

TreeItem* TreeItem::parent() const { return d->parent; }
void TreeItem::setParent(TreeItem* parent) { d->parent = parent; }
// Returns a copy of the list, so later edits to the node do not show in it.
QList<TreeItem*> TreeItem::children() const { return d->children; }
TreeItem* TreeItem::childAtIndex(int row) const {
    return row >= 0 && row < d->children.size() ? d->children.at(row) : nullptr;
}
int TreeItem::childCount() const { return d->children.size(); }
// Matches columns 0 to 4 of data() and setData().
int TreeItem::columnCount() const { return 5; }

// The row among the siblings, 0 for a node without a parent, or -1 when the parent does not list
// this node. Though const, it may write the cached rows of siblings.
int TreeItem::index() const {
    const TreeItem* p = d->parent;
    if (!p)
        return 0;
    const QList<TreeItem*>& list = p->d->children;
    const int cached = d->row;
    // The cached row counts only if it lies below the parent's mark and this node really stands
    // there; a node just appended still has row 0 or one from a former parent.
    if (cached < p->d->rowsValid && cached < list.size() && list.at(cached) == this)
        return cached;
    // Rows below the mark are right already, so counting resumes at the mark. Asking each child in
    // turn thus costs one pass over the list, not one per child.
    for (int i = p->d->rowsValid; i < list.size(); ++i)
        list.at(i)->d->row = i;
    p->d->rowsValid = list.size();
    return d->row < list.size() && list.at(d->row) == this ? d->row : -1;
}

// True for the direct children of the root, the node that has no parent.
bool TreeItem::isTopVaildItem() const { return d->parent && !d->parent->d->parent; }

// Judges by pid alone, not by the parent pointer.
bool TreeItem::isHaveParentTask() const {
    return !d->pid.isNull() && !d->pid.isEmpty() && d->pid != QLatin1String("-1");
}

// Any position outside the existing rows, -1 included, puts the child at the end. The child's pid
// stays as it was, unlike in insertChildAtPosition().
void TreeItem::appendChild(TreeItem* child, int position) {
    if (position >= 0 && position < d->children.size()) {
        d->children.insert(position, child);
        d->invalidateRowsFrom(position);
    } else {
        // The mark can stay: the rows in front are unchanged and the new child lies at or behind
        // it.
        d->children.append(child);
    }
    child->d->parent = this;
}

// Clamps the position: with 3 children, 9 becomes 3 and -1 becomes 0. Takes ownership of the child
// and points its pid at this node.
bool TreeItem::insertChildAtPosition(int position, TreeItem* child) {
    position = qBound(0, position, d->children.size());
    d->children.insert(position, child);
    d->invalidateRowsFrom(position);
    child->d->parent = this;
    child->d->pid = d->uuid;
    return true;
}

bool TreeItem::insertChildren(int position, int count, QString pid) {
    Q_UNUSED(pid) // the children always take this node's uuid
    if (position < 0 || position > d->children.size())
        return false;
    // Each new child goes in at the same position and pushes the earlier ones back. A count of 0
    // or less adds nothing and still succeeds.
    for (int i = 0; i < count; ++i) {
        auto* child =
            new TreeItem(QStringLiteral("子主题"), QLatin1String(""), QLatin1String(""), d->uuid, 0, this);
        insertChildAtPosition(position, child);
    }
    return true;
}

// Moves a run of children to another place in this node or to another node, without copying or
// deleting any. All checks come before the first change, so a refused move leaves both lists as
// they were.
bool TreeItem::moveChildren(int position, int count, TreeItem* destination, int destinationPosition) {
    if (!destination || position < 0 || destinationPosition < 0 || position + count > d->children.size() ||
        destinationPosition > destination->childCount())
        return false;
    if (count < 1)
        return true;
    // Refuse a move into one of the moved subtrees.
    for (const TreeItem* up = destination; up; up = up->d->parent)
        if (up->d->parent == this) {
            // This ancestor of the destination, or the destination itself, is a child of this
            // node. If its row lies in the moved range, the move would hang the subtree below
            // itself and cut it off from the tree.
            const int at = up->index();
            if (at >= position && at < position + count)
                return false;
        }
    if (destination == this) {
        // The block would land where it already stands: in front of its own first child or right
        // behind its last.
        if (destinationPosition == position || destinationPosition == position + count)
            return true;
        if (destinationPosition > position && destinationPosition < position + count)
            return false;
    }
    const QList<TreeItem*> moved = d->children.mid(position, count);
    // Where the moved block lands, counted after it has left: the child that stood at the
    // destination position keeps standing just behind it.
    int target = destinationPosition;
    // For children A B C D E, moving 2 from position 1 to 4 gives target 4 - 2 = 2: removal leaves
    // A D E, and the result is A D B C E.
    if (destination == this && destinationPosition > position)
        target -= count;
    for (int i = 0; i < count; ++i)
        d->children.removeAt(position);
    d->invalidateRowsFrom(position);
    for (int i = 0; i < count; ++i) {
        TreeItem* child = moved.at(i);
        destination->d->children.insert(target + i, child);
        child->d->parent = destination;
        child->d->pid = destination->d->uuid;
    }
    // Within one node both calls lower the same mark, and the smaller row wins, whichever way the
    // block moved.
    destination->d->invalidateRowsFrom(target);
    return true;
}

// Hands the child to the caller, who then owns it. The row must exist, as QList::takeAt requires,
// and the child's parent pointer still names this node until it is placed elsewhere.
TreeItem* TreeItem::takeAt(int row) {
    TreeItem* child = d->children.takeAt(row);
    d->invalidateRowsFrom(row);
    return child;
}

// Deletes the children with their whole subtrees; use takeAt() to keep one.
bool TreeItem::removeChildren(int position, int count) {
    if (position < 0 || position + count > d->children.size())
        return false;
    for (int i = 0; i < count; ++i)
        delete d->children.takeAt(position);
    d->invalidateRowsFrom(position);
    return true;
}

QString TreeItem::title() const { return d->title; }
// Also passes the text to the spear, if one is attached, so the diagram follows the title.
void TreeItem::setTitle(const QString& title) {
    d->title = title;
    if (d->spear)
        d->spear->setText(title);
}
QString TreeItem::uuid() const { return d->uuid; }
// The children's pid are copies made when they were inserted and do not follow a change here.
void TreeItem::setUuid(const QString& uuid) { d->uuid = uuid; }
QString TreeItem::showid() const { return d->showid; }
void TreeItem::setShowid(const QString& showid) { d->showid = showid; }
QString TreeItem::pid() const { return d->pid; }
void TreeItem::setPid(const QString& pid) { d->pid = pid; }
QString TreeItem::detail() const { return d->detail; }
void TreeItem::setDetail(const QString& detail) { d->detail = detail; }
int TreeItem::type() const { return d->type; }
void TreeItem::setType(int type) { d->type = type; }
int TreeItem::status() const { return d->status; }
void TreeItem::setStatus(int status) { d->status = status; }
int TreeItem::progress() const { return d->progress; }
void TreeItem::setProgress(int progress) { d->progress = progress; }
int TreeItem::priority() const { return d->priority; }
void TreeItem::setPriority(int priority) { d->priority = priority; }
QString TreeItem::url() const { return d->url; }
void TreeItem::setUrl(const QString& url) { d->url = url; }
QString TreeItem::managerName() const { return d->managerName; }
void TreeItem::setManagerName(const QString& name) { d->managerName = name; }
QString TreeItem::managerId() const { return d->managerId; }
void TreeItem::setManagerId(const QString& id) { d->managerId = id; }
QString TreeItem::creatorName() const { return d->creatorName; }
void TreeItem::setCreatorName(const QString& name) { d->creatorName = name; }
QString TreeItem::creatorId() const { return d->creatorId; }
void TreeItem::setCreatorId(const QString& id) { d->creatorId = id; }
QStringList TreeItem::followers() const { return d->followers; }
void TreeItem::setFollowers(const QStringList& followers) { d->followers = followers; }

// Appends to the present list, whereas the QStringList overload replaces it. Entries that are not
// strings are converted, so the number 5 becomes "5".
void TreeItem::setFollowers(const QJsonArray& followers) {
    for (const QJsonValue& v : followers) {
        if (v.isString())
            d->followers.append(v.toString());
        else
            d->followers.append(v.toVariant().toString());
    }
}

void TreeItem::addFollower(const QString& id) { d->followers.append(id); }
long long TreeItem::createDate() const { return d->createDate; }
void TreeItem::setCreateDate(long long msecs) { d->createDate = msecs; }
long long TreeItem::planEndDate() const { return d->planEndDate; }
void TreeItem::setPlanEndDate(long long msecs) { d->planEndDate = msecs; }
bool TreeItem::spearItemIsMovable() const { return d->movable; }
void TreeItem::setSpearItemIsMovable(bool movable) { d->movable = movable; }
bool TreeItem::isEditModified() const { return d->editModified; }
void TreeItem::setEditModified(bool modified) { d->editModified = modified; }

SpearItem* TreeItem::spear() const { return d->spear; }

// A null spear only drops the link; the former spear is not told.
void TreeItem::setSpear(SpearItem* spear, const QModelIndex& index) {
    d->spear = spear;
    if (spear) {
        spear->setModelIndex(index);
        spear->updateMovableFlag();
    }
}

SpearStyle* TreeItem::spearStyle() const { return d->style.get(); }

// Replaces the style or, for an empty object, removes it. Either way the former SpearStyle is
// destroyed, so a pointer got earlier from spearStyle() must not be used afterwards.
void TreeItem::setSpearStyle(const QJsonObject& style) {
    d->style.reset();
    if (style.isEmpty())
        return;
    d->style = std::make_unique<SpearStyle>();
    d->style->read(style);
}

void TreeItem::setSpearStyle() {
    // A node with its own style hands that very style to the dialog, and the dialog's answer is
    // not looked at.
    if (d->style) {
        SpearStyleDialog dialog(*d->style, true, nullptr);
        dialog.exec();
        return;
    }
    // Without one, the dialog starts from a copy of the global style, made by writing it to JSON
    // and reading it back. The node gets a style of its own only if the dialog is accepted.
    QJsonObject global;
    SpearStyle::global()->write(global);
    SpearStyle copy;
    copy.read(global);
    SpearStyleDialog dialog(copy, true, nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QJsonObject edited;
    copy.write(edited);
    setSpearStyle(edited);
}

void TreeItem::delSpearStyle() { d->style.reset(); }

QVariant TreeItem::data(int column) const {
    switch (column) {
    case 0:
        return d->title;
    case 1:
        return d->uuid;
    case 2:
        return d->showid;
    case 3:
        return d->pid;
    case 4:
        return d->type;
    default:
        return QVariant();
    }
}

bool TreeItem::setData(int column, const QVariant& value) {
    switch (column) {
    case 0:
        // Goes through setTitle() so that an attached spear shows the new text; the other columns
        // are only stored.
        setTitle(value.toString());
        return true;
    case 1:
        d->uuid = value.toString();
        return true;
    case 2:
        d->showid = value.toString();
        return true;
    case 3:
        d->pid = value.toString();
        return true;
    case 4: {
        bool ok = false;
        d->type = value.toInt(&ok);
        return ok;
    }
    default:
        return false;
    }
}

// Tests showid and title for null, the names for emptiness. Showid "12" with title "Plan" gives
// "12 Plan", while an empty showid that is not null still adds its space. Manager and dates follow
// on lines of their own when they are set.
QString TreeItem::toolTipString() const {
    QString tip;
    if (!d->showid.isNull())
        tip += d->showid + QLatin1Char(' ');
    if (!d->title.isNull())
        tip += d->title;
    if (!d->managerName.isEmpty())
        tip += QStringLiteral("\n 负责人:") + d->managerName;
    if (d->createDate > 0)
        tip += QStringLiteral("\n 创建时间:") + SystemHelper::stringFromDateTimeMsecs(d->createDate);
    if (d->planEndDate > 0)
        tip += QStringLiteral("\n 截止时间:") + SystemHelper::stringFromDateTimeMsecs(d->planEndDate);
    return tip;
}

quint64 TreeItem::dragId() const { return d->dragId; }
