/*
 * Declares the editor both as a widget and as a GroupOperateWindow, the interface through which
 * GroupManager shows it, reads the result and releases it. The accessors hand out live child
 * widgets and user items that the caller does not own.
 */
#pragma once
// The discussion-group editor: the organisation on the left, the chosen members and the group
// name on the right. It only collects the name and the members; its controller does the rest.
// The chosen panel is a grey scroll area of cells, one per chosen member.

#include "contacts/GroupOperateWindow.h"
#include "org/GroupRecords.h"
#include "ui/frame/ComWinWidget.h"

#include <QList>
#include <QModelIndex>

class Im_UserItem;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class Stafflist;
class Stafflistcell;

class DiscussGroupOperate : public ComWidget, public GroupOperateWindow {
    Q_OBJECT
public:
    // Mode 0 starts a new group; any other value edits an existing one, where removing members
    // takes a manager's role. `record` supplies the initial name and `members` the initial cells.
    DiscussGroupOperate(const GroupDetailInfo& record, const QList<GroupMemberInfo>& members, int mode,
                        bool modal, QWidget* parent);
    ~DiscussGroupOperate() override;

    QString windowId() const { return m_windowId; }
    QList<Im_UserItem*> chosen() const { return m_chosen; }
    QLineEdit* nameEdit() const { return m_name; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* confirmButton() const { return m_confirm; }
    Stafflist* picker() const { return m_picker; }
    QScrollArea* chosenPanel() const { return m_chosenPanel; }
    QList<Stafflistcell*> cells() const { return m_cells; }

    // The names joined by "、" while the whole stays within 64 UTF-8 bytes.
    static QString defaultGroupName(const QStringList& names);

    QString nameText() const override;
    QStringList chosenIds() const override;
    void showWindow() override;
    void hideWindow() override;
    QWidget* widget() override { return this; }
    // Deletion waits for the event loop, so it may be asked for from within one of the window's
    // own events.
    void releaseLater() override { deleteLater(); }

signals:
    void createOperationStarted();
    void createOperationCanceled();

public slots:
    // `selfid` is the windowId of the editor the signal is meant for; others ignore it.
    void on_getStaffClickedSig(QModelIndex index, QString& selfid);
    void on_getStaffDoubleClickedSig(QModelIndex index, QString& selfid);
    void on_getSearchedSig(Im_UserItem* useritem, QString& selfid);
    void on_getSelectClickedSig(Im_UserItem* useritem, QString& selfid);
    void on_getSelectDoubleClickedSig(Im_UserItem* useritem, QString& selfid);
    void on_dgo_add_pushButton_clicked();
    void on_dgo_delete_pushButton_clicked();
    void on_dgo_makesure_pushButton_clicked();
    void on_dgo_cancel_pushButton_clicked();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool isChosen(const QString& id) const;
    bool settleTypedNames();
    void addMember(Im_UserItem* user);
    void removeMember(Im_UserItem* user);
    void setMark(const QString& userId, bool on);
    void setAddOn(bool on);
    void setDeleteOn(bool on);
    void updateConfirm();

    // Handed to the picker and to each cell, which use it to address this editor.
    QString m_windowId;
    // Not owned; the items belong to the hub's side. Kept in step with m_cells, one cell per
    // entry.
    QList<Im_UserItem*> m_chosen;
    // The person Add would take; may already be chosen.
    Im_UserItem* m_candidate = nullptr;
    // The chosen member Delete would remove, or null.
    Im_UserItem* m_selected = nullptr;
    int m_mode;
    // Stays true for a new group.
    bool m_mayRemove = true;
    bool m_canceled = false;
    Stafflist* m_picker = nullptr;
    QScrollArea* m_chosenPanel = nullptr;
    // Holds only the cells, above the panel's stretch.
    QVBoxLayout* m_cellLayout = nullptr;
    QList<Stafflistcell*> m_cells;
    QLabel* m_nameLabel = nullptr;
    QLineEdit* m_name = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_confirm = nullptr;
    QPushButton* m_cancel = nullptr;
};
