/*
 * A tree view that makes its own model and click distinguisher and receives the tree's root
 * afterwards through setRoot.
 */
#pragma once
// The external-contacts list: folders and the people in them.

#include <QTreeView>

class DistinguishClickForTreeView;
class Im_DirItem;
class Im_Item;
class Im_ContactsListModel;

class Im_ContactsListView : public QTreeView {
    Q_OBJECT
public:
    explicit Im_ContactsListView(QWidget* parent = nullptr);
    ~Im_ContactsListView() override;

    // The root goes straight to the model; the view keeps no pointer of its own.
    void setRoot(Im_DirItem* root);
    void expandItem(Im_Item* item);
    Im_ContactsListModel* listModel() const { return m_model; }
    DistinguishClickForTreeView* clickDistinguisher() const { return m_clicks; }

public slots:
    void on_clickedItem(QModelIndex index);
    void on_doubleClickedItem(QModelIndex index);
    void on_createMenu(QPoint pos);

private:
    Im_ContactsListModel* m_model;
    // Has no QObject parent, so the destructor must release it, whereas the model is a child of
    // the view.
    DistinguishClickForTreeView* m_clicks;
};
