#pragma once
// The left column of the main window: the new-task button, the list of the user's modules (in the
// stored order, with per-user visibility, the administration authority, unread flags,
// synchronisation marks and the subordinate selector) and the recent chats below. A click names
// the module page to show. While the user views someone else's tasks a short list of tasks and
// contacts replaces the module list.

#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "app/CommonTypes.h"

class FunctionTreeItem;
class FunctionTreeModel;
class FunctionTreeWidget;
class FunctionDelegate;
class Im_DirItem;
class MainIM;
class PanelOps;
class QFrame;
class QPushButton;
class QSettings;

class OperatePanelWidget : public QWidget {
    Q_OBJECT
public:
    // Without `ops` the mail commands and the subordinate selector are logged and skipped.
    explicit OperatePanelWidget(PanelOps* ops = nullptr, QWidget* parent = nullptr);
    ~OperatePanelWidget() override;

    static OperatePanelWidget* instance();
    static QString itemText(CheckType type);
    static int pageOf(CheckType type); // -1 when the type names no page

    void initFunctionTree();
    void selectModule(CheckType type);
    void setUnreadFlagVisible(CheckType type, bool visible);
    void setNotFinishTaskNum(CheckType type, QString str, int num);
    // A mail box command of the item menu, carried out by the mail controller.
    void runMailCommand(int command);

    FunctionTreeWidget* ownList() const { return m_ownView; }
    FunctionTreeWidget* subordinateList() const { return m_subView; }
    FunctionTreeItem* ownRoot() const { return m_ownRoot; }
    QPushButton* createButton() const { return m_createButton; }
    QFrame* treeFrame() const { return m_treeFrame; }
    MainIM* mainIM() const { return m_mainIM; }
    QWidget* subordinatePopup() const { return m_popup; }
    // The own list's order as it is stored: each type in decimal followed by one blank.
    QString orderText() const;

signals:
    void sigCurTabChanged(int page);
    void sigShowOtherPersonTask(QString uid);
    void sigCreateNewTask();
    void sigSortString(QString str);
    void sigSetTaskRead();
    void sigViewDocCenterLog();
    void sigNavigationItemRefresh(CheckType type);

public slots:
    void slotCheck(QModelIndex index);
    void slotSetItemSelect(CheckType type);
    void slotUpdateItemVisible();
    void slotHaveAdministrationAuthority();
    void slotItemPositionChange(CheckType oldPosition, CheckType newPosition);
    void slotFlushTaskUnreadFlag(int unreadNum);
    void slotSetNavigateItemUnReadFlagVisible(CheckType type, int nUnRead);
    void slotSyncStatusChange(SyncStatus syncs);
    void slotSetTotalAndOnLineNum(Im_DirItem* map);
    void slotSetShowSubordinatesPushButton();
    void showSubordinateMenu(QPoint pt);
    void slotSelectSubordinateSelect(QString name, QString uid);
    void slotChangeToSubordinate(QString uid);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void initItems();
    void updateFunctionTreeHeight();
    bool hasSubordinates() const;
    void switchFunctionTree(const QString& uid);
    void setSubordinatesButtons(bool visible);
    FunctionTreeItem* firstShownItem() const;

    QFrame* m_styleFrame;
    QPushButton* m_createButton;
    QFrame* m_treeFrame;
    MainIM* m_mainIM;
    FunctionTreeWidget* m_ownView = nullptr;
    FunctionTreeModel* m_ownModel = nullptr;
    FunctionDelegate* m_ownDelegate = nullptr;
    FunctionTreeItem* m_ownRoot = nullptr;
    FunctionTreeWidget* m_subView = nullptr;
    FunctionTreeModel* m_subModel = nullptr;
    FunctionDelegate* m_subDelegate = nullptr;
    FunctionTreeItem* m_subRoot = nullptr;
    QSettings* m_settings = nullptr;
    QString m_settingsUser; // whose settings file m_settings is
    QPointer<QWidget> m_popup;
    QList<CheckType> m_unselectable;
    PanelOps* m_ops = nullptr;
};
