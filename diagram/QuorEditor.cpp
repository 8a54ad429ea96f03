/*
 * Shows one diagram of a tree model as spear items and turns user actions into model edits.
 * setRootIndex empties the scene and has loadQuor build the head and its first level; deeper
 * levels get spears on demand, and node and spear then refer to each other. Layout runs in a fixed
 * order: refreshQuor sets directions and badges, updateSpearSize passes sizes up from the leaves,
 * updateSpearPostion places children by those sizes. Edits go through m_undoStack or run directly
 * as a command, followed by a redraw. Nodes must drop their spear pointers before the spears are
 * deleted.
 */
#include "diagram/QuorEditor.h"

#include <QCursor>
#include <QDebug>
#include <QGraphicsItem>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QQueue>
#include <QSet>
#include <QTimer>
#include <QUrl>
#include <QtMath>

#include "diagram/DiagramLog.h"
#include "diagram/DragDropModel.h"
#include "diagram/EditDelete.h"
#include "diagram/EditModify.h"
#include "diagram/EditMove.h"
#include "diagram/EditPaste.h"
#include "diagram/EditSupport.h"
#include "diagram/ExpandItem.h"
#include "diagram/GraphicsView.h"
#include "diagram/InsertBack.h"
#include "diagram/InsertChild.h"
#include "diagram/InsertFree.h"
#include "diagram/InsertFront.h"
#include "diagram/InsertParent.h"
#include "diagram/LinkItem.h"
#include "diagram/LinkOpener.h"
#include "diagram/ModifyDelLink.h"
#include "diagram/ModifyLinkTo.h"
#include "diagram/ModifyName.h"
#include "diagram/QuorInfo.h"
#include "diagram/QuorKeys.h"
#include "diagram/QuorScene.h"
#include "diagram/SpearItem.h"
#include "diagram/TextItem.h"
#include "diagram/TreeItem.h"
#include "diagram/URLDialog.h"
#include "diagram/UndoStack.h"

namespace {
// In milliseconds, as QTimer takes it: 30000 means one autosave every half minute.
constexpr int kAutosaveInterval = 30000;

// Gives a spear the link badge its node asks for: kept when it shows the same link.
void syncLinkBadge(SpearItem* spear, const TreeItem* node) {
    // A missing node counts as one without a link, so its spear loses any badge it has.
    const QString url = node ? node->url() : QString();
    if (url.isEmpty()) {
        if (spear->linkItem())
            spear->setLinkItem(nullptr);
        return;
    }
    // refreshQuor comes through here at every layout, so a new item is made only when the badge is
    // absent or shows another address.
    auto* badge = dynamic_cast<LinkItem*>(spear->linkItem());
    if (!badge || badge->url() != url)
        spear->setLinkItem(new LinkItem(url));
}

// An expand badge for a spear: the one it has, showing its state again, or a new one.
void syncExpandBadge(SpearItem* spear) {
    if (auto* badge = dynamic_cast<ExpandItem*>(spear->expandBuddy()))
        badge->updateSvgIcon();
    else
        spear->setExpandBuddy(new ExpandItem(spear));
}
} // namespace

// The item itself does not count, only the nodes above it: with the set {A}, a child or grandchild
// of A gives true and A gives false. onDropTo therefore compares target and source separately.
bool hasAncestorIn(const QSet<TreeItem*>& set, TreeItem* item) {
    if (!item || set.isEmpty())
        return false;
    for (TreeItem* up = item->parent(); up; up = up->parent())
        if (set.contains(up))
            return true;
    return false;
}

// The same upward walk over graphics items. Leaving out the item itself matters to
// excludeChildSubject, whose set holds the very items it tests: counting them would remove them
// all.
bool hasAncestorItemIn(const QSet<QGraphicsItem*>& set, QGraphicsItem* item) {
    if (!item || set.isEmpty())
        return false;
    for (QGraphicsItem* up = item->parentItem(); up; up = up->parentItem())
        if (set.contains(up))
            return true;
    return false;
}

QuorEditor::QuorEditor(QWidget* parent) : QFrame(parent) {
    qRegisterMetaType<CHANGE_PARENT_TYPE>("CHANGE_PARENT_TYPE");
    // onDropTo is connected with a queued connection, and Qt can store arguments for later
    // delivery only if it knows their type by name.
    qRegisterMetaType<const QMimeData*>("const QMimeData*");
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_undoStack = new UndoStack(this);

    m_view = new GraphicsView(this);
    connect(m_view, &GraphicsView::rightClicked, this, &QuorEditor::onRightClicked);
    connect(m_view, &GraphicsView::moveSpear, this, &QuorEditor::moveItems);
    // Queued: the drop is handled once the view's drop event has returned.
    connect(m_view, &GraphicsView::dropTo, this, &QuorEditor::onDropTo, Qt::QueuedConnection);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    m_scene = new QuorScene;
    // Every layout moves every spear: keeping a spatial index up to date would cost more
    // than the lookups it saves.
    m_scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    m_scene->setEditor(this);
    connect(m_scene, &QGraphicsScene::selectionChanged, this, &QuorEditor::sceneSelectionChanged);
    m_view->setScene(m_scene);

    // Needs m_view, whose transform it writes, so it comes after the view is made.
    setupMatrix();
    startSaveTmpFileTimer();
}

QuorEditor::~QuorEditor() {
    // The nodes outlive the editor: they must not keep pointers to its spears.
    clearDiagram();
    // The view lets go of the scene before it is deleted. The scene was made without a parent, so
    // it has to be deleted here.
    m_view->setScene(nullptr);
    delete m_scene;
}

GraphicsView* QuorEditor::view() const { return m_view; }
QuorScene* QuorEditor::scene() const { return m_scene; }
QAbstractItemModel* QuorEditor::model() const { return m_model; }
UndoStack* QuorEditor::undoStack() const { return m_undoStack; }
QModelIndex QuorEditor::rootIndex() const { return m_rootIndex; }
SpearItem* QuorEditor::headSpear() const { return m_headSpear; }

// Falls back to the task type when there is no model or it is not a QuorModel. createPopMenu and
// onRightClicked test m_model as well, because this value alone does not tell the cases apart.
QUOR_MODEL_TYPE QuorEditor::modelType() const {
    const QuorModel* model = quorModel();
    return model ? model->modelType() : QUOR_MODEL_TASK;
}

bool QuorEditor::hasClipBoardData() const { return !m_clipBoard.isEmpty(); }
QJsonObject QuorEditor::clipBoard() const { return m_clipBoard; }
bool QuorEditor::canUndo() const { return m_undoStack->canUndo(); }
bool QuorEditor::canRedo() const { return m_undoStack->canRedo(); }
int QuorEditor::zoomValue() const { return m_zoomValue; }
int QuorEditor::rotateValue() const { return m_rotateValue; }
QTimer* QuorEditor::autosaveTimer() const { return m_autosaveTimer; }
void QuorEditor::insertItem(const QModelIndex&, QAbstractItemModel*, const QModelIndex&) {}
bool QuorEditor::pasteItemFromClipBoard() { return false; }

// A runner set here takes the place of the real menu, which otherwise blocks in exec until the
// user chooses. The two setters below do the same for the print dialog and the link question.
void QuorEditor::setMenuRunner(MenuRunner runner) { m_menuRunner = std::move(runner); }
void QuorEditor::setPrintDialogRunner(PrintDialogRunner runner) { m_printDialogRunner = std::move(runner); }
void QuorEditor::setLinkAsker(LinkAsker asker) { m_linkAsker = std::move(asker); }

// Null without a model and also with a model of another class, so this one test covers both before
// nodes are used.
QuorModel* QuorEditor::quorModel() const { return qobject_cast<QuorModel*>(m_model); }

// Null for an invalid index too, since such an index has no model and cannot match m_model.
// Callers can pass the parent of a top row without checking it first.
TreeItem* QuorEditor::nodeOf(const QModelIndex& index) const {
    const QuorModel* model = quorModel();
    return model && index.model() == m_model ? model->getTreeItem(index) : nullptr;
}

// An index of another model, a proxy for instance, would lead commands working on m_model astray.
// This does not ask for a QuorModel, so operations that need one test quorModel() as well.
bool QuorEditor::indexUsable(const QModelIndex& index) const {
    return m_model && index.isValid() && index.model() == m_model;
}

// Needs m_model set. The spear comes back without parent or scene and its node does not know it
// yet: the caller must call setSpear and then give it a parent item or add it to the scene.
SpearItem* QuorEditor::newSpear(const QModelIndex& index, int direction, double size) const {
    return new SpearItem(m_model->data(index, Qt::DisplayRole).toString(), direction, size);
}

// ---- model and root ----

void QuorEditor::setModel(QAbstractItemModel* model) {
    // Setting the same model again keeps the diagram and avoids connecting its signals a second
    // time.
    if (m_model == model)
        return;
    if (m_model) {
        // Must run while m_model still names the old model, because clearDiagram skips the nodes
        // when it is null.
        clearDiagram();
        disconnect(m_model, nullptr, this, nullptr);
    }
    m_model = model;
    if (!model)
        return;
    connect(model, &QAbstractItemModel::dataChanged, this, &QuorEditor::modelDataChanged);
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &QuorEditor::modelRowsAboutToBeRemoved);
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &QuorEditor::modelAboutToBeReset);
    // By the time the model announces its end its nodes are gone: only the spears remain.
    connect(model, &QObject::destroyed, this, [this] {
        m_model = nullptr;
        m_headSpear = nullptr;
        m_scene->clear();
    });
}

// Node pointers are reset first, since m_scene->clear deletes the spears they refer to. A node
// that already points at another spear keeps that pointer. With m_model null only the scene is
// emptied. m_rootIndex stays untouched, which lets updateQuor(true) build the same diagram again.
void QuorEditor::clearDiagram() {
    if (m_model) {
        for (QGraphicsItem* item : m_scene->items())
            if (auto* spear = dynamic_cast<SpearItem*>(item))
                if (TreeItem* node = spear->treeItem())
                    if (node->spear() == spear)
                        node->setSpear(nullptr, QModelIndex());
    }
    m_headSpear = nullptr;
    m_scene->clear();
}

// Runs while the rows still exist, so their nodes can be looked up. With the root at row 2 of the
// parent, removing rows 1 to 3 covers it and clears everything; removing rows 3 to 5 does not.
void QuorEditor::modelRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last) {
    // The shown node, or one above it, goes: nothing of the diagram may stay.
    for (QModelIndex up = m_rootIndex; up.isValid(); up = up.parent())
        if (up.parent() == parent && up.row() >= first && up.row() <= last) {
            clearDiagram();
            return;
        }
    // The shown node survives here, so just the removed branches lose their spears. Nodes never
    // opened have none and are passed over.
    for (int row = first; row <= last; ++row) {
        TreeItem* node = nodeOf(m_model->index(row, 0, parent));
        SpearItem* spear = node ? node->spear() : nullptr;
        if (spear && spear->scene() == m_scene && spear != m_headSpear) {
            // Deleting a graphics item deletes its child items too, so the nodes are detached
            // first, while the spears of the branch still exist.
            QuorEdit::detachSpears(node);
            delete spear;
        }
    }
}

void QuorEditor::modelAboutToBeReset() { clearDiagram(); }

void QuorEditor::setRootIndex(const QModelIndex& index) {
    // Copied first: the argument may be the root index itself.
    const QModelIndex target = index;
    // The old diagram goes even if the new index proves unusable, which then leaves an empty
    // scene.
    clearDiagram();
    if (!indexUsable(target))
        return;
    m_rootIndex = target;
    // Edits find their nodes again by uuid: a node without one, or sharing one with a node found
    // first, would have another node edited in its place.
    if (const QuorModel* model = quorModel()) {
        // The climb goes to the top row because the whole tree has to have distinct ids, not just
        // the branch about to be shown.
        QModelIndex head = target;
        while (head.parent().isValid())
            head = head.parent();
        QSet<QString> seen;
        // Ids of earlier top rows are collected first, so in a clash they count as taken. With the
        // head at row 2, rows 0 and 1 are read here.
        for (int row = 0; row < head.row(); ++row)
            QuorEdit::collectUuids(model->getTreeItem(model->index(row, 0)), seen);
        TreeItem* top = model->getTreeItem(head);
        if (top && top->uuid().isEmpty() && modelType() == QUOR_MODEL_TASK) {
            // The user's own node stands for no task: a made-up id for it would reach the
            // server as a parent when a task is moved under it.
            seen.insert(QString());
            for (TreeItem* child : top->children())
                QuorEdit::makeUuidsDistinct(child, seen);
        } else {
            QuorEdit::makeUuidsDistinct(top, seen);
        }
    }
    // The order matters: loadQuor makes the spears, collapsing them also lays them out through
    // updateQuor, and only then is there a position to centre on.
    loadQuor(target);
    expandorContractAll(false);
    centerView(target);
    ensureVisible(target);
}

// The list entry is chosen by the row of the topmost ancestor: a root two levels below top row 1
// gives entry 1. No root, no QuorModel or a row outside the list gives null, so callers must test
// the result.
QuorInfo* QuorEditor::currentQuorInfo() const {
    const QuorModel* model = quorModel();
    if (!model || !m_rootIndex.isValid())
        return nullptr;
    QModelIndex top = m_rootIndex;
    while (top.parent().isValid())
        top = top.parent();
    return model->quorList().value(top.row(), nullptr);
}

// With reset, all spears are made anew and branches end up collapsed; setRootIndex comes back here
// with reset false to do the layout. Without it, existing spears are kept and laid out again,
// which preserves what the user has opened.
void QuorEditor::updateQuor(bool reset) {
    if (reset) {
        setRootIndex(m_rootIndex);
    } else {
        refreshQuor();
        updateSpearSize();
        updateSpearPostion();
    }
    // Done before refreshHeadTitle, so that the title is read after the count has been brought up
    // to date.
    if (QuorInfo* info = currentQuorInfo())
        info->updateNoParentNodeCount();
    // Laid out again with the head's new title: its width is part of the backbone.
    if (refreshHeadTitle()) {
        refreshQuor();
        updateSpearSize();
        updateSpearPostion();
    }
}

// Returns true only if the text really changed, which spares updateQuor a second layout in the
// usual case.
bool QuorEditor::refreshHeadTitle() {
    // The head's title carries the diagram's counts, which a move, a drop or a deletion has
    // just changed.
    const QuorModel* model = quorModel();
    if (!m_headSpear || !model || !m_headSpear->treeItem())
        return false;
    const QModelIndex head = model->indexOfItem(m_headSpear->treeItem(), 0);
    if (!head.isValid())
        return false;
    const QString title = model->data(head, Qt::DisplayRole).toString();
    if (title == m_headSpear->text())
        return false;
    m_headSpear->setText(title);
    return true;
}

// ---- building spears ----

int QuorEditor::childDirection(const SpearItem* parent, int parentDepth, int row) {
    // Directions alternate by level. Under the head (depth 1), rows 0, 1, 2 get 1, -1, 1; their
    // children (parent depth 2) get 0; the next level (parent depth 3) takes the direction of its
    // grandparent, so a branch keeps the side its bone started on.
    if (parentDepth % 2 == 0)
        return 0;
    if (parentDepth == 1)
        return row % 2 == 0 ? 1 : -1;
    const auto* grandparent = parent ? dynamic_cast<const SpearItem*>(parent->parentItem()) : nullptr;
    return grandparent ? grandparent->direction() : 0;
}

// Builds two levels only, the head and its direct children. A child with rows of its own gets an
// expand badge as the sign that more can be opened; its spears come later from generateSpear or
// generateAllSubSpear.
void QuorEditor::loadQuor(const QModelIndex& index) {
    TreeItem* node = nodeOf(index);
    if (!node)
        return;
    m_headSpear = newSpear(index, 0, 20);
    // expandorContractAll does not touch the head, so it is opened here.
    m_headSpear->setExpand(true);
    m_headSpear->setZValue(-100);
    node->setSpear(m_headSpear, index);
    if (!node->url().isEmpty())
        m_headSpear->setLinkItem(new LinkItem(node->url()));
    for (int row = 0; row < m_model->rowCount(index); ++row) {
        const QModelIndex childIndex = m_model->index(row, 0, index);
        TreeItem* child = nodeOf(childIndex);
        if (!child)
            continue;
        SpearItem* spear = newSpear(childIndex, childDirection(m_headSpear, 1, row), 20);
        child->setSpear(spear, childIndex);
        if (!child->url().isEmpty())
            spear->setLinkItem(new LinkItem(child->url()));
        spear->setParentItem(m_headSpear);
        if (m_model->hasChildren(childIndex))
            spear->setExpandBuddy(new ExpandItem(spear));
    }
    // Child items enter the scene together with their parent, so the branches need no addItem of
    // their own.
    m_scene->addItem(m_headSpear);
}

// Adds the missing spears one level below index and does nothing if the node there has no spear
// itself. Children that already have one are skipped, so repeated calls make no duplicates.
void QuorEditor::generateSpear(QAbstractItemModel* model, const QModelIndex& index) {
    if (!model || model != m_model || !index.isValid())
        return;
    TreeItem* node = nodeOf(index);
    SpearItem* parentSpear = node ? node->spear() : nullptr;
    if (!parentSpear)
        return;
    for (int row = 0; row < model->rowCount(index); ++row) {
        const QModelIndex childIndex = model->index(row, 0, index);
        TreeItem* child = nodeOf(childIndex);
        if (!child || child->spear())
            continue;
        // Direction 0 is provisional and the link badge is left out: refreshQuor sets both at the
        // next layout, so callers must follow up with updateQuor.
        SpearItem* spear = newSpear(childIndex, 0, parentSpear->spearSize());
        child->setSpear(spear, childIndex);
        spear->setParentItem(parentSpear);
        if (model->hasChildren(childIndex))
            spear->setExpandBuddy(new ExpandItem(spear));
    }
    // Layout counts rows by the order of childSpears, so the order among siblings matters once new
    // spears have joined older ones.
    QuorEdit::restackChildSpears(node);
}

// Works down level by level, so a parent has its spear before its children need one as parent
// item. Existing spears are kept and gaps are filled at any depth.
void QuorEditor::generateAllSubSpear(QAbstractItemModel* model, const QModelIndex& index) {
    if (!model || model != m_model || !index.isValid())
        return;
    TreeItem* start = nodeOf(index);
    if (!start || !start->spear())
        return;
    QQueue<QModelIndex> queue;
    queue.enqueue(index);
    while (!queue.isEmpty()) {
        const QModelIndex parentIndex = queue.dequeue();
        TreeItem* parentNode = nodeOf(parentIndex);
        SpearItem* parentSpear = parentNode ? parentNode->spear() : nullptr;
        if (!parentSpear)
            continue;
        bool built = false;
        for (int row = 0; row < model->rowCount(parentIndex); ++row) {
            const QModelIndex childIndex = model->index(row, 0, parentIndex);
            TreeItem* child = nodeOf(childIndex);
            if (!child)
                continue;
            if (!child->spear()) {
                SpearItem* spear = newSpear(childIndex, 0, parentSpear->spearSize());
                child->setSpear(spear, childIndex);
                spear->setParentItem(parentSpear);
                if (model->hasChildren(childIndex))
                    spear->setExpandBuddy(new ExpandItem(spear));
                built = true;
            }
            // Queued even if the child already had a spear, because spears may still be missing
            // further down.
            if (model->hasChildren(childIndex))
                queue.enqueue(childIndex);
        }
        if (built)
            QuorEdit::restackChildSpears(parentNode);
    }
}

// Builds spears for a whole branch below parentSpear, down to its leaves and with each parent
// collapsed. It does not look for existing spears, so the branch must have none; onDropTo tests
// the top node for that before calling.
void QuorEditor::generateSpear(const QModelIndex& index, int depth, int row, SpearItem* parentSpear) {
    TreeItem* node = nodeOf(index);
    if (!node || !parentSpear)
        return;
    SpearItem* own = newSpear(index, childDirection(parentSpear, depth, row), 20);
    node->setSpear(own, index);
    if (!node->url().isEmpty())
        own->setLinkItem(new LinkItem(node->url()));
    own->setParentItem(parentSpear);
    if (m_model->hasChildren(index)) {
        own->setExpand(false);
        own->setExpandBuddy(new ExpandItem(own));
    }
    // The spear travels with its index so that children get their parent item directly, and the
    // depth so that childDirection can tell the level.
    struct Pending {
        QModelIndex index;
        SpearItem* spear;
        int depth;
    };
    QQueue<Pending> queue;
    queue.enqueue({index, own, depth + 1});
    while (!queue.isEmpty()) {
        const Pending p = queue.dequeue();
        for (int r = 0; r < m_model->rowCount(p.index); ++r) {
            const QModelIndex childIndex = m_model->index(r, 0, p.index);
            TreeItem* child = nodeOf(childIndex);
            if (!child)
                continue;
            SpearItem* spear = newSpear(childIndex, childDirection(p.spear, p.depth, r), 20);
            child->setSpear(spear, childIndex);
            if (!child->url().isEmpty())
                spear->setLinkItem(new LinkItem(child->url()));
            spear->setParentItem(p.spear);
            if (m_model->hasChildren(childIndex)) {
                spear->setExpand(false);
                spear->setExpandBuddy(new ExpandItem(spear));
                queue.enqueue({childIndex, spear, p.depth + 1});
            }
        }
    }
}

// ---- layout ----

void QuorEditor::refreshQuor() {
    // First layout pass. The walk goes level by level because childDirection reads the
    // grandparent's direction, which must already have been set in this same pass.
    if (!m_headSpear || !m_headSpear->treeItem())
        return;
    m_headSpear->initData(0);
    syncLinkBadge(m_headSpear, m_headSpear->treeItem());
    QQueue<std::pair<SpearItem*, int>> queue;
    // The head counts as depth 1, the value for which childDirection alternates the sides.
    queue.enqueue({m_headSpear, 1});
    while (!queue.isEmpty()) {
        const auto [spear, depth] = queue.dequeue();
        const QList<SpearItem*> children = spear->childSpears();
        for (int row = 0; row < children.size(); ++row) {
            SpearItem* child = children.at(row);
            child->initData(childDirection(spear, depth, row));
            const TreeItem* node = child->treeItem();
            syncLinkBadge(child, node);
            if (child->childCount() > 0) {
                queue.enqueue({child, depth + 1});
                syncExpandBadge(child);
            }
            // Decided by the node, not by the spears: a branch whose child spears have not been
            // built yet keeps its badge, while a node that lost its last child loses it.
            if (!node || node->childCount() < 1)
                child->setExpandBuddy(nullptr);
        }
    }
}

// Second layout pass. Sizes travel from the leaves to the head, so each parent hands on a size
// that already includes its own open children.
void QuorEditor::updateSpearSize() {
    if (!m_headSpear)
        return;
    // Post-order without recursion: a spear is finished after all its children.
    struct Frame {
        SpearItem* spear;
        QList<SpearItem*> children;
        int next;
    };
    QVector<Frame> stack;
    stack.push_back({m_headSpear, m_headSpear->childSpears(), 0});
    while (!stack.isEmpty()) {
        Frame& top = stack.last();
        if (top.next < top.children.size()) {
            // The child is read and the counter advanced before the push, which may move the
            // stack's storage and leave top dangling. The loop then fetches the last frame afresh.
            SpearItem* child = top.children.at(top.next++);
            stack.push_back({child, child->childSpears(), 0});
            continue;
        }
        // Copied out before removeLast destroys the frame that top refers to.
        SpearItem* done = top.spear;
        stack.removeLast();
        auto* parent = dynamic_cast<SpearItem*>(done->parentItem());
        // A collapsed parent takes nothing from its children, so a closed branch claims no room
        // for what it hides.
        if (parent && parent->isExpand())
            parent->sumChildSize(QSizeF(done->spearWidth(), done->spearHeight()));
    }
}

// Third layout pass. Offsets are sums of the widths and heights settled by updateSpearSize, so
// running it earlier would place spears by stale sizes.
void QuorEditor::updateSpearPostion() {
    if (!m_headSpear)
        return;
    m_headSpear->updatePosition(QPointF(0, 0));
    QQueue<SpearItem*> queue;
    queue.enqueue(m_headSpear);
    while (!queue.isEmpty()) {
        SpearItem* spear = queue.dequeue();
        const QList<SpearItem*> children = spear->childSpears();
        if (spear->direction() != 0) {
            // Children of a slanted spear follow one another by height: heights 20, 40 and 20 give
            // offsets 30, 50 and 90. The offset is set before updatePosition is called, so the
            // call finds the new value.
            double running = 30.0;
            for (SpearItem* child : children) {
                child->setOffset(running);
                running += child->spearHeight();
                child->updatePosition(QPointF(0, 0));
            }
        } else {
            // The head's bones alternate below (track 0) and above (track 1), staggered by 30.
            QVector<double> tracks = spear->isHeader() ? QVector<double>{30.0, 60.0} : QVector<double>{30.0};
            // Each track adds up on its own. Three bones of width 100, 80 and 50 under the head:
            // the first sits at 30 and the second at 60, and the third follows the first at 30 +
            // 100 = 130.
            for (int row = 0; row < children.size(); ++row) {
                SpearItem* child = children.at(row);
                double& track = tracks[row % tracks.size()];
                // A very narrow child still advances the track by 30, so neighbours cannot end up
                // at the same offset.
                const double step = qMax(30.0, child->spearWidth());
                if (spear->isHeader() || child->direction() == 1)
                    child->setOffset(track);
                else if (child->direction() == -1)
                    child->setOffset(track + spear->textWidth() + 10.0);
                track += step;
                child->updatePosition(QPointF(0, 0));
            }
        }
        for (SpearItem* child : children)
            if (!child->childItems().isEmpty())
                queue.enqueue(child);
    }
}

// ---- selection ----

SpearItem* QuorEditor::firstSelectedSpear() const {
    const QList<QGraphicsItem*> selected = m_scene->selectedItems();
    if (selected.isEmpty())
        return nullptr;
    // Qt gives selectedItems no particular order, so with several items selected any of them may
    // be the one used. A selected text stands for the spear that holds it.
    QGraphicsItem* first = selected.first();
    if (dynamic_cast<TextItem*>(first))
        return dynamic_cast<SpearItem*>(first->parentItem());
    return dynamic_cast<SpearItem*>(first);
}

QModelIndex QuorEditor::firstSelectedSpearIndex() const { return spearIndex(firstSelectedSpear()); }
QModelIndex QuorEditor::spearIndex(SpearItem* spear) const {
    return spear ? spear->modelIndex() : QModelIndex();
}
bool QuorEditor::hasSelection() const { return !m_scene->selectedItems().isEmpty(); }

void QuorEditor::selectAll() {
    // Hidden, disabled or unselectable items ignore this call, so no filter is needed.
    for (QGraphicsItem* item : m_scene->items())
        item->setSelected(true);
}

void QuorEditor::sceneSelectionChanged() { emit copyAvailable(!m_scene->selectedItems().isEmpty()); }

// ---- clipboard, moves and drops ----

void QuorEditor::excludeCenterSubject(QList<QGraphicsItem*>& items) {
    // Items without a parent are top-level ones such as the head, which can therefore not be
    // copied, moved or deleted through a selection. Null entries go too, before anyone
    // dereferences them.
    items.erase(std::remove_if(items.begin(), items.end(),
                               [](QGraphicsItem* item) { return !item || !item->parentItem(); }),
                items.end());
}

void QuorEditor::excludeChildSubject(QList<QGraphicsItem*>& items) {
    // A separate copy to test against: remove_if shifts the list while it runs, and an ancestor
    // might already have been overwritten.
    const QSet<QGraphicsItem*> set(items.begin(), items.end());
    items.erase(std::remove_if(items.begin(), items.end(),
                               [&set](QGraphicsItem* item) { return hasAncestorItemIn(set, item); }),
                items.end());
}

void QuorEditor::saveObjects(QJsonObject& object, QList<QGraphicsItem*> items) const {
    // Reset first, so that nothing usable in the list leaves an empty object, which callers take
    // as nothing to do.
    object = QJsonObject();
    // The head must go before the descendants are filtered. With the head and its bones all
    // selected, the bones remain; the other way round they would be dropped as descendants of the
    // head, then the head itself, leaving nothing.
    excludeCenterSubject(items);
    excludeChildSubject(items);
    QList<TreeItem*> nodes;
    for (QGraphicsItem* item : items)
        if (auto* spear = dynamic_cast<SpearItem*>(item))
            if (TreeItem* node = spear->treeItem())
                nodes << node;
    if (nodes.isEmpty())
        return;
    // A single node is written straight into the object. Several are wrapped: three selected
    // branches give an object holding just a children array of three entries.
    if (nodes.size() == 1) {
        QuorModel::write(object, nodes.first(), true);
        return;
    }
    QJsonArray array;
    for (TreeItem* node : nodes) {
        QJsonObject nodeObject;
        QuorModel::write(nodeObject, node, true);
        array.append(nodeObject);
    }
    object.insert(QLatin1String(QuorKeys::kChildren), array);
}

void QuorEditor::selectedObjects(QJsonObject& object) const { saveObjects(object, m_scene->selectedItems()); }

// Copying with nothing suitable selected empties the clipboard, and the signal then reports false.
void QuorEditor::copyItemToClipBoard() {
    selectedObjects(m_clipBoard);
    emit clipBoardAvailable(!m_clipBoard.isEmpty());
}

void QuorEditor::copy() { copyItemToClipBoard(); }

// The clipboard object doubles as the list of nodes to delete, so exactly what was copied is
// removed.
void QuorEditor::cut() {
    copyItemToClipBoard();
    deleteItems(m_clipBoard);
}

// Uses a local object rather than m_clipBoard, so deleting leaves earlier copied content
// available.
void QuorEditor::del() {
    QJsonObject nodes;
    selectedObjects(nodes);
    deleteItems(nodes);
}

void QuorEditor::pasteItem(const QModelIndex& index) {
    if (!indexUsable(index) || m_clipBoard.isEmpty() || !quorModel())
        return;
    m_undoStack->push(new EditPaste(quorModel(), index, m_clipBoard));
    // A full rebuild, so branches that were open before the paste are collapsed afterwards.
    updateQuor(true);
    setModified(true);
}

void QuorEditor::paste() { pasteItem(firstSelectedSpearIndex()); }

TreeItem* QuorEditor::treeItemFromMimeData(const QMimeData* data) const {
    if (!data || !data->hasFormat(QLatin1String(QuorKeys::kMimeIndexList)))
        return nullptr;
    // Only this model's own drag data names nodes; anything else is refused by indexList.
    const auto* model = qobject_cast<const DragDropModel*>(m_model);
    if (!model)
        return nullptr;
    // With several indexes in the drag data, the last one is the node that counts.
    const QModelIndexList indexes = model->indexList(data);
    return indexes.isEmpty() ? nullptr : model->getTreeItem(indexes.last());
}

// Each refusal after the scene test ends in a fresh layout, since the user may have dragged the
// items away from their places. One spear that is not movable stops the move for the whole
// selection.
void QuorEditor::moveItems(QPoint, QList<QGraphicsItem*> items, QModelIndex index, int row) {
    if (!m_scene)
        return;
    for (QGraphicsItem* item : items)
        if (auto* spear = dynamic_cast<SpearItem*>(item))
            if (!spear->isMovable()) {
                updateQuor(false);
                return;
            }
    if (!indexUsable(index) || !quorModel()) {
        updateQuor(false);
        return;
    }
    QJsonObject object;
    saveObjects(object, items);
    if (object.isEmpty()) {
        updateQuor(false);
        return;
    }
    // The push reports whether the move changed anything. If not, the diagram is laid out again
    // but not marked as modified.
    const bool changed = m_undoStack->push(new EditMove(quorModel(), index, row, object));
    updateQuor(false);
    if (!changed)
        return;
    setModified(true);
    if (modelType() != QUOR_MODEL_TASK)
        return;
    QList<QGraphicsItem*> moved = items;
    excludeChildSubject(moved);
    QStringList uuids;
    for (QGraphicsItem* item : moved)
        if (auto* spear = dynamic_cast<SpearItem*>(item))
            if (TreeItem* node = spear->treeItem())
                uuids << node->uuid();
    const TreeItem* parent = nodeOf(index);
    emit changeTaskParent(uuids, parent ? parent->uuid() : QString(), CHANGE_PARENT_MOVE);
}

void QuorEditor::onDropTo(const QMimeData* data, QModelIndex index, int row) {
    if (!data || !data->hasFormat(QLatin1String(QuorKeys::kMimeIndexList)) || !m_model)
        return;
    // Null also for data from another model, so foreign drags end here.
    TreeItem* source = treeItemFromMimeData(data);
    if (!source)
        return;
    QJsonObject object;
    QuorModel::write(object, source, true);
    if (!indexUsable(index) || object.isEmpty())
        return;
    TreeItem* target = nodeOf(index);
    // Not into its own subtree: the model refuses that move, and spears built for it would
    // stand where the node is not.
    if (!target || target == source || hasAncestorIn(QSet<TreeItem*>{source}, target))
        return;
    // A node from a branch not opened, or not shown at all, has no spear yet. One is built under
    // the target, provided the target itself is in the diagram.
    if (!source->spear() && target->spear()) {
        const int depth = target->spear()->depth() + 1;
        const QModelIndex sourceIndex = quorModel()->indexOfItem(source, 0);
        generateSpear(sourceIndex, depth, row, target->spear());
    }
    // A drop is not kept for undo.
    EditMove move(quorModel(), index, row, object);
    move.redo();
    setModified(true);
    updateQuor(false);
    // Only task models announce a new parent; in other models the edit itself is all there is to
    // do.
    if (modelType() != QUOR_MODEL_TASK)
        return;
    emit changeTaskParent(QStringList{source->uuid()}, target->uuid(), CHANGE_PARENT_DROP);
}

// ---- view control, menu, printing, autosave ----

void QuorEditor::zoomQuor(int value) {
    // Stores the value and applies it at once, but emits no signal, so a control connected to
    // zoomValueChanged can call this without being called back.
    m_zoomValue = value;
    setupMatrix();
}

void QuorEditor::rotateQuor(int value) {
    m_rotateValue = value;
    setupMatrix();
}

void QuorEditor::rotateReset() {
    m_rotateValue = 0;
    setupMatrix();
}

// Neither this nor setRotateValue touches the view or emits a signal; the value takes effect at
// the next setupMatrix.
void QuorEditor::setZoomValue(int value) { m_zoomValue = value; }
void QuorEditor::setRotateValue(int value) { m_rotateValue = value; }

// Changes the value and announces it. The view's transform is not set here but in setupMatrix, for
// example when a listener passes the value to zoomQuor.
void QuorEditor::zoomIn(int level) {
    m_zoomValue += level;
    emit zoomValueChanged(m_zoomValue);
}

void QuorEditor::zoomIn() { zoomIn(1); }

void QuorEditor::zoomOut(int level) {
    m_zoomValue -= level;
    emit zoomValueChanged(m_zoomValue);
}

void QuorEditor::zoomOut() { zoomOut(1); }

void QuorEditor::fullSize() {
    // 250 is the value at which setupMatrix gives a scale of exactly 1. The rotation is kept.
    m_zoomValue = 250;
    emit zoomValueChanged(250);
    setupMatrix();
    m_view->ensureVisible(QRectF(0, 0, 0, 0), 50, 50);
}

void QuorEditor::setupMatrix() {
    // Every 50 steps double or halve the scale: 250 gives 1, 300 gives 2 and 200 gives 0.5. The
    // exponent keeps the scale above zero for negative values too.
    const double scale = std::pow(2.0, (m_zoomValue - 250) / 50.0);
    QTransform transform;
    // The scale is the same in both directions, so scaling before or after rotating gives the same
    // picture.
    transform.scale(scale, scale);
    transform.rotate(m_rotateValue);
    m_view->setTransform(transform);
}

// Fits a rectangle into the viewport and brings the stored zoom value in line with the scale
// found.
void QuorEditor::equalRatio(const QRectF& rect) {
    // Written as negated comparisons so that NaN is refused along with zero and negative sizes,
    // before the divisions below.
    if (!(rect.width() > 0) || !(rect.height() > 0))
        return;
    // Leaves 50 pixels free on each side, matching the margins given to ensureVisible. A viewport
    // of 100 pixels or less has no room left and changes nothing.
    const double width = m_view->viewport()->width() - 100;
    const double height = m_view->viewport()->height() - 100;
    if (width <= 0 || height <= 0)
        return;
    // The smaller ratio wins, so both sides fit. With a viewport of 900 by 700 and a rectangle of
    // 400 by 100, the ratios are 2 and 6: scale 2 is used, and the zoom value becomes 50 * 1 + 250
    // = 300.
    const double scale = qMin(width / rect.width(), height / rect.height());
    m_zoomValue = static_cast<int>(50 * std::log2(scale) + 250);
    emit zoomValueChanged(m_zoomValue);
    m_rotateValue = 0;
    emit rotateValueChanged(0);
    // Set after the signals, with the exact scale: the zoom value was cut to a whole number, and a
    // listener applying it would leave a slightly different size. A scale of 1.5, for example, is
    // stored as 279.
    m_view->setTransform(QTransform::fromScale(scale, scale));
    m_view->ensureVisible(rect, 50, 50);
}

void QuorEditor::showEntire() {
    if (m_headSpear)
        equalRatio(m_headSpear->childrenBoundingRect());
}

void QuorEditor::showSelected() {
    QRectF area;
    for (QGraphicsItem* item : m_scene->selectedItems()) {
        const QRectF rect = item->boundingRect();
        if (!(area.width() > 0) || !(area.height() > 0))
            area = rect;
        else
            area = area.united(rect);
    }
    equalRatio(area);
}

void QuorEditor::centerView(const QModelIndex& index) {
    const TreeItem* node = nodeOf(index);
    if (node && node->spear())
        m_view->centerOn(node->spear());
}

void QuorEditor::ensureVisible(const QModelIndex& index) {
    const TreeItem* node = nodeOf(index);
    if (node && node->spear())
        m_view->ensureVisible(node->spear(), 50, 50);
}

// Brings a node into view whatever its state: missing spears are built, closed ancestors opened,
// and the node is selected and centred. Returns false if the node is not below anything shown.
bool QuorEditor::showNode(const QModelIndex& index) {
    const TreeItem* node = nodeOf(index);
    if (!node)
        return false;
    // A branch gets its spears when first opened: make them down to the node.
    QList<QModelIndex> unbuilt;
    // Collects upwards until a node with a spear is met, topmost first. If A has a spear and B and
    // C below it have none, asking for C gives the list B, C.
    for (QModelIndex i = index; i.isValid() && nodeOf(i) && !nodeOf(i)->spear(); i = i.parent())
        unbuilt.prepend(i);
    // Building goes from the top down because generateSpear needs the parent's spear: the pass for
    // B fills the level below A, and the pass for C the level below B. Siblings get theirs too.
    for (const QModelIndex& i : qAsConst(unbuilt))
        generateSpear(m_model, i.parent());
    SpearItem* spear = node->spear();
    if (!spear)
        return false; // not in the diagram shown
    // New spears need a layout even if no ancestor was closed.
    bool opened = !unbuilt.isEmpty();
    for (auto* up = dynamic_cast<SpearItem*>(spear->parentItem()); up;
         up = dynamic_cast<SpearItem*>(up->parentItem()))
        if (!up->isExpand()) {
            up->setExpand(true);
            opened = true;
        }
    // Laid out before centring, since opening branches shifts positions throughout the diagram.
    if (opened)
        updateQuor(false);
    m_scene->clearSelection();
    spear->setSelected(true);
    centerView(index);
    return true;
}

void QuorEditor::createPopMenu(QMenu& menu, SpearItem* spear) {
    // The number stored in each action is what onRightClicked switches on, so a new entry needs a
    // matching case there. The label can change freely.
    auto add = [&menu](const QString& text, int data) { menu.addAction(text)->setData(data); };
    if (m_model && modelType() != QUOR_MODEL_TASK) {
        add(tr("编辑节点"), 1004);
        add(tr("新建子节点"), 1005);
        if (spear && !spear->isHeader())
            add(tr("删除节点"), 1006);
        return;
    }
    add(tr("新建子任务"), 1001);
    add(tr("查看详情"), 1002);
    add(tr("用阔文图详细查看"), 1003);
}

void QuorEditor::onRightClicked(void* data) {
    // The cast is unchecked: the signal must carry a pointer that was a SpearItem* when it became
    // void*. A pointer to a base class may hold a different address.
    auto* spear = static_cast<SpearItem*>(data);
    TreeItem* node = spear ? spear->treeItem() : nullptr;
    if (!node)
        return;
    // In a task diagram the node at the top stands for no task, so it gets no menu.
    if ((!m_model || modelType() == QUOR_MODEL_TASK) && node->isTopVaildItem())
        return;
    QMenu menu;
    createPopMenu(menu, spear);
    // Null when the menu is closed without a choice.
    QAction* chosen = m_menuRunner ? m_menuRunner(menu, QCursor::pos()) : menu.exec(QCursor::pos());
    if (!chosen)
        return;
    const QModelIndex index = spear->modelIndex();
    // 1001 to 1003 belong to the task menu, 1004 to 1006 to the other one. Apart from the
    // deletion, the editor just emits a signal and leaves the work to its listeners.
    switch (chosen->data().toInt()) {
    case 1001:
        qCDebug(lcDiagram) << "emit createNewSubTask signal : " << node->uuid();
        emit createNewSubTask(node->title(), node->uuid(), node->showid());
        break;
    case 1002:
        qCDebug(lcDiagram) << "emit oneTaskClicked signal : " << node->uuid();
        emit oneTaskClicked(node->title(), node->uuid());
        break;
    case 1003:
        emit changeQuorWithModelIndex(index);
        break;
    case 1004:
        emit editTaskDetail(index);
        break;
    case 1005:
        emit insertChildTask(index);
        break;
    case 1006:
        deleteItem(index);
        break;
    default:
        break;
    }
}

// Relies on the selection, not on the mouse position: the spear reported is the selected one.
void QuorEditor::doubleClicked(QMouseEvent* event) {
    if (event && event->button() == Qt::LeftButton)
        if (SpearItem* spear = firstSelectedSpear())
            emit editTaskDetail(spearIndex(spear));
}

void QuorEditor::print() {
    QPrinter printer(QPrinter::ScreenResolution);
    bool accepted = false;
    if (m_printDialogRunner) {
        accepted = m_printDialogRunner(printer, this);
    } else {
        QPrintDialog dialog(&printer, this);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (!accepted)
        return;
    QPainter painter(&printer);
    // The empty rectangles stand for the whole page and the whole viewport, so the print shows
    // what the view shows at its present zoom and rotation, scaled without distortion.
    m_view->render(&painter, QRectF(), QRect(), Qt::KeepAspectRatio);
}

void QuorEditor::startSaveTmpFileTimer() {
    m_autosaveTimer = new QTimer(this);
    m_autosaveTimer->setInterval(kAutosaveInterval);
    connect(m_autosaveTimer, &QTimer::timeout, this, &QuorEditor::saveTmpFile);
    m_autosaveTimer->start();
}

void QuorEditor::saveTmpFile() {
    // The timer runs from construction on, also while no diagram is shown; those ticks do nothing.
    if (QuorInfo* info = currentQuorInfo())
        info->saveTmpFile();
}

// ---- editing operations ----

void QuorEditor::insertSubject() {
    // Without a selection the index is invalid and indexUsable refuses it. The three operations
    // below take their target the same way and differ in the command they push.
    const QModelIndex target = firstSelectedSpearIndex();
    if (!indexUsable(target))
        return;
    m_undoStack->push(new InsertFront(m_model, target));
    updateQuor(false);
    setModified(true);
}

void QuorEditor::appendSubject() {
    const QModelIndex target = firstSelectedSpearIndex();
    if (!indexUsable(target))
        return;
    m_undoStack->push(new InsertBack(m_model, target));
    updateQuor(false);
    setModified(true);
}

void QuorEditor::insertChildSubject() {
    const QModelIndex target = firstSelectedSpearIndex();
    if (!indexUsable(target))
        return;
    m_undoStack->push(new InsertChild(m_model, target));
    updateQuor(false);
    setModified(true);
}

void QuorEditor::insertParentSubject() {
    const QModelIndex target = firstSelectedSpearIndex();
    if (!indexUsable(target))
        return;
    m_undoStack->push(new InsertParent(m_model, target));
    updateQuor(false);
    setModified(true);
}

void QuorEditor::insertChildSubject(const QModelIndex& index, TreeItem* item) {
    if (!item || !indexUsable(index))
        return;
    auto* command = new InsertChild(m_model, index);
    // The item must be handed over before the push: the redraw right after it expects the
    // insertion to have been carried out.
    command->setTreeItem(item);
    m_undoStack->push(command);
    updateQuor(false);
    setModified(true);
}

void QuorEditor::editSubject(const QModelIndex& index, TreeItem* item) {
    if (!item || !quorModel() || !indexUsable(index))
        return;
    // The command lives on the stack and is run directly, so this edit does not enter the undo
    // history. insertFreeSubject works the same way.
    EditModify command(quorModel(), index, item);
    command.redo();
    updateQuor(false);
    setModified(true);
}

void QuorEditor::insertFreeSubject() {
    if (!m_model)
        return;
    InsertFree command(m_model);
    command.redo();
    updateQuor(false);
    setModified(true);
}

void QuorEditor::renameItem(const QModelIndex& index, const QString& text) {
    if (!indexUsable(index))
        return;
    // The model's data change redraws.
    if (m_undoStack->push(new ModifyName(m_model, index, text)))
        setModified(true);
}

void QuorEditor::modifyLink() {
    const QModelIndex target = firstSelectedSpearIndex();
    if (!indexUsable(target))
        return;
    const QUrl url =
        m_linkAsker ? m_linkAsker(currItemUrl(), this) : URLDialog::linkToUrlDialog(currItemUrl(), this);
    // An empty QUrl is not valid, so an empty answer leaves the link as it was. Removing a link
    // goes through modifyDelLink.
    if (!url.isValid())
        return;
    if (m_undoStack->push(new ModifyLinkTo(m_model, target, url.toString())))
        setModified(true);
}

void QuorEditor::modifyDelLink() {
    const QModelIndex target = firstSelectedSpearIndex();
    if (!indexUsable(target))
        return;
    if (m_undoStack->push(new ModifyDelLink(m_model, target)))
        setModified(true);
}

void QuorEditor::deleteItem(const QModelIndex& index) {
    if (!indexUsable(index) || !quorModel())
        return;
    if (!m_undoStack->push(new EditDelete(quorModel(), index)))
        return;
    // Spears of removed rows go in modelRowsAboutToBeRemoved, so laying out the remaining ones is
    // enough and open branches stay open.
    updateQuor(false);
    setModified(true);
}

void QuorEditor::deleteSubject(const QModelIndex& index) { deleteItem(index); }

// Takes nodes in the form saveObjects writes, one node or a wrapped list. An empty object, as from
// an empty selection, is ignored.
void QuorEditor::deleteItems(const QJsonObject& nodes) {
    if (nodes.isEmpty() || !quorModel())
        return;
    if (!m_undoStack->push(new EditDelete(quorModel(), nodes)))
        return;
    updateQuor(false);
    setModified(true);
}

void QuorEditor::undo() {
    m_undoStack->undo();
    // An undone step may bring back nodes without spears, so the diagram is rebuilt from its root;
    // branches are collapsed afterwards. redo does the same.
    updateQuor(true);
}

void QuorEditor::redo() {
    m_undoStack->redo();
    updateQuor(true);
}

// An empty string means either no selection or no link, and modifyOpenLink treats both alike.
QString QuorEditor::currItemUrl() const {
    const SpearItem* spear = firstSelectedSpear();
    const TreeItem* node = spear ? spear->treeItem() : nullptr;
    return node ? node->url() : QString();
}

void QuorEditor::modifyOpenLink() {
    const QString url = currItemUrl();
    if (!url.isEmpty())
        LinkOpener::open(url);
}

void QuorEditor::setSpearStyle() {
    SpearItem* spear = firstSelectedSpear();
    TreeItem* node = spear ? spear->treeItem() : nullptr;
    if (!node)
        return;
    node->setSpearStyle();
    updateQuor(false);
}

void QuorEditor::delSpearStyle() {
    SpearItem* spear = firstSelectedSpear();
    TreeItem* node = spear ? spear->treeItem() : nullptr;
    if (!node)
        return;
    node->delSpearStyle();
    updateQuor(false);
}

void QuorEditor::modifyExpand() {
    SpearItem* spear = firstSelectedSpear();
    if (!spear)
        return;
    spear->setExpand(true);
    // Emitted before the redraw, so child spears added by a directly connected slot are included
    // in the layout below.
    emit onExpand(spear->modelIndex());
    updateQuor(false);
}

void QuorEditor::modifyContract() {
    SpearItem* spear = firstSelectedSpear();
    if (!spear)
        return;
    spear->setExpand(false);
    emit onCollaps(spear->modelIndex());
    updateQuor(false);
}

void QuorEditor::expandorContractAll(bool expand) {
    // The head is passed over and always stays open, so collapsing everything still shows the
    // first level.
    if (m_headSpear) {
        QQueue<SpearItem*> queue;
        queue.enqueue(m_headSpear);
        while (!queue.isEmpty()) {
            SpearItem* spear = queue.dequeue();
            // Reaches existing spears only; branches not built yet are left as they are.
            for (SpearItem* child : spear->childSpears()) {
                child->setExpand(expand);
                if (!child->childItems().isEmpty())
                    queue.enqueue(child);
            }
        }
    }
    updateQuor(false);
}

void QuorEditor::modifyExpandAll() {
    // Opens what has been built so far and then signals the listeners. expandAll, in contrast,
    // builds the missing spears first and emits nothing.
    expandorContractAll(true);
    emit onExpandAll();
}

void QuorEditor::modifyContractAll() {
    expandorContractAll(false);
    emit onCollapsAll();
}

void QuorEditor::contractAll() { expandorContractAll(false); }

void QuorEditor::expandAll() {
    if (!m_headSpear)
        return;
    // Has to come before the expanding, which does not create spears.
    generateAllSubSpear(m_model, m_headSpear->modelIndex());
    expandorContractAll(true);
}

void QuorEditor::modelDataChanged(const QModelIndex& topLeft, const QModelIndex&) {
    // Spears take their text from the first column. A change that starts in a later column marks
    // the diagram as modified without a new layout.
    if (topLeft.column() == 0)
        updateQuor(false);
    setModified(true);
}

// The flag lives in the QuorInfo of the shown diagram, not in the editor, so it follows the
// diagram when the root changes. With no diagram shown the answer is false.
bool QuorEditor::isModified() const {
    const QuorInfo* info = currentQuorInfo();
    return info && info->modified();
}

// Does nothing when no diagram is shown, so callers need not check first.
void QuorEditor::setModified(bool modified) {
    if (QuorInfo* info = currentQuorInfo())
        info->setModified(modified);
}
