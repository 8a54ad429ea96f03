#pragma once
// The left half of the discussion editor: the whole organisation, fully expanded, with the
// chosen people marked, and the member search above it.

#include <QWidget>

class Im_DirTreeModel;
class QTreeView;
class SearchUserEdit;

class Stafflist : public QWidget {
    Q_OBJECT
public:
    Stafflist(const QString& windowId, QWidget* parent);

    QTreeView* tree() const { return m_tree; }
    SearchUserEdit* searchEdit() const { return m_search; }

public slots:
    void on_ClickedItem(QModelIndex index);
    void on_doubleClickedItem(QModelIndex index);
    void slotResetView();

private:
    QString m_windowId;
    QTreeView* m_tree;
    Im_DirTreeModel* m_model;
    SearchUserEdit* m_search;
};
