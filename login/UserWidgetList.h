#pragma once
// The drop-down list of remembered accounts under the login window's account box: one row per
// account with a round head image and the name. The hovered row grows and shows the login id
// and a delete button, its neighbours grow a little, the others shrink.

#include <QFrame>
#include <QList>
#include <QWidget>

#include "storage/DBUsers.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;
class QVBoxLayout;
class QHBoxLayout;
class RoundImageWidget;

class Login_UserCell_Frame : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;
signals:
    void sigHover();
    void sig_clicked();

protected:
    void enterEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

class Userwidget : public QWidget {
    Q_OBJECT
public:
    explicit Userwidget(const DBUserInfo& info, QWidget* parent = nullptr);
    ~Userwidget() override;

    const DBUserInfo& info() const { return m_info; }
    void setItemHeight(int h);
    void setNameText(const QString& text);
    void setLoginIdText(const QString& text);
    void animateToHeight(const QString& hoveredUserId, int target);
    void applyHoverLook(const QString& hoveredUserId);
    int targetHeight() const { return m_target; }
    bool isAnimating() const { return m_timer != nullptr; }

    QLabel* nameLabel() const { return m_name; }
    QLabel* accountLabel() const { return m_account; }
    QPushButton* deleteButton() const { return m_delete; }
    Login_UserCell_Frame* cell() const { return m_cell; }

public slots:
    void on_getHoverSig();
    void on_getClickedSig();
    void on_getDelPbtClickedSig();
    void on_resizeWidget();

signals:
    void sig_hover(QString userId);
    void sig_getClick(DBUserInfo info);
    void sig_deleteClick(DBUserInfo info);

private:
    DBUserInfo m_info;
    Login_UserCell_Frame* m_cell = nullptr;
    QHBoxLayout* m_iconLayout = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_account = nullptr;
    QPushButton* m_delete = nullptr;
    RoundImageWidget* m_head = nullptr;
    int m_target = 0;
    int m_current = 0;
    bool m_growing = false;
    QTimer* m_timer = nullptr;
};

class UserWidgetList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxScrollHeight = 145;

    explicit UserWidgetList(QWidget* parent = nullptr);
    ~UserWidgetList() override;

    void addUser(const DBUserInfo& info);
    void clearUsers();
    void highlightUser(const QString& userId);
    void onUserWidgetDelete(const DBUserInfo& info);

    int count() const { return m_entries.size(); }
    int contentHeight() const { return m_contentHeight; }
    Userwidget* row(int i) const { return m_entries.value(i).row; }
    QScrollArea* scrollArea() const { return m_scroll; }
    const DBUserInfo& defaultRecord() const { return m_default; }
    static DBUserInfo makeDefaultRecord();

public slots:
    void slotUserWidgetHover(QString userId);
    void slotUserTextEdited(QString text);

signals:
    void sigUserWidgetClicked(DBUserInfo userinfo);
    void sigUserWidgetDelete(DBUserInfo& delInfo, DBUserInfo& firstInfo);
    void sigUserSelectChange(DBUserInfo info);
    void sigUserAllDeleted(DBUserInfo info);
    void sigListHide();

private:
    struct Entry {
        Userwidget* row = nullptr;
        DBUserInfo info;
    };
    void updateHeights();

    QList<Entry> m_entries;
    int m_contentHeight = 0;
    DBUserInfo m_default;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_rows = nullptr;
};
