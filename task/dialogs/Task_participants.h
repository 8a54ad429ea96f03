#pragma once
// The dialog in which the people of a task are ticked: one staff tree for the principals
// ("负责人") and one for the copy-to people ("抄送"), a person search above them, and OK, which
// hands both lists back in one CheckedUserID. Each tree also offers the user's self-built
// groups and chat groups, which the dialog keeps up to date while it is open.

#include "task/dialogs/StaffGroupType.h"
#include "ui/frame/ComWinDialog.h"

#include <QList>
#include <QPointer>

class GroupManager;
class Gbs_Label;
class ResultPbStyle;
class UserListEditBox;
class UserStoreSource;
class Wid_StaffSelect;
class Widget_GroupBuildSelf_Manager;
struct ActGroupDetailMemRsp;
namespace Ui {
class Task_participants;
}

class Task_participants : public ComWinDialog {
    Q_OBJECT
public:
    // The self-built groups are kept in the groups file of `stores`, which outlive the dialog.
    explicit Task_participants(UserStoreSource& stores, QWidget* parent = nullptr);
    ~Task_participants() override;

    void selectTab(int index);
    void setTabBarHidden(bool hidden);
    void checkUser(const QString& userId, int tab);
    void checkUsers(const QStringList& userIds, int tab);
    void setTabEnabled(int index, bool enabled);

    Wid_StaffSelect* tree(int tab) const {
        return tab == 0 ? m_officerTree : tab == 1 ? m_focusTree : nullptr;
    }
    UserListEditBox* searchBox() const { return m_search; }
    const QList<Gbs_Label*>& groupLabels() const { return m_labels; }
    Widget_GroupBuildSelf_Manager* openGroupEditor() const;
    GroupManager* openGroupManager() const;
    int tabCount() const;

signals:
    void sig_inited();
    void sig_tpDeleteSelf(CheckedUserID ids);
    void sigCloseWin();

public slots:
    void initialGbs();
    void slotNewGroupReleased();
    void slotNewGroupFinished(QString& groupid, QString& groupname, QList<QString>& ids);
    void slotOldGroupReleased();
    void slotOldGroupDelete(QString& groupid);
    void slotOldGroupFinished(QString& groupid, QString& groupname, QList<QString>& ids);
    void slotGroupLabelClicked(QString& groupid, QString& groupname, QList<QString>& ids, StaffGroupType type,
                               bool editable);
    void slotGroupOperateFinished(bool isSucceed, QString grpId);
    void slotPushGroupChange(const ActGroupDetailMemRsp& rsp);
    void slotSelectAttn(QString name, QString mail, QString id);
    void slotAcceptEscKeyPress();

private slots:
    void on_tp_makesure_pushButton_clicked();
    void on_tp_addbgs_pushButton_clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class Request;
    Gbs_Label* makeLabel(const QString& id, const QString& name, const QList<QString>& memberIds,
                         StaffGroupType type);
    Gbs_Label* findLabel(const QString& groupId) const;
    void groupListArrived(bool ok, const QList<QPair<QString, QString>>& groups);
    void labelMembersArrived(Gbs_Label* label, const ActGroupDetailMemRsp& rsp);
    void clickedMembersArrived(const ActGroupDetailMemRsp& rsp);
    void storeFailed();

    UserStoreSource& m_stores;
    Ui::Task_participants* m_ui;
    UserListEditBox* m_search = nullptr;
    QPointer<Widget_GroupBuildSelf_Manager> m_newEditor;
    QPointer<Widget_GroupBuildSelf_Manager> m_oldEditor;
    QList<Gbs_Label*> m_labels;
    QPointer<GroupManager> m_groupManager;
    QPointer<Request> m_clickedRequest;
    QList<QPointer<Request>> m_requests; // the group list and every label's members
    Wid_StaffSelect* m_officerTree = nullptr;
    Wid_StaffSelect* m_focusTree = nullptr;
    ResultPbStyle* m_buttonStyle = nullptr;
};
