#pragma once
// The list view of the operate panel's navigation entries. Each row is drawn by its record's
// entry widget laid over it; the user reorders rows by dragging (a row always lands directly
// below the row it is dropped on), rows are hidden by module, and a right click opens the
// module's menu.

#include <QList>
#include <QPersistentModelIndex>
#include <QTreeView>

#include "app/CommonTypes.h"
#include "pages/NavigationRecord.h"

class FunctionTreeItem;
class FunctionTreeModel;

class FunctionTreeWidget : public QTreeView, public NavigationView {
    Q_OBJECT
public:
    static constexpr const char* kDragFormat = "image/x-puzzle-piece";

    explicit FunctionTreeWidget(FunctionTreeItem* root, QWidget* parent = nullptr);

    FunctionTreeItem* root() const { return m_root; }
    static FunctionTreeItem* findItem(FunctionTreeItem* record, CheckType type);
    int rowOfType(CheckType type) const;
    QModelIndex indexOfType(CheckType type) const;
    QModelIndex parentIndexOfType(CheckType type) const;
    FunctionTreeItem* currentItem() const;
    void setCurrentItem(const QModelIndex& index);
    void selectItem(CheckType type);
    void selectTaskItem();
    void hideItem(CheckType type);
    void showItem(CheckType type);
    bool isItemHidden(CheckType type) const { return m_hiddenTypes.contains(type); }
    int hiddenCount() const { return m_hiddenTypes.size(); }
    int itemCount() const;
    bool isActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    static void attachItemWidgets(FunctionTreeWidget* view, FunctionTreeItem* root);
    static void expandItems(FunctionTreeItem* root);
    void moveItem(CheckType oldPosition, CheckType newPosition);
    void setUnreadFlagVisible(CheckType type, bool visible);
    void setContactsCountText(const QString& text);
    // The types of the root's children in display order.
    QList<CheckType> order() const;

    bool isItemExpanded(NavigationRecord* record) const override;
    void expandItem(NavigationRecord* record) override;
    void collapseItem(NavigationRecord* record) override;
    void showSubordinatesList(const QPoint& globalPos) override;

signals:
    void sigShowSubordinatesList(QPoint pt);
    void sigItemPositionChange(CheckType oldPosition, CheckType newPosition);

public slots:
    void SetNotFinishNum(QString id, CheckType type, int num);
    void slotCreateMenu(QPoint pos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    FunctionTreeModel* treeModel() const;
    FunctionTreeItem* recordAt(const QModelIndex& index) const;
    void placeWidgets(FunctionTreeItem* record);
    void setLine(const QModelIndex& index, bool visible);
    // Moves `item` directly below `target` in the model; false when nothing moved.
    bool placeBelow(FunctionTreeItem* item, FunctionTreeItem* target);
    void restoreAfterMove();

    FunctionTreeItem* m_root;
    FunctionTreeItem* m_current = nullptr;
    QPersistentModelIndex m_dragSource;
    QPersistentModelIndex m_dropTarget;
    QList<CheckType> m_hiddenTypes;
    bool m_active = false;
};
