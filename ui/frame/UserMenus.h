#pragma once
// The presence menu and the user menu that the head areas pop up under a button. Each wrapper
// is never shown itself; its owner runs menu() at a screen position of its choosing.

#include <QWidget>

class QAction;
class QMenu;

class UserStatusMenu : public QWidget {
    Q_OBJECT
public:
    explicit UserStatusMenu(QWidget* parent = nullptr);
    ~UserStatusMenu() override;
    QMenu* menu() const { return m_menu; }

    // The status an entry stands for, or -1 for a number that is not one of this menu's.
    static int statusForEntry(int entry);

public slots:
    void slotTriggered(QAction* action);

private:
    QMenu* m_menu;
};

class UserOperMenu : public QWidget {
    Q_OBJECT
public:
    explicit UserOperMenu(QWidget* parent = nullptr);
    ~UserOperMenu() override;
    QMenu* menu() const { return m_menu; }

signals:
    // "个人设置" and "设置头像": the windows belong to whoever made the menu.
    void sigShowProinfoPage();
    void sigShowSetHeadImg();

public slots:
    void slotTriggered(QAction* action);

private:
    QMenu* m_menu;
};
