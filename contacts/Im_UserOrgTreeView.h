#pragma once
// The organisation tree: the company, its departments with their row widgets, and the people.
// A single click (150 ms late, never part of a double click) shows information about the row,
// a double click opens a chat or toggles a department, a right click asks the hub for a menu.

#include <QTreeView>

class DistinguishClickForTreeView;
class Im_DirItem;
class Im_Item;
class Im_UserOrgTreeModel;

class Im_UserOrgTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit Im_UserOrgTreeView(QWidget* parent = nullptr);
    ~Im_UserOrgTreeView() override;

    void setRoot(Im_DirItem* root);
    Im_UserOrgTreeModel* orgModel() const { return m_model; }
    DistinguishClickForTreeView* clickDistinguisher() const { return m_clicks; }
    QModelIndex indexOfItem(Im_Item* item) const;
    bool isItemExpanded(Im_Item* item) const;
    void expandItem(Im_Item* item);
    void collapseItem(Im_Item* item);
    void selectItem(Im_Item* item);
    void installDirItemWidget(Im_DirItem* dir);
    void installDirItemWidgets(Im_DirItem* parent, int firstRow);
    // A department's row widget is made when the view can show its row, that is once its parent
    // is open: a large company's hundreds of closed departments have none.
    bool showsRowsOf(Im_DirItem* dir) const;
    void ensureDirItemWidget(Im_DirItem* dir);
    void refreshItem(Im_Item* item);

public slots:
    void on_clickedItem(QModelIndex index);
    void on_doubleClickedItem(QModelIndex index);
    void on_createMenu(QPoint pos);

private:
    void onExpanded(const QModelIndex& index);

    Im_UserOrgTreeModel* m_model;
    DistinguishClickForTreeView* m_clicks;
};
