#pragma once
// The recent conversations of the main panel (and, with a narrow delegate, of the operate
// panel). The hub changes the shared list and announces it to the model as begin/end pairs, so
// the selection stays on the same conversation by itself.

#include <QTreeView>

class Im_Item;
class Im_LatelyListModel;
class LatelyListNode;
class LatelyListRoot;

class Im_LatelyListView : public QTreeView {
    Q_OBJECT
public:
    explicit Im_LatelyListView(QWidget* parent = nullptr);

    void setRoot(LatelyListRoot* root);
    Im_LatelyListModel* latelyModel() const { return m_model; }
    void selectRow(int row, int column = 0);
    void refreshItem(Im_Item* item);
    void refreshEntry(const QString& id, int type);

public slots:
    void on_clickedItem(QModelIndex index);
    void on_doubleClickedItem(QModelIndex index);
    void on_createMenu(QPoint pos);
    void on_userMoveToFrist(LatelyListNode* node, int index);
    void on_itemInsertToFrist();
    void on_itemRemove(int row);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // The entry under the pointer and whether the pointer is on its delete icon.
    LatelyListNode* hitTest(const QPoint& pos, bool* onDelete) const;

    Im_LatelyListModel* m_model;
    bool m_removingSelected = false;
    // Of the last removal: whether something was selected, and whether the removal took it.
    bool m_lastRemovalHadSelection = false;
    bool m_lastRemovalTookSelection = false;
};
