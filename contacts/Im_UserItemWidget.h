#pragma once
// The row editor of a user in the directory views: a strip of six small action buttons (chat,
// tasks, new task, history, profile, head image). Which buttons show depends on who the user is
// to the signed-in user. The windows it opens go through the hub's neighbours above it.

#include <QWidget>

class Im_UserItem;

namespace Ui {
class Im_UserItemWidget;
}

class Im_UserItemWidget : public QWidget {
    Q_OBJECT
public:
    Im_UserItemWidget(Im_UserItem* user, QWidget* parent);
    ~Im_UserItemWidget() override;

    Im_UserItem* userItem() const { return m_user; }
    void markDirty();

public slots:
    void on_sendmessage_clicked();
    void on_viewtask_clicked();
    void on_newtask_clicked();
    void on_msghistory_clicked();
    void on_proinfo_clicked();
    void on_chheadimg_clicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    Ui::Im_UserItemWidget* m_ui;
    Im_UserItem* m_user;
};
