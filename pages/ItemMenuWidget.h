#pragma once
// The modules' right-click menus, built once for the whole run: refresh, task sorting and read
// marks, mail box clearing and the document centre's log. Never shown itself. They join the
// operate panel and the authorities there when they are made; the workplace makes them after
// both. instance() is the first one made and still alive, or null: then no module has a menu.

#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

#include "app/CommonTypes.h"

class QAction;
class QMenu;

class ItemMenuWidget : public QWidget {
    Q_OBJECT
public:
    // The data of the task menu's entry that opens the task diagram page.
    static constexpr int kDiagramEntry = 11;

    explicit ItemMenuWidget(QWidget* parent = nullptr);
    ~ItemMenuWidget() override;
    static ItemMenuWidget* instance();

    // The menu of the types 2 to 12; null for every other value.
    QMenu* getMenu(CheckType type) const;
    QList<QAction*> taskActions() const { return m_taskActions; }
    QList<QAction*> docActions() const { return m_docActions; }

signals:
    void sigTaskSortString(QString str);
    void sigSetTaskRead();
    void sigViewDocCenterLog();
    void sigNavigationItemRefresh(CheckType type);
    // A mail box command of the mail menu (see PanelOps::mailCommand).
    void sigMailCommand(int command);

public slots:
    void slotTaskSelectSortWay(QAction* action);
    void slotDocSelet(QAction* action);
    void slotMailSelet(QAction* action);
    void slotTiebaSelet(QAction* action);
    void slotKpibaSelet(QAction* action);
    void slotSummarybaSelet(QAction* action);
    void slotWorkAttendance(QAction* action);
    void slotBackManager(QAction* action);
    void slotProject(QAction* action);
    void slotReimburse(QAction* action);
    void slotCrm(QAction* action);
    void slotHaveDocManagerAuth(bool isHave);

private:
    QMenu* makeMenu(CheckType type, void (ItemMenuWidget::*chosen)(QAction*));
    QAction* addEntry(QMenu* menu, const QString& text, int data);

    QMap<int, QMenu*> m_menus;
    QList<QAction*> m_taskActions;
    QList<QAction*> m_docActions;
};
