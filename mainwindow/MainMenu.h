#pragma once
// The drop-down menu of the main window's title bar: administrator settings, online upgrade,
// help, about and the account switch. Built once per frame from the authorities of the moment;
// authorities that change later do not change it.

#include <QWidget>

class QAction;
class QMenu;

class MainMenu : public QWidget {
    Q_OBJECT
public:
    enum Code {
        ChangeUser = 4,
        SeparationMgr = 7,
        KpiTemplate = 8,
        PresidentWishes = 9,
        ProductBlog = 10,
        CustomerService = 11,
        Advice = 12,
        OnlineUpgrade = 13,
        About = 14,
    };

    explicit MainMenu(QWidget* parent = nullptr);

    QMenu* menu() const { return m_menu; }

signals:
    // An entry its owner carries out: the online upgrade and the standalone windows' entries.
    void entryChosen(int code);

public slots:
    void slotTriggered(QAction* action);

private:
    QAction* addEntry(QMenu* menu, const char* text, int code);

    QMenu* m_menu;
};
