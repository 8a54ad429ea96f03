/*
 * Turns mouse, wheel, context-menu and drag-and-drop events into signals and editor calls. An
 * internal move starts with a press that snapshots the selection, continues with moves that mark
 * the spear under the cursor, and ends with a release that emits moveSpear. Drag-and-drop takes a
 * parallel path through drag enter, drag move and drop, ending in dropTo. Both paths share
 * m_target and m_dropRow, so the target must be set before the row is computed and copied before
 * unmark clears it.
 */
#include "diagram/GraphicsView.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QDragEnterEvent>
#include <QGraphicsItem>
#include <QMimeData>
#include <QScrollBar>
#include <QWheelEvent>

#include "diagram/DiagramLog.h"
#include "diagram/QuorEditor.h"
#include "diagram/SpearItem.h"
#include "diagram/TextItem.h"
#include "diagram/TreeItem.h"

GraphicsView::GraphicsView(QuorEditor* editor)
    : QGraphicsView(static_cast<QWidget*>(nullptr)), m_editor(editor) {
    setAcceptDrops(true);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // This mode brings its own hand cursors, which is why several handlers put the arrow back on
    // the viewport after calling the base class.
    setDragMode(QGraphicsView::ScrollHandDrag);
    setOptimizationFlag(QGraphicsView::DontSavePainterState);
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
}

GraphicsView::~GraphicsView() = default;

SpearItem* GraphicsView::markedTarget() const { return m_target; }
int GraphicsView::dropRow() const { return m_dropRow; }

// Returns the items near a view position, topmost first, and an empty list without a scene. The
// corners of the QRect are inclusive: x = 100 covers pixels 95 to 104, a square of 10 pixels.
QList<QGraphicsItem*> GraphicsView::probe(const QPoint& pos) const {
    if (!scene())
        return {};
    const QPolygonF square =
        mapToScene(QRect(QPoint(pos.x() - 5, pos.y() - 5), QPoint(pos.x() + 4, pos.y() + 4)));
    return scene()->items(square, Qt::IntersectsItemShape, Qt::DescendingOrder, viewportTransform());
}

// Needs a non-null spear. At most one spear is shown as linked, so a different earlier target is
// unmarked first; the same spear may be marked again to show a new row.
void GraphicsView::mark(SpearItem* spear, int row) {
    if (m_target && m_target != spear)
        unmark();
    m_target = spear;
    spear->setLinked(true, row);
    spear->update();
}

// Harmless when nothing is marked, so callers need not check. It leaves m_dropRow as it was.
void GraphicsView::unmark() {
    if (!m_target)
        return;
    m_target->setLinked(false, 0);
    m_target->update();
    m_target = nullptr;
}

int GraphicsView::insertRow(const QPoint& pos, SpearItem* dragged) const {
    return insertRow(pos, dragged, m_target);
}

// Walks the target's children in order and returns the row of the first one that lies at or beyond
// the cursor, or the child count when none does. Multiplying by d lets one comparison serve both
// vertical directions. With d = 1 and children at y 100, 200 and 300, a cursor at 150 gives row 1;
// with d = -1 and children at -100 and -200, a cursor at -150 also gives row 1.
int GraphicsView::insertRow(const QPoint& pos, SpearItem* dragged, SpearItem* target) const {
    if (!target)
        return 0;
    const QList<SpearItem*> children = target->childSpears();
    const int k = children.indexOf(dragged);
    const int d = target->direction();
    const QPointF s = mapToScene(pos);
    for (int i = 0; i < children.size(); ++i) {
        // indexOf gives -1 for a spear that is not among these children; without the k >= 0 test,
        // k + 1 would be 0 and the first child would be skipped.
        if (k >= 0 && i == k + 1)
            continue;
        const QPointF a = children.at(i)->mapToScene(children.at(i)->line().p1());
        if (d == 0) {
            // Children of a horizontal spear run from right to left.
            if (s.x() >= a.x())
                return i;
        } else if (a.y() * d >= s.y() * d) {
            return i;
        }
    }
    return children.size();
}

void GraphicsView::mousePressEvent(QMouseEvent* event) {
    qCDebug(lcDiagram) << "GraphicsView::mousePressEvent" << event;
    // The base class runs first so that the scene has updated its selection before the snapshot
    // below is taken.
    QGraphicsView::mousePressEvent(event);
    viewport()->setCursor(Qt::ArrowCursor);
    if (event->button() != Qt::LeftButton || !scene())
        return;
    const QList<QGraphicsItem*> selected = scene()->selectedItems();
    m_selected = QSet<QGraphicsItem*>(selected.begin(), selected.end());
    unmark();
    m_dropRow = 0;
    m_dragging = true;
    m_pressed = nullptr;
    // Of the selected spears under the cursor, the topmost counts as the one being dragged.
    for (QGraphicsItem* item : probe(event->pos()))
        if (m_selected.contains(item))
            if (auto* spear = dynamic_cast<SpearItem*>(item)) {
                m_pressed = spear;
                break;
            }
    m_moving.clear();
    for (QGraphicsItem* item : selected)
        if (auto* spear = dynamic_cast<SpearItem*>(item))
            if (!hasAncestorItemIn(m_selected, spear)) {
                m_moving << spear;
                spear->setMoving(true);
                spear->setOpacity(0.2);
                spear->update();
            }
}

void GraphicsView::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging && !m_selected.isEmpty()) {
        const QList<QGraphicsItem*> items = probe(event->pos());
        SpearItem* found = nullptr;
        // Searches from the bottom of the stack upwards, unlike dragMoveEvent, and passes over
        // selected items so that a dragged spear is not its own target.
        for (int i = items.size() - 1; i >= 0 && !found; --i)
            if (!m_selected.contains(items.at(i)))
                found = dynamic_cast<SpearItem*>(items.at(i));
        if (found) {
            if (found != m_target)
                unmark();
            // Must come before insertRow, whose two-argument form reads m_target.
            m_target = found;
            m_dropRow = insertRow(event->pos(), m_pressed);
            mark(found, m_dropRow);
        } else {
            unmark();
        }
    }
    QGraphicsView::mouseMoveEvent(event);
}

void GraphicsView::mouseReleaseEvent(QMouseEvent* event) {
    qCDebug(lcDiagram) << "GraphicsView::mouseReleaseEvent" << event;
    if (event->button() == Qt::LeftButton && m_dragging) {
        // The dimming from the press is undone whether or not there is a target.
        for (SpearItem* spear : qAsConst(m_moving)) {
            spear->setMoving(false);
            spear->setOpacity(1.0);
            spear->update();
        }
        m_moving.clear();
        if (!m_selected.isEmpty()) {
            // Stays invalid when the spears are released over no target or over part of the
            // selection; moveSpear is emitted even then, so its receiver has to handle an invalid
            // index.
            QModelIndex index;
            if (m_target) {
                SpearItem* target = m_target;
                unmark();
                // A spear cannot go into its own subtree.
                if (!hasAncestorItemIn(m_selected, target) && !m_selected.contains(target))
                    index = m_editor ? m_editor->spearIndex(target) : QModelIndex();
            }
            const QList<QGraphicsItem*> items(m_selected.begin(), m_selected.end());
            emit moveSpear(event->pos(), items, index, m_dropRow);
        }
        m_dragging = false;
        m_pressed = nullptr;
    }
    QGraphicsView::mouseReleaseEvent(event);
    viewport()->setCursor(Qt::ArrowCursor);
}

// The base class is not called, so the scene's items get no double click from this view.
void GraphicsView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (m_editor)
        m_editor->doubleClicked(event);
    event->accept();
}

void GraphicsView::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        if (m_editor) {
            if (event->angleDelta().y() > 0)
                m_editor->zoomIn(6);
            else
                m_editor->zoomOut(6);
        }
        event->accept();
        return;
    }
    // The diagram grows sideways: the plain wheel scrolls it so.
    QCoreApplication::sendEvent(horizontalScrollBar(), event);
}

void GraphicsView::enterEvent(QEvent* event) {
    QGraphicsView::enterEvent(event);
    viewport()->setCursor(Qt::ArrowCursor);
}

void GraphicsView::contextMenuEvent(QContextMenuEvent* event) {
    if (!scene()) {
        emit rightClicked(nullptr);
        return;
    }
    if (!scene()->selectedItems().isEmpty())
        scene()->clearSelection();
    // The local list hides the inherited items(), hence the explicit this.
    const QList<QGraphicsItem*> items = this->items(event->pos());
    if (items.isEmpty()) {
        emit rightClicked(nullptr);
        return;
    }
    QGraphicsItem* top = items.first();
    auto* spear = dynamic_cast<SpearItem*>(top);
    // A click on a spear's text hits the TextItem, so its parent is taken as the spear.
    if (!spear && dynamic_cast<TextItem*>(top))
        spear = dynamic_cast<SpearItem*>(top->parentItem());
    if (spear) {
        spear->setSelected(true);
        // The signal carries a void pointer made from a SpearItem pointer; a receiver must cast it
        // back to exactly SpearItem.
        emit rightClicked(spear);
        return;
    }
    QGraphicsView::contextMenuEvent(event);
    emit rightClicked(nullptr);
}

void GraphicsView::dragEnterEvent(QDragEnterEvent* event) {
    unmark();
    m_dropRow = 0;
    // Everything is accepted here, because Qt sends no drag moves after a refused enter;
    // dragMoveEvent then judges the data.
    event->acceptProposedAction();
}

void GraphicsView::dragMoveEvent(QDragMoveEvent* event) {
    TreeItem* dragged = m_editor ? m_editor->treeItemFromMimeData(event->mimeData()) : nullptr;
    if (!dragged) {
        event->ignore();
        return;
    }
    SpearItem* spear = nullptr;
    for (QGraphicsItem* item : probe(event->pos()))
        if ((spear = dynamic_cast<SpearItem*>(item)))
            break;
    if (!spear) {
        unmark();
        event->acceptProposedAction();
        return;
    }
    TreeItem* node = spear->treeItem();
    // A node can be dropped neither on itself nor on one of its descendants, which would make a
    // cycle in the tree.
    if (node == dragged || hasAncestorIn(QSet<TreeItem*>{dragged}, node)) {
        event->ignore();
        return;
    }
    if (spear != m_target)
        unmark();
    // Set ahead of insertRow for the same reason as in mouseMoveEvent.
    m_target = spear;
    m_dropRow = insertRow(event->pos(), dragged->spear());
    mark(spear, m_dropRow);
    event->acceptProposedAction();
}

void GraphicsView::dragLeaveEvent(QDragLeaveEvent* event) { event->accept(); }

void GraphicsView::dropEvent(QDropEvent* event) {
    qCDebug(lcDiagram) << "GraphicsView::dropEvent";
    if (m_target) {
        SpearItem* target = m_target;
        const int row = m_dropRow;
        unmark();
        // The event's data goes when this handler returns, before the queued receiver runs: it
        // gets a copy, freed once the queued call has been delivered.
        auto* copy = new QMimeData;
        // With the view as parent, the copy is also freed if the view is destroyed before the
        // deferred delete runs.
        copy->setParent(this);
        for (const QString& format : event->mimeData()->formats())
            copy->setData(format, event->mimeData()->data(format));
        emit dropTo(copy, m_editor ? m_editor->spearIndex(target) : QModelIndex(), row);
        copy->deleteLater();
        m_dropRow = 0;
    }
    event->acceptProposedAction();
}
