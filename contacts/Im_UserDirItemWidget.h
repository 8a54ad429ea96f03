#pragma once
// The row widget of a department in the organisation tree: an expand button and the label with
// the name and the online/total counts. Keeps the department's expanded flag in step.

#include <QPointer>
#include <QWidget>

class Im_DirItem;
class Im_UserOrgTreeView;
class QLabel;
class QPushButton;

class Im_UserDirItemWidget : public QWidget {
    Q_OBJECT
public:
    Im_UserDirItemWidget(Im_DirItem* dir, QWidget* parent);
    ~Im_UserDirItemWidget() override;

    void setView(Im_UserOrgTreeView* view);
    Im_UserOrgTreeView* view() const;
    void expand();
    void collapse();
    void toggleFromDoubleClick();
    void refreshLabel();
    // The department is being deleted.
    void forgetDir() { m_dir = nullptr; }
    QString labelText() const;
    QPushButton* expandButton() const { return m_expand; }

public slots:
    void on_expand_clicked();

private:
    static void expandSubDepartments(Im_DirItem* dir, Im_UserOrgTreeView* view);

    Im_DirItem* m_dir;
    QPointer<Im_UserOrgTreeView> m_view;
    QPushButton* m_expand;
    QLabel* m_name;
};
