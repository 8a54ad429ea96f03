#pragma once
// The joined groups as a flat list.

#include <QTreeView>

class DistinguishClickForTreeView;
class Im_DirItem;
class Im_Item;
class Im_UserOrgTreeModel;

class Im_GroupListView : public QTreeView {
    Q_OBJECT
public:
    explicit Im_GroupListView(QWidget* parent = nullptr);
    ~Im_GroupListView() override;

    void setRoot(Im_DirItem* root);
    void selectItem(Im_Item* item);
    void refreshItem(Im_Item* item);
    // After a group row left: the conversation window follows the new first group, or clears.
    void afterRowRemoved();
    Im_UserOrgTreeModel* listModel() const { return m_model; }
    DistinguishClickForTreeView* clickDistinguisher() const { return m_clicks; }

public slots:
    void on_clickedItem(QModelIndex index);
    void on_doubleClickedItem(QModelIndex index);
    void on_createMenu(QPoint pos);

private:
    Im_UserOrgTreeModel* m_model;
    DistinguishClickForTreeView* m_clicks;
};
