/*
 * Shows the navigation tree with a live entry widget laid over each row, and lets siblings be
 * reordered by dragging. The widgets are placed at every paint, so they follow scrolling,
 * expanding and moves without separate handling. A drag goes from mousePressEvent, which notes the
 * source, through startDrag and dragMoveEvent, which marks the target, to dropEvent, which moves
 * the record through the model. Calls by type search the tree from m_root, but those needing an
 * index also need a FunctionTreeModel set on the view.
 */
#include "pages/FunctionTreeWidget.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>

#include "app/CommonUtils.h"
#include "pages/FunctionTreeItem.h"
#include "pages/FunctionTreeModel.h"
#include "pages/IndexWidgetItem.h"
#include "pages/ItemMenuWidget.h"

FunctionTreeWidget::FunctionTreeWidget(FunctionTreeItem* root, QWidget* parent)
    : QTreeView(parent), m_root(root) {
    setObjectName(QStringLiteral("FunctionTreeWidget"));
    setFrameShape(QFrame::NoFrame);
    setHeaderHidden(true);
    // The rest of the look comes from the operate panel's sheet (the only parent): a copy here
    // would be parsed and kept once more.
    setStyleSheet(IndexWidgetItem::rowsStyleSheet());
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &FunctionTreeWidget::slotCreateMenu);
    setMouseTracking(true);
    // Clicks select nothing by themselves; setCurrentItem selects through the selection model
    // instead.
    setSelectionMode(QAbstractItemView::NoSelection);
    setMinimumSize(0, 0);
    setAutoScroll(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
}

FunctionTreeModel* FunctionTreeWidget::treeModel() const { return qobject_cast<FunctionTreeModel*>(model()); }

FunctionTreeItem* FunctionTreeWidget::recordAt(const QModelIndex& index) const {
    // The cast holds only for indexes made by FunctionTreeModel, which stores the record in them.
    return index.isValid() ? static_cast<FunctionTreeItem*>(index.internalPointer()) : nullptr;
}

// Searches depth first and returns the first match. The starting record itself is not tested, so
// the root is never the result.
FunctionTreeItem* FunctionTreeWidget::findItem(FunctionTreeItem* record, CheckType type) {
    if (!record)
        return nullptr;
    for (FunctionTreeItem* child : record->childItems()) {
        if (child->type() == type)
            return child;
        if (FunctionTreeItem* found = findItem(child, type))
            return found;
    }
    return nullptr;
}

int FunctionTreeWidget::rowOfType(CheckType type) const {
    FunctionTreeItem* item = findItem(m_root, type);
    // The row counts within the record's own parent, so it must be used together with
    // parentIndexOfType. -1 means the tree has no such record.
    return item && item->parent() ? item->row() : -1;
}

QModelIndex FunctionTreeWidget::indexOfType(CheckType type) const {
    FunctionTreeModel* m = treeModel();
    return m ? m->indexOf(findItem(m_root, type)) : QModelIndex();
}

QModelIndex FunctionTreeWidget::parentIndexOfType(CheckType type) const { return indexOfType(type).parent(); }

FunctionTreeItem* FunctionTreeWidget::currentItem() const { return recordAt(currentIndex()); }

void FunctionTreeWidget::setCurrentItem(const QModelIndex& index) {
    // Kept as a record, not an index, so that restoreAfterMove can find its new row. An invalid
    // index clears it and leaves the view's selection as it was.
    m_current = recordAt(index);
    if (!m_current)
        return;
    if (selectionModel()) {
        selectionModel()->clearSelection();
        selectionModel()->select(index, QItemSelectionModel::Select);
    }
    setCurrentIndex(index);
}

void FunctionTreeWidget::selectItem(CheckType type) {
    const QModelIndex index = indexOfType(type);
    setCurrentItem(index);
    // An unknown type gives an invalid index and no record, so no entry widget is touched.
    if (FunctionTreeItem* item = recordAt(index))
        item->itemWidget()->setItemStyle(int(type), 0);
}

void FunctionTreeWidget::selectTaskItem() {
    if (selectionModel())
        selectionModel()->clearSelection();
    setCurrentItem(indexOfType(CheckTask));
}

void FunctionTreeWidget::hideItem(CheckType type) {
    // Remembered even if no row exists yet; restoreAfterMove applies the list again after a move.
    if (!m_hiddenTypes.contains(type))
        m_hiddenTypes << type;
    const int row = rowOfType(type);
    if (row >= 0)
        setRowHidden(row, parentIndexOfType(type), true);
}

void FunctionTreeWidget::showItem(CheckType type) {
    // Only a type hidden through hideItem goes further, since removeAll returns 0 for any other.
    if (!m_hiddenTypes.removeAll(type))
        return;
    const int row = rowOfType(type);
    if (row >= 0)
        setRowHidden(row, parentIndexOfType(type), false);
}

int FunctionTreeWidget::itemCount() const { return m_root ? m_root->childItems().size() : 0; }

QList<CheckType> FunctionTreeWidget::order() const {
    QList<CheckType> out;
    if (m_root)
        for (FunctionTreeItem* c : m_root->childItems())
            out << c->type();
    return out;
}

void FunctionTreeWidget::attachItemWidgets(FunctionTreeWidget* view, FunctionTreeItem* root) {
    if (!view || !root)
        return;
    for (FunctionTreeItem* child : root->childItems()) {
        // The viewport becomes the parent so that the widget's geometry uses the same coordinates
        // as visualRect. Only the direct children of the given record are attached; deeper levels
        // need their own call.
        child->itemWidget()->setParent(view->viewport());
        child->itemWidget()->setSubordinateTreeView(view);
    }
}

void FunctionTreeWidget::expandItems(FunctionTreeItem* root) {
    if (!root)
        return;
    // Records without children are skipped, and a parent is expanded before the parents below it.
    for (FunctionTreeItem* child : root->childItems()) {
        if (child->childItems().isEmpty())
            continue;
        child->itemWidget()->expandItem();
        expandItems(child);
    }
}

bool FunctionTreeWidget::isItemExpanded(NavigationRecord* record) const {
    FunctionTreeModel* m = treeModel();
    // The record must be a FunctionTreeItem, as the cast does not check it.
    return m && isExpanded(m->indexOf(static_cast<FunctionTreeItem*>(record)));
}

void FunctionTreeWidget::expandItem(NavigationRecord* record) {
    if (FunctionTreeModel* m = treeModel())
        expand(m->indexOf(static_cast<FunctionTreeItem*>(record)));
}

void FunctionTreeWidget::collapseItem(NavigationRecord* record) {
    if (FunctionTreeModel* m = treeModel())
        collapse(m->indexOf(static_cast<FunctionTreeItem*>(record)));
}

void FunctionTreeWidget::showSubordinatesList(const QPoint& globalPos) {
    emit sigShowSubordinatesList(globalPos);
}

void FunctionTreeWidget::placeWidgets(FunctionTreeItem* record) {
    FunctionTreeModel* m = treeModel();
    for (FunctionTreeItem* child : record->childItems()) {
        const QRect r = m ? visualRect(m->indexOf(child)) : QRect();
        // A row that is hidden or lies under a collapsed parent has no valid rectangle, so its
        // widget is hidden as well. The recursion goes on below it, or the widgets of its children
        // would stay visible.
        if (!r.isValid()) {
            child->itemWidget()->hide();
        } else {
            child->itemWidget()->setGeometry(r);
            child->itemWidget()->show();
        }
        placeWidgets(child);
    }
}

void FunctionTreeWidget::paintEvent(QPaintEvent* event) {
    // Widgets are placed before the rows are painted, so both use the current layout.
    if (m_root)
        placeWidgets(m_root);
    QTreeView::paintEvent(event);
}

void FunctionTreeWidget::mousePressEvent(QMouseEvent* event) {
    // Other buttons do not reach the base class, so a right press changes neither the current row
    // nor the drag source.
    if (event->buttons() & Qt::LeftButton) {
        const QModelIndex index = indexAt(event->pos());
        FunctionTreeItem* item = recordAt(index);
        // Contacts and empty space give an invalid source, and startDrag then does nothing. A
        // persistent index keeps to its row if rows move in the meantime.
        m_dragSource =
            (item && item->type() != CheckContacts) ? QPersistentModelIndex(index) : QPersistentModelIndex();
        QTreeView::mousePressEvent(event);
    }
    event->accept();
}

void FunctionTreeWidget::setLine(const QModelIndex& index, bool visible) {
    if (FunctionTreeItem* item = recordAt(index))
        item->itemWidget()->setLineVisible(visible);
}

void FunctionTreeWidget::startDrag(Qt::DropActions) {
    if (!m_dragSource.isValid())
        return;
    FunctionTreeItem* item = recordAt(m_dragSource);
    auto* mime = new QMimeData;
    // The empty data only identifies the drag; the source travels in m_dragSource.
    mime->setData(QLatin1String(kDragFormat), QByteArray());
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    if (item) {
        QPixmap pixmap(item->itemWidget()->size());
        pixmap.fill(Qt::transparent);
        // The row has no display data, so the drag picture is taken from the entry widget, on a
        // transparent ground.
        item->itemWidget()->render(&pixmap, QPoint(), QRegion(),
                                   QWidget::DrawWindowBackground | QWidget::DrawChildren);
        drag->setPixmap(pixmap);
    }
    // Blocks until the drag ends, with dropEvent running inside it, so source and target are
    // cleared only afterwards.
    drag->exec(Qt::MoveAction);
    m_dragSource = QPersistentModelIndex();
    // The persistent index has followed the target if the drop moved its row, so the line is
    // removed from the right entry.
    if (m_dropTarget.isValid())
        setLine(m_dropTarget, false);
    m_dropTarget = QPersistentModelIndex();
}

void FunctionTreeWidget::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasFormat(QLatin1String(kDragFormat)))
        event->accept();
    else
        event->ignore();
}

void FunctionTreeWidget::dragMoveEvent(QDragMoveEvent* event) {
    const QModelIndex index = indexAt(event->pos());
    FunctionTreeItem* item = recordAt(index);
    // Contacts accepts no drop, just as it cannot be dragged.
    if (item && item->type() == CheckContacts) {
        event->ignore();
        return;
    }
    if (!event->mimeData()->hasFormat(QLatin1String(kDragFormat))) {
        event->ignore();
        return;
    }
    if (index.isValid() && m_dragSource.isValid() && index != QModelIndex(m_dragSource)) {
        // The lines change only when the pointer reaches another row, not at every move event.
        if (index != QModelIndex(m_dropTarget)) {
            setLine(index, true);
            if (m_dropTarget.isValid())
                setLine(m_dropTarget, false);
            m_dropTarget = index;
        }
    } else {
        // Over empty space, or over the source itself, the target is dropped, so releasing there
        // moves nothing.
        if (m_dropTarget.isValid())
            setLine(m_dropTarget, false);
        m_dropTarget = QPersistentModelIndex();
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

bool FunctionTreeWidget::placeBelow(FunctionTreeItem* item, FunctionTreeItem* target) {
    FunctionTreeModel* m = treeModel();
    // A record without a parent is a root and has no row to move.
    if (!m || !item || !target || item == target || !item->parent() || !target->parent())
        return false;
    const int sourceRow = item->row();
    const int targetRow = target->row();
    // Removing the source first shifts a target below it up by one row.
    const int insertRow = targetRow < sourceRow ? targetRow + 1 : targetRow;
    // The row arithmetic is meant for two records of one parent. Moving row 4 below row 1 inserts
    // at 2; moving row 1 below row 4 inserts at 4, right after the target, which has moved up to
    // 3.
    return m->moveChild(item->parent(), sourceRow, target->parent(), insertRow);
}

void FunctionTreeWidget::restoreAfterMove() {
    // Rows are looked up again by type, because the move may have changed their numbers.
    for (CheckType type : m_hiddenTypes) {
        const int row = rowOfType(type);
        if (row >= 0)
            setRowHidden(row, parentIndexOfType(type), true);
    }
    // The record is the same object after the move; only its index has to be made anew.
    if (m_current)
        if (FunctionTreeModel* m = treeModel())
            setCurrentItem(m->indexOf(m_current));
    // The repaint also runs placeWidgets, which carries the entry widgets to their new rows.
    viewport()->update();
}

void FunctionTreeWidget::dropEvent(QDropEvent* event) {
    // The drop is handled entirely here and never passed to the base class, so the model's own
    // drop handling is not used.
    if (!treeModel()) {
        event->ignore();
        return;
    }
    if (m_dropTarget.isValid() && m_dragSource.isValid()) {
        if (m_dropTarget == m_dragSource)
            return;
        FunctionTreeItem* source = recordAt(m_dragSource);
        FunctionTreeItem* target = recordAt(m_dropTarget);
        // A drag reorders siblings only; it cannot move a record to another parent.
        if (!source || !target || source->parent() != target->parent())
            return;
        if (placeBelow(source, target)) {
            restoreAfterMove();
            // Sent after the move, with the moved type first and then the type it now lies below.
            emit sigItemPositionChange(source->type(), target->type());
        }
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

// Makes the same move as a drop, for an order changed elsewhere. It emits no signal, so the two
// panels do not answer each other endlessly.
void FunctionTreeWidget::moveItem(CheckType oldPosition, CheckType newPosition) {
    FunctionTreeItem* source = findItem(m_root, oldPosition);
    FunctionTreeItem* target = findItem(m_root, newPosition);
    if (!source || !target || !source->parent() || !target->parent())
        return;
    if (placeBelow(source, target))
        restoreAfterMove();
}

void FunctionTreeWidget::slotCreateMenu(QPoint pos) {
    FunctionTreeItem* item = recordAt(indexAt(pos));
    ItemMenuWidget* menus = ItemMenuWidget::instance();
    // A click below the last row has no record and opens no menu.
    if (!item || !menus)
        return;
    if (QMenu* menu = menus->getMenu(item->type()))
        menu->exec(mapToGlobal(pos));
}

void FunctionTreeWidget::setUnreadFlagVisible(CheckType type, bool visible) {
    // A type that is not in this list is ignored, so a caller need not know which list holds it.
    if (FunctionTreeItem* item = findItem(m_root, type))
        item->itemWidget()->setUnreadFlagVisible(visible);
}

void FunctionTreeWidget::setContactsCountText(const QString& text) {
    if (FunctionTreeItem* item = findItem(m_root, CheckContacts))
        item->itemWidget()->setAppendText(text);
}

void FunctionTreeWidget::SetNotFinishNum(QString id, CheckType type, int num) {
    // The id and the number go to the entry widget unchanged; nothing is counted or kept here.
    if (FunctionTreeItem* item = findItem(m_root, type))
        item->itemWidget()->setViewedUserName(id, num);
}
