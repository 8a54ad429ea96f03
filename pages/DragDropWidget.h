#pragma once
// The collapsed operate panel's column of module buttons: the new-task button first, then the
// modules in the stored order. A click opens the module, resting on a button names it after
// 500 ms, a right click opens its menu, and buttons are dragged to reorder the modules.

#include <QList>
#include <QPoint>
#include <QWidget>

#include "app/CommonTypes.h"

class PushButtonItem;
class QTimer;
class QVBoxLayout;

class DragDropWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPromptDelayMs = 500;

    explicit DragDropWidget(QWidget* parent = nullptr);

    void initItems();
    void setItemVisible(CheckType type, bool visible);
    void setSelectItem(CheckType type);
    void moveItem(CheckType from, CheckType to);
    PushButtonItem* hoveredItem() const;

    PushButtonItem* button(CheckType type) const;
    PushButtonItem* selectedItem() const { return m_selected; }
    // Types of the buttons in display order, the new-task button included.
    QList<CheckType> order() const;
    QTimer* promptTimer() const { return m_timer; }

signals:
    void sigShowTooltipWidget();
    void sigHideTooltipWidget();
    void sigItemPositionChange(CheckType oldPosition, CheckType newPosition);

public slots:
    void slotSelectItem(CheckType type);
    void slotCreateMenu(QPoint pos);
    void slotOpenShowTimer();
    void slotShowTooltipWidget();
    void slotHidePromptWidget();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    PushButtonItem* hitAt(const QPoint& pos) const;
    void press(const QPoint& pos);
    void moveWithLeft(const QPoint& pos);
    void startDrag();
    void place(PushButtonItem* item, PushButtonItem* below);
    void setHighlight(PushButtonItem* item);

    QVBoxLayout* m_layout;
    QList<PushButtonItem*> m_buttons; // display order
    PushButtonItem* m_selected = nullptr;
    PushButtonItem* m_source = nullptr;
    PushButtonItem* m_hovered = nullptr;
    PushButtonItem* m_indicator = nullptr;
    QPoint m_pressPos;
    bool m_dragging = false;
    QTimer* m_timer;
    QList<CheckType> m_noHighlight;
};
