#pragma once
// The view of a diagram editor's scene. Turns gestures into editor requests: Ctrl+wheel
// zooms, a right click names the spear under the cursor, dragging selected spears onto another
// spear asks for a move, and dropped rows of the diagram model ask for a drop. While a drag is
// under way it marks the spear that would receive the nodes.
#include <QGraphicsView>
#include <QList>
#include <QModelIndex>
#include <QSet>

#include "diagram/qquorcore_export.h"

class QMimeData;
class QuorEditor;
class SpearItem;

class QQUORCORE_EXPORT GraphicsView : public QGraphicsView {
    Q_OBJECT
public:
    explicit GraphicsView(QuorEditor* editor);
    ~GraphicsView() override;

    // The insertion row among the marked target's child spears for a view position.
    int insertRow(const QPoint& pos, SpearItem* dragged) const;
    // The same for a given target.
    int insertRow(const QPoint& pos, SpearItem* dragged, SpearItem* target) const;
    SpearItem* markedTarget() const;
    int dropRow() const;

signals:
    void rightClicked(void* data = nullptr);
    void moveSpear(QPoint pos, QList<QGraphicsItem*> items, QModelIndex index, int row);
    // The data is a copy that lives until the queued call has been delivered.
    void dropTo(const QMimeData* mimeData = nullptr, QModelIndex indexTo = QModelIndex(), int row = 0);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QList<QGraphicsItem*> probe(const QPoint& pos) const;
    void mark(SpearItem* spear, int row);
    void unmark();

    QuorEditor* m_editor = nullptr;
    QSet<QGraphicsItem*> m_selected;
    SpearItem* m_target = nullptr;
    SpearItem* m_pressed = nullptr;
    int m_dropRow = 0;
    bool m_dragging = false;
    QList<SpearItem*> m_moving;
};
